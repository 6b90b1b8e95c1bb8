/*
 * Checks a bar made of a frame, a background and a coloured line. A bar built from options is read
 * back through its three images, then driven by setColor, setView and simulated touches to see
 * what it draws, when the line vanishes and which touches it keeps from objects behind it.
 */
#include "module/gui/class_fillbar.h"

#include <gtest/gtest.h>

#include "gui_fixture.h"
#include "module/gui/class_box.h"

using platform::Bounds;

using FillBar = GuiTest;

TEST_F(FillBar, ThreeImagesInsideTheFrame) {
  auto bar = class_fillbar::create({.xPosition = 10, .yPosition = 20});
  EXPECT_EQ(bar->barBack->path, "module/gui/class_fillbar/vivo_hp_bar_background.png");
  // The frame is 52 x 5 at (10, 20); background and line sit one pixel inside it on each side,
  // giving 50 x 3 at (11, 21).
  EXPECT_EQ(bar->barBack->contentBounds(), Bounds::box(11, 21, 50, 3));
  EXPECT_EQ(bar->barLine->contentBounds(), Bounds::box(11, 21, 50, 3));
  EXPECT_EQ(bar->barFore->contentBounds(), Bounds::box(10, 20, 52, 5));
  EXPECT_EQ(bar->barLine->fill, (platform::Color{0.92, 0.36, 0.09, 1}));
  bar->setColor({0.1, 0.2, 0.3, 0.5});
  // The line stays opaque: the alpha of 0.5 passed in comes out as 1.
  EXPECT_EQ(bar->barLine->fill, (platform::Color{0.1, 0.2, 0.3, 1}));
}

TEST_F(FillBar, ViewGrowsFromTheLeftAndZeroHides) {
  auto bar = class_fillbar::create({.actualValue = 0});
  EXPECT_FALSE(bar->barLine->isVisible);
  bar->setView(50, 100);
  EXPECT_TRUE(bar->barLine->isVisible);
  // Half of the maximum gives half of the inner width, 50 / 100 * 50 = 25, with the left edge
  // fixed at 1.
  EXPECT_EQ(bar->barLine->contentBounds(), Bounds::box(1, 1, 25, 3));
  bar->setView(0, 100);
  EXPECT_FALSE(bar->barLine->isVisible);
  // No maximum gives no finite length: hidden rather than stretched.
  bar->setView(5, 0);
  EXPECT_FALSE(bar->barLine->isVisible);
}

TEST_F(FillBar, SwallowsTouchesOnIt) {
  auto behind = class_box::create({.width = 100, .height = 100, .onBegan = note("behind")});
  auto bar = class_fillbar::create({.xPosition = 10, .yPosition = 10});
  // The box lies under both points, but (20, 12) also falls on the bar, which spans y 10 to 15.
  touch(platform::TouchPhase::Began, 20, 12);
  EXPECT_TRUE(log.empty());
  touch(platform::TouchPhase::Began, 20, 50, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"behind"}));
}
