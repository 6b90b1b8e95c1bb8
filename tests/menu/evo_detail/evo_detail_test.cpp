// The evo offer screen: a free offer, the price against the balance of its
// currency, an unanswered inventory request, the trade screen's view.
#include "menu/evo_detail/evo_detail.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "menu/mon_detail/evo_screen_fixture.h"

namespace {

// Each test builds one or more screens from plain values, plays the player and the server through
// the fixture's taps, keys and inventory replies, then reads the screen's public fields. The
// screen's callbacks are notes that write a word into the fixture's log, so `calls()` shows both
// which of them ran and in what order. `open` empties that log first, which keeps the calls of an
// earlier screen out of the next check. A paid offer gets its button only once `answerInventory`
// has run, so `press` has to come after it.
class OfferScreen : public EvoScreenTest {
 protected:
  // Takes the screen down before the fixture it lives on. `preventEsc` is static and outlives the
  // screen, so it is put back here in case a test stops while it is still true.
  void TearDown() override {
    if (screen) screen->remove();
    screen.reset();
    panel_right::preventEsc = false;
    EvoScreenTest::TearDown();
  }
  // The defaults are JSON null, which is how the trade view is opened, without a currency or a
  // price. An earlier screen is replaced but not removed, so a test that opens several has to
  // remove each one itself.
  void open(Json currency, Json price = nullptr, bool trade = false) {
    log.clear();
    screen = evo_detail::create({.evoData = evo(9, 2),
                                 .currency = std::move(currency),
                                 .price = std::move(price),
                                 .onAccept = note("accept"),
                                 .onCancel = note("cancel"),
                                 .onRemove = note("remove"),
                                 .trade = trade});
  }
  // Needs a button, as it follows the pointer unchecked; callers assert one first.
  void press() { tapAt(centreOf(*screen->button->group)); }
  std::shared_ptr<evo_detail> screen;
};

TEST_F(OfferScreen, AFreeOfferIsTakenWithoutARequest) {
  open("Free");
  ASSERT_TRUE(screen->button);
  EXPECT_EQ(screen->button->textDisplay->text, "Choose Aquor!");
  EXPECT_EQ(screen->button->imageIconPath, "assets/images/button/icons/accept");
  EXPECT_TRUE(sent("getUserInventory").empty());
  // Bounds are in scaled pixels: the panel's left edge belongs at 80 units and the button's top at
  // 178, each within one pixel.
  const platform::Bounds panel = screen->panel->group->contentBounds();
  EXPECT_NEAR(panel.xMin, (140 - 60) * scale, 1);
  EXPECT_NEAR(screen->button->group->contentBounds().yMin, (25 + 150 + 3) * scale, 1);
  press();
  EXPECT_FALSE(screen->isOpen());
  // The screen is gone before `accept` runs, so the callback may open something else in its place.
  EXPECT_EQ(calls(), (std::vector<std::string>{"remove", "accept"}));
  EXPECT_TRUE(data().menus.empty());
}

TEST_F(OfferScreen, ThePriceIsPaidFromItsOwnCurrencyUpToTheBalance) {
  const auto row = [](int item, int quantity) { return Json{{"item_id", item}, {"quantity", quantity}}; };
  struct Case {
    const char* currency;
    Json rows;
    int price;
    bool short_;
    const char* icon;
  };
  // Item 17 holds Roduv and item 16 D-Aroz. A balance equal to the price is enough: 20 of 20
  // passes, 21 is one short. The third and fifth rows hold plenty of the other currency, which
  // must not count.
  const Case cases[] = {
      {"Roduv", {row(17, 20)}, 20, false, "assets/images/money/currency_22"},
      {"Roduv", {row(17, 20)}, 21, true, "assets/images/money/currency_22"},
      {"Roduv", {row(16, 500)}, 5, true, "assets/images/money/currency_22"},
      {"D-Aroz", {row(16, 30), row(17, 1)}, 30, false, "assets/images/money/currency_11"},
      {"D-Aroz", {row(17, 1000)}, 1, true, "assets/images/money/currency_11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.currency) + " " + std::to_string(c.price));
    open(c.currency, c.price);
    EXPECT_FALSE(screen->button) << "no button before the inventory";
    answerInventory(c.rows);
    ASSERT_TRUE(screen->button);
    EXPECT_EQ(screen->isShort(), c.short_);
    const std::string colour = c.short_ ? "{1,0,0}" : "{0,1,0}";
    EXPECT_EQ(screen->button->textDisplay->text,
              "<span color=" + colour + ">" + std::to_string(c.price) + "</span> - BUY NOW!");
    EXPECT_EQ(screen->button->imageIconPath, c.icon);
    // On a short balance the tap does nothing: the screen stays open and no callback runs.
    press();
    EXPECT_EQ(screen->isOpen(), c.short_);
    const std::vector<std::string> taken = {"remove", "accept"};
    EXPECT_EQ(calls(), c.short_ ? std::vector<std::string>{} : taken);
    // Short cases are still open here. The extra `remove` this logs is wiped by the next `open`.
    screen->remove();
  }
  open("Roduv", 1500);
  answerInventory(Json::array({row(17, 2000)}));
  EXPECT_EQ(screen->button->textDisplay->text, "<span color={0,1,0}>1500</span> - BUY NOW!");
  // A currency without a row in the reply counts as 0.
  EXPECT_TRUE(console.contains("Funds panel: not available yet (D-Aroz 0, Roduv 2000)"));
}

TEST_F(OfferScreen, WithoutAnInventoryReplyThereIsNoButtonAndTheBackdropCancels) {
  open("D-Aroz", 10);
  const std::vector<Json> asked = sent("getUserInventory");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]["inMenu"], true);
  EXPECT_EQ(asked[0]["space"], "user");
  tapAt(centreOf(*screen->panel->group));
  EXPECT_TRUE(screen->isOpen()) << "the panel swallows its touches";
  // This point lies outside the panel, so the touch reaches the backdrop.
  tapAt({3, 3});
  EXPECT_FALSE(screen->isOpen());
  EXPECT_EQ(calls(), (std::vector<std::string>{"remove", "cancel"}));
  // The screen is closed but still held by the test, so a reply could reach it. It must neither
  // build a button nor store the balance.
  answerInventory(Json::array({{{"item_id", 16}, {"quantity", 99}}}));
  EXPECT_FALSE(screen->button) << "a late reply builds nothing";
  EXPECT_FALSE(data().userInventory.contains("16"));
}

