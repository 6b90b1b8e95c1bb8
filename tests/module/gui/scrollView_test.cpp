/*
 * Drives a scroll view with inserted rows, wheel events and finger touches, and reads back its
 * height, offset, velocity and scroll bar. The usual path is make, addRows, settle, then input:
 * inserting rows only schedules a measurement, so a test that leaves out settle works on a list
 * whose height and bar may not be up to date. Offsets are the content's y, 0 at the top and
 * negative further down. ScrollRows adds box rows that get the touch first and give it to the list
 * once it turns into a drag.
 */
#include "module/gui/scrollView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/data.h"
#include "gui_fixture.h"
#include "module/gui/class_box.h"

using platform::TouchPhase;

namespace {

// Ten such rows are 230 high, 130 more than the window of 100, which is where the lower limit of
// -130 in the tests comes from.
constexpr double rowHeight = 23;

}  // namespace

class ScrollView : public TextGuiTest {
 protected:
  void SetUp() override {
    TextGuiTest::SetUp();
    resetData();
  }
  void TearDown() override {
    resetData();
    TextGuiTest::TearDown();
  }

  // A 100 x 100 window at the origin, as the program makes them.
  scrollView& make(ScrollViewOptions options = {}) {
    // A test may choose its own size, but the hidden background and the vertical-only scrolling
    // are forced on whatever it passes.
    options.width = options.width.value_or(100);
    options.height = options.height.value_or(100);
    options.hideBackground = true;
    options.horizontalScrollDisabled = true;
    scrollView& made = scrollView::create(std::move(options));
    // With the top-left corner at the origin, stage coordinates and window coordinates are the
    // same, so touches and bounds can be written as plain numbers.
    made.window().anchorX = made.window().anchorY = 0;
    made.window().x = made.window().y = 0;
    return made;
  }
  void addRows(scrollView& list, int count) {
    for (int i = 0; i < count; ++i) {
      // The row is made without a parent and joins the content through insert, which also starts
      // the re-measure that settle waits for.
      platform::Rect* row = platform::newRect(nullptr, 0, i * rowHeight, 100, rowHeight);
      row->anchorX = row->anchorY = 0;
      list.insert(*row);
    }
  }
  // Long enough for the re-measure (1 ms) and the scroll bar made after it (2 ms more).
  void settle() { frames(2); }
  double offset(const scrollView& list) const { return list.getContentPosition().y; }
  void wheel(double scrollY) {
    // The event needs a position inside the window; 50, 50 is the middle of the default one.
    rt.input().scroll(50, 50, 0, scrollY);
    frames(1);
  }
};

TEST_F(ScrollView, ContentShorterThanTheWindowDoesNotScroll) {
  scrollView& list = make({.scrollHeight = 0});
  // A content height below the window's is raised to the window's 100, which leaves nothing to
  // scroll; the two rows added next reach only 46.
  EXPECT_EQ(list.scrollHeight(), 100);
  EXPECT_FALSE(list.hasScrollBar());
  addRows(list, 2);
  settle();
  wheel(3);
  EXPECT_EQ(offset(list), 0);
}

TEST_F(ScrollView, TenRowsOf23InAWindowOf100ScrollFrom0ToMinus130) {
  scrollView& list = make();
  addRows(list, 10);
  settle();
  EXPECT_EQ(list.scrollHeight(), 230);
  EXPECT_TRUE(list.hasScrollBar());
  // Twenty events ask for more than the 130 available, so the offset has to stop at the limit; the
  // way back does the same at 0.
  for (int i = 0; i < 20; ++i) wheel(1);
  EXPECT_EQ(offset(list), -130);
  for (int i = 0; i < 20; ++i) wheel(-1);
  EXPECT_EQ(offset(list), 0);
}

