// The bag in its uses over the entered fixture world, drawn headless by SDL:
// the bag and its egg tab, a shop with stock and a red price, a sold-out
// item, the sell shop, the trade picker, the empty bag and the currency
// exchange. Saved under <build>/screenshots for a person to look at, and
// checked at chosen pixels.
#include <filesystem>

#include "data/data.h"
#include "menu/atm/buy_currency_popup.h"
#include "menu/inventory/inventory.h"
#include "module/pixelFont/call_fonts.h"
#include "support/shop_fixture.h"
#include "world_shot_fixture.h"

namespace {

class BagShot : public MenuShotScene {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.ready());
    settleFrames = 30;
    call_fonts::load();
    enterWorld();
  }
  // The three colour tests take ranges and not exact values, so slightly blended pixels still
  // count. Black allows a little more blue: (40, 40, 65) passes.
  static bool isRed(Rgb c) { return c.r > 150 && c.g < 90 && c.b < 90; }
  static bool isBlack(Rgb c) { return c.r < 50 && c.g < 50 && c.b < 70; }
  static bool isWhite(Rgb c) { return c.r > 240 && c.g > 240 && c.b > 240; }
  // The sell keeper alone opens the selling mode, and any other keeper gets a buying shop. One id
  // picks both the record and the shop.
  static std::shared_ptr<inventory> shop(long long keeper) {
    return inventory::create(
        {.inventoryMode = keeper == support::ShopKeepers::sell ? "store_sell" : "store_buy",
         .shopData = support::shopRecord(keeper),
         .shopId = keeper});
  }
  // The reference belongs to the bag's panel, so it must not be used after the bag is gone.
  const class_checkout& checkout(const inventory& bag) const { return *bag.panelCommander->itemCheckout; }
};

}  // namespace

TEST_F(BagShot, TheBagAndItsEggTab) {
  data().lastBagTab = "all";
  auto bag = inventory::create({.fromTablet = true});
  shoot("bag");
  const auto& row = *bag->panelListing->itembox[0];
  // A minimum number of dark pixels shows that text is there without tying the test to the exact
  // shape of the digits.
  EXPECT_GT(count(*row.group, 24, 12, 40, 22, isBlack), 4) << "the owned count";
  const class_box& description = *bag->panelCommander->itemPreview->descriptionBox;
  // The point lies 3 in from the left and 3 up from the bottom, so a box 40 high is read at (3,
  // 37).
  EXPECT_TRUE(isWhite(at(*description.group, 3, description.height - 3))) << "the description box";
  bag->panelListing->setView(1, "egg");
  shoot("bag_egg");
  // The first row is fetched again here, as the reference above was taken before the tab changed.
  EXPECT_GT(count(*bag->panelListing->itembox[0]->group, 24, 12, 60, 22, isBlack), 6) << "the countdown";
}

TEST_F(BagShot, AShopWithStockARedPriceAndSoldOut) {
  // The balance is set before the shop is made, so the price of 50 is already too high when the
  // panel is first filled.
  data().userInventory["16"]["quantity"] = 30;
  auto bag = shop(support::ShopKeepers::limited);
  bag->panelListing->setView(3, "all");
  shoot("shop_red_price");
  EXPECT_GT(count(*checkout(*bag).priceStrip->group, 50, 5, 95, 15, isRed), 3) << "50 over a balance of 30";
  data().playerData["misc"]["shop_limits"]["71"]["703"] = 3;
  // The view is set again after the purchase count is written, so that the panel shows the item
  // with the new count.
  bag->panelListing->setView(1, "all");
  shoot("shop_sold_out");
  EXPECT_TRUE(checkout(*bag).greyed);
}

TEST_F(BagShot, TheSellShopTheTradePickerAndTheEmptyBag) {
  auto sell = shop(support::ShopKeepers::sell);
  shoot("sell_shop");
  EXPECT_EQ(checkout(*sell).checkoutButton->textDisplay->text, "SELL");
  // Each menu is removed before the next one is made, which keeps it out of the following picture.
  sell->remove();
  data().lastBagTab = "collectible";
  // Item 30 is listed in both untradeable groups, 2 in the permanent one and 1 in the other.
  auto picker =
      inventory::create({.trade = true,
                         .tradeData = Json::array({{{"opponentId", "9999"}, {"items", Json::array()}}}),
                         .untradeableData = {{"untradeableItemsPermanent", {{"30", 2}}},
                                             {"untradeable72", {{{"untradeable_items", {{"30", 1}}}}}}}});
  shoot("trade_picker");
  EXPECT_TRUE(checkout(*picker).infoButton->group->isVisible);
  picker->remove();
  // The inventory becomes an empty object, not null, so lookups by item id still have an object to
  // search.
  data().userInventory = Json::object();
  auto empty = inventory::create({});
  shoot("bag_empty");
  EXPECT_NE(empty->classPopup, nullptr);
}

TEST_F(BagShot, TheExchange) {
  auto popup = buy_currency_popup::call({.itemData = support::exchangeOffer(1)});
  shoot("exchange");
  // The price is red for the same reason as in the shop: 50 is asked and 20 are owned.
  EXPECT_GT(count(*popup->priceTag->group, 10, 3, 30, 9, isRed), 3) << "50 Roduv over a balance of 20";
}
