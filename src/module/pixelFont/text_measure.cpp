/*
 * Works out how tall a text stands in a font without drawing it. textHeight settles the font,
 * scale and markup mode, then takes the text through decoding, markup parsing and line layout, and
 * turns the line count into a height. The small functions before it hold the rules for reading
 * options, and nothing is kept between calls.
 */
#include "module/pixelFont/text_measure.h"

#include <cmath>
#include <vector>

#include "module/pixelFont/pixel_font_box.h"
#include "platform/utf8.h"

namespace pixel_font_box {

Markup markupModeOf(bool literal, bool ignoreSpans) {
  if (literal) return Markup::Literal;
  return ignoreSpans ? Markup::IgnoreSpans : Markup::Spans;
}

LayoutSpacing spacingOf(const FontRecord& font, std::optional<double> letterSpacing,
                        std::optional<double> wordSpacing, double lineHeight) {
  return {letterSpacing.value_or(font.letterSpacing), wordSpacing.value_or(font.wordSpacing), lineHeight};
}

double usableScale(double textScale) {
  // NaN fails the first test and infinity the second, so both give 1, as do zero and negative
  // scales.
  return textScale > 0 && std::isfinite(textScale) ? textScale : 1;
}

double fontPixels(double width, double textScale) {
  return std::floor(width / textScale + 0.5);
}

double linesHeight(double lines, double lineHeight, double fontHeight) {
  // The last line adds only its glyph height: 3 lines at line height 10 and font height 8 give 28.
  return (lines - 1) * lineHeight + fontHeight;
}

double textHeight(std::string_view fontName, std::string_view text, const TextBoxOptions& options) {
  const auto font = findFont(fontName);
  if (!font) return 0;
  const double scale = usableScale(options.textScale);
  const double lineHeight = options.lineHeight.value_or(font->lineHeight);
  const Markup mode = markupModeOf(options.literal, options.ignoreSpans);
  const std::u32string characters = platform::utf8::decode(text);
  std::vector<MarkupSegment> segments;
  parseMarkup(characters, mode, markupWords(), segments);
  std::vector<PositionedLine> lines;
  layoutLines(segments, mode, font->letterData,
              spacingOf(*font, options.letterSpacing, options.wordSpacing, lineHeight),
              options.width ? std::optional<double>(fontPixels(*options.width, scale)) : std::nullopt, lines);
  // A set number of displayed lines replaces the laid-out count, even when the text has fewer
  // lines.
  const auto shown = options.displayedLinesNum ? static_cast<double>(*options.displayedLinesNum)
                                               : static_cast<double>(lines.size());
  return linesHeight(shown, lineHeight, font->height);
}

}  // namespace pixel_font_box
