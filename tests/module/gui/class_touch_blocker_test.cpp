/*
 * Tests the touch blocker as a sheet laid over the stage: what it covers, which touches it keeps
 * from a box behind it, and what happens when it goes away, even from inside its own callback. The
 * fixture empties the shared record around each test and sets a content size of 320 x 200 in it,
 * the area a blocker made without a size takes.
 */
#include "module/gui/class_touch_blocker.h"

#include <gtest/gtest.h>

#include "data/data.h"
#include "gui_fixture.h"
#include "module/gui/class_box.h"

using platform::Bounds;
using platform::TouchPhase;

class TouchBlocker : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    resetData();
    data().contentWidth = 320;
    data().contentHeight = 200;
  }
  void TearDown() override {
    resetData();
    GuiTest::TearDown();
  }
};

TEST_F(TouchBlocker, CoversTheContentWithItsImage) {
  auto blocker = class_touch_blocker::create();
  EXPECT_EQ(blocker->image->path, "assets/images/gui/background/empty.png");
  EXPECT_EQ(blocker->image->alpha, 0.5);
  EXPECT_EQ(blocker->image->contentBounds(), Bounds::box(0, 0, 320, 200));
  // The anchor shifts the box: its left edge is 100 - 0.5 * 40 = 80, and without a y position it
  // stands at the top.
  auto dark = class_touch_blocker::create(
      {.background = "black", .alpha = 0.8, .width = 40, .height = 20, .xPosition = 100, .anchorX = 0.5});
  EXPECT_EQ(dark->image->path, "assets/images/gui/background/black.png");
  EXPECT_EQ(dark->image->contentBounds(), Bounds::box(80, 0, 40, 20));
}

TEST_F(TouchBlocker, SwallowsTouchesAndReportsOnlyTheirEnd) {
  auto behind = class_box::create({.width = 320, .height = 200, .onBegan = note("behind")});
  auto blocker = class_touch_blocker::create({.touchCallback = [this] { log.push_back("tap"); }});
  touch(TouchPhase::Began, 10, 10);
  EXPECT_TRUE(log.empty());
  touch(TouchPhase::Ended, 10, 10);
  EXPECT_EQ(log, (std::vector<std::string>{"tap"}));
  // Gone, it lets the touches through again.
  blocker->remove();
  blocker->remove();
  touch(TouchPhase::Began, 10, 10, 2);
  EXPECT_EQ(log.back(), "behind");
}

TEST_F(TouchBlocker, ACallbackMayRemoveItsBlocker) {
  std::unique_ptr<class_touch_blocker> blocker;
  // The callback destroys the object whose touch is being handled, so the blocker must not use its
  // own members after calling it.
  blocker = class_touch_blocker::create({.touchCallback = [&] { blocker.reset(); }});
  touch(TouchPhase::Began, 10, 10);
  touch(TouchPhase::Ended, 10, 10);
  EXPECT_EQ(blocker, nullptr);
  EXPECT_EQ(stage.numChildren(), 0u);
}
