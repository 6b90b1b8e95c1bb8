// The bag's item list: its tabs by use and content, the rows of a tab in
// order, the rows' second lines, the egg countdowns and what the list
// remembers from one opening to the next.
#include "menu/inventory/panel_listing/panel_listing.h"

#include <gtest/gtest.h>

#include "menu/inventory/bag_fixture.h"

namespace {

using Tabs = std::vector<std::string>;

// Each test fills the global inventory, opens the list and reads back its rows, while a callback
// records what the list hands to the commander. The inventory and the remembered tab, row and
// scroll offset live in the shared data, so they must be set before opening, and they carry over
// when a test opens the list twice. Row numbers count from 1, whereas the row vector counts from 0
// and may hold empty slots for rows not yet built.
class ItemList : public BagTest {
 protected:
  panel_listing& open(PanelListingOptions options = {}) {
    // The old list goes before the new one is created, so two lists never share the remembered
    // state at once.
    list.reset();
    options.setCommanderView = [this](const Json* entry, const Json* record) {
      // A call without an entry is logged as 0, so it stays distinct from no call at all.
      shown.push_back(entry ? json::getInt(*entry, "item_id") : 0);
      shownRecord = record ? *record : Json();
    };
    options.height = 100;  // four rows in view
    list = panel_listing::create(std::move(options), *platform::newGroup(nullptr));
    return *list;
  }
  std::vector<long long> rowIds() const {
    std::vector<long long> ids;
    for (const ItemSource& row : list->shownSources) ids.push_back(json::asInteger(row.item_id).value_or(0));
    return ids;
  }
  // Skips slots whose row is not built yet and returns the row's own 1-based index, or 0 when no
  // built row is selected.
  int selectedRow() const {
    for (const auto& row : list->itembox)
      if (row && row->isSelected()) return row->index;
    return 0;
  }
  // Scrolling down moves the content to a negative y, so the sign is turned to give a distance
  // from the top.
  double offset() const { return -list->listBox->scrollView->getContentPosition().y; }
  // A shop of these item ids at 10 D-Aroz each, limited as given.
  static Json shop(std::vector<long long> items, Json limits = Json::object(), std::string type = "normal") {
    Json offers = Json::array();
    for (const long long id : items) offers.push_back({{"item", id}, {"price", 10}, {"buyCurrency", 16}});
    // The shop id 5 is the key under which the player's purchases are looked up in shop_limits.
    return {{"shop_id", 5}, {"shop_type", type}, {"items", offers}, {"limits", limits}};
  }

  std::unique_ptr<panel_listing> list;
  std::vector<long long> shown;
  Json shownRecord;
};

}  // namespace

TEST_F(ItemList, TheBagShowsTheTabsItHasContentForInTabOrder) {
  catalogItem(801, "health", {{"type", "potion"}});
  catalogItem(802, "furniture");
  catalogItem(803, "ravuzedu");
  struct Case {
    const char* what;
    std::vector<std::pair<long long, long long>> owned;
    bool egg;
    Tabs tabs;
  };
  const Case cases[] = {
      {"a health record at 0 keeps the all tab", {{4, 0}}, false, {"all"}},
      {"eggs only", {}, true, {"egg"}},
      {"an unknown kind opens no tab", {{540, 1}}, false, {}},
      {"every kind",
       {{530, 1}, {802, 1}, {30, 2}, {803, 1}, {21, 1}, {20, 1}},
       true,
       {"all", "sphere", "ravuzedu", "collectible", "furniture", "egg", "special"}},
  };
  for (const Case& c : cases) {
    // Starts each case from an empty inventory, so a tab cannot come from what an earlier case
    // owned.
    ownNothing();
    for (const auto& [item, quantity] : c.owned) own(item, quantity);
    if (c.egg) ownEgg(40, 93);
    EXPECT_EQ(panel_listing::tabsOf("bag", Json()), c.tabs) << c.what;
  }
  EXPECT_EQ(panel_listing::tabsOf("store_buy", shop({2}, {}, "bar")), Tabs{"drinks"});
  EXPECT_EQ(panel_listing::tabsOf("store_buy", shop({2})), Tabs{"all"});
  // The last case's full inventory is still owned here, yet selling offers the collectible tab
  // alone.
  EXPECT_EQ(panel_listing::tabsOf("store_sell", shop({2})), Tabs{"collectible"});
}

