// The checkout: the quantity buttons and their bounds, the price against the
// balance, the sold-out state, purchases and sales with their replies, and
// the trade picker's lock texts.
#include "menu/inventory/panel_commander/class_checkout.h"

#include <gtest/gtest.h>

#include "data/item_records.h"
#include "menu/inventory/bag_fixture.h"
#include "menu/inventory/purchase_channel.h"
#include "module/textbox/textboxManager.h"

namespace {

using platform::TouchPhase;

// The bag as the checkout sees it, recording what it is asked.
class RecordingBag : public CheckoutBag {
 public:
  // Each request is kept as one line of text, so a test can check its content and its place among
  // the list, funds and close calls with a plain string comparison.
  void selectItem(const Json& itemId, long long quantity) override {
    calls.push_back("select " + json::dump(itemId) + " x" + std::to_string(quantity));
  }
  void closeWith(const Json& result) override { calls.push_back("close " + json::dump(result)); }
  panel_listing* listing() override { return nullptr; }
  std::vector<std::string> calls;
};

// Drives one checkout at a time without a real bag screen. What the checkout asks of its
// surroundings ends up in bag.calls or views, in the order it was asked.
class Checkout : public BagLinkTest {
 protected:
  void SetUp() override {
    BagLinkTest::SetUp();
    d.playerData["misc"]["shop_limits"] = Json::object();
    d.playerData["localization"]["user_id"] = 1;
  }
  // The checkout is destroyed before the base fixture is torn down, so it does not outlive the
  // data and clock that it was working with.
  void TearDown() override {
    textboxManager::remove();
    checkout.reset();
    BagLinkTest::TearDown();
  }
  // Takes the options by value, so a const case table can be opened again and again while the bag
  // and the three callbacks are filled in here. The returned reference holds until the next open()
  // or reset of the checkout.
  class_checkout& open(CheckoutOptions options) {
    options.inventoryRef = &bag;
    // The callback looks up the checkout member when it runs, not when it is made, because the
    // checkout does not exist yet at this point. A null entry is noted as 0 and leaves the view
    // alone.
    options.setCommanderView = [this](const Json* entry, const Json* record) {
      views.push_back(entry ? json::getInt(*entry, "item_id") : 0);
      if (entry) checkout->setView(*entry, record);
    };
    // A missing index is written as 0, so "list collectible 1" means that tab with index 1. The
    // last argument is not recorded.
    options.setInventoryView = [this](std::optional<int> index, const std::string& tab, bool) {
      bag.calls.push_back("list " + tab + " " + std::to_string(index.value_or(0)));
    };
    options.setFundsView = [this] { bag.calls.push_back("funds"); };
    checkout = class_checkout::create(std::move(options), *platform::newGroup(nullptr));
    return *checkout;
  }
  class_checkout& shop(Json shopData) {
    return open({.inventoryMode = "store_buy", .shopData = shopData, .shopId = shopData["shop_id"]});
  }
  // Goes straight to setView instead of through the bag's list. The record is null when the item
  // is not owned, which is the usual state for something about to be bought for the first time.
  void show(long long itemId) {
    const Json entry = d.itemCatalog[std::to_string(itemId)];
    checkout->setView(entry, item_records::owned(itemId));
  }
  // A shop of one entry per item at that price in D-Aroz.
  static Json shopOf(std::vector<std::pair<long long, long long>> items, Json limits = Json::object(),
                     std::string type = "normal") {
    // Every offer is priced in item 16, so the tests set the balance with own(16, ...). The shop
    // id 5 is also the key under which shop_limits counts what was bought here.
    Json offers = Json::array();
    for (const auto& [id, price] : items)
      offers.push_back({{"item", id}, {"price", price}, {"buyCurrency", 16}});
    return {{"shop_id", 5}, {"shop_type", type}, {"items", offers}, {"limits", limits}};
  }
  // Sends only the start of a touch, so the button stays held until releaseButton. The hold test
  // needs the two halves apart; tapButton joins them.
  void pressButton(const class_button& button) {
    const platform::Point at = centreOf(*button.group);
    touch(TouchPhase::Began, at.x, at.y);
  }
  void releaseButton(const class_button& button) {
    const platform::Point at = centreOf(*button.group);
    touch(TouchPhase::Ended, at.x, at.y);
  }
  void tapButton(const class_button& button) {
    pressButton(button);
    releaseButton(button);
  }
  // Returns the text with its colour markup, which is how the tests tell black from red. A bar has
  // no countText, so this must not be called for one.
  std::string count() const { return checkout->countText->text; }
  std::string price() const { return checkout->priceText->text; }
  std::string buttonLabel() const { return checkout->checkoutButton->textDisplay->text; }

