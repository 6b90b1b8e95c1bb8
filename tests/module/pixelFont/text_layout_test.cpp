#include "module/pixelFont/text_layout.h"

#include <gtest/gtest.h>

#include "module/pixelFont/synthetic_font.h"

namespace pixel_font_box {
namespace {

std::vector<PositionedLine> layout(std::u32string_view text, std::optional<double> width,
                                   double letterSpacing = 0, Markup mode = Markup::Spans) {
  std::vector<MarkupSegment> segments;
  parseMarkup(text, mode, MarkupWords{}, segments);
  std::vector<PositionedLine> lines;
  layoutLines(segments, mode, syntheticLetters(), {letterSpacing, 3, 10}, width, lines);
  return lines;
}

std::vector<double> xs(const PositionedLine& line) {
  std::vector<double> out;
  for (const auto& c : line.characters) out.push_back(c.x);
  return out;
}

std::vector<int> frames(const PositionedLine& line) {
  std::vector<int> out;
  for (const auto& c : line.characters) out.push_back(c.number);
  return out;
}

struct LineCase {
  const char* name;
  std::u32string text;
  std::optional<double> width;
  double letterSpacing;
  // Per line: x of each character, width, paragraph end.
  std::vector<std::tuple<std::vector<double>, double, bool>> lines;
};

TEST(TextLayout, Lines) {
  const LineCase cases[] = {
      {"two breaks give an empty middle line",
       U"a/n/nb",
       {},
       0,
       {{{0}, 4, true}, {{}, 0, true}, {{0}, 4, false}}},
      {"a closing break adds no line", U"a/n", {}, 0, {{{0}, 4, true}}},
      {"empty text", U"", {}, 0, {}},
      // "991" ends at 19; the space (19..22) does not fit in 20 and begins the
      // next line, where "4" starts at the left edge; line one is 19 - 3 wide.
      {"a space that does not fit starts the next line",
       U"991 4",
       20,
       0,
       {{{0, 9, 18}, 16, false}, {{0, 0}, 4, false}}},
      {"a word that does not fit wraps",
       U"44 4444",
       20,
       0,
       {{{0, 4, 8}, 8, false}, {{0, 4, 8, 12}, 16, false}}},
      {"a too-wide word stands alone",
       U"44444 4",
       10,
       0,
       // The space after the word begins line two; line one's width is again
       // the space's start (20) minus the word spacing.
       {{{0, 4, 8, 12, 16}, 17, false}, {{0, 0}, 4, false}}},
      {"letter spacing -1 starts lines at 0", U"ab cd", 8, -1, {{{0, 3}, 4, false}, {{0, 0, 3}, 7, false}}},
      {"letter spacing 1 starts lines at 1", U"ab cd", 10, 1, {{{1, 6}, 7, false}, {{1, 1, 6}, 10, false}}},
      {"a fluid box never wraps",
       U"4444 4444 4444",
       {},
       0,
       {{{0, 4, 8, 12, 16, 19, 23, 27, 31, 35, 38, 42, 46, 50}, 54, false}}},
      {"a slash and n in two runs are letters",
       U"<span color={1,0,0}>a/</span>nb",
       {},
       0,
       {{{0, 4, 8, 12}, 16, false}}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto lines = layout(c.text, c.width, c.letterSpacing);
    ASSERT_EQ(lines.size(), c.lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE(i + 1);
      EXPECT_EQ(xs(lines[i]), std::get<0>(c.lines[i]));
      EXPECT_EQ(lines[i].width, std::get<1>(c.lines[i]));
      EXPECT_EQ(lines[i].paragraphEnd, std::get<2>(c.lines[i]));
      EXPECT_EQ(lines[i].y, 10.0 * static_cast<double>(i));
    }
  }
}

TEST(TextLayout, AColouredRunAndPlainLetterWrapAsOneWord) {
  const auto lines = layout(U"44 <span color={1,0,0}>Duv</span>s", 20);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].width, 8);  // the space's start, 11, minus the word spacing
  ASSERT_EQ(lines[1].characters.size(), 4u);
  EXPECT_EQ(xs(lines[1]), (std::vector<double>{0, 4, 8, 12}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(lines[1].characters[i].color, (Rgb{1, 0, 0}));
  EXPECT_FALSE(lines[1].characters[3].color);
}

TEST(TextLayout, SpacesAdvanceByTheWordSpacingAndKeepTheirGlyph) {
  const auto lines = layout(U"a b", {}, 1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(frames(lines[0]),
            (std::vector<int>{syntheticFrame(U'a'), syntheticFrame(U' '), syntheticFrame(U'b')}));
  // a at 1..5; the space at 6 moves the pen from 5 by 3 alone; b at 8 + 1.
  EXPECT_EQ(xs(lines[0]), (std::vector<double>{1, 6, 9}));
  EXPECT_EQ(lines[0].characters[1].width, 5);
}

TEST(TextLayout, FoldedAndUnknownCharacters) {
  const auto lines = layout(U"\u2019\u00B4\u201C\u201D\n\u00E9", {});
  ASSERT_EQ(lines.size(), 1u);
  const int apostrophe = syntheticFrame(U'\'');
  const int quote = syntheticFrame(U'"');
  EXPECT_EQ(frames(lines[0]),
            (std::vector<int>{apostrophe, apostrophe, quote, quote, apostrophe, apostrophe}));
}

TEST(TextLayout, LiteralTextShowsLineBreakMarksAsLetters) {
  const auto lines = layout(U"a/nb<span wait={99}>c</span>", {}, 0, Markup::Literal);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].characters.size(), 28u);
  for (const auto& c : lines[0].characters) EXPECT_FALSE(c.wait);
}

TEST(TextLayout, RelayoutReusesTheLineList) {
  std::vector<MarkupSegment> segments;
  parseMarkup(U"a/nb/nc", Markup::Spans, MarkupWords{}, segments);
  std::vector<PositionedLine> lines;
  const auto letters = syntheticLetters();
  layoutLines(segments, Markup::Spans, letters, {0, 3, 10}, {}, lines);
  ASSERT_EQ(lines.size(), 3u);
  parseMarkup(U"d", Markup::Spans, MarkupWords{}, segments);
  layoutLines(segments, Markup::Spans, letters, {0, 3, 10}, {}, lines);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(frames(lines[0]), (std::vector<int>{syntheticFrame(U'd')}));
  EXPECT_FALSE(lines[0].paragraphEnd);
}

CutOffText dots() {
  std::vector<MarkupSegment> segments;
  parseMarkup(U"...", Markup::Spans, MarkupWords{}, segments);
  std::vector<PositionedLine> lines;
  layoutLines(segments, Markup::Spans, syntheticLetters(), {0, 3, 10}, {}, lines);
  return {lines[0].characters, lines[0].width};
}

TEST(TextLayout, CutOff) {
  // "..." is 12 wide (dots are 4): a 20-wide box keeps what ends by 8.
  auto lines = layout(U"44444", 20);
  cutLines(lines, 1, false, 20, dots());
  EXPECT_EQ(xs(lines[0]), (std::vector<double>{0, 4, 8, 12, 16}));
  EXPECT_EQ(lines[0].width, 20);  // the dots end at the box's edge

  lines = layout(U"444444 4", 20);
  cutLines(lines, 1, false, 20, dots());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(xs(lines[0]), (std::vector<double>{0, 4, 8, 12, 16}));
  EXPECT_EQ(lines[1].characters.size(), 2u);  // past the shown lines: untouched

  // When fewer lines are shown than laid out, every shown line is cut.
  lines = layout(U"4/n4/n4", {});
  cutLines(lines, 2, true, 20, dots());
  EXPECT_EQ(xs(lines[0]), (std::vector<double>{0, 4, 8, 12}));
  EXPECT_EQ(xs(lines[1]), (std::vector<double>{0, 4, 8, 12}));
  EXPECT_EQ(lines[2].characters.size(), 1u);

  // A cut-off text as wide as the box is left out; without one the line is only cut.
  lines = layout(U"4444444", 20);
  cutLines(lines, 1, false, 12, dots());
  EXPECT_EQ(xs(lines[0]), (std::vector<double>{0, 4, 8}));
  EXPECT_EQ(lines[0].width, 12);
  lines = layout(U"99", 20);
  cutLines(lines, 1, false, 8, {});
  EXPECT_TRUE(lines[0].characters.empty());
  EXPECT_EQ(lines[0].width, 0);
}

}  // namespace
}  // namespace pixel_font_box
