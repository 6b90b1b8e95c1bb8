/*
 * Drives the letter by letter reveal of a text box frame by frame and checks how speed, waits,
 * taps, page turns and callbacks act on it. A helper makes each box, draws it, starts the reveal
 * and only then lets it take taps. The tests step frames or touch the box, then read the number of
 * revealed letters, the two line lists and the counters raised by the callbacks. In those lists
 * activeLines holds the lines of the current reveal, and slideOutLines those carried over from
 * before the last page turn.
 */
#include <gtest/gtest.h>

#include "text_box_fixture.h"

namespace pixel_font_box {
namespace {

class Reveal : public TextBoxTest {
 protected:
  // These counters are shared by all boxes of one test, and each test starts with a new fixture
  // and so from zero.
  int lineEnds = 0;
  int textEnds = 0;
  int draws = 0;

  // A revealing box 40 wide at (100, 100), drawn, started and taking taps.
  std::unique_ptr<TextBox> revealing(std::string_view text, LetterBlending blending, bool ends = true) {
    // The callbacks capture the fixture, so a box must not outlive it. Pass ends as false to keep
    // the caller's own onTextEnd, or to have none, in which case the text starts over when it
    // ends.
    blending.hasButton = true;
    blending.onLineEnd = [this](TextBox&) { ++lineEnds; };
    blending.onTextDraw = [this](TextBox&) { ++draws; };
    if (ends) blending.onTextEnd = [this](TextBox&) { ++textEnds; };
    auto b = box(text, {.width = 40, .letterBlending = std::move(blending)});
    b->setPosition(100, 100);
    b->drawText();
    b->start();
    b->startButton();
    return b;
  }
  void press(platform::TouchPhase phase) { rt.input().touch(phase, 100, 100, 1); }

