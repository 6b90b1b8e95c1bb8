/*
 * Follows an area name banner through its life on the simulated clock: built above its resting
 * place, slid in, held, slid out and then gone by itself. The tests step frames up to a given time
 * and read the position, or check whether the handle returned by create still points to a banner.
 */
#include "module/gui/class_notification_display_text.h"

#include <gtest/gtest.h>

#include "screen_fixture.h"

using Banner = class_notification_display_text;

class AreaBanner : public ScreenTest {
 protected:
  // Frames until the clock has reached `ms`.
  void until(double ms) {
    while (rt.clock().now() < ms) frames(1);
  }
};

TEST_F(AreaBanner, ShowsTheNameWithSpacesInABoxAtTheTopLeft) {
  const auto banner = Banner::create("Route_1_North");
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->textbox->text, "Route 1 North");
  EXPECT_EQ(banner->textbox->fontName(), "font_7battle");
  EXPECT_EQ(banner->group->parent(), &stage);
  EXPECT_EQ(banner->group->xScale, 2);
  EXPECT_EQ(banner->group->x, 64);
  EXPECT_EQ(banner->group->y, -48);
  EXPECT_EQ(banner->box->width, banner->textbox->width + 24);
  EXPECT_EQ(banner->box->height, 15);
  EXPECT_EQ(banner->box->sheetImageName, "mon_box_sheet");
  EXPECT_EQ(banner->box->group->alpha, 0.8);
  EXPECT_EQ(*banner->textbox->getPosition(0.5, 0.5), (platform::Point{banner->box->width / 2, 7.5}));
  // The last child is drawn on top, so the text is not covered by the box.
  const platform::Group& g = *banner->group;
  EXPECT_EQ(&g.child(g.numChildren() - 1), banner->textbox->getGroup());
}

TEST_F(AreaBanner, SlidesInStaysAndLeavesAfterTwoAndAHalfSeconds) {
  const auto banner = Banner::create("Town");
  until(500);
  EXPECT_EQ(banner->group->y, -3);
  until(2000);
  EXPECT_EQ(banner->group->y, -3);
  until(2300);
  EXPECT_LT(banner->group->y, -3);
  // The second banner's times are measured from its own creation, at about 2300 ms, not from the
  // start of the test.
  const double born = rt.clock().now();
  const auto later = Banner::create("Cave");  // each on its own course
  until(2480);
  EXPECT_TRUE(banner);
  until(2500);
  EXPECT_FALSE(banner);
  until(born + 500);
  EXPECT_EQ(later->group->y, -3);
  until(born + 2480);
  EXPECT_TRUE(later);
  until(born + 2500);
  EXPECT_FALSE(later);
}

TEST_F(AreaBanner, RemovedEarlyItLeavesNothingRunning) {
  const auto banner = Banner::create("Lake");
  // A handle of its own, taken before the removal, shows that the group itself is gone.
  const platform::Handle<platform::Group> shown = banner->group;
  banner->remove();
  EXPECT_FALSE(shown);
  frames(1);
  EXPECT_EQ(rt.transitions().running(), 0u);
}