TEST_F(ItemList, TheAllTabListsTheHealthGroupsThenCaptureItemsOfAnyQuantityAboveZero) {
  catalogItem(801, "health", {{"type", "potion"}});
  catalogItem(805, "health", {{"type", "hp"}});
  ownNothing();
  // Owned in a mixed order, so the expected order has to come from the list's own grouping. Item 3
  // drops out at quantity 0, and 801, whose type is potion, gets no row either.
  for (const long long item : {20, 4, 5, 303, 3, 805, 2, 801}) own(item, 1);
  own(21, 1);
  d.userInventory["3"]["quantity"] = 0;
  open();
  EXPECT_EQ(rowIds(), (std::vector<long long>{2, 805, 303, 5, 4, 20}));
  list->setView(1, "sphere");
  EXPECT_EQ(rowIds(), (std::vector<long long>{21}));
  EXPECT_EQ(d.lastBagTab, "sphere");
}

TEST_F(ItemList, AHealthTabOfRecordsAtZeroIsEmptyAndSelectsNothing) {
  ownNothing();
  own(4, 0);
  open();
  // The tab follows from having a health record, while a row needs a quantity above 0, so this tab
  // stands with nothing in it.
  EXPECT_EQ(list->categoryList, Tabs{"all"});
  EXPECT_TRUE(list->itembox.empty());
  EXPECT_TRUE(shown.empty()) << "the commander keeps what it showed";
  EXPECT_EQ(d.lastBagBox, 1);
}

TEST_F(ItemList, RowsShowTheOwnedCountAndTheEggsTheirCountdownByInventoryId) {
  ownNothing();
  own(2, 3);
  // Egg 41 is added before egg 40, so the order checked below cannot be the order of adding. Egg
  // 40 gets 11045 seconds, which is 3 h 4 min 5 s and shows as 3:04.
  ownEgg(41, 94);
  ownEgg(40, 93, 3 * 3600 + 4 * 60 + 5);
  open();
  ASSERT_EQ(list->itembox.size(), 1u);
  const class_itembox& potion = *list->itembox[0];
  EXPECT_EQ(potion.nameText->text, "Super Potion");
  EXPECT_EQ(potion.detailText->text, inBlack("x3"));
  EXPECT_EQ(potion.detailIcon->path, "assets/images/gui/icon/other/bag_8x8.png");
  list->setView(1, "egg");
  ASSERT_EQ(list->itembox.size(), 2u);
  EXPECT_EQ(list->itembox[0]->inventory_id, 40);
  EXPECT_EQ(list->itembox[0]->detailText->text, inBlack("3:04"));
  EXPECT_EQ(list->itembox[0]->detailIcon->path, "assets/images/other/clock.png");
  EXPECT_EQ(list->itembox[1]->detailText, nullptr) << "an egg outside an incubator has no countdown";
}

