/*
 * Puts the handler in its push slot, calls the slot directly and follows the toast through its
 * life on the simulated clock. The fixture fixes the content size, so positions come out as plain
 * numbers, and loads the fonts before anything is shown.
 */
#include "module/rescueServiceCost.h"

#include <gtest/gtest.h>

#include "data/data.h"
#include "module/net/client_pushes.h"
#include "module/pixelFont/call_fonts.h"
#include "module/sound/music_fixture.h"
#include "platform/display.h"
#include "support/display_tree.h"

using namespace platform;

namespace {

class CostToast : public MusicTest {
 protected:
  void SetUp() override {
    MusicTest::SetUp();
    call_fonts::load();
    Data& d = data();
    d.contentWidth = 320;
    d.contentHeight = 180;
    d.scaleN = 2;
  }
  void TearDown() override {
    stage.removeChildren();
    // The slots outlive the fixture, so the installed handler is taken out before the next test.
    client_pushes::worldObjectSlots() = {};
    MusicTest::TearDown();
  }
};

}  // namespace

TEST_F(CostToast, SlidesInStaysAndSlidesAwayThenGoesWithoutSoundOrMenu) {
  rescueServiceCost::install();
  client_pushes::worldObjectSlots().rescueServiceCost();
  // Not the last stage child: the fonts' letter holder may join the stage after the toast.
  const Handle<Group> toast(support::frontmostFilledGroup(stage));
  ASSERT_TRUE(toast);
  // Half of the content width: 320 / 2.
  EXPECT_EQ(toast->x, 160);
  const auto& icon = static_cast<const Image&>(toast->child(0));
  EXPECT_EQ(icon.path, "assets/images/money/currency_11.png");
  EXPECT_EQ(icon.x, -5);
  const double height = toast->localBounds().height();
  // y at 0, 300, 1800 and 2100 ms.
  EXPECT_EQ(toast->y, -24);
  advance(300);
  EXPECT_NEAR(toast->y, 12, 1e-6);
  advance(1500);
  EXPECT_NEAR(toast->y, 12, 1e-6);
  advance(300);
  EXPECT_NEAR(toast->y, -height * 2, 1e-6);
  // The handle turns false once the group is gone, which needs a frame after the slide ends.
  frames(1);
  EXPECT_FALSE(toast);
  EXPECT_TRUE(data().menus.empty());
  EXPECT_EQ(lastPlayed(), "");
}
