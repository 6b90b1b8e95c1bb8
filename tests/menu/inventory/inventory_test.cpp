// The bag screen: what each of its four uses builds, the empty bag, the
// panels' places, Escape and the incubator chooser's hook, and the close
// result a shop hands its script.
#include "menu/inventory/inventory.h"

#include <gtest/gtest.h>

#include "menu/inventory/bag_fixture.h"

namespace {

// Opens the real screen and notes its two ways of reporting an end: "removed" in the log, and the
// close result in results. A null result stands for closing without a purchase.
class Bag : public BagLinkTest {
 protected:
  void TearDown() override {
    // Tests may leave the screen open or already closed; both are fine here, since removing a
    // closed screen does nothing.
    if (screen) screen->remove(true, Json());
    screen.reset();
    BagLinkTest::TearDown();
  }
  inventory& open(InventoryOptions options) {
    options.onRemoveCallback = [this] { log.push_back("removed"); };
    options.callback = [this](const Json& result) { results.push_back(result); };
    screen = inventory::create(std::move(options));
    return *screen;
  }
  // Only the first offer names its currency, so the currency passed in reaches the funds panel
  // through item 2.
  static Json shopOf(long long currency, std::string type = "normal") {
    return {{"shop_id", 9},
            {"shop_type", type},
            {"items", {{{"item", 2}, {"price", 5}, {"buyCurrency", currency}}, {{"item", 3}, {"price", 5}}}}};
  }
  void releaseEscape() { releaseKey("escape"); }
  void tapCentre(const platform::DisplayObject& object) {
    const platform::Point at = centreOf(object);
    tap(at.x, at.y);
  }

  std::shared_ptr<inventory> screen;
  std::vector<Json> results;
};

}  // namespace

// The funds panel is 80 wide when it has the add button; the trade picker at 70 and the prestige
// shop at 55 go without. The prestige currency, item 407, has a single row, the other uses have
// two.
TEST_F(Bag, EachUseBuildsItsTabsButtonAndFunds) {
  struct Case {
    const char* what;
    InventoryOptions options;
    std::vector<std::string> tabs;
    const char* label;
    double fundsWidth;
    size_t fundsRows;
  };
  // Starts from an empty bag, so the tabs depend on these three records alone: item 30 is what
  // brings in the collectible tab.
  ownNothing();
  own(16, 50);
  own(2, 1);
  own(30, 2);
  const Case cases[] = {
      {"bag", {}, {"all", "collectible"}, "USE", 80, 2},
      {"trade picker", {.trade = true}, {"all", "collectible"}, "SELECT", 70, 2},
      {"item shop",
       {.inventoryMode = "store_buy", .shopData = shopOf(16), .shopId = 9},
       {"all"},
       "BUY",
       80,
       2},
      {"bar",
       {.inventoryMode = "store_buy", .shopData = shopOf(16, "bar"), .shopId = 9},
       {"drinks"},
       "BUY",
       80,
       2},
      {"prestige shop",
       {.inventoryMode = "store_buy", .shopData = shopOf(407), .shopId = 9},
       {"all"},
       "BUY",
       55,
       1},
      {"sell shop",
       {.inventoryMode = "store_sell", .shopData = shopOf(16), .shopId = 9},
       {"collectible"},
       "SELL",
       80,
       2},
  };
  for (const Case& c : cases) {
    open(c.options);
    ASSERT_NE(screen->panelListing, nullptr) << c.what;
    EXPECT_EQ(screen->panelListing->categoryList, c.tabs) << c.what;
    EXPECT_EQ(screen->panelCommander->itemCheckout->checkoutButton->textDisplay->text, c.label) << c.what;
    EXPECT_EQ(screen->panelFunds->width, c.fundsWidth) << c.what;
    EXPECT_EQ(screen->panelFunds->rows.size(), c.fundsRows) << c.what;
    EXPECT_EQ(screen->panelFunds->addButton != nullptr, c.fundsWidth == 80) << c.what;
    screen->remove();
  }
}

// Empty is not a matter of quantity: eggs, item 530 and the permanent incubator do not count,
// while a health record still counts at 0. An empty bag builds the popup instead of the list, for
// the trade picker as well.
TEST_F(Bag, ABagOfNothingCountedShowsTheEmptyPopupWhichClosesTheScreen) {
  struct Case {
    const char* what;
    std::vector<std::pair<long long, long long>> owned;
    bool egg;
    bool empty;
  };
  const Case cases[] = {
      {"eggs only", {}, true, true},
      {"special items only", {{530, 1}, {364, 1}}, false, true},
      {"a health record at 0", {{4, 0}}, false, false},
  };
  for (const Case& c : cases) {
    ownNothing();
    for (const auto& [item, quantity] : c.owned) own(item, quantity);
    if (c.egg) ownEgg(40, 93);
    for (const bool trade : {false, true}) {
      // Cleared each round, so the count of 1 below proves that the popup's button closed this
      // screen exactly once.
      log.clear();
      open({.trade = trade});
      EXPECT_EQ(screen->classPopup != nullptr, c.empty) << c.what;
      EXPECT_EQ(screen->panelListing == nullptr, c.empty) << c.what;
      if (!c.empty) {
        screen->remove();
        continue;
      }
      EXPECT_EQ(screen->classPopup->titleText->text, "EMPTY BAG");
      tapCentre(*screen->classPopup->centerButton->group);
      EXPECT_FALSE(screen->isOpen()) << c.what;
      EXPECT_EQ(std::count(log.begin(), log.end(), "removed"), 1) << c.what;
    }
  }
}

