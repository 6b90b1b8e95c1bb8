// The item records as every item screen reads and patches them.
#include "data/item_records.h"

#include <gtest/gtest.h>

#include "data/data.h"

namespace {

// Starts every test with four catalog items, one of them an egg and one wearable, and with empty
// shop limits. The owned items begin empty, so a test that needs some sets them itself.
class ItemRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    resetData();
    d.itemCatalog = {{"16", {{"item_id", 16}, {"category", "currency"}}},
                     {"1", {{"item_id", 1}, {"category", "health"}}},
                     {"90", {{"item_id", 90}, {"category", "egg"}}},
                     {"500", {{"item_id", 500}, {"category", "hat"}}}};
    d.playerData = {{"misc", {{"shop_limits", Json::object()}}}};
  }
  void TearDown() override { resetData(); }
  // Returns a reference into the player record, so assigning to it changes the counts that the
  // stock functions read.
  Json& shopLimits() { return d.playerData["misc"]["shop_limits"]; }

  Data& d = data();
};

}  // namespace

TEST_F(ItemRecords, TheCatalogIsReadByTheIdsTextAndOwnedItemsByTheirs) {
  d.userInventory = {{"16", {{"item_id", 16}, {"quantity", 250}}}};
  // The same item under three forms of its id; all of them must lead to the key "16".
  for (const Json& id : {Json(16), Json("16"), Json(16.0)}) {
    ASSERT_NE(item_records::catalogEntry(id), nullptr) << id.dump();
    EXPECT_EQ(item_records::quantity(id), 250) << id.dump();
  }
  // Ids that are not whole numbers find nothing; 16.5 is not cut down to 16.
  EXPECT_EQ(item_records::catalogEntry(16.5), nullptr);
  EXPECT_EQ(item_records::catalogEntry("../16"), nullptr);
  EXPECT_EQ(item_records::category(500), "hat");
  EXPECT_EQ(item_records::category(77), "");
  // The argument is a category name, not an item id, and this one does not even occur in the test
  // catalog.
  EXPECT_TRUE(item_records::isWearable("accessoires"));
  EXPECT_FALSE(item_records::isWearable("health"));
}

TEST_F(ItemRecords, TheWholeInventorySplitsEggsOffAndKeepsTheLaterRowOfAnId) {
  d.userInventory = {{"1", {{"item_id", 1}, {"quantity", 99}}}};
  // Both eggs are item 90 and stay apart by inventory_id. The two rows of item 1 share one record:
  // the later row replaces the earlier, so the quantity is 5 and not 2 + 5. The 99 from before the
  // load is gone.
  d.loadInventoryData(Json::array({{{"item_id", 90}, {"inventory_id", 7}},
                                   {{"item_id", 90}, {"inventory_id", 8}},
                                   {{"item_id", 1}, {"inventory_id", 3}, {"quantity", 2}},
                                   {{"item_id", 1}, {"inventory_id", 4}, {"quantity", 5}}}));
  EXPECT_EQ(d.userEggInventory.size(), 2u);
  ASSERT_NE(item_records::egg(8), nullptr);
  EXPECT_EQ(json::getInt(*item_records::egg("7"), "item_id"), 90);
  EXPECT_EQ(item_records::owned(90), nullptr) << "eggs never stand among the items";
  EXPECT_EQ(d.userInventory.size(), 1u);
  EXPECT_EQ(json::getInt(*item_records::owned(1), "inventory_id"), 4);
  EXPECT_EQ(item_records::quantity(1), 5);
}

TEST_F(ItemRecords, ABalanceIsTheCurrencysQuantityAndZeroWithoutARecord) {
  d.userInventory = {{"16", {{"item_id", 16}, {"quantity", 1200}}},
                     {"17", {{"item_id", 17}, {"quantity", "30"}}}};
  EXPECT_EQ(item_records::balance(item_records::dAroz), 1200);
  EXPECT_EQ(item_records::balance(item_records::roduv), 30);
  EXPECT_EQ(item_records::balance(item_records::dIvuz), 0);
}

TEST_F(ItemRecords, AShopPricesAnItemByItsLastEntry) {
  // Item 1 is listed twice, the second time with its id as text. Both entries match and the later
  // one sets the price as well as the currency.
  const Json shop = {{"shop_id", 4},
                     {"items",
                      {{{"item", 1}, {"buyCurrency", 16}, {"price", 50}},
                       {{"item", 2}, {"buyCurrency", 17}, {"price", 5}},
                       {{"item", "1"}, {"buyCurrency", 407}, {"price", 3}}}}};
  EXPECT_EQ(item_records::shopPrice(shop, 1), (item_records::ShopPrice{.currency = 407, .price = 3}));
  EXPECT_EQ(item_records::shopPrice(shop, 2), (item_records::ShopPrice{.currency = 17, .price = 5}));
  EXPECT_EQ(item_records::shopPrice(shop, 3), std::nullopt);
  // A shop whose items are not a list has no prices, and asking for one is not an error.
  EXPECT_EQ(item_records::shopPrice({{"items", "many"}}, 1), std::nullopt);
}