TEST_F(ScrollView, WheelStepsPerPlatformWithClamping) {
  struct Case {
    std::string platform;
    double scrollY;
    double from;
    double to;
  };
  // On win32 and linux just the sign of the wheel counts, 10 pixels an event, so 3 and 120 both
  // move by 10. On macos the amount counts 1.5 times: 4 takes -50 to -56 and -2 takes it to -47. A
  // step past an end is cut, so -125 goes to -130 and not to -135.
  const std::vector<Case> cases = {
      {"win32", 3, 0, -10},     {"win32", 120, -50, -60}, {"linux", -1, -50, -40},
      {"win32", 1, -125, -130}, {"win32", 1, -130, -130}, {"win32", -1, -5, 0},
      {"macos", 4, -50, -56},   {"macos", -2, -50, -47},  {"macos", 400, -50, -130},
  };
  scrollView& list = make();
  addRows(list, 10);
  settle();
  for (const Case& c : cases) {
    data().platform = c.platform;
    // Placing the view directly starts each case from its own offset, whatever the case before it
    // left.
    list.getView().y = c.from;
    wheel(c.scrollY);
    EXPECT_EQ(offset(list), c.to) << c.platform << " " << c.scrollY << " from " << c.from;
  }
}

TEST_F(ScrollView, WheelShowsASelfHidingBarThatHidesAgain) {
  scrollView& list = make();
  addRows(list, 10);
  settle();
  EXPECT_FALSE(list.isScrollBarShown());
  wheel(1);
  EXPECT_TRUE(list.isScrollBarShown());
  wheel(0);  // a resting wheel
  EXPECT_FALSE(list.isScrollBarShown());
  wheel(1);
  frames(60);
  EXPECT_FALSE(list.isScrollBarShown());
}

TEST_F(ScrollView, AHeightSetRightAfterInsertsHolds) {
  scrollView& list = make();
  addRows(list, 10);
  // The inserts have left a re-measure pending that would give 230, and it must not overwrite the
  // height set here. The nullopt further down changes nothing either, so 500 stays.
  list.setScrollHeight(500);
  frames(1);
  EXPECT_EQ(list.scrollHeight(), 500);
  list.setScrollHeight(std::nullopt);
  frames(1);
  EXPECT_EQ(list.scrollHeight(), 500);
}

TEST_F(ScrollView, RemeasureCountsTheSpaceAboveTheFirstRowAndKeepsThePosition) {
  scrollView& list = make({.topPadding = 0});
  platform::Rect* first = platform::newRect(nullptr, 0, 20, 100, 200);
  first->anchorX = first->anchorY = 0;
  list.insert(*first);
  frames(1);
  // The height runs from the top of the content to the bottom of the row, 20 + 200, not just over
  // the row itself. Once the row is gone, the height falls back to the window's 100.
  EXPECT_EQ(list.scrollHeight(), 220);
  list.getView().y = -40;
  list.remove(*first);
  frames(1);
  EXPECT_EQ(list.scrollHeight(), 100);
  EXPECT_EQ(offset(list), -40);  // put back where it was, even if out of range now
}

TEST_F(ScrollView, ScrollToTopWithTimeZeroArrivesOnTheNextFrame) {
  scrollView& list = make({.topPadding = 4});
  addRows(list, 10);
  settle();
  list.getView().y = -80;
  bool completed = false;
  // Even with no time to spend, the completion must not run inside this call, so a caller can
  // finish its own work first. The top is at y 4 here, not 0, because of the padding.
  list.scrollTo(scrollView::End::Top, {.time = 0, .onComplete = [&] { completed = true; }});
  EXPECT_FALSE(completed);
  frames(1);
  EXPECT_TRUE(completed);
  EXPECT_EQ(list.getContentPosition(), (platform::Point{0, 4}));
}

TEST_F(ScrollView, ScrollToPositionAnimatesThere) {
  scrollView& list = make();
  addRows(list, 10);
  settle();
  // The move takes about six frames: after three it is still under way, and after eight it has
  // ended exactly on the target.
  list.scrollToPosition({.y = -100, .time = 100});
  frames(3);
  EXPECT_LT(offset(list), 0);
  EXPECT_GT(offset(list), -100);
  frames(5);
  EXPECT_EQ(offset(list), -100);
}

