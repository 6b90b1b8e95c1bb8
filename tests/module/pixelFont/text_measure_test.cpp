// A text measured without a box is as high as the box that draws it.
#include "module/pixelFont/text_measure.h"

#include <gtest/gtest.h>

#include "text_box_fixture.h"

namespace pixel_font_box {
namespace {

using TextMeasure = TextBoxTest;

// Each case is measured once without a box and once through a real box with the same options, so
// the two cannot drift apart unnoticed.
TEST_F(TextMeasure, AsHighAsTheBoxThatDrawsIt) {
  const struct {
    const char* text;
    TextBoxOptions options;
  } cases[] = {
      {"ab cd ef gh", {}},
      {"ab cd ef gh", {.width = 20}},
      {"ab cd ef gh", {.width = 41, .textScale = 2}},
      {"ab cd ef gh", {.width = 20, .wordSpacing = 9, .lineHeight = 7}},
      {"ab/ncd", {}},
      {"ab/ncd", {.literal = true}},
      {"<span color={1,0,0}>ab cd</span> ef", {.width = 20}},
      {"ab cd ef gh", {.width = 20, .displayedLinesNum = 1}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(textHeight("test", c.text, c.options), box(c.text, c.options)->internalHeight);
  }
  // At width 20 the space after "ab cd" would end at 22, so the text wraps; without a width it
  // stays on one line.
  EXPECT_GT(textHeight("test", "ab cd ef gh", {.width = 20}), textHeight("test", "ab cd ef gh"));
}

TEST_F(TextMeasure, AnUnknownFontMeasuresNothing) {
  EXPECT_EQ(textHeight("no such font", "ab"), 0);
}

}  // namespace
}  // namespace pixel_font_box
