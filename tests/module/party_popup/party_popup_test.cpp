// The party item popup: the cards' places, which evo an item fits, the HP
// colours, the count-up after a heal, one request at a time, the last unit
// and a reply after closing.
#include "module/party_popup/party_popup.h"

#include <gtest/gtest.h>

#include "data/pending_reply.h"
#include "menu/inventory/bag_fixture.h"
#include "module/tools.h"

namespace {

// A bag that does nothing but remember whether the popup holds back its Escape key. It has no
// listing, so the popup has to work with a null one.
class OpenBag : public CheckoutBag {
 public:
  void selectItem(const Json&, long long) override {}
  void closeWith(const Json&) override {}
  panel_listing* listing() override { return nullptr; }
  void preventEscape(bool on) override { escapeHeld = on; }
  bool escapeHeld = false;
};

class PartyPopup : public BagLinkTest {
 protected:
  void SetUp() override {
    BagLinkTest::SetUp();
    // This waiting state is not owned by the fixture, so a request left unanswered by an earlier
    // test would otherwise still block the boosts here.
    pending_replies::xpUsedSent().finish();
    d.itemCatalog["287"] = {{"item_id", 287}, {"custom_data", {{"time", 3600}}}};
  }
  void TearDown() override {
    // Null if the test opened nothing. Tests that closed the popup themselves come through here
    // too, so remove() is called twice for them.
    if (popup) popup->remove();
    BagLinkTest::TearDown();
  }
  // With the default hp of 100, hpLeft reads as a percentage. The XP stands at 10 of 50, so the
  // bar is not full unless a test changes it.
  static Json evo(long long id, double hpLeft, double hp = 100) {
    return {{"unique_id", id},   {"evo_id", 1}, {"lvl", 5},      {"hp", hp},
            {"hp_left", hpLeft}, {"xp", 10},    {"next_lvl", 50}};
  }
  void open(long long itemId, const std::string& mode, Json party) {
    // The party has to be in place before create(), which builds the cards from it.
    d.playerParty = std::move(party);
    popup = party_popup::create({.itemId = itemId,
                                 .mode = mode,
                                 .inventoryRef = &bag,
                                 .setCommanderView = [this](const Json*, const Json*) { views++; },
                                 .setInventoryView = [this](std::optional<int>, const std::string& tab,
                                                            bool) { lists.push_back(tab); }});
  }
  party_popup_box& card(size_t i) { return *popup->monBox.at(i); }

  OpenBag bag;
  // Holds a plain pointer to the bag, so it is declared later and destroyed first.
  std::shared_ptr<party_popup> popup;
  int views = 0;
  std::vector<std::string> lists;
};

}  // namespace

TEST_F(PartyPopup, CardsStand50ApartFromTheCentre) {
  // Both values fit (280 - 48 * n) / 2: one card gives 232 / 2 = 116, five give 40 / 2 = 20.
  EXPECT_EQ(party_popup::firstLeft(1, 280), 116);
  EXPECT_EQ(party_popup::firstLeft(5, 280), 20);
  open(2, "hp", {evo(1, 20), evo(2, 30)});
  EXPECT_EQ(card(1).group->x - card(0).group->x, 50);
  EXPECT_TRUE(bag.escapeHeld) << "Escape closes the popup before the bag";
  releaseKey("escape");
  EXPECT_FALSE(popup->isOpen());
  EXPECT_FALSE(bag.escapeHeld);
}

TEST_F(PartyPopup, TheItemFitsOnlyTheEvosItsModeAllows) {
  struct Case {
    const char* what;
    std::string mode;
    Json evo;
    bool fits;
  };
  Json boosted = evo(1, 50);
  // Started 10 ago, well within the 3600 of the catalogue entry from SetUp. The 7200 used for the
  // spent boost lies beyond it.
  boosted["xp_boost"] = now - 10;
  Json spent = evo(1, 50);
  spent["xp_boost"] = now - 7200;
  Json full = evo(1, 50);
  // Equal to next_lvl, which makes the bar full.
  full["xp"] = 50;
  own(5, 2);
  own(3, 2);
  const Case cases[] = {
      {"a potion on a hurt evo", "hp", evo(1, 20), true}, {"a potion at 0 HP", "hp", evo(1, 0), false},
      {"a potion at full HP", "hp", evo(1, 100), false},  {"a reviver at 0 HP", "reviver", evo(1, 0), true},
      {"a reviver with HP", "reviver", evo(1, 1), false}, {"a boost without one", "xp", evo(1, 50), true},
      {"a boost on a running one", "xp", boosted, false}, {"a boost past its length", "xp", spent, true},
      {"a boost on a full XP bar", "xp", full, false},    {"another mode", "en", evo(1, 20), false},
  };
  for (const Case& c : cases) {
    // Picks the item that belongs to the mode: 2 for hp, 3 for reviver, and 5 for the rest,
    // including the mode that is expected to fit nothing.
    open(c.mode == "hp" ? 2 : c.mode == "reviver" ? 3 : 5, c.mode, {c.evo});
    EXPECT_EQ(card(0).canUse(), c.fits) << c.what;
    popup->remove();
  }
}

