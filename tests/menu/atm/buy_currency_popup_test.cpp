// The currency exchange popup: BUY against the Roduv balance, the price tag,
// the credit after each reply (also a late one), the tablet's counters and
// the one purchase channel it shares with the shops.
#include "menu/atm/buy_currency_popup.h"

#include <gtest/gtest.h>

#include "data/item_records.h"
#include "menu/inventory/bag_fixture.h"
#include "menu/inventory/panel_funds.h"
#include "menu/inventory/purchase_channel.h"

namespace {

// Buys currency through the popup over a scripted game link and compares balances, requests and
// callbacks before and after each reply. Item 17 is the balance that pays and item 16 the one that
// is credited. A test sets both with own(), opens the popup, taps BUY and then decides when and
// how the server replies, so the pending state can be examined too. The counter callbacks write
// into one list, with a prefix for the counter, which makes their order testable.
class Exchange : public BagLinkTest {
 protected:
  void SetUp() override {
    BagLinkTest::SetUp();
    buy_currency_popup::moneyText1() = [this](const std::string& text) { counters.push_back("1:" + text); };
    buy_currency_popup::moneyText2() = [this](const std::string& text) { counters.push_back("2:" + text); };
  }
  // The counter callbacks are static and capture this fixture, so they are cleared before it goes
  // away.
  void TearDown() override {
    if (popup) popup->remove();
    popup.reset();
    buy_currency_popup::moneyText1() = nullptr;
    buy_currency_popup::moneyText2() = nullptr;
    BagLinkTest::TearDown();
  }
  // The price is passed as Json so that a test can give a number or text. Only ingame_price
  // varies; the label "50 R" is a field of its own.
  buy_currency_popup& open(Json ingamePrice = 50) {
    popup = buy_currency_popup::call({.itemData = {{"product_type", "DC"},
                                                   {"index", 2},
                                                   {"amount", 1000},
                                                   {"price", "50 R"},
                                                   {"ingame_price", ingamePrice},
                                                   {"ingame_amount", 1000}},
                                      .onEnd = [this] { log.push_back("end"); }});
    return *popup;
  }
  void pressBuy() {
    const platform::Point at = centreOf(*popup->buyButton->group);
    tap(at.x, at.y);
  }

  std::shared_ptr<buy_currency_popup> popup;
  std::vector<std::string> counters;
};

}  // namespace

TEST_F(Exchange, ThePopupShowsTheOfferAndItsPriceAgainstTheRoduvBalance) {
  // One below the price of 50, the largest balance that must still be refused.
  own(17, 49);
  open();
  EXPECT_EQ(popup->titleBox->boxTitle->text, inBlack("1000 D-Aroz"));
  EXPECT_EQ(popup->imageBox->image->path, "menu/atm/images/DC2.png");
  EXPECT_EQ(popup->priceText->text, "<span color={0.7,0,0}>50 R</span>");
  pressBuy();
  EXPECT_EQ(log.back(), "sound:tap");
  EXPECT_TRUE(sent("purchaseItem").empty()) << "one Roduv short: only the sound";
  EXPECT_EQ(popup->blocker, nullptr);
}

TEST_F(Exchange, AsMuchRoduvAsThePriceBuysDownToZeroAndPriceTextCountsAsANumber) {
  // Both forms of the price must give the same sums: 50 - 50 = 0 for item 17 and 5 + 1000 = 1005
  // for item 16.
  for (const Json& price : {Json(50), Json("50")}) {
    own(16, 5);
    own(17, 50);
    open(price);
    EXPECT_EQ(popup->priceText->text, inBlack("50 R")) << price;
    pressBuy();
    const std::vector<Json> requests = sent("purchaseItem");
    ASSERT_FALSE(requests.empty()) << price;
    // Requests pile up over both rounds, so the newest one is checked.
    EXPECT_EQ(requests.back()["item_id"], 16);
    EXPECT_EQ(requests.back()["index"], 2);
    // The blocker exists from the tap until the reply, here and in the refused case below.
    EXPECT_NE(popup->blocker, nullptr);
    reply("purchaseItem");
    EXPECT_EQ(item_records::balance(17), 0) << price;
    EXPECT_EQ(item_records::balance(16), 1005) << price;
    EXPECT_EQ(popup->blocker, nullptr);
    EXPECT_EQ(log.back(), "sound:buySuccess");
    popup->remove();
  }
}

