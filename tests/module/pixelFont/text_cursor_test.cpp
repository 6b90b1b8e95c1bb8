#include <gtest/gtest.h>

#include "text_box_fixture.h"

namespace pixel_font_box {
namespace {

class Cursor : public TextBoxTest {
 protected:
  // An input line 40 wide, left-aligned, at (100, 100): its letters start at content x 80.
  std::unique_ptr<TextBox> inputLine(std::string_view text) {
    auto b = box(text, {.width = 40, .textAlign = Align::Left, .displayedLinesNum = 1, .hasCursor = true});
    b->setPosition(100, 100);
    b->drawText();
    return b;
  }
  static double cursorX(const TextBox& b) { return b.cursor->rect->x; }
};

TEST_F(Cursor, StandsAtItsPositionInTheDrawnText) {
  auto b = inputLine("");
  ASSERT_TRUE(b->cursor);
  EXPECT_EQ(b->cursor->position, 0);
  EXPECT_EQ(cursorX(*b), -20);
  EXPECT_EQ(b->cursor->rect->y, 0);

  b->cursor->position = 3;
  b->setText("abcd");
  EXPECT_EQ(cursorX(*b), -20 + 8 + 3);  // after the third letter: its x plus its width less one
  b->cursor->position = 0;
  b->setText("abcd");
  EXPECT_EQ(cursorX(*b), -20);
  b->cursor->position = 9;  // matches no letter: stays
  b->setText("abcd");
  EXPECT_EQ(cursorX(*b), -20);
  b->setText("");
  EXPECT_EQ(b->cursor->position, 0);

  auto first = inputLine("ab");
  EXPECT_EQ(first->cursor->position, 1);
  EXPECT_EQ(cursorX(*first), -17);
}

TEST_F(Cursor, ATouchedLetterTakesTheCursor) {
  auto b = inputLine("abcd");
  tap(87, 100);  // the right half of "b" (content 84..88)
  EXPECT_EQ(b->cursor->position, 2);
  EXPECT_EQ(cursorX(*b), -20 + 4 + 3);
  tap(81, 100);  // the left half of "a"
  EXPECT_EQ(b->cursor->position, 0);
  EXPECT_EQ(cursorX(*b), -20);
  tap(88.5, 100);  // the left half of "c": after "b"
  EXPECT_EQ(b->cursor->position, 2);
  EXPECT_EQ(cursorX(*b), -13);
}

TEST_F(Cursor, BlinksAndSkipsOneChangeAfterATouch) {
  auto b = inputLine("ab");
  platform::Rect& rect = *b->cursor->rect;
  EXPECT_EQ(rect.alpha, 1);
  frames(30);  // 500 ms
  EXPECT_EQ(rect.alpha, 0);
  frames(14);
  tap(81, 100);  // frame 45
  EXPECT_EQ(rect.alpha, 1);
  frames(15);
  EXPECT_EQ(rect.alpha, 1);  // the touch skipped the change of frame 60
  frames(30);
  EXPECT_EQ(rect.alpha, 0);
}

TEST_F(Cursor, PooledLettersNoLongerReachTheBoxThatGaveThemBack) {
  auto input = inputLine("ab");
  input->eraseText();
  input->cursor->position = 2;
  auto other = box("ab", {.width = 40, .textAlign = Align::Left});
  other->setPosition(100, 100);
  other->drawText();
  ASSERT_EQ(letters(*other).size(), 2u);
  tap(81, 100);
  EXPECT_EQ(input->cursor->position, 2);
  EXPECT_FALSE(input->cursorTouched);
}

TEST_F(Cursor, RemovingTheBoxStopsTheBlink) {
  auto b = inputLine("ab");
  const size_t timers = rt.timers().pending();
  b.reset();
  frames(60);
  EXPECT_EQ(rt.timers().pending(), timers - 1);
}

}  // namespace
}  // namespace pixel_font_box