  // Declared before the checkout, which holds a pointer to it: members are destroyed in reverse
  // order, so the bag is still there when the checkout goes.
  RecordingBag bag;
  std::unique_ptr<class_checkout> checkout;
  std::vector<long long> views;
};

}  // namespace

// Walks each mode past both ends of its range. Buying with a limit of 5 and 2 already bought
// leaves 3; trading 5 owned with 2 locked for good and 1 locked for a time leaves 2.
TEST_F(Checkout, PlusStopsAtTheBoundOfEachModeAndMinusAtOne) {
  struct Case {
    const char* what;
    CheckoutOptions options;
    long long owned;
    int most;
  };
  own(16, 100000);
  // The two locks have different shapes: the permanent one maps item to count directly, the other
  // is a list of entries that each hold such a map. Their counts add up, here 2 + 1 for item 2.
  const Json untradeable = {{"untradeableItemsPermanent", {{"2", 2}}},
                            {"untradeable72", {{{"untradeable_items", {{"2", 1}}}}}}};
  const Case cases[] = {
      {"sell: the owned count", {.inventoryMode = "store_sell", .shopData = shopOf({})}, 3, 3},
      {"buy without a limit", {.inventoryMode = "store_buy", .shopData = shopOf({{2, 1}})}, 3, 99},
      {"buy with 2 of 5 bought",
       {.inventoryMode = "store_buy", .shopData = shopOf({{2, 1}}, {{"2", {2, 5}}})},
       3,
       3},
      {"trade: owned less both locks", {.trade = true, .untradeableData = untradeable}, 5, 2},
  };
  // The count of 2 is there for both buying cases, yet the one without a limit still reaches 99:
  // what was bought matters only when the shop sets a limit for the item.
  d.playerData["misc"]["shop_limits"] = {{"5", {{"2", 2}}}};
  for (const Case& c : cases) {
    own(2, c.owned);
    open(c.options);
    show(2);
    checkout->pressStep(class_checkout::Step::Less);
    EXPECT_EQ(checkout->quantity, 1) << c.what;
    // 120 presses are more than the highest bound of 99, so the quantity has to stop by itself in
    // every case. releaseStep ends the hold that a press begins.
    for (int i = 0; i < 120; ++i) checkout->pressStep(class_checkout::Step::More);
    checkout->releaseStep();
    EXPECT_EQ(checkout->quantity, c.most) << c.what;
  }
  // Checks the text left by the last case, the trade with a bound of 2: the count is padded to two
  // digits.
  EXPECT_EQ(count(), "<span color={0,0,0}>x02</span>");
}

// The steps fall at 0, 300 and 350 ms, taking the quantity from 1 to 2, 3 and 4. The checks stand
// 20 ms to either side of a step, and the release at 370 ms comes before the step due at 400.
TEST_F(Checkout, HoldingPlusStepsAtThePressThenEvery50msFrom300msUntilReleased) {
  own(16, 100000);
  shop(shopOf({{2, 1}}));
  show(2);
  pressButton(*checkout->plusButton);
  const double pressed = rt.clock().now();
  EXPECT_EQ(checkout->quantity, 2) << "one step at the press";
  runUntil(pressed, 280);
  EXPECT_EQ(checkout->quantity, 2);
  runUntil(pressed, 320);
  EXPECT_EQ(checkout->quantity, 3) << "the first repeat 300 ms after the press";
  runUntil(pressed, 370);
  EXPECT_EQ(checkout->quantity, 4);
  releaseButton(*checkout->plusButton);
  runUntil(pressed, 900);
  EXPECT_EQ(checkout->quantity, 4) << "releasing stops the steps";
  EXPECT_EQ(count(), inBlack("x04"));
}

