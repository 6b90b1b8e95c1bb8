// The EVO screen drawn headless by SDL over the entered fixture world: the
// rows with a knocked-out evo's red bar and the boost countdown, the held
// catch information, the basic-ability popup, the release confirmation of a
// storage panel and the empty party's popup. Saved under <build>/screenshots
// for a person to look at, and checked at chosen pixels.
#include <filesystem>

#include "data/data.h"
#include "evo_shot_fixture.h"
#include "menu/mon_detail/mon_detail.h"
#include "menu/mon_detail/stats_view.h"
#include "module/pixelFont/call_fonts.h"
#include "platform/input.h"
#include "platform/runtime.h"

namespace {

using platform::TouchPhase;

// The tests open the EVO screen on the fixture's party, or a single storage panel beside it, and
// reach its parts through the rows and the right panel's stats view. Changes to the party come
// before init, and touches come before the shot whose pixels are checked. Object state such as
// visibility is checked next to the pixels, so a failure tells a wrong state from a wrong drawing.
class EvoScreenShot : public EvoShotScene {
 protected:
  void TearDown() override {
    // The panel goes while the screen and world still stand. Left to the fixture's destructor, it
    // would be destroyed only after TearDown had taken them down.
    panel.reset();
    EvoShotScene::TearDown();
  }
  static stats_view& shownStats() { return dynamic_cast<stats_view&>(*screen().panelRight->view); }
  // Positions count from one, so row(1) is referenceList.at(0).
  static mon_box& row(int position) { return *screen().column.referenceList.at(position - 1); }
  // Only the red channel is compared, which is enough for white on a dark ground, but a strong red
  // or yellow would count too.
  int brightCount(const platform::Bounds& b, int minimum) const {
    int bright = 0;
    for (double x = b.xMin + 1; x < b.xMax - 1; x += 1)
      for (double y = b.yMin + 1; y < b.yMax - 1; y += 1) bright += pixel(x, y).r > minimum;
    return bright;
  }

  std::unique_ptr<panel_right> panel;
};

}  // namespace

TEST_F(EvoScreenShot, TheRowsShowTheKnockedOutEvoInRedAndTheBoostCountsDown) {
  screen().init();
  ASSERT_EQ(screen().monBox.size(), 5u);
  ASSERT_TRUE(shownStats().boostText) << "the first evo's boost runs";
  shoot("evo_screen");
  const mon_box& knockedOut = row(2);
  EXPECT_FALSE(knockedOut.hpBar.core->isVisible) << "no hit points left";
  const mon_box& full = row(1);
  // The sample lies one unit inside the bar's left end, so it still meets the bar's colour when
  // few hit points are left, as in row 5.
  const Rgb green = pixel(full.hpBar.core->contentBounds().xMin + 1, centreOf(*full.hpBar.core).y);
  EXPECT_GT(green.g, 150);
  EXPECT_LT(green.r, 60);
  const mon_box& low = row(5);
  const Rgb red = pixel(low.hpBar.core->contentBounds().xMin + 1, centreOf(*low.hpBar.core).y);
  EXPECT_GT(red.r, 200);
  EXPECT_LT(red.g, 80);
  // The countdown's black digits under the boost item.
  const platform::Bounds clock = shownStats().boostText->getGroup()->contentBounds();
  int dark = 0;
  // The whole bounds are searched here, without the inset of brightCount, and only exact black
  // counts; blended edge pixels do not.
  for (double x = clock.xMin; x < clock.xMax; ++x)
    for (double y = clock.yMin; y < clock.yMax; ++y) dark += pixel(x, y) == Rgb{0, 0, 0};
  EXPECT_GT(dark, 10);
}

TEST_F(EvoScreenShot, AHeldTouchShowsTheCatchInformation) {
  screen().init();
  stats_view& view = shownStats();
  ASSERT_TRUE(view.catchInfo);
  // The point is given in the view's own coordinates and converted, since touches are sent in
  // content coordinates.
  const platform::Point body = view.group->localToContent(20, 70);
  touch(TouchPhase::Began, body);
  shoot("evo_screen_catch_info");
  EXPECT_TRUE(view.catchInfo->group->isVisible);
  const platform::Bounds box = view.catchInfo->group->contentBounds();
  // A third of the area must be bright, which leaves room for the text: a box of 90 by 60 needs
  // more than 1800 bright pixels.
  EXPECT_GT(brightCount(box, 200), (box.xMax - box.xMin) * (box.yMax - box.yMin) / 3) << "the white box";
  touch(TouchPhase::Ended, body);
}

TEST_F(EvoScreenShot, TheAbilityPopupStandsOverTheDarkenedScreen) {
  screen().init();
  tap(*shownStats().abilityButton->group);
  ASSERT_TRUE(shownStats().abilityPopup);
  h.runFrames(120);  // the description revealed
  shoot("evo_screen_ability_popup");
  const platform::Bounds popup = shownStats().abilityPopup->group->contentBounds();
  EXPECT_LT(pixel(2, 2).r + pixel(2, 2).g + pixel(2, 2).b, 60) << "the backdrop darkens the screen";
  EXPECT_GT(brightCount(shownStats().abilityPopup->descriptionBox->group->contentBounds(), 200), 100);
  EXPECT_GT(popup.xMax - popup.xMin, 100);
}

TEST_F(EvoScreenShot, TheReleaseConfirmationOfAStoragePanel) {
  // This is a copy, so the storage fields set on it leave the party's fourth evo as it was.
  Json stored = data().playerParty[3];
  stored["store_location"] = "storage";
  stored["store_index"] = 40;
  const Data& d = data();
  panel = panel_right::init({.viewMode = "storage",
                             .monData = stored,
                             .monIndex = 40,
                             .xPosition = (d.displayCenterX - 60) * d.scaleN,
                             .yPosition = (d.displayCenterY - 86) * d.scaleN});
  // The view is opened before it is cast and its release button looked up.
  panel->openView("stats");
  auto& view = dynamic_cast<stats_view&>(*panel->view);
  ASSERT_TRUE(view.releaseButton);
  tap(*view.releaseButton->group);
  ASSERT_TRUE(view.releasePopup);
  shoot("evo_screen_release");
  EXPECT_EQ(view.releasePopup->title, "ARE YOU SURE?");
  EXPECT_EQ(view.releasePopup->leftButtonText, "YES");
}

TEST_F(EvoScreenShot, AnEmptyPartyShowsNoEvo) {
  // The party is emptied before init, which then puts up the popup in place of an evo.
  data().playerParty = Json::array();
  screen().init();
  ASSERT_TRUE(screen().noEvoPopup);
  shoot("evo_screen_no_evo");
  const platform::Bounds box = screen().noEvoPopup->back->group->contentBounds();
  EXPECT_GT(box.xMax - box.xMin, 100);
  EXPECT_NE(pixel(centreOf(*screen().noEvoPopup->back->group).x, box.yMin + 3), pixel(2, 2));
}