TEST_F(ScrollView, LockingDirections) {
  scrollView& list = make();
  addRows(list, 10);
  settle();
  // The bar goes at once and must not come back a frame later, and a 40 pixel drag leaves the
  // content where it is.
  list.setIsLocked(true);
  EXPECT_TRUE(list.isLocked());
  EXPECT_FALSE(list.hasScrollBar());
  frames(1);
  EXPECT_FALSE(list.hasScrollBar());
  touch(TouchPhase::Began, 50, 80);
  touch(TouchPhase::Moved, 50, 40);
  touch(TouchPhase::Ended, 50, 40);
  EXPECT_EQ(offset(list), 0);

  list.setIsLocked(false, scrollView::Axis::Vertical);
  EXPECT_FALSE(list.isLocked());
  frames(1);
  EXPECT_TRUE(list.hasScrollBar());
  touch(TouchPhase::Began, 50, 80);
  // The finger goes 30 pixels sideways and 40 up, and just the 40 reach the content.
  touch(TouchPhase::Moved, 20, 40);
  EXPECT_EQ(list.getContentPosition(), (platform::Point{0, -40}));  // sideways stays still
}

TEST_F(ScrollView, AFlingRunsOnSlowsDownAndRestsInRange) {
  std::vector<std::string> told;
  // The direction is still empty when the touch begins, hence the trailing space in the expected
  // "began ". The list of events ends with the release: the run-on afterwards moves the content
  // without telling the listener.
  scrollView& list = make({.listener = [&](const ScrollViewEvent& e) {
    told.push_back(std::string(platform::phaseName(e.touch.phase)) + " " + e.direction);
  }});
  addRows(list, 10);
  settle();
  touch(TouchPhase::Began, 50, 90);
  touch(TouchPhase::Moved, 50, 80);
  touch(TouchPhase::Moved, 50, 70);
  touch(TouchPhase::Ended, 50, 70);
  const double released = offset(list);
  EXPECT_LT(released, -20);  // the run-on has begun in the frame of the release
  EXPECT_LT(list.getVelocity(), 0);
  frames(1);
  const double after = offset(list);
  EXPECT_LT(after, released);
  // Enough frames for the run-on to die out; the velocity must then be exactly 0 and the content
  // must not have passed -130.
  frames(600);
  EXPECT_EQ(list.getVelocity(), 0);
  EXPECT_LT(offset(list), after);
  EXPECT_GE(offset(list), -130);
  EXPECT_EQ(told, (std::vector<std::string>{"began ", "moved vertical", "moved vertical", "ended vertical"}));
}

TEST_F(ScrollView, AtTheEndsTheContentBouncesBackOrStops) {
  for (const bool bounce : {true, false}) {
    // The list of the previous round has to leave the stage, or two lists would lie in the same
    // place under the touches.
    rt.stage().removeChildren();
    scrollView& list = make({.isBounceEnabled = bounce});
    addRows(list, 10);
    frames(1);
    touch(TouchPhase::Began, 50, 10);
    touch(TouchPhase::Moved, 50, 50);  // pulls down past the top
    // Past an end the content follows the finger at half speed, so a pull of 40 shows as 20;
    // without bounce it does not leave 0.
    EXPECT_EQ(offset(list), bounce ? 20 : 0) << bounce;
    touch(TouchPhase::Ended, 50, 50);
    frames(60);
    EXPECT_EQ(offset(list), 0) << bounce;
  }
}

TEST_F(ScrollView, ARestingFingerDoesNotFling) {
  scrollView& list = make();
  addRows(list, 10);
  settle();
  touch(TouchPhase::Began, 50, 90);
  touch(TouchPhase::Moved, 50, 60);
  frames(20);  // more than scrollStopThreshold
  touch(TouchPhase::Ended, 50, 60);
  frames(5);
  // The content has moved by the finger's 30 pixels and no further, since the wait before the lift
  // used up the speed of the drag.
  EXPECT_EQ(offset(list), -30);
}

class ScrollRows : public ScrollView {
 protected:
  // A box row of the list that hands its touch over like the program's rows do.
  std::unique_ptr<class_box> row(scrollView& list) {
    // The callback holds the list by reference, so the list must stay as long as the row can be
    // dragged. The three logged names show how a touch ended for the row: as a tap, as a touch
    // that is over, or as a hold.
    auto made = class_box::create(
        {.width = 100,
         .height = rowHeight,
         .onMoved = [&list](const platform::TouchEvent& e, bool) { list.takeFocusOnDrag(e); },
         .onEnded = note("ended"),
         .onTouchEnd = note("touchEnd"),
         .onHold = note("hold")});
    list.insert(*made->group);
    return made;
  }
};

