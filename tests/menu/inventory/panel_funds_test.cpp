// The funds panel: its balances by language, its two forms and the list of
// live panels that one call redraws.
#include "menu/inventory/panel_funds.h"

#include <gtest/gtest.h>

#include "data/data.h"
#include "module/gui/gui_fixture.h"

namespace {

// The tests open panels over the global data with balances for items 16 and 17, change that data
// and then read the row texts back. A panel shows a changed balance or language after setView on
// itself or setAllView on a live panel, so each change is followed by one of these calls. The data
// is reset before and after each test, which keeps balances from leaking into the next.
class PanelFunds : public TextGuiTest {
 protected:
  void SetUp() override {
    TextGuiTest::SetUp();
    resetData();
    d.playerData = {{"preferences", {{"user_language", "EN-US"}}}};
    setBalance(16, 1000000);
    setBalance(17, 999);
  }
  void TearDown() override {
    resetData();
    TextGuiTest::TearDown();
  }
  // Replaces the item's whole record under its id as a string key, so a second call overwrites the
  // first balance instead of adding to it.
  void setBalance(int item, long long amount) {
    d.userInventory[std::to_string(item)] = {{"item_id", item}, {"quantity", amount}};
  }
  // The caller owns the panel: letting the returned pointer go destroys it, which the removal test
  // uses on purpose.
  std::unique_ptr<panel_funds> open(PanelFundsOptions options = {}) {
    return panel_funds::create(std::move(options), *platform::newGroup(nullptr));
  }
  static std::vector<std::string> texts(const panel_funds& panel) {
    std::vector<std::string> shown;
    for (const panel_funds::Row& row : panel.rows) shown.push_back(row.text->text);
    return shown;
  }

  // Bound before SetUp runs, so the tests rely on resetData refilling this same object rather than
  // replacing it.
  Data& d = data();
};

}  // namespace

TEST_F(PanelFunds, BalancesAreGroupedByThePlayersLanguage) {
  const auto english = open();
  EXPECT_EQ(texts(*english), (std::vector<std::string>{"1,000,000", "999"}));
  d.playerData["preferences"]["user_language"] = "DE";
  // The language is read at each redraw, so the same panel turns 1,000,000 into 1.000.000. The 999
  // has no thousands to group and stays as it was.
  english->setView();
  EXPECT_EQ(texts(*english), (std::vector<std::string>{"1.000.000", "999"}));
}

// Each form opens at yPosition 40. The prestige form stands 12 px higher, at 28, and is the one
// with a single row.
TEST_F(PanelFunds, TheFormsDifferInSizeRowsAndTheAddButton) {
  struct Case {
    PanelFundsOptions options;
    double width, height, top;
    size_t rows;
    bool addButton;
  };
  const Case cases[] = {
      {{.yPosition = 40}, 80, 29, 40, 2, true},
      {{.yPosition = 40, .preventAddButtons = true}, 70, 29, 40, 2, false},
      {{.yPosition = 40, .prestigeShop = true}, 55, 17, 28, 1, false},
  };
  for (const Case& c : cases) {
    const auto panel = open(c.options);
    EXPECT_DOUBLE_EQ(panel->background->width, c.width);
    EXPECT_DOUBLE_EQ(panel->background->height, c.height);
    EXPECT_DOUBLE_EQ(panel->group->y, c.top);
    EXPECT_EQ(panel->rows.size(), c.rows);
    EXPECT_EQ(panel->addButton != nullptr, c.addButton);
  }
}

TEST_F(PanelFunds, APrestigePanelShowsTheDIvuzBalanceAndZeroWithoutOne) {
  const auto prestige = open({.prestigeShop = true});
  // Item 407 has no inventory record yet, and the row reads 0 rather than staying blank. The
  // balances of 16 and 17 from SetUp must not show here.
  EXPECT_EQ(texts(*prestige), (std::vector<std::string>{"0"}));
  setBalance(407, 12);
  prestige->setView();
  EXPECT_EQ(texts(*prestige), (std::vector<std::string>{"12"}));
}

TEST_F(PanelFunds, OneCallRedrawsEveryLivePanelButNotARemovedOne) {
  int removed = 0;
  const auto shop = open();
  const auto popup = open({.preventAddButtons = true});
  auto closed = open({.onRemoveCallback = [&removed] { ++removed; }});
  EXPECT_LT(shop->refIndex, popup->refIndex);
  closed->remove();
  // A second removal must be harmless: the callback count stays at 1 and the panel is already off
  // the live list.
  closed->remove();
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(panel_funds::livePanels().size(), 2u);
  setBalance(17, 1500);
  // Called on the popup, yet the shop's panel shows 1,500 too, because the redraw walks the live
  // list rather than one panel.
  popup->setAllView();
  EXPECT_EQ(texts(*shop)[1], "1,500");
  EXPECT_EQ(texts(*popup)[1], "1,500");
  EXPECT_TRUE(closed->rows.empty());
  closed.reset();
  EXPECT_EQ(removed, 1) << "a removed panel's destruction calls nothing again";
}

TEST_F(PanelFunds, ThePlusButtonTakesThePressWithItsTapsAndDoesNothingElse) {
  const auto panel = open();
  // A copy, not a reference, so the last check compares the inventory with its state before the
  // press.
  const Json before = d.userInventory;
  platform::DisplayObject& button = *panel->addButton->group;
  // Turns a point 6 px inside the button into display coordinates, which the touch needs wherever
  // the panel stands.
  const auto [x, y] = button.localToContent(6, 6);
  touch(platform::TouchPhase::Began, x, y);
  touch(platform::TouchPhase::Ended, x, y);
  EXPECT_EQ(log, (std::vector<std::string>{"sound:tap", "sound:tap"})) << "at the press and the release";
  EXPECT_EQ(d.userInventory, before);
}