// At 10 a unit and a balance of 30, three units cost exactly the balance and may be bought. The
// fourth makes 40: the quantity still rises, but the price turns red and the button locks.
TEST_F(Checkout, ATotalUpToTheBalanceBuysAndOneUnitMoreIsRedAndGreyed) {
  own(16, 30);
  shop(shopOf({{2, 10}}));
  show(2);
  checkout->pressStep(class_checkout::Step::More);
  checkout->pressStep(class_checkout::Step::More);
  checkout->releaseStep();
  EXPECT_EQ(price(), inBlack("30"));
  EXPECT_FALSE(checkout->greyed);
  checkout->pressStep(class_checkout::Step::More);
  checkout->releaseStep();
  EXPECT_EQ(price(), "<span color={1,0.2,0.2}>40</span>");
  EXPECT_TRUE(checkout->greyed);
  // The offer is priced in item 16, which shows the first icon and hides the second.
  EXPECT_TRUE(checkout->currencyIcons[0]->isVisible);
  EXPECT_FALSE(checkout->currencyIcons[1]->isVisible);
  tapButton(*checkout->checkoutButton);
  EXPECT_TRUE(sent("purchaseItem").empty()) << "a greyed button sends nothing";
}

TEST_F(Checkout, ASoldOutItemIsGreyedAtPriceZeroAndTheNextItemSaysBuyAgain) {
  own(16, 1000);
  d.playerData["misc"]["shop_limits"] = {{"5", {{"2", 3}}}};
  // Item 2 has a limit of 3, written as text here, and 3 are already bought, so none remain. Item
  // 3 has no limit, so showing it next must undo the label, the lock and the quantity of 0.
  shop(shopOf({{2, 10}, {3, 10}}, {{"2", {2, "3"}}}));
  show(2);
  EXPECT_EQ(buttonLabel(), "SOLD OUT");
  EXPECT_TRUE(checkout->greyed);
  EXPECT_EQ(checkout->quantity, 0);
  EXPECT_EQ(price(), inBlack("0"));
  EXPECT_EQ(count(), inBlack("x01")) << "the count keeps what it had before the limit check";
  show(3);
  EXPECT_EQ(buttonLabel(), "BUY");
  EXPECT_FALSE(checkout->greyed);
}

// Follows a purchase from tap to reply: the request goes out, the checkout waits, and only the
// reply moves the records. Two units at 10 take the balance from 100 to 80.
TEST_F(Checkout, APurchaseChangesTheRecordsAfterItsReply) {
  struct Case {
    const char* what;
    Json shopData;
    long long item;
    long long ownedBefore;  // -1: no record
    long long boughtAfter;  // -1: not counted
  };
  const Case cases[] = {
      {"an unlimited item, a new record", shopOf({{3, 10}}), 3, -1, -1},
      {"an ordinary shop's limit", shopOf({{2, 10}}, {{"2", {2, 3}}}), 2, 4, 1},
      {"a rotator's limit", shopOf({{2, 10}}, {{"2", {2, 3, 0}}}, "rotator"), 2, 4, 1},
  };
  for (const Case& c : cases) {
    own(16, 100);
    // Item 3 is removed so that the first case has to create the record instead of adding to one.
    d.userInventory.erase("3");
    if (c.ownedBefore >= 0) own(c.item, c.ownedBefore);
    // Both limited cases buy item 2 from shop 5. Without this reset the second would start with 2
    // of 3 bought and could not take two more.
    d.playerData["misc"]["shop_limits"] = Json::object();
    shop(c.shopData);
    show(c.item);
    checkout->pressStep(class_checkout::Step::More);
    checkout->releaseStep();
    tapButton(*checkout->checkoutButton);
    EXPECT_TRUE(checkout->waiting()) << c.what;
    const std::vector<Json> requests = sent("purchaseItem");
    ASSERT_FALSE(requests.empty()) << c.what;
    EXPECT_EQ(requests.back()["item_id"], c.item);
    EXPECT_EQ(requests.back()["quantity"], 2);
    EXPECT_EQ(requests.back()["shop_id"], 5);
    EXPECT_EQ(item_records::balance(16), 100) << "nothing before the reply: " << c.what;
    reply("purchaseItem", {{"success", true}});
    EXPECT_FALSE(checkout->waiting()) << c.what;
    // A missing record, marked -1, counts as 0: the new one ends at 2, the existing one goes from
    // 4 to 6.
    EXPECT_EQ(item_records::quantity(c.item), std::max(0LL, c.ownedBefore) + 2) << c.what;
    EXPECT_EQ(item_records::balance(16), 80) << c.what;
    // Two of the three allowed are now bought, so one remains. The rotator's list has a third
    // number, and its limit must still be read as 3.
    if (c.boughtAfter >= 0) {
      EXPECT_EQ(item_records::bought(c.shopData, c.item), 2) << c.what;
      EXPECT_EQ(*item_records::remaining(c.shopData, c.item), 1) << c.what;
    }
    EXPECT_EQ(checkout->quantity, 1) << c.what;
    EXPECT_EQ(log.back(), "sound:buySuccess") << c.what;
  }
  EXPECT_EQ(bag.calls.back(), "funds");
}