// For a height of 200 the list's top is (200 - 153) / 2 + 10 = 33.5 and its bottom 186.5, so the
// commander, 140 high, starts at 46.5. At 150 the shared bottom line is 146.
TEST_F(Bag, ListAndCommanderStandEitherSideOfTheCentreOnOneBottomLine) {
  struct Case {
    double height, list, commander;
  };
  for (const Case& c : {Case{200, 153, 140}, Case{150, 122, 109}}) {
    const InventoryLayout layout = InventoryLayout::of(280, c.height);
    EXPECT_EQ(layout.listHeight, c.list) << c.height;
    EXPECT_EQ(layout.commanderHeight, c.commander) << c.height;
    EXPECT_EQ(layout.listTop + layout.listHeight, layout.commanderTop + layout.commanderHeight) << c.height;
    EXPECT_EQ(layout.listTop, (c.height - c.list) / 2 + 10) << c.height;
  }
  // One item is enough to have the panels built at all; an empty bag would show its popup.
  own(2, 1);
  open({});
  const platform::Bounds list = screen->panelListing->listBox->group->contentBounds();
  const platform::Bounds commander = screen->panelCommander->commanderPanel->group->contentBounds();
  const platform::Bounds funds = screen->panelFunds->background->group->contentBounds();
  // Bounds come out at twice the layout's units. The centre of 280 is 140, and a gap of 2 on each
  // side puts the edges at 276 and 284.
  EXPECT_EQ(list.xMax, (140 - 2) * 2);
  EXPECT_EQ(commander.xMin, (140 + 2) * 2);
  EXPECT_EQ(funds.yMax, commander.yMin - 4 * 2);
}

// The chooser calls the hook with true to keep Escape for itself and with false to give it back.
// The first release must therefore leave the bag open, and the single null result shows that it
// closed once.
TEST_F(Bag, EscapeClosesTheBagUnlessTheIncubatorChooserHoldsIt) {
  own(2, 1);
  open({});
  ASSERT_TRUE(menu_incubator_select::handleEscape());
  menu_incubator_select::handleEscape()(true);
  releaseEscape();
  EXPECT_TRUE(screen->isOpen());
  menu_incubator_select::handleEscape()(false);
  releaseEscape();
  EXPECT_FALSE(screen->isOpen());
  EXPECT_FALSE(menu_incubator_select::handleEscape()) << "closing clears the hook";
  EXPECT_EQ(results, std::vector<Json>{Json()});
}

// The same bar is opened twice: Escape gives a null result, a purchase gives the drink's place.
// Row index 1 counts from 0 and the place from 1, so item 3 answers with 2.
TEST_F(Bag, ABarPurchaseAnswersWithTheDrinksPlaceAndEscapeWithNothing) {
  own(16, 50);
  open({.inventoryMode = "store_buy", .shopData = shopOf(16, "bar"), .shopId = 9});
  releaseEscape();
  EXPECT_EQ(results, std::vector<Json>{Json()});
  results.clear();
  open({.inventoryMode = "store_buy", .shopData = shopOf(16, "bar"), .shopId = 9});
  frames(2);  // the list has measured its rows
  tapCentre(*screen->panelListing->itembox[1]->back->group);
  ASSERT_TRUE(screen->isOpen());
  class_checkout& checkout = *screen->panelCommander->itemCheckout;
  EXPECT_EQ(checkout.itemId, 3);
  tapCentre(*checkout.checkoutButton->group);
  reply("purchaseItem");
  EXPECT_FALSE(screen->isOpen());
  EXPECT_EQ(results, std::vector<Json>{Json(2)});
  EXPECT_EQ(item_records::quantity(3), 1);
}

// An open bag is one entry in the menus, and remove() must take it out again. The list was not
// scrolled, so the offset kept for next time is 0.
TEST_F(Bag, ClosingTakesTheScreenOffTheMenusAndKeepsTheScrollOffset) {
  own(2, 1);
  open({});
  EXPECT_EQ(d.menus.size(), 1u);
  screen->remove();
  screen->remove();
  EXPECT_TRUE(d.menus.empty());
  EXPECT_EQ(d.lastBagScrollY, 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "removed"), 1);
  EXPECT_EQ(results.size(), 1u) << "a second remove does nothing";
}
