// The pedia, the ID cards and the title list drawn headless by SDL over the
// entered fixture world: a caught, a seen and a blank entry, the research
// tasks with done rows, Alice's card and the own card, and the title list.
// Saved under <build>/screenshots for a person to look at, and checked at
// chosen pixels.
#include <filesystem>

#include "data/data.h"
#include "menu/id/id.h"
#include "menu/pedia/pedia.h"
#include "menu/user_title_select/user_title_select.h"
#include "module/pixelFont/call_fonts.h"
#include "platform/runtime.h"
#include "world_shot_fixture.h"

namespace {

// Shows the pedia, the ID card and the title list with data from the fixture's servers, and checks
// that their boxes and pictures are actually drawn. The open helpers store each screen in a member
// of the fixture, so that teardown can remove it even after a failed assertion. Since the screens
// fill over several frames, the tests run frames before they shoot and measure. drawnIn then reads
// the captured frame, so it needs a shoot after the latest change.
class PediaShot : public WorldShotScene {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.ready());
    call_fonts::load();
    enterWorld();
  }
  // The screens are removed before the world below them is torn down. A pointer stays null when a
  // test never opened that screen.
  void TearDown() override {
    if (screen) screen->remove();
    if (card) card->remove();
    if (list) list->remove();
    WorldShotScene::TearDown();
  }
  void shoot(const std::string& name) {
    const auto shots = std::filesystem::path(VEXMORA_RESOURCE_DIR).parent_path() / "screenshots";
    std::filesystem::create_directories(shots);
    capture(name, 3, "VEXMORA_WORLD_SHOTS", shots);
  }
  pedia& openPedia() {
    // The party has to be in place before init, which builds the pedia from the player's data.
    data().playerParty = h.servers().party();
    screen = pedia::init({});
    // A fatal ASSERT needs a function returning void, so this helper can only record the failure
    // and go on.
    EXPECT_TRUE(h.runUntil([&] { return screen->panelCommander != nullptr; }, 600));
    h.runFrames(120);  // the scroll and the description's reveal
    return *screen;
  }
  id& openCard(const Json& userId, IdOptions options) {
    // Whatever contact data the caller put in the options is replaced by the server's record for
    // this user.
    options.contactData = h.servers().world().idData(userId);
    card = id::init(std::move(options));
    h.runFrames(2);
    return *card;
  }
  static platform::Point centreOf(const platform::DisplayObject& object) {
    const platform::Bounds b = object.contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  // Pixels in the box that are not the box's own colour at its top-left inside corner.
  int drawnIn(const platform::Bounds& b) const {
    // The ground colour is sampled 3 in from the corner and the scan leaves out a margin of 2 on
    // each side, which keeps the frame out of the count. A box of 20 by 10 is scanned over 16 by
    // 6, or 96 points.
    const Rgb ground = pixel(b.xMin + 3, b.yMin + 3);
    int drawn = 0;
    for (double x = b.xMin + 2; x < b.xMax - 2; ++x)
      for (double y = b.yMin + 2; y < b.yMax - 2; ++y) drawn += !(pixel(x, y) == ground);
    return drawn;
  }

  std::shared_ptr<pedia> screen;
  std::shared_ptr<id> card;
  std::shared_ptr<user_title_select> list;
};

TEST_F(PediaShot, ACaughtEntryShowsEverything) {
  pedia& shown = openPedia();
  ASSERT_EQ(shown.selectedEvoId, 9);
  shoot("pedia_caught");
  EXPECT_GT(drawnIn(shown.panelInfo->descriptionBack->group->contentBounds()), 40) << "the description";
  EXPECT_GT(drawnIn(shown.panelInfo->evoSprite->contentBounds()), 100) << "the picture";
  ASSERT_NE(shown.panelInfo->badge2, nullptr);
}

TEST_F(PediaShot, ASeenAndABlankEntry) {
  pedia& shown = openPedia();
  shown.panelCommander->scrollToEvo(1);
  h.runFrames(90);
  shoot("pedia_seen");
  EXPECT_EQ(shown.panelInfo->badge1, nullptr);
  EXPECT_GT(drawnIn(shown.panelInfo->evoSprite->contentBounds()), 100);
  shown.panelCommander->setSelection(3);
  h.runFrames(90);
  shoot("pedia_blank");
  EXPECT_FALSE(shown.panelInfo->evoShadow->isVisible);
}

TEST_F(PediaShot, TheResearchTasksWithDoneRows) {
  pedia& shown = openPedia();
  shown.switchView();
  // The rows arrive some time after the switch. Without this wait, front() below could be called
  // on an empty list, which is undefined.
  ASSERT_TRUE(h.runUntil([&] { return !shown.panelCommanderResearch->box.empty(); }, 120));
  h.runFrames(90);
  shoot("pedia_research");
  ASSERT_NE(shown.panelCommanderResearch->doneTaskSeparator, nullptr);
  const research_box& claimable = *shown.panelCommanderResearch->box.front();
  ASSERT_NE(claimable.claimButton, nullptr);
  const Rgb button =
      pixel(centreOf(*claimable.claimButton->group).x - 30, centreOf(*claimable.claimButton->group).y);
  EXPECT_GT(button.g, button.r) << "the green claim button";
}

TEST_F(PediaShot, AlicesCardAndTheOwnCard) {
  openCard(45, {.customization = h.servers().world().idData(45)});
  shoot("id_card_alice");
  ASSERT_NE(card->reportButton, nullptr);
  const Rgb red =
      pixel(centreOf(*card->reportButton->group).x - 8, centreOf(*card->reportButton->group).y + 6);
  EXPECT_GT(red.r, red.g) << "the red report button";
  // openCard overwrites the only pointer kept here, so the first card has to be removed before the
  // second is opened.
  card->remove();
  openCard("1001", {.customization = data().playerData["customization"], .openedFromVezuzera = true});
  shoot("id_card_own");
  EXPECT_NE(card->editIcon, nullptr);
  EXPECT_GT(drawnIn(card->stats.box->group->contentBounds()), 100);
}

TEST_F(PediaShot, TheTitleList) {
  // The title list is created on top of an ID card and receives it as idMenu, so the card must be
  // opened first.
  openCard("1001", {.customization = data().playerData["customization"], .openedFromVezuzera = true});
  list = user_title_select::init({.idMenu = card});
  h.runFrames(2);
  shoot("title_list");
  ASSERT_EQ(list->box.size(), 3u);
  EXPECT_TRUE(list->box[2]->isChecked());
  EXPECT_GT(drawnIn(list->box[0]->back->group->contentBounds()), 20) << "the newest title's text";
}

}  // namespace
