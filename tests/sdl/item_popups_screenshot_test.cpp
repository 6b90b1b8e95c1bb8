// The grant, title and item information popups and both funds panels over
// the entered fixture world, drawn headless by SDL from the downloaded item
// icons and part sheets. Saved under <build>/screenshots for a person to
// look at, and checked at chosen pixels.
#include <filesystem>

#include "data/data.h"
#include "menu/inventory/panel_funds.h"
#include "module/grantPopup.h"
#include "module/grantTitlePopup.h"
#include "module/itemInfoPopup.h"
#include "module/pixelFont/call_fonts.h"
#include "world_shot_fixture.h"

namespace {

// Each test creates popups or funds panels straight from their options, saves a shot and looks for
// colours at places measured from the object's own group. The checks therefore hold wherever a
// popup stands on the screen. Popups are removed before the next one is created, so that each shot
// shows one alone.
class ItemPopupsShot : public MenuShotScene {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.ready());
    call_fonts::load();
    enterWorld();
  }
  // The limits are tight so that blended edge pixels and the panel's own tones fall outside all
  // three colours.
  static bool isRed(Rgb c) { return c.r > 200 && c.g < 60 && c.b < 60; }
  static bool isBlack(Rgb c) { return c.r < 20 && c.g < 20 && c.b < 20; }
  static bool isWhite(Rgb c) { return c.r > 240 && c.g > 240 && c.b > 240; }
};

}  // namespace

TEST_F(ItemPopupsShot, GrantsOfAnItemAWearableAnEvoAndALoss) {
  const auto item = grantPopup::create({.itemId = 2, .quantity = 3, .text = "get"});
  shoot("grant_item");
  EXPECT_TRUE(isWhite(at(*item->group, 4, 4))) << "the head strip";
  EXPECT_GT(count(*item->group, 3, 3, 93, 15, isBlack), 20) << "You receive";
  // The search area follows the icon row, whose x is read from the popup: with the row at 30, it
  // runs from 47 to 59 and four units above and below the icon's middle.
  const double quantityLeft = item->iconRow->x + 17;
  EXPECT_GT(count(*item->group, quantityLeft, item->iconMiddle - 4, quantityLeft + 12, item->iconMiddle + 4,
                  isBlack),
            5)
      << "x3 beside the icon";
  item->resetRemove();

  const auto wearable = grantPopup::create({.itemId = 611, .quantity = 1});
  shoot("grant_wearable");
  wearable->resetRemove();
  // An evo grant is chosen by its type and takes evo and sprite ids where the others take an item
  // id.
  const auto evo = grantPopup::create({.theType = "mon", .evoId = 2, .spriteId = 102});
  shoot("grant_evo");
  evo->resetRemove();

  // The negative quantity makes this a loss; its number is sought in the same place as a gain's,
  // but in red instead of black.
  const auto loss = grantPopup::create({.itemId = 2, .quantity = -3, .text = "lose"});
  shoot("grant_loss");
  const double lossLeft = loss->iconRow->x + 17;
  EXPECT_GT(count(*loss->group, lossLeft, loss->iconMiddle - 4, lossLeft + 12, loss->iconMiddle + 4, isRed),
            5)
      << "-3 in red";
}

TEST_F(ItemPopupsShot, TheTitlePopup) {
  const auto title = grantTitlePopup::create({.titleText = "Egg Whisperer"});
  shoot("grant_title");
  EXPECT_GT(count(*title->group, 4, 20, 92, 30, isWhite), 20) << "the title in white";
}

TEST_F(ItemPopupsShot, ItemInformationForAnItemAHatAndFertility) {
  const auto item = itemInfoPopup::create({.itemId = 2});
  shoot("item_info_item", 90);
  EXPECT_TRUE(isWhite(at(*item->group, 45, 70))) << "the description box";
  item->remove();
  const auto hat = itemInfoPopup::create({.itemId = 611});
  // The hat is turned before the shot, so the picture shows the turned sprite.
  hat->turnSprite(4);
  shoot("item_info_hat");
  hat->remove();
  const auto fertility = itemInfoPopup::create({.fertility = true});
  shoot("item_info_fertility", 90);
  EXPECT_FALSE(isBlack(at(*fertility->group, 45, 38))) << "the DNA icon";
}

TEST_F(ItemPopupsShot, BothFundsForms) {
  platform::Group* layer = platform::newGroup(nullptr);
  // The layer carries the scale for both panels, so their positions are given in unscaled units.
  layer->xScale = layer->yScale = data().scaleN;
  const auto usual = panel_funds::create({.xPosition = 20, .yPosition = 20}, *layer);
  const auto prestige =
      panel_funds::create({.xPosition = 120, .yPosition = 32, .prestigeShop = true}, *layer);
  shoot("funds_panels");
  EXPECT_GT(count(*usual->group, 17, 4, 60, 13, isWhite), 5) << "the D-Aroz balance";
  EXPECT_GT(count(*prestige->group, 17, 4, 50, 13, isWhite), 5) << "the D-Ivuz balance";
  // The test made this layer itself, and removing it takes both panels' drawings off the screen.
  layer->removeSelf();
}
