// The league's player card: the selected player's data, the reward card of
// a finished week by its band, the claim's popups one after another and the
// reopening after them, and selections made while an answer is awaited.
#include "menu/league/panel_info.h"

#include <gtest/gtest.h>

#include "menu/league/league_fixture.h"
#include "module/grantPopup.h"
#include "module/hooks.h"
#include "module/itemInfoPopup.h"

namespace {

using support::LeagueIds;
using support::WeeklyList;

// The tests select rows in the list and watch the card, which asks the server for the chosen
// player and fills in when the answer comes. If the own row has a final place, the card offers
// rewards instead; claiming them opens grant popups and then replaces the league with a new one.
// After such a reopening a test must point the fixture's screen at the new league, or TearDown
// would remove the old one. Handlers on the server decide whether an answer comes at once, later
// or not at all.
class LeagueCard : public LeagueTest {
 protected:
  // Filters the open menus by type and keeps their order, so the size tells how many grant popups
  // stand at once.
  static std::vector<std::shared_ptr<grantPopup>> grants() {
    std::vector<std::shared_ptr<grantPopup>> open;
    for (const auto& menu : data().menus)
      if (auto popup = std::dynamic_pointer_cast<grantPopup>(menu)) open.push_back(popup);
    return open;
  }
  // Closes the one grant popup after its first 300 ms.
  void closeGrant() {
    frames(20);
    keyUp("escape");
    // Gives the closing time to take effect, so that the next popup or the reopening has happened
    // before the test looks.
    exchange(2);
  }
  static long long quantity(long long item) {
    return json::getInt(json::getObject(data().userInventory, std::to_string(item)), "quantity");
  }
};

TEST_F(LeagueCard, TheCardShowsTheSelectedPlayerOnceItsAnswerCame) {
  open();
  // Opening alone sends one request, for the own row that the list has selected.
  ASSERT_EQ(sent("getInfoData").size(), 1u);
  EXPECT_EQ(sent("getInfoData")[0]["userId"], LeagueIds::player);
  EXPECT_EQ(card().group->alpha, 1);
  list().setSelection(1);
  exchange(4);
  EXPECT_EQ(card().shownUserId(), LeagueIds::first);
  EXPECT_TRUE(shows(card().nameText.get(), "LeaguePal1"));
  EXPECT_TRUE(shows(card().titleText.get(), "Newcomer"));
  EXPECT_TRUE(shows(card().serverText.get(), "DEV01"));
  ASSERT_NE(card().flag, nullptr);
  EXPECT_EQ(card().flag->path, "assets/images/gui/flags/mini/DE.png") << "5650 is even";
  EXPECT_EQ(card().dot.inner->fill.g, 0.9) << "5650 is online";
  EXPECT_EQ(card().timeText->text, "") << "no time for an online player";
  list().setSelection(2);
  exchange(4);
  EXPECT_EQ(card().flag->path, "assets/images/gui/flags/mini/EN.png") << "EN-US";
  EXPECT_EQ(card().dot.inner->fill.r, 0.9) << "5651 is offline";
  // Hours are cut down, not rounded: 90 minutes are shown as 1h.
  EXPECT_TRUE(shows(card().timeText.get(), "1h")) << "90 minutes ago";
  EXPECT_FALSE(card().isRewardCard());
  EXPECT_TRUE(card().stats.mapArea->isHitTestable);
}

TEST_F(LeagueCard, ASelectionWhileAnAnswerIsAwaitedIsAskedForWhenItComes) {
  open();
  // An empty handler keeps the server silent, so the answer stays outstanding until the test
  // pushes it by hand.
  server->on("getInfoData", {});
  list().setSelection(1);
  // The row lights up at once, but no request goes out while the first is unanswered.
  list().setSelection(3);
  exchange(4);
  EXPECT_EQ(list().selected(), 3u);
  // The late answer for the first player releases the request for the third. The card is therefore
  // still pending until the second push.
  server->pushAll(support::leagueInfoData(*state, LeagueIds::first));
  exchange(4);
  const auto asked = sent("getInfoData");
  ASSERT_EQ(asked.size(), 3u) << "the own row, the first and then the third";
  EXPECT_EQ(asked[2]["userId"], LeagueIds::first + 2);
  EXPECT_TRUE(card().pending());
  server->pushAll(support::leagueInfoData(*state, LeagueIds::first + 2));
  exchange(4);
  EXPECT_TRUE(shows(card().nameText.get(), "LeaguePal3")) << "card and lit row agree";
}

TEST_F(LeagueCard, TheRewardCardOffersTheBandOfTheFinalPlace) {
  const struct {
    long long finalRank;
    std::vector<long long> items;
  } cases[] = {{3, {16, 17}}, {4, {16, 407}}, {11, {16}}};
  // These rewards come from the server world's table: place 3 is the last of the top band, 4 the
  // first of the middle and 11 the first of the low one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.finalRank);
    // Replaces the handler before opening, because the league asks for its list as it opens.
    finishedWith(c.finalRank);
    open();
    ASSERT_TRUE(card().isRewardCard());
    EXPECT_TRUE(shows(card().rewardTexts[0].get(), "Congratulations!"));
    EXPECT_TRUE(shows(card().rewardTexts[1].get(), "Your Rank: #" + std::to_string(c.finalRank)));
    std::vector<long long> items;
    for (const LeagueReward& reward : card().claimable)
      items.push_back(json::asInteger(reward.currency).value_or(0));
    EXPECT_EQ(items, c.items);
    // The map area must not take touches while the rewards cover the card.
    EXPECT_FALSE(card().stats.mapArea->isHitTestable);
    EXPECT_NE(card().claimRewardButton, nullptr);
    screen->remove();
  }
}

