/*
 * Opens the healed and highscore toasts and moves the test clock along to check where each one is
 * at a given moment. A test takes the toast with newest() straight after creating it, because that
 * looks for the front-most filled group and a later toast would hide an earlier one. The handle it
 * gets turns false once the toast has removed itself. Content size, scale, fonts and sounds are
 * set up before any toast is made.
 */
#include <gtest/gtest.h>

#include "data/data.h"
#include "module/pixelFont/call_fonts.h"
#include "module/sound/music_fixture.h"
#include "platform/display.h"
#include "platform/input.h"
#include "scene/world/hud/evo_healed_display.h"
#include "scene/world/hud/new_highscore.h"
#include "support/display_tree.h"

using namespace platform;

namespace {

class WorldToasts : public MusicTest {
 protected:
  void SetUp() override {
    MusicTest::SetUp();
    call_fonts::load();
    // Both sounds are added before importMusic() runs, so that they are there when it imports.
    addAudio("heal", "sound", 300);
    addAudio("win", "sound", 900);
    music::importMusic();
    Data& d = data();
    d.contentWidth = 320;
    d.contentHeight = 180;
    d.scaleN = 2;
  }
  void TearDown() override {
    stage.removeChildren();
    MusicTest::TearDown();
  }
  // The toast opened last: the front-most group of the stage that holds something.
  Handle<Group> newest() { return Handle<Group>(support::frontmostFilledGroup(stage)); }
};

}  // namespace

TEST_F(WorldToasts, TheHealedToastSlidesDownStaysAndSlidesAwayThenGoes) {
  evo_healed_display::create();
  const Handle<Group> toast = newest();
  ASSERT_TRUE(toast);
  // 160 is the middle of the content width of 320.
  EXPECT_EQ(toast->x, 160);
  EXPECT_EQ(toast->y, -24);
  EXPECT_EQ(toast->xScale, 2);
  EXPECT_EQ(lastPlayed().substr(0, 5), "heal@");
  const auto& icon = static_cast<const Image&>(toast->child(0));
  EXPECT_EQ(icon.path, "scene/battle/stats/images/icons/45.png");
  EXPECT_EQ(icon.x, -25);
  EXPECT_EQ(icon.y, 1);
  const double height = toast->localBounds().height();

  // The course is 300 ms down, 1500 ms at y 12 and 300 ms up, 2100 ms in all.
  advance(300);
  EXPECT_NEAR(toast->y, 12, 1e-6);
  advance(1500);
  EXPECT_NEAR(toast->y, 12, 1e-6);
  advance(150);
  // Halfway through the slide up, y is the mean of 12 and the end point, minus the toast's height
  // at scale 2.
  EXPECT_NEAR(toast->y, (12 - height * 2) / 2, 1);
  advance(150);
  frames(1);
  EXPECT_FALSE(toast);
  EXPECT_TRUE(data().menus.empty());
}

TEST_F(WorldToasts, TwoToastsRunTheirOwnCoursesAndTakeNoInput) {
  int taps = 0;
  Rect* below = newRect(nullptr, 0, 0, 320, 180);
  below->anchorX = below->anchorY = 0;
  below->addTouchListener([&taps](const TouchEvent& e) {
    if (e.phase == TouchPhase::Began) ++taps;
    return true;
  });
  new_highscore::create();
  const Handle<Group> first = newest();
  EXPECT_EQ(lastPlayed().substr(0, 4), "win@");
  advance(1000);
  evo_healed_display::create();
  const Handle<Group> second = newest();

  // The tap lands where the first toast rests, yet the rectangle below must get it.
  rt.input().touch(TouchPhase::Began, 160, 12);
  rt.input().touch(TouchPhase::Ended, 160, 12);
  advance(300);
  EXPECT_EQ(taps, 1);
  EXPECT_NEAR(first->y, 12, 1e-6);
  EXPECT_NEAR(second->y, 12, 1e-6);
  // The first toast is now 2150 ms old, past its 2100, while the second is 1150 ms old and still
  // resting.
  advance(850);
  EXPECT_FALSE(first);
  ASSERT_TRUE(second);
  EXPECT_NEAR(second->y, 12, 1e-6);
  advance(1000);
  EXPECT_FALSE(second);
}
