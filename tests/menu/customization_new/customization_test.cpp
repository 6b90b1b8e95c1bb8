// The wardrobe in its three uses: the frame's layout per mode and its
// closing, the listing's tabs and first rows, the preview copy, the
// checkout's labels, trade reasons and limits, equips with their replies and
// the clothing shop's limited purchase.
#include "menu/customization_new/customization.h"

#include <gtest/gtest.h>

#include "data/item_records.h"
#include "menu/inventory/bag_fixture.h"
#include "scene/world/script/script_screens.h"
#include "support/wardrobe_fixture.h"

namespace {

using support::ClothingShops;
using support::WardrobeItems;
using wardrobe::customization;
using wardrobe::TradeBar;

// The worn look stores part numbers, not item ids. In this test data a part is its item plus 100:
// the top hat, item 874, is worn as part 974.
constexpr long long partOf(long long item) {
  return item + 100;
}

// Tests set the worn look and the bag first, open the screen in one of its uses, then select rows
// and press the action button. Requests are read with `sent` and answered with `reply`, because
// equips and purchases are settled by the server's answer.
class Wardrobe : public BagLinkTest {
 protected:
  void SetUp() override {
    BagLinkTest::SetUp();
    // The last tab outlives a screen, and a tab left from an earlier test would change which row
    // opens.
    d.lastCustomizationTab.clear();
    d.playerData["misc"]["shop_limits"] = Json::object();
  }
  // The screen is removed while the player data is still there, because closing writes to it.
  void TearDown() override {
    if (screen) screen->remove();
    screen.reset();
    BagLinkTest::TearDown();
  }
  // The callback set here replaces one given in the options. A test that opens a second screen
  // should remove the first, since the member is simply overwritten.
  customization& open(wardrobe::CustomizationOptions options = {}) {
    options.onRemoveCallback = [this] { ++removed; };
    screen = customization::create(std::move(options));
    frames(1);
    return *screen;
  }
  customization& shop(long long storeId) {
    return open({.mode = "store_buy", .shopData = support::clothingShopRecord(storeId), .shopId = storeId});
  }
  void showTab(const std::string& category) { screen->panelListing->setView(1, category); }
  // Selects the listed row of that item.
  void select(long long itemId) {
    // If no row matches, `FAIL` records the failure and leaves this helper, but the calling test
    // runs on.
    for (const auto& row : screen->panelListing->rows)
      if (row->item_id == itemId) return screen->panelListing->changeSelection(row->index);
    FAIL() << "no row of item " << itemId;
  }
  // It is looked up on each call, so after reopening it belongs to the new screen.
  wardrobe::class_checkout& checkout() { return *screen->panelCommander->itemCheckout; }
  // A real touch at the button's centre, so greyed buttons are tried the way a player would press
  // them.
  void pressAction() {
    const platform::Point at = centreOf(*checkout().checkoutButton->group);
    touch(platform::TouchPhase::Began, at.x, at.y);
    touch(platform::TouchPhase::Ended, at.x, at.y);
  }
  // This is a reference into the player data. Changes made before opening decide what counts as
  // worn.
  Json& look() { return d.playerData["customization"]; }

