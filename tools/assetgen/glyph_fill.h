#pragma once
#include <optional>

#include "bitmap.h"
#include "pcf_font.h"

namespace assetgen {

// Draws a glyph that the font lacks, in the font's cell and weight, built from
// the font's own letters: the rouble and lira signs, the logical and/or, the
// integral and the superscript digits four to nine. Nothing for other characters.
std::optional<Bitmap> drawMissingGlyph(char32_t character, const PcfFont& font);

}  // namespace assetgen
