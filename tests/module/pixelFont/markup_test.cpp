/*
 * Checks how parseMarkup cuts a text with span tags into segments, each with an optional colour
 * and wait. A table gives the input, the mode and the expected segments, and one loop parses each
 * row and compares them in order. Malformed markup still yields segments, so many rows settle
 * which parts of it stay as text and which are dropped. A last test parses with other tag words.
 */
#include "module/pixelFont/markup.h"

#include <gtest/gtest.h>

namespace pixel_font_box {
namespace {

std::vector<MarkupSegment> parse(std::u32string_view text, Markup mode = Markup::Spans) {
  std::vector<MarkupSegment> out;
  parseMarkup(text, mode, MarkupWords{}, out);
  return out;
}

// An empty color or wait means that the segment must carry none, whether the attribute was absent
// or could not be read.
struct Expected {
  std::u32string text;
  std::optional<Rgb> color;
  std::optional<double> wait;
};

struct Case {
  const char* name;
  std::u32string text;
  std::vector<Expected> segments;
  // Last and with a default, so that only the rows for the other modes have to name it.
  Markup mode = Markup::Spans;
};

constexpr Rgb red{1, 0, 0};

TEST(Markup, SegmentsOfWellAndMalformedText) {
  // A tag that ends properly but has a bad attribute loses the style and not the run: color={1,0}
  // gives a plain "x" with the tags gone. A tag without its closing bracket stays as text. The
  // first closing tag ends a run, whatever was opened inside it, and neighbouring plain runs stay
  // separate segments, as the "x" and "y" of the wait that is not finite show.
  const Case cases[] = {
      {"plain", U"Hello there", {{U"Hello there", {}, {}}}},
      {"coloured word then plain letter",
       U"<span color={1,0,0}>Duv</span>s",
       {{U"Duv", red, {}}, {U"s", {}, {}}}},
      {"spaces around = and in braces",
       U"a<span color = { 0, 0.5 ,1 }>b</span>",
       {{U"a", {}, {}}, {U"b", Rgb{0, 0.5, 1}, {}}}},
      {"wait", U"<span wait={10}>ab</span>", {{U"ab", {}, 10}}},
      {"both attributes, either order",
       U"<span wait={2} color={1,0,0}>x</span><span color={1,0,0} wait={3}>y</span>",
       {{U"x", red, 2}, {U"y", red, 3}}},
      {"quoted components", U"<span color={\"1\", \"0\" ,0}>x</span>", {{U"x", red, {}}}},
      {"no closing bracket: the rest is plain",
       U"a<span color={1,0,0}bc",
       {{U"a", {}, {}}, {U"<span color={1,0,0}bc", {}, {}}}},
      {"no closing tag: the rest is read on, unstyled", U"<span color={1,0,0}>abc", {{U"abc", {}, {}}}},
      {"an opening tag inside a run is text",
       U"<span color={1,0,0}>a<span wait={1}>b</span>",
       {{U"a<span wait={1}>b", red, {}}}},
      {"colour without braces", U"<span color=1,0,0>x</span>", {{U"x", {}, {}}}},
      {"two components", U"<span color={1,0}>x</span>", {{U"x", {}, {}}}},
      {"four components", U"<span color={1,0,0,1}>x</span>", {{U"x", {}, {}}}},
      {"unbalanced quote", U"<span color={\"1,0,0}>x</span>", {{U"x", {}, {}}}},
      {"quote inside a component", U"<span color={\"1\"\"\",0,0}>x</span>", {{U"x", {}, {}}}},
      {"components clamped", U"<span color={2,-1,0.5}>x</span>", {{U"x", Rgb{1, 0, 0.5}, {}}}},
      {"wait not a number", U"<span wait={soon}>x</span>", {{U"x", {}, {}}}},
      {"wait not finite",
       U"<span wait={inf}>x</span><span wait={1e999}>y</span>",
       {{U"x", {}, {}}, {U"y", {}, {}}}},
      {"closing tag outside a run", U"a</span>b", {{U"a</span>b", {}, {}}}},
      {"runs do not nest",
       U"<span color={1,0,0}>a<span>b</span>c</span>",
       {{U"a<span>b", red, {}}, {U"c</span>", {}, {}}}},
      {"empty run adds nothing", U"<span color={1,0,0}></span>x", {{U"x", {}, {}}}},
      {"ignoreSpans keeps the text only",
       U"<span color={1,0,0} wait={5}>Duv</span>s",
       {{U"Duv", {}, {}}, {U"s", {}, {}}},
       Markup::IgnoreSpans},
      {"literal shows tags as typed",
       U"<span color={1,0,0}>Duv</span>",
       {{U"<span color={1,0,0}>Duv</span>", {}, {}}},
       Markup::Literal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto segments = parse(c.text, c.mode);
    // Stops this test when the counts differ, since the loop below indexes both lists with the
    // same i.
    ASSERT_EQ(segments.size(), c.segments.size());
    for (size_t i = 0; i < segments.size(); ++i) {
      EXPECT_EQ(std::u32string(segments[i].text), c.segments[i].text);
      EXPECT_EQ(segments[i].color, c.segments[i].color);
      EXPECT_EQ(segments[i].wait, c.segments[i].wait);
    }
  }
}

TEST(Markup, ReplacedWordsApplyToLaterParses) {
  MarkupWords words;
  // Only these two words change, and only for calls that are given this object; the other test
  // passes a default MarkupWords.
  words.span = U"s";
  words.color = U"c";
  std::vector<MarkupSegment> out;
  parseMarkup(U"<s c={0,1,0}>x</s>", Markup::Spans, words, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].color, (Rgb{0, 1, 0}));
}

}  // namespace
}  // namespace pixel_font_box