  // Line numbers count from 1 and refer to the whole text, not to the place in the window.
  static std::vector<int> lineNumbers(const std::vector<TextBox::ActiveLine>& lines) {
    std::vector<int> out;
    for (const auto& line : lines) out.push_back(line.number);
    return out;
  }
};

TEST_F(Reveal, OneLetterPerFrameAndTwoWhileHeld) {
  // While the press is held, half a frame per letter gives two letters a frame: 2, then 4, then 6.
  auto b = revealing("abcdefgh", {.framesPerLetter = 1, .advanceTextFPL = 0.5});
  EXPECT_EQ(revealed(*b), 0);
  const int expected[] = {1, 2};
  for (const int count : expected) {
    frames(1);
    EXPECT_EQ(revealed(*b), count);
  }
  press(platform::TouchPhase::Began);
  frames(1);
  EXPECT_EQ(revealed(*b), 4);
  frames(1);
  EXPECT_EQ(revealed(*b), 6);
  press(platform::TouchPhase::Ended);
  frames(1);
  EXPECT_EQ(revealed(*b), 7);  // released: the normal speed again, and no advance
  EXPECT_TRUE(b->blendingIn);
}

TEST_F(Reveal, EveryLetterOfAWaitingRunHoldsTheReveal) {
  struct Case {
    const char* text;
    std::vector<int> revealedPerFrame;
  };
  // In the second case both letters carry the wait of 2: "a" shows in frame 1 and holds frames 2
  // and 3, "b" shows in frame 4 and holds 5 and 6, and "c" follows in frame 7.
  const Case cases[] = {
      // b shows in frame 2 and holds 10 further steps; c follows in frame 13.
      {"a<span wait={10}>b</span>c", {1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3}},
      {"<span wait={2}>ab</span>c", {1, 1, 1, 2, 2, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto b = revealing(c.text, {.framesPerLetter = 1});
    for (const int count : c.revealedPerFrame) {
      frames(1);
      EXPECT_EQ(revealed(*b), count);
    }
  }
}

TEST_F(Reveal, FractionalAndZeroSpeeds) {
  auto half = revealing("abcdefgh", {.framesPerLetter = 0.5});
  frames(2);
  EXPECT_EQ(revealed(*half), 4);
  // At two frames per letter, letters appear in frames 2 and 4, so five frames show two.
  auto slow = revealing("abcdefgh", {.framesPerLetter = 2});
  frames(5);
  EXPECT_EQ(revealed(*slow), 2);
  auto instant = revealing("abcdefgh", {.framesPerLetter = 0});  // counts as 0.1: ten steps a frame
  frames(1);
  EXPECT_EQ(revealed(*instant), 8);
  EXPECT_FALSE(instant->blendingIn);
}

TEST_F(Reveal, HoldingThroughThePageEndDoesNotAdvanceTheNextTapDoes) {
  auto b = revealing("abc", {.framesPerLetter = 1, .advanceTextFPL = 0.5});
  // The press begins before the page is complete, so its release still belongs to the reveal. Only
  // a press that starts on a complete page turns it.
  press(platform::TouchPhase::Began);
  frames(3);
  EXPECT_EQ(lineEnds, 1);
  press(platform::TouchPhase::Ended);
  frames(1);
  EXPECT_EQ(textEnds, 0);
  EXPECT_EQ(revealed(*b), 3);
  tap(100, 100);
  EXPECT_EQ(textEnds, 1);
  EXPECT_FALSE(b->textDrawn);
}

TEST_F(Reveal, ATapDuringTheRevealCompletesThePageUnlessPrevented) {
  auto b = revealing("abcdefgh", {.framesPerLetter = 4});
  tap(100, 100);
  EXPECT_EQ(revealed(*b), 8);
  EXPECT_FALSE(b->blendingIn);
  // The extra frames show that a page completed by a tap reports its line end once, and not again
  // when the normal reveal would have finished.
  frames(20);
  EXPECT_EQ(lineEnds, 1);

  auto prevented = revealing("abcdefgh", {.framesPerLetter = 4, .preventBlendIn = true});
  tap(100, 100);
  EXPECT_EQ(revealed(*prevented), 0);
  EXPECT_TRUE(prevented->blendingIn);
}

TEST_F(Reveal, AParagraphLongerThanTheWindowSlidesUpALineAtATime) {
  // Width 8 puts each word on a line of its own: five lines, one paragraph.
  auto b = revealing("aa bb cc dd ee", {.framesPerLetter = 0.1}, true);
  // The new width needs a fresh layout and then a fresh draw. At 0.1 frames per letter ten letters
  // fit in one frame, so a single frame completes the two-line window.
  b->setWidth(8, true);
  b->drawText();
  ASSERT_EQ(b->positionedLinesNum(), 5u);
  frames(1);
  EXPECT_EQ(lineNumbers(b->activeLines), (std::vector<int>{1, 2}));
  tap(100, 100);  // advances: line 1 leaves, line 2 jumps to the top slot, line 3 is revealed below
  EXPECT_EQ(b->currentLine, 2);
  EXPECT_EQ(lineNumbers(b->slideOutLines), (std::vector<int>{2}));
  EXPECT_EQ(lineNumbers(b->activeLines), (std::vector<int>{3}));
  // The two slots of the window have their tops at -9 and 1. Letters are centred 4 below the top
  // of their line, hence -5.
  EXPECT_EQ(b->slideOutLines[0].y, -9);
  EXPECT_EQ(b->activeLines[0].y, 1);
  EXPECT_EQ(b->slideOutLines[0].letters.back()->y, -5);
  // Each tap moves the window by one line, so currentLine, the line in the top slot, goes from 2
  // over 3 to 4.
  tap(100, 100);
  tap(100, 100);
  EXPECT_EQ(b->currentLine, 4);
  EXPECT_EQ(lineNumbers(b->slideOutLines), (std::vector<int>{4}));
  EXPECT_EQ(lineNumbers(b->activeLines), (std::vector<int>{5}));
  tap(100, 100);  // the last line is shown: the text ends
  EXPECT_EQ(textEnds, 1);
}

TEST_F(Reveal, AParagraphEndOnTheBottomLineStartsAFreshPage) {
  auto b = revealing("aa bb cc/ndd", {.framesPerLetter = 0.1});
  b->setWidth(8, true);
  b->drawText();
  ASSERT_EQ(b->positionedLinesNum(), 4u);
  frames(1);
  tap(100, 100);
  frames(1);
  EXPECT_EQ(lineNumbers(b->activeLines), (std::vector<int>{3}));
  tap(100, 100);
  EXPECT_TRUE(b->slideOutLines.empty());
  EXPECT_EQ(lineNumbers(b->activeLines), (std::vector<int>{4}));
  EXPECT_EQ(b->activeLines[0].y, -9);  // the top slot
  EXPECT_EQ(b->currentLine, 4);
}

TEST_F(Reveal, SlidingLinesMoveByTheTransitionSpeed) {
  // At 2 units a frame a line needs five frames for the line height of 10: the lower one goes from
  // 1 to -9, the upper one from -9 to -19, where it is dropped.
  auto b = revealing("aa bb cc", {.framesPerLetter = 0.1, .transitionSpeed = 2});
  b->setWidth(8, true);
  b->drawText();
  frames(1);
  tap(100, 100);  // this frame already moves both lines one step
  ASSERT_EQ(b->slideOutLines.size(), 2u);
  EXPECT_EQ(b->slideOutLines[0].y, -11);
  EXPECT_EQ(b->slideOutLines[1].y, -1);
  frames(3);
  EXPECT_EQ(b->slideOutLines[0].y, -17);
  EXPECT_EQ(b->slideOutLines[1].y, -7);
  frames(1);  // the top line would pass -19, above the window: it is erased
  ASSERT_EQ(b->slideOutLines.size(), 1u);
  EXPECT_EQ(b->slideOutLines[0].y, -9);
  frames(5);
  EXPECT_EQ(b->slideOutLines[0].y, -9);  // resting at its slot
}

TEST_F(Reveal, AQuickTapWhileALineStillSlidesOutKeepsTheWindowInOrder) {
  auto b = revealing("aa bb cc dd", {.framesPerLetter = 0.1, .transitionSpeed = 1});
  b->setWidth(8, true);
  b->drawText();
  frames(1);
  tap(100, 100);
  frames(1);
  tap(100, 100);  // line 1 is still on its way out
  ASSERT_EQ(lineNumbers(b->slideOutLines), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(b->slideOutLines[2].yDes, -9);  // the newest line goes to the top slot
  EXPECT_EQ(b->slideOutLines[1].yDes, b->slideOutY);
  EXPECT_EQ(b->slideOutLines[0].yDes, b->slideOutY);
}

TEST_F(Reveal, AutoAdvanceTurnsThePageAfterItsFrames) {
  auto b = revealing("aa/nbb/ncc", {.framesPerLetter = 0.1, .autoAdvance = 190});
  frames(1);
  EXPECT_EQ(lineEnds, 1);
  frames(189);
  EXPECT_EQ(b->currentLine, 1);
  frames(1);
  EXPECT_EQ(b->currentLine, 3);
  frames(1 + 190);
  EXPECT_EQ(textEnds, 1);

  // The first box has already raised the shared counter. The second has no onTextEnd, so after 1 +
  // 5 frames its text is drawn again and the reveal restarts.
  draws = 0;
  auto again = revealing("aa", {.framesPerLetter = 0.1, .autoAdvance = 5}, false);
  frames(6);
  EXPECT_EQ(draws, 2);  // drawn, and drawn again from the start
  EXPECT_TRUE(again->blendingIn);
}

TEST_F(Reveal, AnEmptyTextCompletesOnlyByATapAndEndsByTheNext) {
  auto b = revealing("", {.framesPerLetter = 1});
  // With no letter to reveal, frames alone never complete the page, so the line end has to come
  // from a tap.
  frames(100);
  EXPECT_EQ(lineEnds, 0);
  tap(100, 100);
  EXPECT_EQ(lineEnds, 1);
  tap(100, 100);
  EXPECT_EQ(textEnds, 1);
}

TEST_F(Reveal, TheMarkShowsOnACompletePageAndBobs) {
  auto b = revealing("ab", {.framesPerLetter = 1,
                            .nextGraphic = NextGraphic{.offsetX = 10,
                                                       .offsetY = 4,
                                                       .stateOne = MarkMove{.time = 100, .y = 3},
                                                       .stateTwo = MarkMove{.time = 100, .y = -3}}});
  platform::DisplayObject* mark = b->nextGraphic();
  ASSERT_TRUE(mark);
  EXPECT_FALSE(mark->isVisible);
  // Two frames reveal the letters, and by the third the mark is visible. The moves are relative to
  // its offset of 4: up to 4 + 3 = 7, back to 7 - 3 = 4, then from the beginning.
  frames(3);
  EXPECT_TRUE(mark->isVisible);
  frames(6);  // 100 ms: at the end of the first move
  EXPECT_NEAR(mark->y, 7, 1e-9);
  frames(6);
  EXPECT_NEAR(mark->y, 4, 1e-9);
  frames(3);
  EXPECT_GT(mark->y, 4);  // and again
  tap(100, 100);
  EXPECT_FALSE(mark->isVisible);
}

TEST_F(Reveal, NoAdvanceAndPausedTapAreasKeepThePage) {
  auto b = revealing("ab", {.framesPerLetter = 0.1});
  frames(1);
  b->noAdvance = true;
  tap(100, 100);
  EXPECT_EQ(textEnds, 0);
  b->noAdvance = false;
  b->pauseButton();
  tap(100, 100);
  EXPECT_EQ(textEnds, 0);
  b->startButton();
  // The touch is handed straight to the box, and a beginning and an end with the same id count as
  // one tap. The total of 1 also shows that the two ignored taps were not saved up.
  b->touch({.phase = platform::TouchPhase::Began, .id = 7});  // a key turned into a tap
  b->touch({.phase = platform::TouchPhase::Ended, .id = 7});
  EXPECT_EQ(textEnds, 1);
}

TEST_F(Reveal, ACallbackMayRemoveTheBox) {
  // The pointer is declared first because the callback captures it by reference. The box is
  // destroyed inside its own tap handling, so it must not touch its members once onTextEnd has
  // returned; the later frames would show up anything it left running.
  std::unique_ptr<TextBox> b;
  b = revealing("ab", {.framesPerLetter = 0.1, .onTextEnd = [&](TextBox&) { b.reset(); }}, false);
  frames(1);
  tap(100, 100);
  EXPECT_FALSE(b);
  frames(2);
}

}  // namespace
}  // namespace pixel_font_box
