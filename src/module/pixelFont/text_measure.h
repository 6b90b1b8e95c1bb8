#pragma once
// How a text box reads its options, shared with measuring a text without a
// box: a long list can place its texts before it draws any of them.
#include <optional>
#include <string_view>

#include "module/pixelFont/font_registry.h"
#include "module/pixelFont/markup.h"
#include "module/pixelFont/text_box.h"
#include "module/pixelFont/text_layout.h"

namespace pixel_font_box {

Markup markupModeOf(bool literal, bool ignoreSpans);
// The options' spacing, else the font's.
LayoutSpacing spacingOf(const FontRecord& font, std::optional<double> letterSpacing,
                        std::optional<double> wordSpacing, double lineHeight);
// The scale a box draws at: a scale that is not a positive number counts as 1.
double usableScale(double textScale);
// A width in the parent's units as whole font pixels; halves round up.
double fontPixels(double width, double textScale);
// The height of `lines` lines in font pixels.
double linesHeight(double lines, double lineHeight, double fontHeight);

// The internalHeight a box in that registered font with those options (no
// reveal) gives the text, worked out without building the box; an unknown
// font gives 0, as its box does.
double textHeight(std::string_view fontName, std::string_view text, const TextBoxOptions& options = {});

}  // namespace pixel_font_box
