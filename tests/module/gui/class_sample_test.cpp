/*
 * Checks on one sample widget that it is placed by its anchor, can be hidden yet still receive
 * touches, and leaves the stage empty once removed.
 */
#include "module/gui/class_sample.h"

#include <gtest/gtest.h>

#include "gui_fixture.h"

using Sample = GuiTest;

TEST_F(Sample, FollowsTheWidgetContract) {
  auto sample =
      class_sample::create({.xPosition = 50, .yPosition = 40, .anchorX = 0.5, .width = 20, .height = 10});
  // 50 - 0.5 * 20 = 40; y has no anchor given and stays at 40.
  EXPECT_EQ(sample->group->x, 40);
  EXPECT_EQ(sample->group->y, 40);
  sample->setVisibility(0, true);
  EXPECT_EQ(sample->group->alpha, 0);
  EXPECT_TRUE(sample->group->isHitTestable);
  sample->remove();
  EXPECT_EQ(stage.numChildren(), 0u);
}