TEST_F(ScrollRows, ATapThatMovesFivePixelsKeepsIt) {
  scrollView& list = make();
  auto first = row(list);
  addRows(list, 9);
  settle();
  touch(TouchPhase::Began, 50, 10);
  touch(TouchPhase::Moved, 50, 15);
  touch(TouchPhase::Ended, 50, 15);
  EXPECT_EQ(log, (std::vector<std::string>{"ended", "touchEnd"}));
  EXPECT_EQ(offset(list), 0);
}

TEST_F(ScrollRows, ADragOf15PixelsHandsTheTouchToTheList) {
  scrollView& list = make();
  auto first = row(list);
  addRows(list, 9);
  settle();
  touch(TouchPhase::Began, 50, 20);
  touch(TouchPhase::Moved, 50, 5);
  // Moving 15 pixels is enough for the list's view to become the focus of touch 1, and the row
  // drops its pressed look in the same step.
  EXPECT_EQ(rt.input().focus(1), &list.getView());
  EXPECT_EQ(first->box.center->effectIntensity, 0);
  touch(TouchPhase::Moved, 50, 0);
  EXPECT_EQ(offset(list), -5);  // the drag starts where the hand-over was
  frames(70);                   // longer than the hold delay
  touch(TouchPhase::Ended, 50, 0);
  frames(60);
  // The row hears that the touch is over, but gets neither "ended" nor "hold", so a drag cannot
  // set off what a tap or a long press on it would.
  EXPECT_EQ(log, (std::vector<std::string>{"touchEnd"}));
  EXPECT_EQ(first->box.center->effectIntensity, 0);
  EXPECT_EQ(offset(list), -5);
}

TEST_F(ScrollView, ScrollableBoxCoversItsContentArea) {
  auto b = class_box::create({.width = 60,
                              .height = 50,
                              .xPosition = 10,
                              .yPosition = 10,
                              .contentBoundaries = {.up = 3, .right = 2, .down = 3, .left = 2},
                              .scrollAble = true});
  ASSERT_TRUE(b->scrollView);
  // The borders are taken off the box: it starts at 10 + 2 and 10 + 3, and measures 60 - 4 by 50 -
  // 6.
  EXPECT_EQ(b->scrollView->window().contentBounds(), platform::Bounds::box(12, 13, 56, 44));
  EXPECT_EQ(b->view, &b->scrollView->getView());
  b->remove();
  EXPECT_FALSE(b->scrollView);
}

TEST_F(ScrollView, TimersOfARemovedScrollViewDoNothingAndScalingIsRefused) {
  scrollView& list = make();
  addRows(list, 10);
  // The list goes while the work started by the inserts and this height is still pending, so the
  // frames that follow run timers whose scroll view no longer exists.
  list.setScrollHeight(400);
  list.window().removeSelf();
  frames(2);
  platform::console::Capture capture;
  scrollView& other = make();
  // A scale set from outside is put back to 1 within a frame and reported once on the console.
  other.window().xScale = 2;
  frames(1);
  EXPECT_EQ(other.window().xScale, 1);
  EXPECT_EQ(capture.lines(),
            (std::vector<std::string>{"scrollView: the scroll view does not support scaling"}));
}

TEST_F(ScrollView, ContentStandsByTheNewAnchorsBeforeTheNextFrame) {
  scrollView& list = make();  // anchored at its top-left corner after it was made
  platform::Rect* row = platform::newRect(nullptr, 0, 0, 100, rowHeight);
  row->anchorX = row->anchorY = 0;
  list.insert(*row);
  // No frame has run since make moved the anchors, so the content must already follow them when
  // the bounds are read.
  const platform::Bounds at = row->contentBounds();
  EXPECT_EQ(at.xMin, 0);
  EXPECT_EQ(at.yMin, 0) << "a tap in the next frame's input finds it where it shows";
}