TEST_F(ItemRecords, StockIsTheLimitLessTheUnitsBought) {
  // The second element of each entry is the maximum. Units bought are kept per player under the
  // shop id and then the item id.
  Json shop = {{"shop_id", 4},
               {"shop_type", "general"},
               {"limits", {{"1", {0, 3}}, {"2", {0, "3"}}, {"3", {0, "lots"}}, {"5", {0, 2}}}}};
  struct Case {
    Json shopLimits;
    Json item;
    std::optional<long long> limit;
    std::optional<long long> remaining;
  };
  // What remains is the maximum less the units bought: 3 - 1 = 2. With 5 bought of 2 the
  // difference is -3, which is reported as 0. An empty optional means unlimited and must stay
  // distinct from 0, which means sold out.
  const std::vector<Case> cases = {
      {Json::object(), 1, 3, 3},                        // no entry for the shop: full stock
      {Json::object(), 2, 3, 3},                        // the maximum as numeric text
      {Json::object(), 3, std::nullopt, std::nullopt},  // no number: unlimited
      {Json::object(), 9, std::nullopt, std::nullopt},  // no limits entry
      {{{"4", {{"1", 1}}}}, 1, 3, 2},
      {{{"4", {{"5", 5}}}}, 5, 2, 0},  // bought more than the limit: sold out, not negative
      {{{"7", {{"1", 3}}}}, 1, 3, 3},  // another shop's counts
  };
  for (const Case& c : cases) {
    shopLimits() = c.shopLimits;
    EXPECT_EQ(item_records::limit(shop, c.item), c.limit) << c.item.dump() << c.shopLimits.dump();
    EXPECT_EQ(item_records::remaining(shop, c.item), c.remaining) << c.item.dump() << c.shopLimits.dump();
  }
}

TEST_F(ItemRecords, ARotatorKeepsItsBoughtCountsAsTheThirdElementOfItsOwnLimits) {
  const Json shop = {{"shop_id", "9"}, {"shop_type", "rotator"}, {"limits", {{"1", {0, 4}}}}};
  // A rotator's counts are nested deeper than those of a general shop: under the shop id come
  // shopData, limits and the item, and the third element is the number bought. Here 4 - 3 = 1
  // remains.
  shopLimits() = {{"9", {{"shopData", {{"limits", {{"1", {0, 4, 3}}}}}}}}};
  EXPECT_EQ(item_records::bought(shop, 1), 3);
  EXPECT_EQ(item_records::remaining(shop, 1), 1);
  // An item without an entry counts as never bought.
  EXPECT_EQ(item_records::bought(shop, 2), 0);
}

TEST_F(ItemRecords, AddingCreatesTheRecordAndTakingRemovesItAtZero) {
  item_records::add(1, 3);
  // The new record gets a numeric item_id next to the quantity, and adding with the text "1"
  // afterwards raises this same record.
  EXPECT_EQ(d.userInventory["1"], (Json{{"item_id", 1}, {"quantity", 3}}));
  item_records::add("1", 2);
  EXPECT_EQ(item_records::quantity(1), 5);
  item_records::take(1, 4);
  EXPECT_EQ(item_records::quantity(1), 1);
  item_records::take(1, 1);
  // At 0 the record is removed rather than kept empty, so owned returning null is the sign that
  // the player has none.
  EXPECT_EQ(item_records::owned(1), nullptr);
  item_records::add(1, 1);
  item_records::take(1, 6);
  EXPECT_EQ(item_records::owned(1), nullptr) << "below 0 leaves the map too";
  // Taking an item that is not owned must not create a record with a negative quantity.
  item_records::take(2, 1);
  EXPECT_TRUE(d.userInventory.empty()) << "nothing to take from";
}

TEST_F(ItemRecords, PayingLowersTheCurrencyByThePriceTimesTheUnits) {
  d.userInventory = {{"16", {{"item_id", 16}, {"quantity", 1000}}}};
  // 1000 - 150 * 4 = 400.
  item_records::pay(item_records::dAroz, 150, 4);
  EXPECT_EQ(item_records::balance(item_records::dAroz), 400);
  // 400 plus the largest value would overflow, which is undefined for signed integers in C++, so
  // the sum has to be limited before it is formed.
  item_records::add(16, std::numeric_limits<long long>::max());
  EXPECT_EQ(item_records::balance(item_records::dAroz), std::numeric_limits<long long>::max())
      << "a sum past the range stops at its end";
  // Here the product of price and units leaves the range too. Held at the largest value, it takes
  // exactly the whole balance and leaves 0.
  item_records::pay(item_records::dAroz, std::numeric_limits<long long>::max(), 2);
  EXPECT_EQ(item_records::balance(item_records::dAroz), 0);
}