// A refusal comes in three forms: a fail flag, a failReason, or success set to false. Each must
// end the wait and bring back the BUY label, or the player could not try again.
TEST_F(Checkout, ARefusedPurchaseChangesNoRecord) {
  own(16, 100);
  own(2, 1);
  for (const Json& refusal : {Json{{"fail", true}}, Json{{"failReason", 3}}, Json{{"success", false}}}) {
    shop(shopOf({{2, 10}}));
    show(2);
    tapButton(*checkout->checkoutButton);
    reply("purchaseItem", refusal);
    EXPECT_FALSE(checkout->waiting()) << refusal;
    EXPECT_EQ(item_records::quantity(2), 1) << refusal;
    EXPECT_EQ(item_records::balance(16), 100) << refusal;
    EXPECT_EQ(buttonLabel(), "BUY");
  }
}

// Item 3 is offered twice, first at 5 and last at 7. The price comes from the last entry, so 100
// becomes 93, while the result is the first place counted from 1. The bag's only call is the
// close, without a list or funds update.
TEST_F(Checkout, ABarPurchaseClosesTheBagWithTheFirstPlaceOfTheDrink) {
  own(16, 100);
  shop(shopOf({{3, 5}, {2, 5}, {3, 7}}, Json::object(), "bar"));
  EXPECT_EQ(checkout->countText, nullptr) << "no quantity in a bar";
  show(3);
  EXPECT_EQ(price(), inBlack("7")) << "the last entry's price";
  tapButton(*checkout->checkoutButton);
  reply("purchaseItem");
  EXPECT_EQ(bag.calls, std::vector<std::string>{"close 1"});
  EXPECT_EQ(item_records::balance(16), 93);
}

// The reply is handled without the checkout that asked, so closing the bag early does not lose a
// paid item. Item 2 starts at 3 in the fixture and ends at 4.
TEST_F(Checkout, ALateReplyStillChangesTheRecords) {
  own(16, 100);
  shop(shopOf({{2, 10}}));
  show(2);
  tapButton(*checkout->checkoutButton);
  exchange();
  checkout.reset();
  reply("purchaseItem");
  EXPECT_EQ(item_records::quantity(2), 4);
  EXPECT_EQ(item_records::balance(16), 90);
  EXPECT_EQ(purchase_channel::pending(), 0u);
}

// Item 30 sells for 25 a unit: one unit takes the balance from 10 to 35, all three to 85. Selling
// the whole stack removes the record instead of leaving it at 0, and hides the checkout.
TEST_F(Checkout, ASaleTakesTheUnitsAndPaysTheirPrice) {
  struct Case {
    const char* what;
    int steps;
    long long left;
  };
  for (const Case& c : {Case{"one of three", 0, 2}, Case{"the whole stack", 2, 0}}) {
    own(16, 10);
    own(30, 3);
    bag.calls.clear();
    open({.inventoryMode = "store_sell", .shopData = shopOf({})});
    show(30);
    for (int i = 0; i < c.steps; ++i) checkout->pressStep(class_checkout::Step::More);
    checkout->releaseStep();
    tapButton(*checkout->checkoutButton);
    const std::vector<Json> requests = sent("sellItem");
    ASSERT_FALSE(requests.empty());
    // own() gives a record the item id plus 100 as its inventory id. The sale names the record by
    // that id, not by the item.
    EXPECT_EQ(requests.back()["inventory_id"], 130) << c.what;
    EXPECT_EQ(requests.back()["quantity"], c.steps + 1) << c.what;
    reply("sellItem", {{"result", true}});
    EXPECT_EQ(item_records::quantity(30), c.left) << c.what;
    EXPECT_EQ(item_records::owned(30) != nullptr, c.left > 0) << c.what;
    EXPECT_EQ(item_records::balance(16), 10 + 25 * (c.steps + 1)) << c.what;
    EXPECT_EQ(bag.calls, (std::vector<std::string>{"list collectible 1", "funds"})) << c.what;
    EXPECT_EQ(checkout->group->alpha, c.left > 0 ? 1 : 0) << c.what;
  }
}

