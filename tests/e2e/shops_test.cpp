// The bag and the shops end to end: the real client talks to the fixture's
// shop keepers on the test servers, buys a drink in the bar (the script
// goes on with the drink's place), buys a limited item until it is sold
// out, sells after a refused sale; the tablet's bag counts its eggs down
// with the keep-alive replies, and the exchange credits twice.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/item_records.h"
#include "menu/atm/buy_currency_popup.h"
#include "menu/inventory/inventory.h"
#include "module/textbox/textboxManager.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "scene/world/actor/headButtons.h"
#include "support/script_world.h"
#include "support/shop_fixture.h"

namespace {

using support::ShopItems;
using support::ShopKeepers;

// The player above the keeper at `x`, facing down to the row its sprite answers on.
support::World above(int x) {
  support::World world = support::World::standard();
  world.player()["localization"].update({{"x", x}, {"y", 15}, {"direction", 1}});
  return world;
}

int keeperX(long long keeper) {
  for (const auto& [id, x] : support::keeperPlaces())
    if (id == keeper) return x;
  return 0;
}

class Shops : public support::ScriptWorld {
 protected:
  explicit Shops(long long keeper = ShopKeepers::bar) : ScriptWorld(above(keeperX(keeper))), keeper(keeper) {}

  void key(platform::KeyPhase phase, const std::string& name) {
    platform::runtime().input().key({.phase = phase, .keyName = name});
    h.step();
  }
  // Talks to the keeper ahead and waits for its shop.
  inventory* openShop() {
    key(platform::KeyPhase::Down, "space");
    key(platform::KeyPhase::Up, "space");
    EXPECT_TRUE(
        h.runUntil([&] { return character(keeper) && !character(keeper)->headButtons.empty(); }, 120));
    if (!character(keeper) || character(keeper)->headButtons.empty()) return nullptr;
    const auto press = character(keeper)->headButtons[0]->onTouch;
    press({});
    EXPECT_TRUE(h.runUntil([] { return bag() != nullptr; }, 240));
    h.runFrames(2);  // the list has measured its rows
    return bag();
  }
  static inventory* bag() {
    for (const auto& menu : data().menus)
      if (auto* shown = dynamic_cast<inventory*>(menu.get()); shown != nullptr && shown->isOpen())
        return shown;
    return nullptr;
  }
  void tapCentre(const platform::DisplayObject& object) {
    const platform::Bounds b = object.contentBounds();
    const double x = (b.xMin + b.xMax) / 2;
    const double y = (b.yMin + b.yMax) / 2;
    platform::runtime().input().touch(platform::TouchPhase::Began, x, y);
    h.step();
    platform::runtime().input().touch(platform::TouchPhase::Ended, x, y);
    h.step();
  }
  void selectRow(int index) {
    tapCentre(*bag()->panelListing->itembox[static_cast<size_t>(index) - 1]->back->group);
  }
  class_checkout& checkout() { return *bag()->panelCommander->itemCheckout; }
  // Presses the action button and waits for the reply to take the blocker away.
  void pressAction() {
    tapCentre(*checkout().checkoutButton->group);
    EXPECT_TRUE(h.runUntil([&] { return bag() == nullptr || !checkout().waiting(); }, 240));
  }
  std::vector<Json> answers() { return h.servers().scripts().answers(); }

  long long keeper;
};

struct AtTheLimitedShop : Shops {
  AtTheLimitedShop() : Shops(ShopKeepers::limited) {}
};
struct AtTheSellShop : Shops {
  AtTheSellShop() : Shops(ShopKeepers::sell) {}
};

}  // namespace

TEST_F(Shops, TheBarSellsTheSecondDrinkAndTheScriptGoesOnWithItsPlace) {
  ASSERT_NE(openShop(), nullptr);
  EXPECT_EQ(bag()->panelListing->categoryList, std::vector<std::string>{"drinks"});
  ASSERT_EQ(bag()->panelListing->itembox.size(), 4u);
  selectRow(2);
  EXPECT_EQ(checkout().itemId, ShopItems::tea);
  pressAction();
  ASSERT_TRUE(h.runUntil([&] { return !answers().empty(); }, 240));
  EXPECT_EQ(bag(), nullptr);
  EXPECT_EQ(answers().back()["toBranch"], 2);
  EXPECT_EQ(item_records::quantity(ShopItems::tea), 1);
  EXPECT_EQ(item_records::balance(item_records::dAroz), 500 - 8);
}

