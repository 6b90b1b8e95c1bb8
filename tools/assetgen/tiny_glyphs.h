#pragma once
#include <optional>

#include "bitmap.h"

namespace assetgen {

// The hand-drawn 3 x 5 digits and capitals ("0"-"9", "A"-"Z") of the smallest font.
std::optional<Bitmap> tinyGlyph(char32_t character);

// A 3 x 4 digit for superscripts of fonts too small for the 3 x 5 ones.
std::optional<Bitmap> tinySuperscript(int digit);

}  // namespace assetgen
