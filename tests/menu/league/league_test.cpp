// The league screen: the countdown, the bands and their headers, the rows'
// places, the scroll to the own row in both views, the tabs, the "NO
// RANKING" popup and the reopening for a new week.
#include "menu/league/league.h"

#include <gtest/gtest.h>

#include "menu/league/league_fixture.h"
#include "module/gui/class_popup.h"
#include "module/itemInfoPopup.h"

namespace {

using support::LeagueIds;
using support::WeeklyList;

// The first tests call the league's static helpers directly with plain numbers for countdown,
// bands and layout. The later ones open the whole screen against the test game server, let
// messages pass with exchange, and then read the list, the card and the callback log. Server state
// has to be set before the league opens or a tab is chosen, because the replies are built from it.
// The layout helpers give the positions that the opened screen is then checked against.
TEST(LeagueCountdown, DaysHoursMinutesOrMinutesSecondsUntilTheWeekEnds) {
  // 90061 seconds are 86400 + 3600 + 60 + 1, shown as 1d 1h 1m with the second dropped. Seconds
  // appear only below one hour, and zero parts are kept, as in 1d 0h 0m. The finished flag wins
  // over any time left.
  const struct {
    double left;
    bool finished;
    const char* shown;
  } cases[] = {{0, false, "ENDED"},        {-5, false, "ENDED"},      {1, false, "0m 1s"},
               {59, false, "0m 59s"},      {60, false, "1m 0s"},      {3599, false, "59m 59s"},
               {3600, false, "1h 0m"},     {86399, false, "23h 59m"}, {86400, false, "1d 0h 0m"},
               {90061, false, "1d 1h 1m"}, {5000, true, "ENDED"}};
  for (const auto& c : cases)
    EXPECT_EQ(rank::panel_commander::countdownText(c.left, c.finished), c.shown) << c.left;
  EXPECT_EQ(rank::panel_commander::countdownText(0, false, "DE"), "BEENDET");
}

TEST(LeagueBands, PlacesFallIntoThreeBandsWithTheirRewardsInOrder) {
  // An entry's reward_rank names the last place of its band, and the entry without one belongs to
  // the low band. The entry for place 10 stands between the two for place 3, so a band has to be
  // gathered across the whole table.
  const Json rewards = {{{"reward_rank", 3}, {"reward_id", 16}, {"reward_quantity", 1000}},
                        {{"reward_rank", 10}, {"reward_id", 407}, {"reward_quantity", 20}},
                        {{"reward_rank", 3}, {"reward_id", 17}, {"reward_quantity", 100}},
                        {{"reward_id", 16}, {"reward_quantity", 100}}};
  // The edges matter here: places 3 and 10 still belong to the better band, 4 and 11 start the
  // next one.
  const struct {
    long long place;
    RankBand band;
    std::vector<long long> items;
  } cases[] = {{1, RankBand::top, {16, 17}},  {3, RankBand::top, {16, 17}}, {4, RankBand::middle, {407}},
               {10, RankBand::middle, {407}}, {11, RankBand::low, {16}},    {150, RankBand::low, {16}}};
  for (const auto& c : cases) {
    EXPECT_EQ(bandOf(c.place), c.band) << c.place;
    std::vector<long long> items;
    for (const LeagueReward& reward : bandRewards(rewards, bandOf(c.place)))
      items.push_back(json::asInteger(reward.currency).value_or(0));
    EXPECT_EQ(items, c.items) << c.place;
  }
  EXPECT_TRUE(bandRewards(Json::object(), RankBand::top).empty()) << "no rankRewards at all";
}

TEST(LeagueBands, EachCurrencyHasItsLargeIconAndAnItemItsDownloadedOne) {
  EXPECT_EQ(rewardIcon(16), "assets/images/money/currency_11.png");
  EXPECT_EQ(rewardIcon(17), "assets/images/money/currency_22.png");
  EXPECT_EQ(rewardIcon(407), "assets/images/money/currency_33.png");
  EXPECT_EQ(rewardIcon(301), "") << "no picture downloaded in this fixture";
}

// Rows are 25 px apart and start at 20, and each later band adds 21 px for its header. Place 4 is
// 20 + 3 x 25 + 21 = 116, and place 11 is 20 + 10 x 25 + 42 = 312. A header stands 18 px above its
// band's first row, hence 98 and 294.
TEST(LeagueLayout, RowsAndHeadersStandByTheirBands) {
  const struct {
    size_t position;
    double row;
  } rows[] = {{1, 20}, {3, 70}, {4, 116}, {10, 266}, {11, 312}, {12, 337}};
  for (const auto& r : rows) EXPECT_EQ(rank::panel_commander::weeklyRowTop(r.position), r.row) << r.position;
  EXPECT_EQ(rank::panel_commander::headerTop(1), 2);
  EXPECT_EQ(rank::panel_commander::headerTop(4), 98);
  EXPECT_EQ(rank::panel_commander::headerTop(11), 294);
}

TEST(LeagueLayout, TheOwnRowScrollsWithinTheListsEnd) {
  // The shift brings the own row into view but stops at the list's end. Weekly place 10 of 11
  // stops at 28 x 11 - 133 = 175, and all-time place 7 of 8 at 25 x 8 - 180 = 20. Four weekly rows
  // need 112 px, less than the 133 in view, so nothing moves.
  const struct {
    LeagueView view;
    size_t k, n;
    double h, shift;
  } cases[] = {{LeagueView::weekly, 3, 11, 133, 0},   {LeagueView::weekly, 4, 11, 133, 56},
               {LeagueView::weekly, 4, 4, 133, 0},    {LeagueView::weekly, 10, 11, 133, 175},
               {LeagueView::allTime, 4, 100, 109, 0}, {LeagueView::allTime, 5, 100, 109, 25},
               {LeagueView::allTime, 7, 8, 180, 20}};
  for (const auto& c : cases)
    EXPECT_EQ(rank::panel_commander::ownRowShift(c.view, c.k, c.n, c.h), c.shift) << c.k << " of " << c.n;
}

TEST(LeagueLayout, TheThirteenAvatarFieldsAreGatheredIntoTheLook) {
  Json entry = {{"user_id", 7},   {"user_name", "Pal"},  {"body", 1},
                {"hair", 301},    {"head", 2},           {"accessoires", Json::array()},
                {"clothes", 302}, {"body_color", 2},     {"hair_color", "brown"},
                {"glasses", 5},   {"eye_color_left", 3}, {"eye_color_right", 4},
                {"body_type", 6}, {"mimic", 2},          {"beard", 1}};
  rank::panel_commander::gatherCustomization(entry);
  // Thirteen of the fifteen fields are copied; the user's id and name are not part of the look.
  const Json& look = entry["customization"];
  EXPECT_EQ(look.size(), 13u);
  EXPECT_EQ(look["eye_color_right"], 4);
  EXPECT_FALSE(look.contains("user_name"));
  EXPECT_EQ(entry["user_name"], "Pal") << "the entry keeps its own fields";
}

TEST_F(LeagueTest, TheWeeklyListShowsItsBandsCountdownAndTheOwnRowLitAndInView) {
  const struct {
    WeeklyList list;
    size_t rows, headers, own;
    double offset;
  } cases[] = {{WeeklyList::two, 2, 1, 2, 0},
               {WeeklyList::four, 4, 2, 4, 0},  // 28 x 4 - 133 < 0: no room to move
               {WeeklyList::eleven, 11, 3, 4, -56}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    // Chosen before opening, since the server builds its list reply from this state.
    state->weekly = c.list;
    open();
    EXPECT_EQ(list().box.size(), c.rows);
    EXPECT_EQ(list().headers.size(), c.headers);
    EXPECT_EQ(list().selected(), c.own);
    EXPECT_EQ(list().listOffset(), c.offset);
    // Places count from 1 and the boxes from 0, hence the step back by one.
    EXPECT_EQ(list().box[c.own - 1]->group->y, rank::panel_commander::weeklyRowTop(c.own));
    EXPECT_TRUE(shows(list().title.get(), "Weekly Top"));
    EXPECT_TRUE(shows(list().countdown.get(), "1d 1h 1m"));
    // Each round closes its own league, so the next opens afresh and the log ends with three
    // closings.
    screen->remove();
  }
  EXPECT_EQ(count("league closed"), 3);
}

TEST_F(LeagueTest, TheCountdownFollowsTheKeepAliveUntilTheWeekEnds) {
  open();
  // The keep-alive calls this slot, and the test plays that part by calling it after moving the
  // server clock. The league fills the slot while the weekly view is shown.
  ASSERT_TRUE(data().weeklyRankResetTimerFunction);
  data().currentTime["timestamp"] = now + 90061 - 59;
  data().weeklyRankResetTimerFunction();
  EXPECT_TRUE(shows(list().countdown.get(), "0m 59s"));
  data().currentTime["timestamp"] = now + 90061;
  data().weeklyRankResetTimerFunction();
  EXPECT_TRUE(shows(list().countdown.get(), "ENDED"));
  screen->remove();
  EXPECT_FALSE(data().weeklyRankResetTimerFunction) << "no countdown without the weekly view";
}

TEST_F(LeagueTest, TheFramePlacesTheCardLeftAndTheListRightOfTheCentre) {
  open();
  const Data& d = data();
  // The card ends 2 px left of the centre and the list begins 2 px right of it, leaving a gap of 4
  // px.
  EXPECT_EQ(card().group->x, d.displayCenterX - 2 - league::cardWidth);
  EXPECT_EQ(card().group->y, d.displayCenterY - league::cardHeight / 2);
  EXPECT_EQ(list().panel->width, 120);
  EXPECT_EQ(list().panel->height, 170);
  EXPECT_EQ(list().panel->group->x, d.displayCenterX + 2);
  EXPECT_EQ(list().panel->scrollView->window().height, 133);
}

TEST_F(LeagueTest, TheAllTimeTabShowsTheOwnStripOutsideTheTopHundred) {
  open();
  EXPECT_TRUE(sent("getTop100Rank").empty());
  list().selectTab("league");
  EXPECT_TRUE(sent("getTop100Rank").empty()) << "the selected tab sends nothing";
  // The change of tab asks the server once, and the screen counts as loading until the answer has
  // come.
  list().selectTab("top");
  EXPECT_TRUE(screen->loading());
  exchange(6);
  EXPECT_FALSE(screen->loading());
  EXPECT_EQ(sent("getTop100Rank").size(), 1u);
  EXPECT_TRUE(shows(list().title.get(), "Top 100 All Time"));
  EXPECT_EQ(list().countdown, nullptr);
  EXPECT_FALSE(data().weeklyRankResetTimerFunction);
  EXPECT_EQ(list().box.size(), 100u);
  EXPECT_EQ(list().box[0]->group->y, 0);
  // Without an own row the selection falls back to the first, and place 150 appears in the strip
  // instead.
  EXPECT_EQ(list().selected(), 1u) << "the player is not listed";
  EXPECT_EQ(list().listOffset(), 0);
  ASSERT_NE(list().selfBox, nullptr);
  EXPECT_EQ(list().selfBox->index, 150);
  EXPECT_EQ(list().selfBox->prestige, 77);
  EXPECT_TRUE(list().selfBox->showRight);
  EXPECT_EQ(list().selfBox->dot.inner->fill.g, 0.9) << "always green";
  // This comes to 110 px, less than the 133 px of the weekly view, because the strip takes room
  // below the list.
  EXPECT_EQ(list().panel->scrollView->window().height, 170 - 26 - 5 - 29);
}

TEST_F(LeagueTest, ThePlayerInTheTopHundredScrollsToTheOwnRowWithoutAStrip) {
  // Has to be set before the tab is chosen, as the top list is built from it. Place 5 then shifts
  // by one row of 25 px.
  state->selfInTop = true;
  open();
  list().selectTab("top");
  exchange(6);
  EXPECT_EQ(list().selfBox, nullptr);
  EXPECT_EQ(list().selected(), 5u);
  EXPECT_EQ(list().listOffset(), -25);
}

TEST_F(LeagueTest, NoRankingSaysSoAndEveryCloseOfItClosesTheLeague) {
  state->weekly = WeeklyList::none;
  // Both ways must reach the same closing: the league goes with its popup, and its callback runs
  // once per round.
  for (const std::string how : {"button", "escape"}) {
    SCOPED_TRACE(how);
    open();
    ASSERT_NE(screen->classPopup, nullptr);
    EXPECT_TRUE(shows(screen->classPopup->titleText.get(), "NO RANKING"));
    EXPECT_TRUE(shows(screen->classPopup->messageText.get(), "You are not in a ranking list yet."));
    EXPECT_FALSE(data().weeklyRankResetTimerFunction);
    if (how == "button")
      tapAt(centreOf(*screen->classPopup->centerButton->group));
    else
      keyUp("escape");
    EXPECT_FALSE(screen->isOpen());
  }
  EXPECT_EQ(count("league closed"), 2);
}

TEST_F(LeagueTest, ANewWeekReopensTheOpenLeagueWithoutShowingTheTablet) {
  open();
  // Leaving the weekly tab first shows that the new league starts on its default tab and does not
  // take over the old one's.
  list().selectTab("top");
  exchange(6);
  push(support::nextMondayPush(now + 7 * 86400));
  exchange(6);
  EXPECT_EQ(data().nextMondayTimestamp, now + 7 * 86400);
  EXPECT_FALSE(screen->isOpen());
  const std::shared_ptr<league> reopened = listedLeague();
  ASSERT_NE(reopened, nullptr);
  EXPECT_NE(reopened, screen);
  EXPECT_EQ(reopened->panelCommander->mode, "league");
  EXPECT_TRUE(shows(reopened->panelCommander->title.get(), "Weekly Top"));
  EXPECT_EQ(count("league closed"), 0) << "the tablet stays hidden";
  // The test now follows the new league, so Escape is checked against it and TearDown removes the
  // right one.
  screen = reopened;
  keyUp("escape");
  EXPECT_EQ(count("league closed"), 1) << "the callback went over to the new league";
  // With no league open, the push must not create one.
  push(support::nextMondayPush(now + 14 * 86400));
  EXPECT_EQ(data().nextMondayTimestamp, now + 14 * 86400);
  EXPECT_EQ(listedLeague(), nullptr) << "a closed league only stores the time";
}

TEST_F(LeagueTest, EscapeAndTheBackdropCloseTheLeagueUnlessSomethingStandsOverIt) {
  open();
  const std::shared_ptr<Menu> info = itemInfoPopup::create({.itemId = 16});
  keyUp("escape");
  EXPECT_TRUE(screen->isOpen()) << "the popup takes Escape itself";
  if (info) info->remove();
  // With the popup gone, the same kind of closing works again, this time through a tap outside the
  // card and the list.
  tapAt({1, 1});
  EXPECT_FALSE(screen->isOpen());
  EXPECT_EQ(count("league closed"), 1);
}

}  // namespace