TEST_F(AtTheLimitedShop, ThreeOfTheLimitedItemThenItIsSoldOut) {
  ASSERT_NE(openShop(), nullptr);
  selectRow(1);
  EXPECT_EQ(bag()->panelListing->itembox[0]->stockText->text, "<span color={0,0,0}>x3</span>");
  tapCentre(*checkout().plusButton->group);
  tapCentre(*checkout().plusButton->group);
  EXPECT_EQ(checkout().quantity, 3);
  pressAction();
  EXPECT_EQ(item_records::quantity(ShopItems::coin), 3);
  EXPECT_EQ(checkout().checkoutButton->textDisplay->text, "SOLD OUT");
  EXPECT_TRUE(checkout().greyed);
  EXPECT_EQ(bag()->panelListing->itembox[0]->stockText->text, "<span color={0,0,0}>x0</span>");
  selectRow(3);
  pressAction();
  ASSERT_TRUE(h.runUntil([] { return item_records::quantity(20) > 0; }, 240))
      << "a bundle's units come with the server's inventory";
  EXPECT_EQ(item_records::owned(ShopItems::ballPack), nullptr);
  EXPECT_EQ(item_records::quantity(20), 5);
}

TEST_F(AtTheSellShop, ARefusedSaleSaysHowMuchIsLeftThenASaleIsPaid) {
  ASSERT_NE(openShop(), nullptr);
  EXPECT_EQ(bag()->panelListing->categoryList, std::vector<std::string>{"collectible"});
  h.servers().shops().refuseNextSale();
  selectRow(1);
  EXPECT_EQ(checkout().itemId, 30);
  pressAction();
  ASSERT_NE(textboxManager::box(), nullptr);
  EXPECT_EQ(textboxManager::box()->theText->text,
            "This sale exceeds your daily sales limit. (Only 40 Vodu Coin possible today.)");
  EXPECT_EQ(item_records::quantity(30), 7);
  textboxManager::hideBox();
  pressAction();
  EXPECT_EQ(item_records::quantity(30), 6);
  EXPECT_EQ(item_records::balance(item_records::dAroz), 525);
}

TEST_F(Shops, TheTabletsBagCountsItsEggsDownWithTheKeepAlives) {
  data().lastBagTab = "egg";
  const auto shown = inventory::create({.fromTablet = true});
  ASSERT_EQ(shown->panelListing->shownTab, "egg");
  // The incubated egg, 48 hours from hatching by the servers' clock.
  const auto& rows = shown->panelListing->itembox;
  const auto incubated =
      std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row->inventory_id == 15; });
  ASSERT_NE(incubated, rows.end());
  const class_itembox& egg = **incubated;
  EXPECT_EQ(egg.detailText->text, "<span color={0,0,0}>48:00</span>");
  ASSERT_TRUE(h.runUntil([&] { return egg.detailText->text == "<span color={0,0,0}>48 00</span>"; }, 600))
      << "the colon blinks with the keep-alive";
  shown->remove();
}

TEST_F(Shops, TheExchangeCreditsTwiceAndStaysOpen) {
  item_records::add(item_records::roduv, 80);  // 100 in all
  const auto popup = buy_currency_popup::call({.itemData = support::exchangeOffer(1)});
  for (int i = 1; i <= 2; ++i) {
    tapCentre(*popup->buyButton->group);
    ASSERT_TRUE(h.runUntil([&] { return popup->blocker == nullptr; }, 240));
    EXPECT_EQ(item_records::balance(item_records::dAroz), 500 + 1000 * i);
  }
  EXPECT_EQ(item_records::balance(item_records::roduv), 0);
  EXPECT_TRUE(popup->isOpen());
  popup->remove();
}
