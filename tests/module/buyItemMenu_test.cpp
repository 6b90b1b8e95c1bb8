// The buy confirmation popup: the fresh inventory, the price against the
// balance per currency, the separators, the callbacks of each way it
// closes, the trade's view and a reply after closing.
#include "module/buyItemMenu.h"

#include <gtest/gtest.h>

#include "menu/inventory/bag_fixture.h"

namespace {

// Keeps the current popup and a log of its callbacks in firing order, so tests can tell which way
// of closing ran what.
class BuyPopup : public BagLinkTest {
 protected:
  void TearDown() override {
    // Closed before the base fixture is torn down, because the callbacks capture this fixture.
    if (popup) popup->remove();
    BagLinkTest::TearDown();
  }
  // Opens a purchase of one item 2. The earlier popup pointer is replaced, so tests close a popup
  // before opening the next.
  buyItemMenu& open(Json currency, Json price, std::optional<long long> tradeQuantity = std::nullopt) {
    popup = buyItemMenu::create({.itemId = 2,
                                 .quantity = 1,
                                 .currency = std::move(currency),
                                 .price = std::move(price),
                                 .tradeQuantity = tradeQuantity,
                                 .onAccept = [this] { calls.push_back("accept"); },
                                 .onCancel = [this] { calls.push_back("cancel"); },
                                 .onRemove = [this] { calls.push_back("remove"); }});
    return *popup;
  }
  // The server's rows: 150 Roduv and two Super Potions.
  void answerInventory(Json rows = {{{"item_id", 17}, {"quantity", 150}},
                                    {{"item_id", 2}, {"quantity", 2}}}) {
    // A reply makes sense only if the popup has asked for the inventory.
    ASSERT_FALSE(sent("getUserInventory").empty());
    reply("getUserInventory", {{"result", std::move(rows)}});
  }

  std::shared_ptr<buyItemMenu> popup;
  std::vector<std::string> calls;
};

}  // namespace

TEST_F(BuyPopup, ThePriceIsGreenUpToTheBalanceAndRedAboveIt) {
  struct Case {
    Json currency;
    Json price;
    bool tooExpensive;
  };
  // The reply holds 150 Roduv, so 150 is affordable and 151 is not. It has no row for D-Ivuz or
  // D-Aroz, so a price of 1 is too much and 0 is fine. A currency of another name is not held
  // against the buyer.
  const Case cases[] = {{"Roduv", 150, false}, {"Roduv", 151, true},     {"D-Ivuz", 0, false},
                        {"D-Ivuz", 1, true},   {"Bananas", 9999, false}, {"D-Aroz", 1, true}};
  for (const Case& c : cases) {
    open(c.currency, c.price);
    answerInventory();
    EXPECT_EQ(popup->tooExpensive(), c.tooExpensive) << c.currency << " " << c.price;
    // The button appears even when the price is too high.
    ASSERT_TRUE(popup->acceptButton);
    popup->remove();
  }
}

TEST_F(BuyPopup, PricesGetTheSeparatorOfTheLanguage) {
  // Enough balance to keep the text green, so just the separator and the wording change.
  own(17, 5000);
  open("Roduv", 1500);
  EXPECT_EQ(popup->priceText(), "<span color={0,0.84,0}>1,500 BUY!</span>");
  // priceText reads the language on each call, so the open popup follows the change.
  d.playerData["preferences"]["user_language"] = "DE";
  EXPECT_EQ(popup->priceText(), "<span color={0,0.84,0}>1.500 KAUFEN!</span>");
  // Below 1000 there is no separator.
  popup->price = 999;
  d.playerData["preferences"]["user_language"] = "EN-US";
  EXPECT_EQ(popup->priceText(), "<span color={0,0.84,0}>999 BUY!</span>");
}

TEST_F(BuyPopup, AcceptingClosesFirstAndAShortBalanceDoesNothing) {
  open("Roduv", 150);
  EXPECT_FALSE(popup->acceptButton) << "no button before the inventory";
  answerInventory();
  EXPECT_EQ(item_records::quantity(17), 150);
  EXPECT_TRUE(popup->funds);
  popup->acceptButton->onTouch({});
  // The popup is already closed when onAccept runs.
  EXPECT_EQ(calls, (std::vector<std::string>{"remove", "accept"}));
  calls.clear();
  open("Roduv", 151);
  answerInventory();
  // 151 against a balance of 150: the touch neither closes the popup nor calls anything back.
  popup->acceptButton->onTouch({});
  EXPECT_TRUE(popup->isOpen());
  EXPECT_TRUE(calls.empty());
}

TEST_F(BuyPopup, EscapeAndTheBackdropCancelBeforeClosing) {
  open("Roduv", 150);
  releaseKey("escape");
  // The reverse of accepting: onCancel runs while the popup is still there.
  EXPECT_EQ(calls, (std::vector<std::string>{"cancel", "remove"}));
  calls.clear();
  open("Roduv", 150);
  // A point near the screen corner, outside the popup.
  tap(2, 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"cancel", "remove"}));
  calls.clear();
  open("Roduv", 150);
  popup->remove();
  EXPECT_EQ(calls, std::vector<std::string>{"remove"}) << "closed by the caller";
}

TEST_F(BuyPopup, TheTradeViewShowsBothCountsAndNoButton) {
  // tradeQuantity without currency, price or callbacks selects the trade view.
  popup = buyItemMenu::create({.itemId = 2, .quantity = 2, .tradeQuantity = 5});
  answerInventory();
  EXPECT_EQ(popup->bagCount.text->text, inBlack("x2"));
  EXPECT_EQ(popup->tradeText->text, inBlack("x5"));
  EXPECT_FALSE(popup->acceptButton);
  EXPECT_FALSE(popup->funds);
}

TEST_F(BuyPopup, AnInventoryReplyAfterClosingIsIgnored) {
  open("Roduv", 150);
  // The fixture still holds the closed popup, so closing itself has to stop the late reply from
  // replacing the inventory.
  popup->remove();
  answerInventory({{{"item_id", 17}, {"quantity", 1}}});
  EXPECT_NE(item_records::quantity(17), 1);
}