TEST_F(Exchange, TheTagSinksBehindTheButtonThenShowsTheRoduvPrice) {
  own(17, 60);
  open();
  pressBuy();
  const double rest = popup->tagRest;
  // Read once after the press, so that 30 and 300 are both measured from the same moment: the
  // first catches the tag on its way, the second finds it back at rest.
  const double pressed = rt.clock().now();
  runUntil(pressed, 30);
  EXPECT_GT(popup->priceTag->group->y, rest);
  runUntil(pressed, 300);
  EXPECT_EQ(popup->priceTag->group->y, rest);
  EXPECT_EQ(popup->priceText->text, inBlack("50"));
}

TEST_F(Exchange, BuyingTwiceCreditsTwiceAndWritesTheCountersInPlainDigits) {
  own(16, 998000);
  own(17, 100);
  // A funds panel is kept alive beside the popup to show that its row follows the credited
  // balance.
  const auto funds = panel_funds::create({}, *platform::newGroup(nullptr));
  open();
  for (int i = 0; i < 2; ++i) {
    pressBuy();
    reply("purchaseItem");
  }
  EXPECT_TRUE(popup->isOpen());
  EXPECT_EQ(item_records::balance(16), 1000000);
  EXPECT_EQ(item_records::balance(17), 0);
  // Each reply writes the credited counter first and the paying one second. From 998000 and 100
  // the steps are 999000 and 50, then 1000000 and 0. The counters get bare digits, while the panel
  // row groups the thousands.
  EXPECT_EQ(counters, (std::vector<std::string>{"1:999000", "2:50", "1:1000000", "2:0"}));
  EXPECT_EQ(funds->rows[0].text->text, "1,000,000");
}

TEST_F(Exchange, ALateReplyStillCreditsAfterThePopupClosed) {
  own(16, 0);
  own(17, 50);
  open();
  pressBuy();
  // Escape closes the popup while the purchase is still pending. The credit and both counter
  // updates must not depend on the popup being open.
  releaseKey("escape");
  EXPECT_FALSE(popup->isOpen());
  EXPECT_EQ(log.back(), "end");
  reply("purchaseItem");
  EXPECT_EQ(item_records::balance(16), 1000);
  EXPECT_EQ(item_records::balance(17), 0);
  EXPECT_EQ(counters.size(), 2u);
}

TEST_F(Exchange, AnExchangeAndAShopPurchasePendingAtOnceAreEachCreditedRight) {
  own(17, 50);
  own(16, 0);
  open();
  pressBuy();
  exchange();
  bool shopAnswered = false;
  // Both purchases use the same action, so replies are told apart by order: the oldest pending
  // request takes the next reply. Sending the exchange first is what makes the first reply belong
  // to it.
  purchase_channel::send({{"item_id", 2}, {"quantity", 1}, {"shop_id", 9}},
                         [&](const Json& answer) { shopAnswered = purchase_channel::succeeded(answer); });
  EXPECT_EQ(purchase_channel::pending(), 2u);
  reply("purchaseItem");
  EXPECT_EQ(item_records::balance(16), 1000) << "the first reply is the exchange's";
  EXPECT_FALSE(shopAnswered);
  reply("purchaseItem", {{"success", true}});
  EXPECT_TRUE(shopAnswered);
  // The shop's reply reaches only its own callback. Crediting the exchange again would give 2000
  // here.
  EXPECT_EQ(item_records::balance(16), 1000);
  EXPECT_EQ(purchase_channel::pending(), 0u);
}

TEST_F(Exchange, ARefusedExchangeChangesNoBalance) {
  own(16, 0);
  own(17, 50);
  open();
  pressBuy();
  // A refusal must still take the blocker away, but it leaves both balances alone and writes no
  // counter.
  reply("purchaseItem", {{"fail", true}});
  EXPECT_EQ(item_records::balance(17), 50);
  EXPECT_EQ(item_records::balance(16), 0);
  EXPECT_EQ(popup->blocker, nullptr);
  EXPECT_TRUE(counters.empty());
}