TEST_F(PartyPopup, TheFillIsRedAt10OrangeBelowHalfAndGreenFromHalf) {
  // Values on either side of the limits: 10 is still red, 11 already orange, and 50 of 100 already
  // green. The green channel alone tells the three colours apart.
  open(2, "hp", {evo(1, 10), evo(2, 11), evo(3, 50)});
  const auto colour = [this](size_t i) { return card(i).hpFill->fill; };
  EXPECT_DOUBLE_EQ(colour(0).g, 0.15);
  EXPECT_DOUBLE_EQ(colour(1).g, 0.7);
  EXPECT_DOUBLE_EQ(colour(2).g, 0.84);
}

TEST_F(PartyPopup, AHealCountsUpInFiveStepsAndTwoQuickTapsSendOne) {
  open(2, "hp", {evo(1, 20), evo(2, 30)});
  card(0).useItem();
  // Tapped while the first request is unanswered, so it sends nothing, although it is another
  // card.
  card(1).useItem();
  ASSERT_EQ(sent("consumeHealthItem").size(), 1u);
  reply("consumeHealthItem", {{"health", {{"hp_left", 43}}}});
  // The record takes the server's hp_left at once; only the shown number counts up.
  EXPECT_EQ(d.playerParty[0]["hp_left"], 43);
  EXPECT_EQ(item_records::quantity(2), 2);
  EXPECT_EQ(views, 1);
  std::vector<std::string> shown;
  const double from = rt.clock().now();
  // Samples the shown number every frame and keeps only changes. From 20 to 43 is 23, so each of
  // the five steps adds 4.6, and 520 leaves room for the last one.
  while (rt.clock().now() < from + 520) {
    frames(1);
    const std::string value = tools::numberText(card(0).shownHp);
    if (shown.empty() || shown.back() != value) shown.push_back(value);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"20", "24.6", "29.2", "33.8", "38.4", "43"}));
}

TEST_F(PartyPopup, TheLastUnitEmptiesTheListAndClosesAfterTheCountUp) {
  own(2, 1);
  open(2, "hp", {evo(1, 20)});
  card(0).useItem();
  reply("consumeHealthItem", {{"health", {{"hp_left", 70}}}});
  // The last unit removes the whole record and does not leave one with quantity 0.
  EXPECT_EQ(item_records::owned(2), nullptr);
  EXPECT_EQ(lists, std::vector<std::string>{"all"});
  EXPECT_TRUE(popup->isEmpty);
  // At 70 of 100 HP the evo could still be healed; the card refuses because no unit is left.
  EXPECT_FALSE(card(0).canUse());
  // The popup stays open while the count-up runs, so the test lets that time pass first.
  runUntil(rt.clock().now(), 600);
  EXPECT_FALSE(popup->isOpen());
}

TEST_F(PartyPopup, AReplyAfterClosingStillChangesTheRecords) {
  open(2, "hp", {evo(1, 20)});
  card(0).useItem();
  popup->remove();
  // The popup is already closed, but the server has used the unit, so the HP and the quantity
  // still have to follow.
  reply("consumeHealthItem", {{"health", {{"hp_left", 70}}}});
  EXPECT_EQ(d.playerParty[0]["hp_left"], 70);
  EXPECT_EQ(item_records::quantity(2), 2);
}

TEST_F(PartyPopup, ABoostWaitsForItsReplyAndShowsTheBadge) {
  own(5, 2);
  open(5, "xp", {evo(1, 50), evo(2, 50)});
  card(0).useItem();
  // Ignored while the first boost awaits its reply, so a single request goes out.
  card(1).useItem();
  ASSERT_EQ(sent("consumeXpBoostItem").size(), 1u);
  reply("consumeXpBoostItem", {{"time", now}});
  EXPECT_FALSE(pending_replies::xpUsedSent().waiting());
  EXPECT_TRUE(card(0).boostBadge);
  EXPECT_EQ(d.playerParty[0]["xp_boost"], now);
  EXPECT_EQ(item_records::quantity(5), 1);
  card(1).useItem();
  // A time of 0 is the reply for a boost that was not applied, so the quantity stays at 1.
  reply("consumeXpBoostItem", {{"time", 0}});
  EXPECT_EQ(item_records::quantity(5), 1) << "a boost not applied costs nothing";
}
