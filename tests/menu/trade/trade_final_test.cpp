// The trade kind of the final confirmation: which sides give something, and
// the sections and buttons each kind shows.
#include <gtest/gtest.h>

#include "data/data.h"
#include "menu/trade/trade_final_popup.h"

namespace {

using trade_final::Kind;

// Checks how two offers become a kind of trade, and how that kind picks the sections and button
// texts. The sides are told apart by the opponentId in each offer and the user id set in SetUp, so
// both have to fit together: the player is 1001 and the partner 45.
class TradeKind : public testing::Test {
 protected:
  void SetUp() override {
    resetData();
    data().playerData["misc"]["user_id"] = "1001";
  }
  // Writes the opponent ids into copies of both offers. The partner's offer stands first, so code
  // that takes the first entry for the own one would mix up the two gift kinds.
  static Json pair(const Json& own, const Json& hers) {
    Json mine = own;
    Json partner = hers;
    mine["opponentId"] = "45";
    partner["opponentId"] = "1001";
    return Json::array({partner, mine});
  }
};

TEST_F(TradeKind, ASideGivesByCurrencyAboveZeroOrAnySlotWithAType) {
  // A slot counts as soon as it has an itemType, even an empty one, while an empty object does
  // not. A currency has to be above zero, so -5 gives nothing. Items that are not a list are
  // ignored.
  const std::vector<std::pair<Json, bool>> cases = {
      {Json::object(), false},
      {{{"dcoin", 0}, {"roduv", 0}, {"items", {Json::object(), Json::object()}}}, false},
      {{{"dcoin", -5}}, false},
      {{{"dcoin", 1}}, true},
      {{{"items", {Json::object(), {{"itemType", "evo"}}}}}, true},
      {{{"items", {{{"itemType", ""}}}}}, true},
      {{{"items", "none"}}, false},
  };
  for (const auto& [offer, gives] : cases) EXPECT_EQ(trade_final::gives(offer), gives) << offer.dump();
}

TEST_F(TradeKind, BothOneOrNeitherSideMakeTheFourKinds) {
  const Json giving = {{"roduv", 500}};
  const Json nothing = Json::object();
  struct Case {
    Json own, hers;
    Kind kind;
    bool give, receive;
    const char* accept;
    const char* refusal;
  };
  for (const Case& c : {Case{giving, giving, Kind::trade, true, true, "Accept trade", "Do not trade"},
                        Case{giving, nothing, Kind::geschenkAB, true, false, "Give gift", "Do not gift"},
                        Case{nothing, giving, Kind::geschenkBA, false, true, "Accept gift", "Decline gift"},
                        Case{nothing, nothing, Kind::none, false, false, "Accept trade", "Do not trade"}}) {
    const Kind kind = trade_final::kindOf(pair(c.own, c.hers));
    EXPECT_EQ(kind, c.kind) << c.accept;
    const trade_final::KindTexts texts = trade_final::textsOf(kind, "EN-US");
    EXPECT_EQ(texts.showGive, c.give);
    EXPECT_EQ(texts.showReceive, c.receive);
    EXPECT_EQ(texts.accept, c.accept);
    EXPECT_EQ(texts.refusal, c.refusal);
  }
  // Without any offers neither side gives, which is the same kind as two empty offers.
  EXPECT_EQ(trade_final::kindOf(Json::array()), Kind::none);
  EXPECT_EQ(trade_final::textsOf(Kind::trade, "DE").accept, "Tausch annehmen");
  // An unknown language falls back to the English text.
  EXPECT_EQ(trade_final::completedText("XX"), "Transaction completed");
}

}  // namespace
