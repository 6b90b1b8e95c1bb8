// The league and the report of a player on the real client against the
// test servers: the RANK app's weekly list with its countdown following the
// keep-alive, a row's card and its map opener, the all-time tab, a new week
// reopening the league, a finished week's reward collected, and a report
// sent from Alice's ID card whose button then opens the thanks.
#include "menu/league/league.h"

#include <gtest/gtest.h>

#include "data/item_records.h"
#include "menu/id/id.h"
#include "menu/map/map.h"
#include "menu/report_popup/report_popup.h"
#include "menu/vezuzera/vezuzera.h"
#include "module/grantPopup.h"
#include "scene/world/actor/interactionBubbles.h"
#include "support/league_server.h"
#include "support/screen_checks.h"

namespace {

using support::LeagueIds;

// Opens the league by the tablet's keys as a player would and finds the screens in data().menus.
// Its helpers accept null, so they can be polled before a screen exists.
class LeagueInWorld : public support::ScreenWorld {
 protected:
  // The screen of that type opened last.
  template <class Screen>
  static std::shared_ptr<Screen> newest() {
    // Each match replaces the one before, so with an old and a reopened league both in the list
    // the later one is returned.
    std::shared_ptr<Screen> found;
    for (const auto& menu : data().menus)
      if (auto screen = std::dynamic_pointer_cast<Screen>(menu)) found = screen;
    return found;
  }
  static vezuzera* tablet() {
    const hud* shown = shownHud();
    return shown != nullptr ? dynamic_cast<vezuzera*>(shown->vezuzera.get()) : nullptr;
  }
  // An open screen is not enough: the list and the card on the right load separately, and both
  // must be done before a test reads them.
  static bool ready(const std::shared_ptr<league>& screen) {
    return screen && screen->isOpen() && !screen->loading() && !screen->panelInfo->pending();
  }
  // The tablet's E, then its R.
  std::shared_ptr<league> openRank() {
    release("e");
    // R is pressed only once the tablet is on show, since it is the tablet that opens the league
    // with it.
    EXPECT_TRUE(h.runUntil([] { return tablet() != nullptr && tablet()->isShown(); }, 300));
    release("r");
    EXPECT_TRUE(h.runUntil([] { return ready(newest<league>()); }, 300));
    h.runFrames(2);
    return newest<league>();
  }
  // Looks for a part of the text, so whatever else stands in the box does not matter. A missing
  // box counts as not showing it.
  static bool shows(const pixel_font_box::TextBox* box, std::string_view text) {
    return box != nullptr && box->text.find(text) != std::string::npos;
  }
  static actor* other(const std::string& userId) {
    const auto found = data().actors.multiplayer.find(userId);
    return found != data().actors.multiplayer.end() ? actor_registry::of(found->second.player) : nullptr;
  }
};

TEST_F(LeagueInWorld, TheRankAppShowsTheWeekWhoseCountdownFollowsTheKeepAlive) {
  const std::shared_ptr<league> screen = openRank();
  rank::panel_commander& list = *screen->panelCommander;
  EXPECT_EQ(list.box.size(), 11u);
  EXPECT_EQ(list.headers.size(), 3u);
  EXPECT_EQ(list.selected(), 4u);
  EXPECT_TRUE(shows(list.countdown.get(), "1d 1h 1m"));
  EXPECT_FALSE(tablet()->isShown());
  // With 59 seconds left the days and hours drop out and the text becomes "0m 59s". The new time
  // reaches the client with a keep-alive, so the countdown is polled.
  h.servers().setServerTime(support::leagueWeekEnd - 59);
  EXPECT_TRUE(h.runUntil([&] { return shows(list.countdown.get(), "0m 59s"); }, 180));
  release("escape");
  EXPECT_FALSE(screen->isOpen());
  EXPECT_TRUE(h.runUntil([] { return tablet()->isShown(); }, 300)) << "the tablet comes back";
}

TEST_F(LeagueInWorld, ARowOpensItsPlayersCardWhoseMapOpenerOpensTheMapOnThem) {
  const std::shared_ptr<league> screen = openRank();
  // Rows are counted from 0 here but ranks from 1: box 4 is rank 5, LeaguePal5, whose user id is
  // the first id plus 4.
  tap(*screen->panelCommander->box[4]->group);  // in view below the own row
  ASSERT_TRUE(h.runUntil([&] { return shows(screen->panelInfo->nameText.get(), "LeaguePal5"); }, 120));
  EXPECT_EQ(screen->panelCommander->selected(), 5u);
  tap(*screen->panelInfo->stats.mapArea);
  ASSERT_TRUE(h.runUntil([] { return newest<map>() != nullptr; }, 120));
  const std::shared_ptr<map> shownMap = newest<map>();
  EXPECT_EQ(shownMap->userId, LeagueIds::first + 4);
  EXPECT_EQ(shownMap->userX, 12);
  EXPECT_TRUE(shownMap->blockRescueButton);
  // The league is hidden under the map but stays open, which is why one Escape can bring it back.
  EXPECT_FALSE(screen->group->isVisible);
  release("escape");
  EXPECT_FALSE(shownMap->isOpen());
  EXPECT_TRUE(screen->isOpen()) << "one Escape closes only the map";
  EXPECT_TRUE(screen->group->isVisible);
}

TEST_F(LeagueInWorld, TheTopTabShowsTheAllTimeListWithTheOwnStrip) {
  const std::shared_ptr<league> screen = openRank();
  tap(*screen->panelCommander->tapbar->tabButton.at("top")->group);
  ASSERT_TRUE(
      h.runUntil([&] { return shows(screen->panelCommander->title.get(), "Top 100 All Time"); }, 120));
  EXPECT_EQ(screen->panelCommander->box.size(), 100u);
  // The own rank of 150 lies outside the 100 listed rows, so it needs a strip of its own.
  ASSERT_NE(screen->panelCommander->selfBox, nullptr);
  EXPECT_EQ(screen->panelCommander->selfBox->index, 150);
  EXPECT_EQ(game().received("getTop100Rank").size(), 1u);
}

TEST_F(LeagueInWorld, ANewWeekReopensTheLeagueBehindTheHiddenTablet) {
  const std::shared_ptr<league> first = openRank();
  // The new end is 7 * 86400 = 604800 seconds, one week, after the current one.
  pushRaw(support::nextMondayPush(support::leagueWeekEnd + 7 * 86400));
  // The old league is ready already, so the wait must also ask for a different screen or it would
  // end at once.
  ASSERT_TRUE(h.runUntil([&] { return newest<league>() != first && ready(newest<league>()); }, 300));
  EXPECT_FALSE(first->isOpen());
  EXPECT_EQ(game().received("weeklyGetRankingList").size(), 2u);
  // The closing league could still bring the tablet back a little later, so some frames pass
  // before it is checked.
  h.runFrames(30);
  EXPECT_FALSE(tablet()->isShown());
}

TEST_F(LeagueInWorld, AFinishedWeeksRewardIsCollectedAndTheLeagueReopens) {
  // Set before the league opens, because opening it asks the server for the weekly list.
  support::leagueOf(game()).weekly = support::WeeklyList::finished;
  const std::shared_ptr<league> screen = openRank();
  ASSERT_TRUE(screen->panelInfo->isRewardCard());
  const long long aroz = item_records::balance(16);
  // A copy of the text, taken before the claim, since the counter itself changes.
  const std::string shownBefore = tablet()->moneyText1->text;
  tap(*screen->panelInfo->claimRewardButton->group);
  // The reward comes as two grants shown one after the other, and each is closed before the next
  // is awaited.
  for (int popup = 0; popup < 2; ++popup) {
    ASSERT_TRUE(h.runUntil([] { return newest<grantPopup>() != nullptr; }, 120)) << popup;
    h.runFrames(20);
    release("escape");
  }
  ASSERT_TRUE(h.runUntil([&] { return newest<league>() != screen && ready(newest<league>()); }, 300));
  EXPECT_FALSE(screen->isOpen());
  EXPECT_EQ(item_records::balance(16), aroz + 500);
  EXPECT_NE(tablet()->moneyText1->text, shownBefore) << "the tablet's counter follows";
}

TEST_F(LeagueInWorld, AReportFromTheIdCardSucceedsAndItsButtonThenOpensTheThanks) {
  ASSERT_TRUE(h.runUntil([] { return other("45") != nullptr; }, 600));
  // Only the "id" bubble is asked for, so button 0 below must be the one that opens the ID card.
  interactionBubbles::callInteractionBubbles(*other("45"), Json::array({"id"}));
  other("45")->headButtons.at(0)->onTouch({});
  ASSERT_TRUE(h.runUntil([] { return newest<id>() != nullptr; }, 120));
  const std::shared_ptr<id> card = newest<id>();
  tap(*card->reportButton->group);
  ASSERT_NE(card->reportConfirm, nullptr);
  tap(*card->reportConfirm->centerButton->group);
  ASSERT_TRUE(h.runUntil([] { return newest<report_popup>() != nullptr; }, 60));
  std::shared_ptr<report_popup> popup = newest<report_popup>();
  tap(*popup->reasonBoxes.at(0)->group);
  tap(*popup->sendButton->group);
  // The form turns into the result only after the server's reply, so the state is polled before
  // the request is checked.
  ASSERT_TRUE(h.runUntil([&] { return popup->state() == report_popup::State::result; }, 120));
  EXPECT_EQ(game().received("reportUser").at(0)["userId"], 45);
  release("escape");
  EXPECT_FALSE(popup->isOpen());
  ASSERT_TRUE(card->isOpen());
  tap(*card->reportButton->group);
  ASSERT_TRUE(h.runUntil([] { return newest<report_popup>() != nullptr; }, 60));
  // The local pointer still holds the closed popup, so the new one is looked up. It starts in the
  // result state without showing the reasons again.
  EXPECT_EQ(newest<report_popup>()->state(), report_popup::State::result) << "no second report";
}

}  // namespace