// The flag chooses between a colon and a blank, and it matters only in the hours form. At exactly
// 0 seconds the text is still 0:00; READY needs the time to have passed.
TEST_F(ItemList, TheCountdownShowsHoursAndMinutesOrMinutesAndSecondsThenReady) {
  struct Case {
    double left;
    const char* first;
    const char* next;
  };
  const Case cases[] = {
      {3 * 3600 + 4 * 60 + 5, "3:04", "3 04"},
      {4 * 60 + 5, "4:05", "4:05"},
      {5, "0:05", "0:05"},
      {0, "0:00", "0:00"},
      {-1, "READY", "READY"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(class_itembox::countdown(now + c.left, now, true), c.first) << c.left;
    EXPECT_EQ(class_itembox::countdown(now + c.left, now, false), c.next) << c.left;
  }
}

TEST_F(ItemList, EachTickRedrawsTheLiveEggRowsFromTheServerClock) {
  ownNothing();
  ownEgg(40, 93, 3 * 3600 + 4 * 60 + 5);
  ownEgg(42, 94, 1);
  open();
  const auto texts = [this] {
    return std::vector<std::string>{list->itembox[0]->detailText->text, list->itembox[1]->detailText->text};
  };
  EXPECT_EQ(texts(), (std::vector<std::string>{inBlack("3:04"), inBlack("0:01")}));
  // Two seconds on, egg 40 has 11043 left, still 3 h 4 min but now with the blank. Egg 42 had 1
  // second and is at -1, so it is ready.
  d.currentTime["timestamp"] = now + 2;
  class_itembox::updateLiveTimers();
  EXPECT_EQ(texts(), (std::vector<std::string>{inBlack("3 04"), inBlack("READY")}));
  d.currentTime["timestamp"] = now + 62;
  class_itembox::updateLiveTimers();
  // 11045 - 62 is 10983 seconds, or 3 h 3 min 3 s. The colon is back because this is the second
  // tick, as each tick switches it.
  EXPECT_EQ(texts()[0], inBlack("3:03"));
}

TEST_F(ItemList, ShopRowsShowThePriceTheStockLeftAndABundlesUnits) {
  catalogItem(806, "capture", {{"itemQuantity", 5}});
  d.itemCatalog["806"]["Bundle"] = true;
  d.itemCatalog["806"]["itemQuantity"] = 5;
  d.itemCatalog["806"]["itemId"] = 20;
  // The player has bought 1 of item 2 in shop 5. With a limit of 3, given as a string below, 2 are
  // left; after a second purchase refreshStock shows 1.
  d.playerData["misc"]["shop_limits"] = {{"5", {{"2", 1}}}};
  Json offer = shop({2, 806, 20}, {{"2", {2, "3"}}});
  offer["items"][2]["price"] = 2500;
  offer["items"][2]["buyCurrency"] = 17;
  open({.inventoryMode = "store_buy", .shopData = offer});
  ASSERT_EQ(rowIds(), (std::vector<long long>{2, 806, 20}));
  const class_itembox& limited = *list->itembox[0];
  EXPECT_EQ(limited.detailText->text, inBlack("10"));
  EXPECT_EQ(limited.detailIcon->path, "assets/images/money/currency_1.png");
  EXPECT_EQ(limited.stockText->text, inBlack("x2"));
  EXPECT_EQ(limited.stockIcon->path, "assets/images/gui/icon/other/stock_7x7.png");
  EXPECT_EQ(list->itembox[1]->bundleText->text, inBlack("x5"));
  // Item 806 has no entry in the limits, so its row builds no stock text at all.
  EXPECT_EQ(list->itembox[1]->stockText, nullptr);
  EXPECT_EQ(list->itembox[2]->detailText->text, inBlack("2500")) << "plain digits";
  EXPECT_EQ(list->itembox[2]->detailIcon->path, "assets/images/money/currency_2.png");
  d.playerData["misc"]["shop_limits"]["5"]["2"] = 2;
  // Updates the row in place, which is why the reference taken before the change still reads the
  // new text.
  list->itembox[0]->refreshStock();
  EXPECT_EQ(limited.stockText->text, inBlack("x1"));
  EXPECT_EQ(shownRecord, d.itemCatalog["2"]) << "a shop row hands the catalog entry as its record";
}

TEST_F(ItemList, TappingARowSelectsItAndATabShowsItsFirstRow) {
  ownNothing();
  for (const long long item : {2, 3, 4}) own(item, 1);
  own(30, 2);
  open();
  ASSERT_EQ(selectedRow(), 1);
  frames(2);  // the list has measured its rows
  // The tap goes by screen position, so it has to wait for the two frames above. The third row
  // holds item 4, and both the commander and the remembered row follow.
  tapOn(*list->itembox[2]->group, 20, 12);
  EXPECT_EQ(selectedRow(), 3);
  EXPECT_EQ(shown.back(), 4);
  EXPECT_EQ(shownRecord["quantity"], 1);
  EXPECT_EQ(d.lastBagBox, 3);
  // Touching the tab goes through the same path as a player would, and the selection drops from
  // row 3 to row 1 of the new tab.
  const platform::Point tab = centreOf(*list->tapbar->tabButton["collectible"]->group);
  tap(tab.x, tab.y);
  EXPECT_EQ(list->shownTab, "collectible");
  EXPECT_EQ(selectedRow(), 1);
  EXPECT_EQ(shown.back(), 30);
}

TEST_F(ItemList, TheBagReopensOnItsTabRowAndScrollButNeverPastTheEnd) {
  ownNothing();
  catalogItem(820, "health", {{"type", "hp"}});
  for (long long item = 820; item < 830; ++item) {
    // Item 820 is already in the catalog from the line above the loop, so only the other nine are
    // added here.
    if (item > 820) catalogItem(item, "health", {{"type", "hp"}});
    own(item, 1);
  }
  own(30, 1);
  open();
  list->setView(7, "all");
  list->listBox->scrollView->getView().y = -60;
  // Removal is what stores the offset: -60 on the scroll view becomes 60 in the data, and the next
  // opening takes it and clears it.
  list->remove();
  EXPECT_EQ(d.lastBagScrollY, 60);
  open();
  EXPECT_EQ(list->shownTab, "all");
  EXPECT_EQ(selectedRow(), 7);
  EXPECT_EQ(offset(), 60);
  EXPECT_FALSE(d.lastBagScrollY) << "taken by the list";
  list->remove();
  d.lastBagScrollY = 900;  // as a longer list elsewhere left it
  // Row 40 does not exist among ten rows, so the selection falls back to row 1.
  d.lastBagBox = 40;
  open();
  EXPECT_EQ(selectedRow(), 1);
  // Ten rows 25 px apart, less the last 1 px gap, make 249 px. With 90 px in view the offset stops
  // at 159 instead of 900.
  EXPECT_EQ(offset(), 10 * 25 - 1 - 90) << "the end of the list";
}

TEST_F(ItemList, ALongListBuildsTheRowsNearTheViewTheSelectedOneAndTheRestAsTheyComeIn) {
  ownNothing();
  for (long long item = 820; item < 880; ++item) {
    catalogItem(item, "health", {{"type", "hp"}});
    own(item, 2);
  }
  open();
  list->setView(50, "all");
  // The vector has a slot for each of the 60 rows from the start; a null slot marks a row that is
  // not built yet, so code walking it must check.
  ASSERT_EQ(list->itembox.size(), 60u);
  EXPECT_NE(list->itembox[0], nullptr);
  EXPECT_EQ(list->itembox[30], nullptr) << "far below the view";
  ASSERT_NE(list->itembox[49], nullptr) << "the commander shows it";
  EXPECT_EQ(selectedRow(), 50);
  // Row 50 is slot 49 and so item 820 + 49 = 869. It is built although it lies far below the view,
  // since the commander needs it.
  EXPECT_EQ(shown.back(), 869);
  frames(2);
  EXPECT_DOUBLE_EQ(list->listBox->scrollView->scrollHeight(), 60 * 25 - 1) << "measured for every row";

  // Item 850 belongs to slot 30, which is still null. The new count must be kept in the list's
  // data, not just written to a row, to appear once the row is built.
  list->refreshQuantity(Json(850), 7);
  // An offset of 700 px puts slot 28 at the top, which brings slot 30 into view for the next frame
  // to build. Building it must not move the selection away from slot 49.
  list->listBox->scrollView->getView().y = -25 * 28;
  frames(1);
  ASSERT_NE(list->itembox[30], nullptr);
  EXPECT_EQ(list->itembox[30]->detailText->text, inBlack("x7")) << "the count given before it was built";
  EXPECT_FALSE(list->itembox[30]->isSelected());
  EXPECT_TRUE(list->itembox[49]->isSelected());
}

TEST_F(ItemList, AShopVisitStartsAtTheTopAndAPreselectedTabWins) {
  ownNothing();
  own(2, 1);
  own(30, 1);
  // Left over from the bag. The shop neither scrolls to it nor clears or overwrites it on removal,
  // so the bag can still find its place.
  d.lastBagScrollY = 40;
  open({.inventoryMode = "store_sell", .shopData = shop({})});
  EXPECT_EQ(offset(), 0);
  EXPECT_EQ(rowIds(), (std::vector<long long>{30}));
  list->remove();
  EXPECT_EQ(d.lastBagScrollY, 40) << "only the bag keeps its offset";
  // The visit before this ended on the collectible tab, so opening on all shows that the option
  // outranks what is remembered.
  open({.preselectedTab = "all"});
  EXPECT_EQ(list->shownTab, "all");
}
