/*
 * Tests the dialog box at the bottom of the screen, which textboxManager owns and hands out
 * through box(). loadText creates the box when there is none and otherwise reuses it, so a new
 * text must undo what the last one left: timers, name tag, pointer and buttons. Hiding keeps the
 * box with its alpha changed, while remove() destroys it and box() becomes null. Most tests load a
 * text, run its page to the end and then tap, press keys or let frames pass, counting callbacks in
 * the shared log.
 */
#include "module/textbox/textboxManager.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "textbox_fixture.h"

using platform::KeyPhase;
using platform::TouchPhase;

namespace {

class DialogBox : public TextboxTest {
 protected:
  void TearDown() override {
    textboxManager::remove();
    TextboxTest::TearDown();
  }

  // Needs a loaded text, as box() is null before the first loadText and after remove(). The box is
  // looked up on each call because remove() followed by loadText makes a new one.
  textboxClassBasic& box() { return *textboxManager::box(); }
  pixel_font_box::TextBox& text() { return *box().theText; }
  bool shown() { return box().group->alpha == 1; }

  // A callback that logs what it received.
  DialogCallback logged() {
    return [this](const DialogAnswer& answer) {
      if (const bool* yes = std::get_if<bool>(&answer))
        log.push_back(*yes ? "answer:yes" : "answer:no");
      else
        log.push_back("called");
    };
  }
  void tapScreen() { tap(240, 40); }
};

// Each line runs a text to the end of its first page, then taps; what the
// box does after that is in the row.
struct OptionCase {
  const char* name;
  DialogOptions options;
  double waitMs;       // after the page is complete, before the tap
  int callsBeforeTap;  // callbacks by then
  bool shownAfterTap;
  int callsAfterTap;
};

// The row with a wait of 800 is past its hideTime of 750, so the callback comes before the tap;
// the row with 500 is not, and tapStop keeps the tap from closing it. fixBox calls back at the end
// of the page without hiding the box.
TEST_F(DialogBox, LoadTextOptionTable) {
  const OptionCase cases[] = {
      {"plain: a tap closes", {.text = "Hello there"}, 0, 0, false, 1},
      {"tapStop with hideTime 750: hides by itself",
       {.text = "Wait", .tapStop = true, .hideTime = 750},
       800,
       1,
       false,
       1},
      {"tapStop, hideTime not yet due", {.text = "Wait", .tapStop = true, .hideTime = 750}, 500, 0, true, 0},
      {"tapStop with fixBox: calls at the page end and stays",
       {.text = "Fixed", .tapStop = true, .fixBox = true},
       1000,
       1,
       true,
       1},
      {"tapStop alone: stays, never calls", {.text = "Stuck", .tapStop = true}, 1000, 0, true, 0},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts with a new box, so no timer or flag of the row before can reach it.
    textboxManager::remove();
    log.clear();
    DialogOptions options = c.options;
    options.callback = logged();
    textboxManager::loadText(options);
    revealPage(text());
    EXPECT_TRUE(box().textFinished);
    // The division rounds down and one frame is added, so at least the stated time passes; a wait
    // of 0 still runs one frame.
    frames(static_cast<int>(c.waitMs / platform::Clock::frameMs) + 1);
    EXPECT_EQ(count("called"), c.callsBeforeTap);
    tapScreen();
    frames(2);
    EXPECT_EQ(shown(), c.shownAfterTap);
    EXPECT_EQ(count("called"), c.callsAfterTap);
  }
}

TEST_F(DialogBox, APlainTextShowsTheArrowAndClosesOnATapWithoutACallback) {
  textboxManager::loadText({.text = "Hello"});
  EXPECT_FALSE(box().arrow->isVisible);
  revealPage(text());
  EXPECT_TRUE(box().arrow->isVisible);
  const double top = box().arrow->y;
  frames(5);
  EXPECT_GT(box().arrow->y, top);  // bobbing
  tapScreen();
  EXPECT_FALSE(shown());
  EXPECT_TRUE(box().textDone);
  EXPECT_FALSE(box().arrow->isVisible);
  EXPECT_EQ(count("sound:tap"), 1);  // the page text's release
}

TEST_F(DialogBox, FiveLinesCallBackOnceAfterTheLastPage) {
  textboxManager::loadText({.text = "one/ntwo/nthree/nfour/nfive", .callback = logged()});
  revealPage(text());
  EXPECT_TRUE(box().arrow->isVisible);
  int taps = 0;
  // The limit of ten taps makes a box that does not close fail the test instead of looping
  // forever.
  while (shown() && taps < 10) {
    // As long as the box is still showing a page, the callback must not have come.
    EXPECT_EQ(count("called"), 0);
    tapScreen();
    ++taps;
    revealPage(text());
  }
  EXPECT_FALSE(shown());
  EXPECT_GE(taps, 3);
  EXPECT_EQ(count("called"), 1);
}

TEST_F(DialogBox, PagingThroughATextWithHideTimeCallsBackOnce) {
  textboxManager::loadText({.text = "one/ntwo/nthree", .callback = logged(), .hideTime = 750});
  revealPage(text());
  tapScreen();
  revealPage(text());
  tapScreen();
  EXPECT_FALSE(shown());
  // The taps closed the box before its hideTime ran out. These frames give a leftover hide timer
  // the chance to fire and call back a second time.
  frames(60);
  EXPECT_EQ(count("called"), 1);
}

TEST_F(DialogBox, AnswersGiveTrueOrFalseAndRemoveTheirButtons) {
  for (const bool first : {true, false}) {
    SCOPED_TRACE(first ? "first answer" : "second answer");
    log.clear();
    textboxManager::loadText(
        {.text = "Trade?", .callback = logged(), .actionData = DialogActionData{"Yes <b>", "No"}});
    // The buttons are built when the page is complete, not when the text is loaded.
    EXPECT_FALSE(box().button1);
    revealPage(text());
    ASSERT_TRUE(box().button1 && box().button2);
    decisionButtons& yes = *box().button1;
    EXPECT_EQ(yes.theType, "yes");
    EXPECT_EQ(box().button2->theType, "no");
    EXPECT_EQ(yes.width, 120);  // half the display width
    EXPECT_EQ(box().button2->group->x, 120);
    EXPECT_EQ(yes.group->y, -(yes.btnHigh - 5));
    // The name tag is raised by the same amount as the buttons, so it moves up together with them:
    // with a btnHigh of 20 both would be at -15.
    EXPECT_EQ(box().nameGroup->y, -(yes.btnHigh - 5));
    tapScreen();  // taps on the text do not page or close
    EXPECT_TRUE(shown());
    // The centre is worked out before the touch because choosing destroys both buttons, and yes
    // would then refer to nothing.
    const platform::Point at = centre(*(first ? yes : *box().button2).hitbox);
    touch(TouchPhase::Began, at.x, at.y);
    touch(TouchPhase::Ended, at.x, at.y);
    EXPECT_EQ(count(first ? "answer:yes" : "answer:no"), 1);
    EXPECT_EQ(count("sound:tap"), 3);  // the tap on the text, the press and the choice
    EXPECT_FALSE(shown());
    EXPECT_FALSE(box().button1);
    EXPECT_FALSE(box().button2);
    EXPECT_FALSE(box().buttonGroup);
  }
}

TEST_F(DialogBox, ANewTextCancelsThePendingAutoHide) {
  textboxManager::loadText({.text = "Old", .callback = logged(), .tapStop = true, .hideTime = 750});
  revealPage(text());
  frames(20);
  textboxManager::loadText({.text = "New one", .tapStop = true});
  // The old text would have hidden the box after 750 milliseconds, with 20 frames already used;
  // 120 more go well past that.
  frames(120);
  EXPECT_TRUE(shown());
  EXPECT_EQ(count("called"), 0);
}

TEST_F(DialogBox, SpaceOrReturnHeldAndReleasedPagesLikeATouch) {
  for (const char* name : {"space", "enter"}) {
    SCOPED_TRACE(name);
    textboxManager::loadText({.text = "A rather long first line/nsecond/nthird", .callback = logged()});
    // Two frames leave the text in the middle of its reveal, where a held key speeds it up instead
    // of paging.
    frames(2);
    key(KeyPhase::Down, name);
    EXPECT_EQ(text().actualFramesPerLetter, 0.5);  // held: faster
    key(KeyPhase::Down, name);                     // a repeat changes nothing
    revealPage(text());
    key(KeyPhase::Up, name);
    // A press begun during the reveal does not page on release, even though the page was completed
    // meanwhile. It takes a new press to move on.
    EXPECT_EQ(text().currentLine, 1);  // the release ended the speed-up only
    key(KeyPhase::Down, name);
    key(KeyPhase::Up, name);
    EXPECT_GT(text().currentLine, 1);  // paged
    key(KeyPhase::Down, "a");
    key(KeyPhase::Up, "a");
    EXPECT_TRUE(shown());
  }
}

TEST_F(DialogBox, KeysDoNothingWithTapStopOrOnceTheBoxIsHidden) {
  textboxManager::loadText({.text = "one/ntwo/nthree", .tapStop = true});
  revealPage(text());
  key(KeyPhase::Down, "space");
  key(KeyPhase::Up, "space");
  EXPECT_EQ(text().currentLine, 1);
  textboxManager::loadText({.text = "one/ntwo/nthree", .callback = logged()});
  revealPage(text());
  key(KeyPhase::Down, "space");
  // Hiding between press and release drops the pending key, so its release neither pages the
  // hidden text nor calls back.
  textboxManager::hideBox();
  key(KeyPhase::Up, "space");
  EXPECT_EQ(text().currentLine, 1);
  EXPECT_EQ(count("called"), 0);  // hidden silently
}

TEST_F(DialogBox, TheNameTagFollowsTheName) {
  textboxManager::loadText({.text = "Hi", .name = ""});
  EXPECT_FALSE(box().nameGroup->isVisible);
  textboxManager::loadText({.text = "Hi", .name = "Professor Longname"});
  EXPECT_TRUE(box().nameGroup->isVisible);
  // The box is 4 wider than the name and the end piece starts where it stops: a name 60 wide gives
  // a box of 64 and an end at x 64.
  EXPECT_EQ(box().nameBox->width, box().nameText->width + 4);
  EXPECT_GT(box().nameText->width, 40);
  EXPECT_EQ(box().nameBoxEnd->x, box().nameBox->width);
  // Leaving the name out hides the tag like an empty name does; the one from the text before is
  // not kept.
  textboxManager::loadText({.text = "Hi"});
  EXPECT_FALSE(box().nameGroup->isVisible);
}

TEST_F(DialogBox, ThePointerIsDrawnOnlyTowardsASpeakerAboveTheBox) {
  textboxManager::loadText({.text = "Hi", .showX = 200, .showY = 150});  // below the top edge (120)
  EXPECT_FALSE(box().polygon);
  textboxManager::loadText({.text = "Hi", .showX = 200, .showY = 60});
  ASSERT_TRUE(box().polygon);
  const platform::Bounds b = box().polygon->localBounds();
  // In the box's units: from the base at 3/4 of the width less 12 on the top edge up to the speaker.
  EXPECT_NEAR(box().polygon->contentBounds().yMin / 2, 60, 1e-9);
  // From the box's top edge at 120 up to the speaker at 60 is 60. These are the box's own units,
  // which is why the stage value above is halved.
  EXPECT_NEAR(b.height(), 60, 1e-9);
  EXPECT_NEAR(box().polygon->alpha, 0.75, 1e-9);
  textboxManager::loadText({.text = "Hi"});
  EXPECT_FALSE(box().polygon);
}

TEST_F(DialogBox, HideAndRemoveWithoutABoxDoNothing) {
  textboxManager::hideBox();
  textboxManager::remove();
  // Neither call creates a box just to hide or remove it.
  EXPECT_EQ(textboxManager::box(), nullptr);
  textboxManager::loadText({.text = "Hi"});
  const platform::Handle<platform::Group> front = box().group->parent();
  EXPECT_EQ(box().group->parent()->xScale, 2);
  EXPECT_EQ(box().group->y, 160 - 40);  // the bottom edge of the screen
  textboxManager::remove();
  EXPECT_EQ(textboxManager::box(), nullptr);
  // remove() also takes away the doubled group the box was put in, so nothing of it stays on the
  // stage.
  EXPECT_FALSE(front);
}

}  // namespace
