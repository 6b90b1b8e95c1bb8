// The wardrobe, a clothing shop and the hairdresser over the entered fixture
// world, drawn headless by SDL: the hat tab with its worn marks and a turned
// preview, a red price and a sold-out item, and the hairdresser for a male
// and a female player. Saved under <build>/screenshots for a person to look
// at, and checked at chosen pixels.
#include "data/data.h"
#include "data/item_records.h"
#include "menu/customization_new/customization.h"
#include "menu/hairdresser/hairdresser.h"
#include "module/pixelFont/call_fonts.h"
#include "support/wardrobe_fixture.h"
#include "world_shot_fixture.h"

namespace {

using support::ClothingShops;
using support::WardrobeItems;

// Drives real menu screens over an entered world: SetUp enters the world once per test, and the
// tests then create screens directly, read their rows, labels and tabs, and take pictures with
// shoot. Player data goes into data() before the screen that should show it is created, and a
// screen is removed before its successor opens. A screen still open at the end is closed by the
// base TearDown. settleFrames is raised to 30, so each shoot waits that long before it captures.
class WardrobeShot : public MenuShotScene {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.ready());
    settleFrames = 30;
    call_fonts::load();
    enterWorld();
  }
  static bool isRed(Rgb c) { return c.r > 150 && c.g < 90 && c.b < 90; }
  static std::shared_ptr<wardrobe::customization> shop(long long storeId) {
    return wardrobe::customization::create(
        {.mode = "store_buy", .shopData = support::clothingShopRecord(storeId), .shopId = storeId});
  }
  // Looks the row up by item id but hands changeSelection the row's own index; empty row slots are
  // skipped. FAIL leaves only this helper, so the calling test runs on after a missing item.
  static void select(wardrobe::customization& screen, long long itemId) {
    const wardrobe::panel_listing& list = *screen.panelListing;
    for (const auto& row : list.rows)
      if (row && row->item_id == itemId) return screen.panelListing->changeSelection(row->index);
    FAIL() << "no row of item " << itemId;
  }
  static wardrobe::class_checkout& checkout(wardrobe::customization& screen) {
    return *screen.panelCommander->itemCheckout;
  }
};

}  // namespace

TEST_F(WardrobeShot, TheHatTabWithItsWornMarksAndATurnedPreview) {
  // The worn hat is stored as the item id plus 100, while the row checked below carries the plain
  // item id.
  data().playerData["customization"]["hat"] = WardrobeItems::topHat + 100;
  data().lastCustomizationTab = "hat";
  auto screen = wardrobe::customization::create({});
  shoot("wardrobe_hats");
  ASSERT_GE(screen->panelListing->rows.size(), 2u);
  const wardrobe::customization_item_box& worn = *screen->panelListing->rows[1];
  EXPECT_EQ(worn.item_id, WardrobeItems::topHat);
  EXPECT_TRUE(worn.isSelected()) << "a tab opens on the worn part's row";
  EXPECT_TRUE(worn.isChecked());
  EXPECT_FALSE(screen->panelListing->rows[0]->isChecked());
  screen->panelCommander->itemPreview->turnSprite(2);
  shoot("wardrobe_turned");
}

TEST_F(WardrobeShot, ARedPriceAndASoldOutItem) {
  // The balance must be set before the shop opens: the scarf costs 50, so 30 leaves it out of
  // reach and its price turns red.
  data().userInventory[std::to_string(item_records::dAroz)]["quantity"] = 30;
  auto screen = shop(ClothingShops::rotator);
  select(*screen, WardrobeItems::scarf);
  shoot("clothing_shop_red_price");
  const wardrobe::class_checkout& shown = checkout(*screen);
  // Half-unit steps over 26 by 8 units give 52 * 16 = 832 samples, of which more than 3 must be
  // red.
  EXPECT_GT(count(*shown.priceBox->group, 4, 2, 30, 10, isRed), 3) << "50 over a balance of 30";
  screen->remove();
  // One recorded purchase is enough to sell the scarf out here. It is recorded between the two
  // shops, so the second one opens with it already counted.
  item_records::addBought(support::clothingShopRecord(ClothingShops::rotator), ClothingShops::rotator,
                          WardrobeItems::scarf, 1);
  auto again = shop(ClothingShops::rotator);
  select(*again, WardrobeItems::scarf);
  shoot("clothing_shop_sold_out");
  EXPECT_EQ(checkout(*again).label, "SOLD OUT");
  EXPECT_TRUE(checkout(*again).greyed);
}

TEST_F(WardrobeShot, TheHairdresserForAMaleAndAFemalePlayer) {
  auto male = hairdresser::create({.shopData = support::hairdresserShopRecord()});
  shoot("hairdresser_male");
  EXPECT_EQ(male->panel->tapbar->categoryList, (std::vector<std::string>{"hair", "facialhair"}));
  male->remove();
  // The gender decides the tab list, so it changes only after the male screen is gone and before
  // the next is created.
  data().playerData["customization"]["gender"] = "female";
  auto female = hairdresser::create({.shopData = support::hairdresserShopRecord()});
  shoot("hairdresser_female");
  EXPECT_EQ(female->panel->tapbar->categoryList, (std::vector<std::string>{"hair_female", "makeup"}));
}
