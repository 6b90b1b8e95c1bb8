// Reading the trade's offers: sides only by opponent, the slots, the evo
// icon by variant first, and where a wearable's figure stands in a slot.
#include "menu/trade/trade_offers.h"

#include <gtest/gtest.h>

#include "data/data.h"

namespace {

using trade_offers::Side;

// Reads hand-made trade records and checks what is found in them: whose offer it is, what a slot
// holds, and which icon and position it gets. The own user id is set first, because a side is
// known only by comparing it with an offer's opponentId. Apart from that and the catalog entries a
// test adds, each result depends on the record passed in.
class TradeOffers : public testing::Test {
 protected:
  void SetUp() override {
    resetData();
    data().playerData["misc"]["user_id"] = "1001";
  }
};

TEST_F(TradeOffers, TheOwnOfferNamesThePartnerInEitherOrderAndIdForm) {
  // An offer names the other party. The one with opponent 45 is therefore the player's own, and
  // the one with 1001 comes from the partner.
  const Json mine = {{"opponentId", "45"}, {"dcoin", 1}};
  const Json hers = {{"opponentId", "1001"}, {"dcoin", 2}};
  for (const Json& pair : {Json::array({mine, hers}), Json::array({hers, mine})}) {
    EXPECT_EQ(json::getInt(*trade_offers::offerOf(pair, Side::own), "dcoin"), 1);
    EXPECT_EQ(json::getInt(*trade_offers::offerOf(pair, Side::partner), "dcoin"), 2);
    EXPECT_FALSE(trade_offers::isSingleOffer(pair));
  }
  EXPECT_EQ(trade_offers::sideOf({{"opponentId", 1001}}), Side::partner) << "a number reads as its text";
  // An offer that names nobody counts as the own one.
  EXPECT_EQ(trade_offers::sideOf(Json::object()), Side::own);
  EXPECT_TRUE(trade_offers::isSingleOffer(hers));
  // A side without an offer gives a null pointer, so callers have to check before they read from
  // it.
  EXPECT_EQ(trade_offers::offerOf(Json::array({mine}), Side::partner), nullptr);
}

TEST_F(TradeOffers, SlotsAreOneToEightAndToleratePoorRecords) {
  // Slot 1 is filled, slot 2 is an empty object, and slot 3 holds a number and reads as empty.
  // Slots 0 and 9 lie outside the range and also give an empty object.
  const Json offer = {{"items", {{{"itemType", "item"}, {"itemId", 1}}, Json::object(), 5}}};
  EXPECT_TRUE(trade_offers::isFilled(trade_offers::slot(offer, 1)));
  EXPECT_FALSE(trade_offers::isFilled(trade_offers::slot(offer, 2)));
  EXPECT_EQ(trade_offers::slot(offer, 3), Json::object());
  EXPECT_EQ(trade_offers::slot(offer, 0), Json::object());
  EXPECT_EQ(trade_offers::slot(offer, 9), Json::object());
  // A type alone is not enough here. trade_final::gives, by contrast, accepts even an empty one.
  EXPECT_FALSE(trade_offers::isFilled({{"itemType", "other"}}));
}

TEST_F(TradeOffers, TheEvoIconTakesTheVariantBeforeTheSpecies) {
  // Species 3 has sprite 103, so the two sources give different paths. Variant 301 wins when it is
  // there, and one that is not a number falls back to the species. If the species is unreadable
  // too, there is no icon.
  data().evoCatalog["3"] = {{"sprite_id", 103}};
  EXPECT_EQ(trade_offers::evoIcon({{"evo_id", 3}, {"variant", 301}}), "assets/images/mon/icons/301.png");
  EXPECT_EQ(trade_offers::evoIcon({{"evo_id", 3}}), "assets/images/mon/icons/103.png");
  EXPECT_EQ(trade_offers::evoIcon({{"evo_id", 3}, {"variant", "../x"}}), "assets/images/mon/icons/103.png");
  EXPECT_EQ(trade_offers::evoIcon({{"evo_id", "../x"}}), std::nullopt);
  // The evo is the first entry of the evoData list. Anything but a list reads as an empty record.
  EXPECT_EQ(trade_offers::offeredEvo({{"evoData", {{{"unique_id", 7}}}}}), (Json{{"unique_id", 7}}));
  EXPECT_EQ(trade_offers::offeredEvo({{"evoData", "x"}}), Json::object());
}

TEST_F(TradeOffers, AWearableStandsByItsCategory) {
  const struct {
    const char* category;
    const char* subcategory;
    double y;
  } cases[] = {{"clothes", "", 4},
               {"hat", "", 18},
               {"accessoires", "glasses", 16},
               {"accessoires", "earrings", 16},
               {"accessoires", "necklace", 4},
               {"hair", "", 3}};
  int id = 1;
  for (const auto& c : cases) {
    // Each case gets its own catalog id, counted from 1. The subcategory matters for accessories:
    // glasses and earrings stand at 16, a necklace at 4.
    data().customizationCatalog[std::to_string(id)] = {{"category", c.category},
                                                       {"subcategory", c.subcategory}};
    EXPECT_EQ(trade_offers::wearableY(id), c.y) << c.category << " " << c.subcategory;
    ++id;
  }
}

}  // namespace