TEST_F(Checkout, ARefusedSaleShowsTheReasonAndChangesNothing) {
  struct Case {
    Json reply;
    const char* text;
  };
  const Case cases[] = {
      {{{"failReason", 1}}, "You have reached the daily sales limit."},
      {{{"failReason", 2}, {"leftPossibleAmount", 40}},
       "This sale exceeds your daily sales limit. (Only 40 Vodu Coin possible today.)"},
  };
  own(16, 10);
  own(30, 3);
  for (const Case& c : cases) {
    open({.inventoryMode = "store_sell", .shopData = shopOf({})});
    show(30);
    tapButton(*checkout->checkoutButton);
    reply("sellItem", c.reply);
    ASSERT_NE(textboxManager::box(), nullptr);
    EXPECT_EQ(textboxManager::box()->theText->text, c.text);
    EXPECT_EQ(item_records::quantity(30), 3);
    EXPECT_EQ(item_records::balance(16), 10);
    EXPECT_FALSE(checkout->waiting());
    // Hides this case's box so that the next round cannot pass by reading the old text.
    textboxManager::hideBox();
  }
}

// A sale request names the inventory id, so a record without one locks the button and asks for the
// server's list once. The reply fills in 77 and unlocks the button without the item being shown
// again.
TEST_F(Checkout, ARecordWithoutInventoryIdCannotBeSoldUntilTheServersListComes) {
  own(30, 2);
  d.userInventory["30"].erase("inventory_id");
  open({.inventoryMode = "store_sell", .shopData = shopOf({})});
  show(30);
  EXPECT_TRUE(checkout->greyed);
  ASSERT_EQ(sent("getUserInventory").size(), 1u);
  reply("getUserInventory", {{"result", {{{"item_id", 30}, {"inventory_id", 77}, {"quantity", 2}}}}});
  EXPECT_FALSE(checkout->greyed);
  EXPECT_EQ(d.userInventory["30"]["inventory_id"], 77);
}

// The offer is checked before the locks: with all 5 units locked for good, an item already offered
// still says so. A notice greys the button and hides plus; a partial lock leaves 5 - 2 - 1 = 2
// units and shows the info button.
TEST_F(Checkout, TheTradePickerShowsWhyAnItemCannotBeTradedAndHowManyCan) {
  struct Case {
    const char* what;
    Json tradeData;
    Json untradeable;
    const char* notice;
    const char* tradeable;
    bool info;
  };
  // The user's id is 1, so the entry with opponent "2" holds the user's own offer, and item 2 is
  // in it. Its empty second item has no itemId and must be passed over.
  const Json offered = Json::array({{{"opponentId", "1"}, {"items", {{{"itemId", 30}}}}},
                                    {{"opponentId", "2"}, {"items", {{{"itemId", 2}}, Json::object()}}}});
  const Json locks = {{"untradeableItemsPermanent", {{"2", 2}}},
                      {"untradeable72", {{{"untradeable_items", {{"2", 1}}}}}}};
  const Case cases[] = {
      {"the own offer beats the locks",
       offered,
       {{"untradeableItemsPermanent", {{"2", 5}}}},
       "Already in trade",
       "",
       false},
      {"locked for good",
       Json::array(),
       {{"untradeableItemsPermanent", {{"2", 5}}}},
       "Item not tradeable",
       "",
       false},
      {"partly locked", Json::array(), locks, "", "2x tradeable", true},
      {"the other side's offer does not count", Json::array({offered[0]}), Json::object(), "", "", false},
  };
  own(2, 5);
  for (const Case& c : cases) {
    open({.trade = true, .tradeData = c.tradeData, .untradeableData = c.untradeable});
    show(2);
    // With nothing to say the text is an empty string, without colour markup around it.
    EXPECT_EQ(checkout->tradeNotice->text, *c.notice ? inBlack(c.notice) : "") << c.what;
    EXPECT_EQ(checkout->tradeableText->text, *c.tradeable ? inBlack(c.tradeable) : "") << c.what;
    EXPECT_EQ(checkout->infoButton->group->isVisible, c.info) << c.what;
    EXPECT_EQ(checkout->greyed, *c.notice != '\0') << c.what;
    EXPECT_EQ(checkout->plusButton->group->isVisible, *c.notice == '\0') << c.what;
    EXPECT_EQ(buttonLabel(), "SELECT") << c.what;
  }
  // Goes on with the last case, where item 2 is free of locks. Selecting hands the item and the
  // quantity of 2 to the bag.
  checkout->pressStep(class_checkout::Step::More);
  checkout->releaseStep();
  tapButton(*checkout->checkoutButton);
  EXPECT_EQ(bag.calls.back(), "select 2 x2");
}
