/*
 * Tests a slider that turns a horizontal drag into a volume from 0 to 1 and a whole percentage.
 * The thumb's centre stays 3 inside each end, so a width of 120 leaves 114 of travel, from 3 to
 * 117. The filled bar follows the thumb, and setting the position from code moves both without
 * calling onAdjust.
 */
#include "module/input/volume_slider.h"

#include <gtest/gtest.h>

#include "module/gui/gui_fixture.h"

using platform::TouchPhase;

namespace {

using VolumeSlider = GuiTest;

TEST_F(VolumeSlider, DragValuesAtBothEndsAndTheMiddle) {
  std::vector<std::pair<double, int>> adjusted;
  auto slider = volume_slider::create({.width = 120,
                                       .xPosition = 10,
                                       .yPosition = 50,
                                       .onAdjust = [&](double v, int p) { adjusted.emplace_back(v, p); },
                                       .playSoundOnRelease = true});
  EXPECT_EQ(slider->selector->x, 3);
  EXPECT_EQ(slider->volumeCore->width, 3);
  touch(TouchPhase::Began, 13, 55);
  touch(TouchPhase::Ended, 13, 55);
  EXPECT_TRUE(adjusted.empty()) << "a tap without moving adjusts nothing";
  touch(TouchPhase::Began, 13, 55);
  // The slider starts at 10, so 70 is 60 inside it: (60 - 3) / 114 = 0.5. The next two moves lie
  // beyond the ends and are held at 3 and 117.
  touch(TouchPhase::Moved, 70, 55);  // x 60 in the slider
  touch(TouchPhase::Moved, 0, 55);
  touch(TouchPhase::Moved, 400, 55);
  touch(TouchPhase::Ended, 400, 55);
  EXPECT_EQ(adjusted, (std::vector<std::pair<double, int>>{{0.5, 50}, {0, 0}, {1, 100}}));
  EXPECT_EQ(slider->selector->x, 117);
  EXPECT_EQ(slider->volumeCore->width, 117);
  // Each release plays the sound, even the one after a tap that adjusted nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"sound:tap3", "sound:tap3"}));
}

TEST_F(VolumeSlider, SetPositionPlacesTheThumbWithoutAdjusting) {
  int calls = 0;
  auto slider = volume_slider::create({.width = 120, .onAdjust = [&](double, int) { ++calls; }});
  slider->setVolumeSelectorPosition(0.25);
  // 3 + 0.25 * 114 = 31.5.
  EXPECT_EQ(slider->selector->x, 31.5);
  EXPECT_EQ(slider->volumeCore->width, 31.5);
  EXPECT_EQ(calls, 0);
}

}  // namespace
