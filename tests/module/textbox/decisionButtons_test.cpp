/*
 * Tests a single answer button from touch to callback, without a text box around it. A press shows
 * the hold look, a release inside chooses the answer, and sliding off cancels; sounds and
 * callbacks go into one log, so their order can be checked too. The touch area sits on the stage
 * and not in the button's group, so it has to be moved after the frame as the group moves.
 */
#include "module/textbox/decisionButtons.h"

#include <gtest/gtest.h>

#include "platform/display.h"
#include "textbox_fixture.h"

using platform::TouchPhase;

namespace {

class DecisionButton : public TextboxTest {
 protected:
  // The parent is doubled and offset so that a hitbox that ignores its parent's transform shows
  // up: a width of 80 from x 20 must cover 160 on the stage. The callbacks capture the fixture,
  // which outlives the button.
  std::unique_ptr<decisionButtons> make(bool blocked = false) {
    platform::Group* parent = platform::newGroup(nullptr);
    parent->xScale = parent->yScale = 2;
    parent->x = 20;
    parent->y = 100;
    return decisionButtons::create(
        {.answer = "Accept",
         .answerNum = 2,
         .width = 80,
         .blocked = blocked,
         .touchSound = "tap3",
         .onTouch = [this](decisionButtons& b) { log.push_back("touch:" + std::to_string(b.answerNum)); },
         .onBegan = note("began"),
         .onCanceled = note("canceled")},
        parent);
  }
  static bool held(const decisionButtons& button) {
    return button.groupHold->isVisible && !button.groupNormal->isVisible;
  }
};

TEST_F(DecisionButton, NinePiecesFrameTheAnswerAndTheHitboxFollowsTheFrame) {
  auto button = make();
  const double h = button->theText->height;
  EXPECT_EQ(button->btnHigh, h + 10);
  ASSERT_EQ(button->groupNormal->numChildren(), 9u);
  EXPECT_EQ(button->groupNormal->localBounds().width(), 80);
  EXPECT_EQ(button->groupNormal->localBounds().height(), h + 5);
  EXPECT_EQ(button->hitbox->parent(), &stage);
  EXPECT_EQ(button->hitbox->contentBounds().xMin, 20);
  EXPECT_EQ(button->hitbox->contentBounds().width(), 160);  // scaled by scaleN
  button->group->parent()->x = 60;
  frames(1);
  EXPECT_EQ(button->hitbox->contentBounds().xMin, 60);
  // The handle is taken while the button exists, because the button's own member is gone after
  // reset(); it turns false once the area is destroyed.
  const platform::Handle<platform::Rect> area = button->hitbox;
  button->group->parent()->removeSelf();  // the frame goes: the follower stops
  frames(1);
  button.reset();
  EXPECT_FALSE(area);
}

TEST_F(DecisionButton, APressAndReleaseInsideChoosesIt) {
  auto button = make();
  const platform::Point at = centre(*button->hitbox);
  touch(TouchPhase::Began, at.x, at.y);
  EXPECT_TRUE(held(*button));
  touch(TouchPhase::Ended, at.x, at.y);
  EXPECT_EQ(log, (std::vector<std::string>{"sound:tap", "began", "sound:tap3", "touch:2"}));
}

TEST_F(DecisionButton, SlidingOffCancelsAndRestoresTheNormalLook) {
  auto button = make();
  const platform::Point at = centre(*button->hitbox);
  touch(TouchPhase::Began, at.x, at.y);
  touch(TouchPhase::Moved, at.x, at.y + 200);
  EXPECT_FALSE(held(*button));
  touch(TouchPhase::Ended, at.x, at.y + 200);
  // The slide already cancelled the press, so the later release outside adds neither a second
  // cancel nor a choice.
  EXPECT_EQ(log, (std::vector<std::string>{"sound:tap", "began", "canceled"}));
}

TEST_F(DecisionButton, ABlockedButtonIsGreyAndTakesTouchesDoingNothing) {
  auto button = make(true);
  const auto& piece = static_cast<const platform::Shape&>(button->groupNormal->child(0));
  EXPECT_EQ(piece.fill.r, 0.5);
  const platform::Point at = centre(*button->hitbox);
  touch(TouchPhase::Began, at.x, at.y);
  touch(TouchPhase::Ended, at.x, at.y);
  // Not even the press sound or a cancel is logged.
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(held(*button));
}

TEST_F(DecisionButton, ChangeButtonStateKnowsBasicAndHoldOnly) {
  auto button = make();
  button->changeButtonState("hold");
  EXPECT_TRUE(held(*button));
  // A state name it does not know leaves the current look in place.
  button->changeButtonState("select");
  EXPECT_TRUE(held(*button));
  button->changeButtonState("basic");
  EXPECT_FALSE(held(*button));
  button->remove();
  button->changeButtonState("hold");  // gone: nothing
}

}  // namespace