TEST_F(LeagueCard, OnlyTheOwnRowWithAFinalPlaceBecomesTheRewardCard) {
  state->weekly = WeeklyList::finished;
  open();
  EXPECT_TRUE(card().isRewardCard());
  // This row belongs to someone else, so the card goes back to plain player data and its map area
  // works again.
  list().setSelection(1);
  exchange(4);
  EXPECT_FALSE(card().isRewardCard()) << "another player's final place";
  EXPECT_TRUE(card().stats.mapArea->isHitTestable);
  screen->remove();
  state->weekly = WeeklyList::eleven;
  open();
  EXPECT_FALSE(card().isRewardCard()) << "the own row of a running week";
}

TEST_F(LeagueCard, AClaimShowsEachRewardInTurnAndReopensTheLeagueAfterTheLast) {
  // Replaces the default reply so that the claim brings three rewards: two currencies and an item.
  server->on("weeklyRankingClaimReward", [](support::Peer& peer, const Json&) {
    peer.send({{"action", "weeklyRankingClaimReward"},
               {"rewards",
                {{{"reward_id", 16}, {"reward_quantity", 500}},
                 {{"reward_id", 17}, {"reward_quantity", 50}},
                 {{"reward_id", 249}, {"reward_quantity", 2}}}}});
  });
  state->weekly = WeeklyList::finished;
  open();
  // Read before the claim, so the checks below measure the gain and not the starting amount.
  const long long aroz = quantity(16);
  const long long roduv = quantity(17);
  tapAt(centreOf(*card().claimRewardButton->group));
  exchange(4);
  ASSERT_TRUE(card().claiming());
  for (const long long item : {16, 17, 249}) {
    SCOPED_TRACE(item);
    ASSERT_EQ(grants().size(), 1u) << "one popup at a time";
    EXPECT_EQ(grants()[0]->options.itemId, item);
    EXPECT_TRUE(screen->isOpen()) << "the league stays until the last has closed";
    // Closing one popup brings up the next; closing the third lets the league close and reopen.
    closeGrant();
  }
  EXPECT_EQ(quantity(16), aroz + 500);
  EXPECT_EQ(quantity(17), roduv + 50);
  EXPECT_EQ(quantity(249), 2) << "an item the player had none of";
  EXPECT_FALSE(screen->isOpen());
  ASSERT_NE(listedLeague(), nullptr);
  // The reopening hands the callback on instead of running it, so to its opener the league never
  // closed.
  EXPECT_EQ(count("league closed"), 0);
  screen = listedLeague();
}

TEST_F(LeagueCard, EscapeDoesNotCloseTheLeagueDuringAClaim) {
  state->weekly = WeeklyList::finished;
  // Without an answer the claim stays open, which is the state in which Escape has to be ignored.
  server->on("weeklyRankingClaimReward", {});
  open();
  tapAt(centreOf(*card().claimRewardButton->group));
  keyUp("escape");
  EXPECT_TRUE(screen->isOpen());
  EXPECT_TRUE(card().claiming());
}

TEST_F(LeagueCard, AClaimWithoutRewardsDropsTheBlockerAndReopens) {
  state->weekly = WeeklyList::finished;
  state->claimNothing = true;
  open();
  tapAt(centreOf(*card().claimRewardButton->group));
  exchange(4);
  // With no popup whose closing could trigger the reopening, the empty answer itself has to do it,
  // and the new card must not still count as claiming.
  EXPECT_TRUE(grants().empty());
  EXPECT_FALSE(screen->isOpen());
  screen = listedLeague();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->panelInfo->claiming());
}

TEST_F(LeagueCard, TheMapOpenerHidesTheLeagueUntilTheMapCloses) {
  std::vector<hooks::WorldMapOptions> opened;
  std::shared_ptr<itemInfoPopup> shownMap;  // stands in for the map
  // The slot's function holds references to this test's local variables, so it is cleared at the
  // end before they go.
  hooks::slots().worldMap.open = [&](hooks::WorldMapOptions options) -> std::shared_ptr<Menu> {
    opened.push_back(options);
    return shownMap = itemInfoPopup::create({.itemId = 16});
  };
  open();
  list().setSelection(1);
  exchange(4);
  tapAt(centreOf(*card().stats.mapArea));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].userId, LeagueIds::first);
  EXPECT_EQ(opened[0].userX, 12);
  EXPECT_TRUE(opened[0].blockRescueButton);
  EXPECT_FALSE(screen->group->isVisible);
  opened[0].onRemoveCallback();
  EXPECT_TRUE(screen->group->isVisible);
  tapAt(centreOf(*card().stats.mapArea));
  push(support::nextMondayPush(now + 7 * 86400));
  // The second tap had opened the map again. A new week has to close it before the league is
  // replaced, or the map would call back into a league that is gone.
  EXPECT_FALSE(shownMap->isOpen()) << "a refresh closes the map first";
  screen = listedLeague();
  hooks::slots().worldMap.open = nullptr;
}

}  // namespace
