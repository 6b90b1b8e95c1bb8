#pragma once
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "module/pixelFont/markup.h"

// Words and lines of the pixel-font text box.
namespace pixel_font_box {

// One character of a font: its frame in the glyph image, advance and vertical offset.
struct LetterRecord {
  int number = 0;
  double width = 0;
  double offsetY = 0;
};

using LetterData = std::unordered_map<char32_t, LetterRecord>;

// One character as laid out; x is its left edge from the start of its line.
struct PlacedChar {
  int number = 0;
  double x = 0;
  double y = 0;
  double width = 0;
  std::optional<Rgb> color;
  std::optional<double> wait;
  double right() const { return x + width; }
};

struct PositionedLine {
  std::vector<PlacedChar> characters;
  double y = 0;  // top of the line below the first line's top
  double width = 0;
  bool paragraphEnd = false;
};

struct LayoutSpacing {
  double letterSpacing = 0;
  double wordSpacing = 0;
  double lineHeight = 0;
};

// Cuts the runs into words (a space is a word of its own; "/n" inside one run
// is a line break unless the text is literal) and the words into lines that
// break at spaces and line breaks only; a word wider than the limit stands
// alone on its line. No limit: one line per paragraph. `lines` is reused.
void layoutLines(const std::vector<MarkupSegment>& segments, Markup mode, const LetterData& letters,
                 const LayoutSpacing& spacing, std::optional<double> widthLimit,
                 std::vector<PositionedLine>& lines);

// The text put after a cut line, laid out on its own.
struct CutOffText {
  std::vector<PlacedChar> characters;
  double width = 0;
};

// Cuts the first `shown` lines that are wider than `width` (all of them when
// `cutEveryShown`): characters whose right edge passes the width left for the
// cut-off text are dropped and the cut-off text is appended.
void cutLines(std::vector<PositionedLine>& lines, size_t shown, bool cutEveryShown, double width,
              const CutOffText& cutOff);

}  // namespace pixel_font_box