TEST_F(OfferScreen, ACurrencyOtherThanTheThreeGivesNoButton) {
  open("D-Ivuz", 5);
  EXPECT_FALSE(screen->button);
  // The currency is judged before asking, so no request goes out; the screen can still be
  // cancelled.
  EXPECT_TRUE(sent("getUserInventory").empty());
  EXPECT_TRUE(console.contains("Duv offer in an unknown currency: \"D-Ivuz\""));
  keyUp("escape");
  EXPECT_EQ(calls(), (std::vector<std::string>{"remove", "cancel"}));
}

TEST_F(OfferScreen, TheTradeViewIsTallerHasNoButtonAndClosesWithoutCancel) {
  open(nullptr, nullptr, true);
  EXPECT_DOUBLE_EQ(screen->layout.panelHeight, 170);
  EXPECT_FALSE(screen->button);
  EXPECT_TRUE(sent("getUserInventory").empty());
  // With `onCancel` empty, closing has to skip it rather than call it.
  screen->onCancel = nullptr;  // the trade screen gives none
  panel_right::preventEsc = true;
  keyUp("escape");
  EXPECT_TRUE(screen->isOpen()) << "the panel's popup holds Escape";
  panel_right::preventEsc = false;
  keyUp("escape");
  EXPECT_FALSE(screen->isOpen());
  EXPECT_EQ(calls(), (std::vector<std::string>{"remove"}));
  // The offered evo arrives hurt, with 3 of 40 hp and no `enLeft`, and is shown restored:
  // `hp_left` becomes 40 and `enLeft` 100.
  const std::shared_ptr<evo_detail> offered = evo_detail::showOffered(
      {{"unique_id", 4}, {"evo_id", 1}, {"hp", 40}, {"hp_left", 3}}, 2, note("overlay"));
  EXPECT_EQ(offered->evoData["hp_left"], 40);
  EXPECT_EQ(offered->evoData["enLeft"], 100);
  EXPECT_EQ(offered->boxNum, 2);
  EXPECT_TRUE(offered->trade);
  // `TearDown` knows only `screen`, so this one is removed by hand, which also runs its callback.
  offered->remove();
  EXPECT_EQ(calls().back(), "overlay");
}

}  // namespace