  std::shared_ptr<customization> screen;
  int removed = 0;
};

// ---- frame ----

TEST_F(Wardrobe, EachUseStandsItsPanelsAndShowsFundsOnlyInTheShop) {
  struct Case {
    wardrobe::CustomizationOptions options;
    double commanderHeight;
    // How far the commander stands below the exact middle of the display.
    double shift;
    bool funds;
  };
  const Case cases[] = {
      {{}, 110, 0, false},
      {{.trade = true, .tradeData = {{"items", Json::array()}}}, 136, 3, false},
      {{.mode = "store_buy", .shopData = support::clothingShopRecord(ClothingShops::hatFirst), .shopId = 30},
       120,
       0,
       true},
  };
  for (const Case& c : cases) {
    customization& shown = open(c.options);
    EXPECT_DOUBLE_EQ(shown.panelCommander->height, c.commanderHeight);
    // On a display 200 high the trade layout would give (200 - 136) / 2 + 3 = 35.
    EXPECT_DOUBLE_EQ(shown.layout.commanderTop, (d.displayHeight - c.commanderHeight) / 2 + c.shift);
    // The listing leaves 28 of the display free and stops growing at 150, which it reaches on
    // displays of 178 and more.
    EXPECT_DOUBLE_EQ(shown.panelListing->height, std::min(d.displayHeight - 28, 150.0));
    EXPECT_DOUBLE_EQ(shown.panelListing->width, 110);
    EXPECT_EQ(shown.panelFunds != nullptr, c.funds);
    // The face button and the funds exclude each other: the shop has the funds, the other two uses
    // have the button.
    EXPECT_EQ(shown.panelCommander->faceButton != nullptr, !c.funds);
    shown.remove();
  }
}

TEST_F(Wardrobe, AShopWhoseFirstItemCostsDIvuzShowsThePrestigeFunds) {
  shop(ClothingShops::prestige);
  ASSERT_NE(screen->panelFunds, nullptr);
  // The first item's currency decides which funds the whole shop shows.
  EXPECT_TRUE(screen->panelFunds->prestigeShop);
}

TEST_F(Wardrobe, OpensFacingDownWhateverItFacedWhenLastClosed) {
  d.customizationMenuDirection = 3;
  open();
  EXPECT_EQ(d.customizationMenuDirection, 1);
}

TEST_F(Wardrobe, EscapeClosesTheScreenAndTheFacePickerOpenedFromIt) {
  open();
  const platform::Point at = centreOf(*screen->panelCommander->faceButton->group);
  touch(platform::TouchPhase::Began, at.x, at.y);
  touch(platform::TouchPhase::Ended, at.x, at.y);
  // The picker is held weakly, so an unexpired pointer shows that the touch opened it.
  ASSERT_FALSE(screen->panelCommander->facePicker.expired());
  releaseKey("escape");
  EXPECT_FALSE(screen->isOpen());
  // One key release has to close both menus, yet the callback runs once.
  EXPECT_TRUE(d.menus.empty());
  EXPECT_EQ(removed, 1);
}

// ---- listing ----

TEST_F(Wardrobe, AShopsTabsFollowItsWalk) {
  struct Case {
    long long store;
    std::vector<std::string> tabs;
    size_t firstTabRows;
  };
  // The listing is computed from the shop record alone, without opening a screen.
  const Case cases[] = {
      {ClothingShops::hatFirst, {"clothes"}, 7},  // the walk stops after the second item
      {ClothingShops::eightLong, {"clothes", "hat", "accessoires"}, 5},  // the dress does not fit
      {ClothingShops::hats, {"clothes"}, 3},                             // five walked: all in one
  };
  for (const Case& c : cases) {
    const wardrobe::Listing listing =
        wardrobe::panel_listing::listingOf("store_buy", support::clothingShopRecord(c.store));
    EXPECT_EQ(listing.tabs, c.tabs) << c.store;
    EXPECT_EQ(listing.items.at("clothes").size(), c.firstTabRows) << c.store;
  }
}

TEST_F(Wardrobe, AHatTabOfTheOtherGenderIsEmptyAndHidesTheCommander) {
  look()["gender"] = "female";
  shop(ClothingShops::eightLong);
  showTab("hat");
  EXPECT_TRUE(screen->panelListing->rows.empty());
  // The commander's parts are hidden by their alpha and not destroyed, so they can still be read
  // while no row is selected.
  EXPECT_EQ(screen->panelCommander->itemPreview->group->alpha, 0);
  EXPECT_EQ(screen->panelCommander->itemCheckout->group->alpha, 0);
}

TEST_F(Wardrobe, TheWardrobeOpensOnTheWornPartAndTheLastWornAccessory) {
  // The worn list names the necklace first and the glasses last, while the rows stand the other
  // way round. This order tells apart whether the last worn row or the last list entry is opened:
  // it is the row.
  look()["accessoires"] = {partOf(WardrobeItems::necklace), partOf(WardrobeItems::blueGlasses)};
  look()["hat"] = partOf(WardrobeItems::cap);
  d.lastBagBox = 1;
  d.lastCustomizationTab = "hat";
  open();
  EXPECT_EQ(checkout().itemId, WardrobeItems::cap);
  screen->remove();
  d.lastCustomizationTab = "accessoires";
  open();
  // Rows by item id: 870 blue glasses, 871, 872 necklace, 873; the glasses come last in the worn list.
  EXPECT_EQ(checkout().itemId, WardrobeItems::necklace);
}

TEST_F(Wardrobe, TheSharedScrollOffsetIsTakenOnceAndKeptOnClosing) {
  d.lastBagScrollY = 20;
  open();
  // Opening empties the offset, so a second opening does not use the same value again. Closing
  // stores a new one.
  EXPECT_FALSE(d.lastBagScrollY.has_value());
  screen->remove();
  EXPECT_TRUE(d.lastBagScrollY.has_value());
}

// ---- preview ----

TEST_F(Wardrobe, ASecondHatReplacesTheFirstAndSecondGlassesTheWornPair) {
  look()["accessoires"] = {partOf(WardrobeItems::blueGlasses)};
  d.lastCustomizationTab = "hat";
  open();
  select(WardrobeItems::topHat);
  select(WardrobeItems::cap);
  // The preview changes `temporaryCustomization` and not the worn record. A hat has one place, so
  // the second replaces the first.
  EXPECT_EQ(d.temporaryCustomization["hat"], partOf(WardrobeItems::cap));
  showTab("accessoires");
  select(WardrobeItems::starGlasses);
  EXPECT_EQ(d.temporaryCustomization["accessoires"], Json::array({partOf(WardrobeItems::starGlasses)}));
  // The blue glasses are back, because each selection starts again from the worn look and not from
  // the last preview. The star glasses are gone for the same reason.
  select(WardrobeItems::necklace);
  EXPECT_EQ(d.temporaryCustomization["accessoires"],
            Json::array({partOf(WardrobeItems::blueGlasses), partOf(WardrobeItems::necklace)}));
}

TEST_F(Wardrobe, FourTurnsBringTheFigureBackAndOtherRowsKeepTheFacing) {
  open();
  wardrobe::class_preview& preview = *screen->panelCommander->itemPreview;
  const platform::Point at = centreOf(*preview.figure);
  touch(platform::TouchPhase::Began, at.x, at.y);
  touch(platform::TouchPhase::Ended, at.x, at.y);
  EXPECT_EQ(d.customizationMenuDirection, 2);
  // The second number of the sequence follows the facing.
  EXPECT_EQ(preview.body->sequence(), "5-2");
  showTab("hat");
  EXPECT_EQ(preview.body->sequence(), "5-2");
  // One turn above and three here make four: 1, 2, 3, 4 and back to 1.
  for (int i = 0; i < 3; ++i) {
    touch(platform::TouchPhase::Began, at.x, at.y);
    touch(platform::TouchPhase::Ended, at.x, at.y);
  }
  EXPECT_EQ(d.customizationMenuDirection, 1);
}

// ---- checkout ----

TEST_F(Wardrobe, WornClothesAreGreyEquippedWornHatsUnequipOthersEquip) {
  // Clothes cannot be taken off, only exchanged, so the worn ones get a grey label without an
  // action. A hat may be removed and keeps its button live.
  look()["clothes"] = partOf(WardrobeItems::workShirt);
  look()["hat"] = partOf(WardrobeItems::cap);
  open();
  select(WardrobeItems::workShirt);
  EXPECT_EQ(checkout().label, "EQUIPPED");
  EXPECT_TRUE(checkout().greyed);
  showTab("hat");
  select(WardrobeItems::cap);
  EXPECT_EQ(checkout().label, "UNEQUIP");
  select(WardrobeItems::topHat);
  EXPECT_EQ(checkout().label, "EQUIP");
  EXPECT_FALSE(checkout().greyed);
}

TEST_F(Wardrobe, TradeReasonsAndPlusLimits) {
  // Item 876, the cap, has 2 units locked permanently and 1 for a time, 3 in all. Of 5 owned, 2
  // are left to trade; with one worn, 1 is left; of 3 owned, none.
  const Json locks = {{"untradeableItemsPermanent", {{"876", 2}}},
                      {"untradeable72", {{{"untradeable_items", {{"876", 1}}}}}}};
  // Item 872 is the necklace, already part of the offer. It reports `inTrade` although none is
  // owned, because that reason is tested before the quantity.
  const Json offer = {{"opponentId", "45"}, {"items", {{{"itemId", 872}}}}};
  struct Case {
    long long item;
    long long owned;
    Json wornHat;
    Json untradeable;
    TradeBar bar;
    long long limit;
  };
  const Case cases[] = {
      {WardrobeItems::topHat, 1, partOf(WardrobeItems::topHat), Json(), TradeBar::wornSingle, 1},
      {WardrobeItems::topHat, 3, partOf(WardrobeItems::topHat), Json(), TradeBar::none, 2},
      {WardrobeItems::topHat, 3, 0, Json(), TradeBar::none, 3},
      {WardrobeItems::cap, 5, 0, locks, TradeBar::none, 2},
      {WardrobeItems::cap, 5, partOf(WardrobeItems::cap), locks, TradeBar::none, 1},
      {WardrobeItems::cap, 3, 0, locks, TradeBar::notTradeable, 0},
      {WardrobeItems::necklace, 0, 0, Json(), TradeBar::inTrade, 0},  // the offer's first reason wins
  };
  for (const Case& c : cases) {
    // `own` sets the quantity and does not add to it, so the cases do not build on each other.
    own(c.item, c.owned);
    look()["hat"] = c.wornHat;
    const wardrobe::TradeState state = wardrobe::class_checkout::tradeStateOf(c.item, offer, c.untradeable);
    EXPECT_EQ(state.bar, c.bar) << c.item << " x" << c.owned;
    EXPECT_EQ(state.limit, c.limit) << c.item << " x" << c.owned;
  }
  // The last case left the hat place empty, so no unit is held back for wearing: 5 - 3 = 2. The
  // lock and its info show even though some units can still be traded.
  own(WardrobeItems::cap, 5);
  const wardrobe::TradeState locked =
      wardrobe::class_checkout::tradeStateOf(WardrobeItems::cap, offer, locks);
  EXPECT_EQ(locked.tradeable, 2);
  EXPECT_TRUE(locked.locked);
  EXPECT_TRUE(locked.infoShown);
}

TEST_F(Wardrobe, TheTradeSelectionShowsTheReasonAndHandsTheQuantityOn) {
  // With no hat worn, all units of the top hat can be offered.
  look()["hat"] = 0;
  std::vector<std::string> chosen;
  d.lastCustomizationTab = "hat";
  open({.trade = true,
        .tradeData = {{"opponentId", "45"}, {"items", Json::array()}},
        .onSelect = [&chosen](const Json& id, long long units) {
          chosen.push_back(json::dump(id) + " x" + std::to_string(units));
        }});
  select(WardrobeItems::topHat);
  // The count is padded to two digits.
  EXPECT_EQ(checkout().countText->text, inBlack("x01"));
  const platform::Point plus = centreOf(*checkout().plusButton->group);
  touch(platform::TouchPhase::Began, plus.x, plus.y);
  frames(60);  // held for a second: one step at once, then every 50 ms up to the limit of 3
  touch(platform::TouchPhase::Ended, plus.x, plus.y);
  EXPECT_EQ(checkout().quantity, 3);
  pressAction();
  // The callback gets the item's id and the units, not the part number. Confirming also closes the
  // screen.
  EXPECT_EQ(chosen, std::vector<std::string>{"874 x3"});
  EXPECT_FALSE(screen->isOpen());
}

TEST_F(Wardrobe, EquipAndUnequipChangeTheRecordTheMarksAndTheLabel) {
  look()["hat"] = 0;
  d.lastCustomizationTab = "hat";
  open();
  select(WardrobeItems::cap);
  pressAction();
  const std::vector<Json> equips = sent("updateCustomizationPart");
  ASSERT_EQ(equips.size(), 1u);
  EXPECT_EQ(equips[0]["category"], "hat");
  EXPECT_EQ(equips[0]["item_id"], WardrobeItems::cap);
  // An empty reply is enough for a hat: the screen fills in the part from its own request.
  reply("updateCustomizationPart");
  EXPECT_EQ(look()["hat"], partOf(WardrobeItems::cap));
  EXPECT_EQ(checkout().label, "UNEQUIP");
  EXPECT_TRUE(screen->panelCommander->itemPreview->wornMark->isVisible);
  for (const auto& row : screen->panelListing->rows)
    EXPECT_EQ(row->isChecked(), row->item_id == WardrobeItems::cap);
  pressAction();
  const std::vector<Json> removals = sent("updateCustomizationPart");
  ASSERT_EQ(removals.size(), 2u);
  // Taking a hat off is sent as item 0, with the removed item named in a field of its own.
  EXPECT_EQ(removals[1]["item_id"], 0);
  EXPECT_EQ(removals[1]["to_remove_item_id"], WardrobeItems::cap);
  reply("updateCustomizationPart");
  EXPECT_EQ(look()["hat"], 0);
  EXPECT_EQ(checkout().label, "EQUIP");
  EXPECT_FALSE(screen->panelCommander->itemPreview->wornMark->isVisible);
  for (const auto& row : screen->panelListing->rows) EXPECT_FALSE(row->isChecked());
}

// Both requests use the same action and are open at once, so replies are matched in the order of
// sending. If the first reply went to the newer request, the cap would never be worn.
TEST_F(Wardrobe, EachEquipReplyGoesToItsOwnRequest) {
  look()["hat"] = 0;
  look()["accessoires"] = Json::array();
  d.lastCustomizationTab = "hat";
  open();
  select(WardrobeItems::cap);
  pressAction();
  showTab("accessoires");
  select(WardrobeItems::necklace);
  pressAction();
  ASSERT_EQ(sent("updateCustomizationPart").size(), 2u);
  reply("updateCustomizationPart");
  // Accessories come back as the complete worn list.
  reply("updateCustomizationPart", {{"accessoires", {partOf(WardrobeItems::necklace)}}});
  EXPECT_EQ(look()["hat"], partOf(WardrobeItems::cap));
  EXPECT_EQ(look()["accessoires"], Json::array({partOf(WardrobeItems::necklace)}));
}

TEST_F(Wardrobe, TheShopSellsALimitedItemUntilItIsSoldOut) {
  own(item_records::dAroz, 100);
  shop(ClothingShops::rotator);
  select(WardrobeItems::scarf);
  EXPECT_EQ(checkout().label, "BUY");
  pressAction();
  const std::vector<Json> purchases = sent("purchaseItem");
  // Exactly one request is out, and it names the shop as well, because the limit belongs to the
  // shop.
  ASSERT_EQ(purchases.size(), 1u);
  EXPECT_EQ(purchases[0]["shop_id"], ClothingShops::rotator);
  // The reply says no more than that it succeeded. The screen itself adds the scarf, takes the
  // price of 50 from the 100 and counts the purchase against the limit of one.
  reply("purchaseItem", {{"success", true}});
  EXPECT_EQ(item_records::quantity(WardrobeItems::scarf), 1);
  EXPECT_EQ(item_records::balance(item_records::dAroz), 50);
  EXPECT_EQ(checkout().label, "SOLD OUT");
  EXPECT_TRUE(checkout().greyed);
  EXPECT_EQ(screen->panelCommander->itemPreview->countText->text, inBlack("x1"));
  // A press on the sold-out button must not send a second request.
  pressAction();
  EXPECT_EQ(sent("purchaseItem").size(), 1u);
}

TEST_F(Wardrobe, AShopRefusalChangesNothingAndAnUnaffordablePriceIsRed) {
  own(item_records::dAroz, 100);
  shop(ClothingShops::rotator);
  select(WardrobeItems::scarf);
  pressAction();
  reply("purchaseItem", {{"success", false}});
  EXPECT_EQ(item_records::quantity(WardrobeItems::scarf), 0);
  EXPECT_EQ(item_records::balance(item_records::dAroz), 100);
  EXPECT_EQ(checkout().label, "BUY");
  // A refusal must end the waiting too, or the button would stay blocked.
  EXPECT_FALSE(checkout().waiting());
  select(WardrobeItems::firstShirt + 3);
  // The price is far above the balance of 100, so it turns red and the button grey.
  EXPECT_EQ(checkout().priceText->text, "<span color={1,0.2,0.2}>900,000</span>");
  EXPECT_TRUE(checkout().greyed);
}

TEST_F(Wardrobe, AStoreSellStepHasNoScreenAndTheScriptGoesOn) {
  // Installing connects the wardrobe to the script's slot, through which the next call reaches it.
  customization::install();
  int continued = 0;
  script_screens::customization({.mode = "store_sell", .onRemoveCallback = [&continued] { ++continued; }});
  // The callback runs at once and no menu is added, so a script with such a step does not hang.
  EXPECT_EQ(continued, 1);
  EXPECT_TRUE(d.menus.empty());
  // The slots are shared by the whole process and would carry the installed screen into later
  // tests.
  script_screens::resetSlots();
}

}  // namespace
