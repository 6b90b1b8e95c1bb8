// The result screen and its rows on the manual clock: the XP runs through
// every level, the candy rule, the league collect, loss and draw, and the
// taps that close it only once everything has run.
#include "menu/levelup/levelup.h"

#include <gtest/gtest.h>

#include "module/gui/screen_fixture.h"
#include "platform/clock.h"

namespace {

using levelup_rows::mon_box;

// Puts a balance of 500 of item 16 behind the result screen and steps the manual clock frame by
// frame, so durations can be checked as clock differences. Some tests drive a single row through
// updateExp, others the whole screen built from the duel record.
class Levelup : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    data().userInventory = {{"16", {{"item_id", 16}, {"quantity", 500}}}};
  }
  // Each remove() has to take its menu off the list, or this loop would not end. It runs before
  // the base TearDown so that the screens close while the fixture still stands.
  void TearDown() override {
    while (!data().menus.empty()) data().menus.back()->remove();
    ScreenTest::TearDown();
  }
  double now() { return rt.clock().now(); }
  // Actor 1 is the player and actor 2 the opponent, so playerDefeat "2" means a win and "1" a
  // loss. The prestige of 7 is the starting balance that the league tests count from.
  static void duel(bool league, Json party) {
    data().playerData["duel"] = {
        {"duelLeague", league},
        {"user", {{{"prestige", 7}, {"party", std::move(party)}}, {{"party", Json::array()}}}}};
    data().playerActorId = 1;
    data().opponentActorId = 2;
  }
  static Json evo(int lvl, double xp, double nextLvl) {
    return {{"evo_id", 1}, {"lvl", lvl}, {"xp", xp}, {"next_lvl", nextLvl}, {"hp", 20}, {"hp_left", 20}};
  }
  // Frames until `done` holds; the clock's time then, or nothing.
  std::optional<double> when(const std::function<bool()>& done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return now();
      frames(1);
    }
    return std::nullopt;
  }
  void tapAnywhere() { tap(5, data().contentHeight / 2); }
};

// Times are read at frame boundaries, so the duration checks allow two frames either way.
constexpr double frame = platform::Clock::frameMs;

}  // namespace

// The first stretch needs 400 - 100 = 300 XP, which is 1500 ms at 5 ms each. The second takes 3500
// ms for 700 XP: next_lvl has doubled to 800 while monData still holds xp 100. The last runs to
// the final xp of 50 in 250 ms and leaves the bar at 50/1600 of its length.
TEST_F(Levelup, TheXpBarRunsThroughEveryLevelGainedAtFiveMillisecondsAnXp) {
  std::unique_ptr<mon_box> row = mon_box::create({.monData = evo(2, 100, 400)}, stage);
  bool done = false;
  const double start = now();
  const Json growth = {{"expGained", 2000}, {"lvl", 4}, {"xp", 50}};
  row->updateExp(&growth, [&] { done = true; });
  const auto level3 = when([&] { return row->levelText->text == "L.3"; });
  ASSERT_TRUE(level3);
  EXPECT_NEAR(*level3 - start, 1500, 2 * frame);
  EXPECT_EQ(row->monData["next_lvl"], 800);
  EXPECT_TRUE(row->arrowIcon->isVisible);
  const auto level4 = when([&] { return row->levelText->text == "L.4"; });
  ASSERT_TRUE(level4);
  EXPECT_NEAR(*level4 - *level3, 3500, 2 * frame);
  EXPECT_EQ(row->monData["next_lvl"], 1600);
  const auto finished = when([&] { return done; });
  ASSERT_TRUE(finished);
  EXPECT_NEAR(*finished - *level4, 250, 2 * frame);
  EXPECT_NEAR(row->xpBar->width, mon_box::barLength * 50 / 1600, 0.01);
  EXPECT_FALSE(row->candyIcon->isVisible) << "a level gained never shows the candy";
  EXPECT_EQ(row->monData["xp"], 100) << "the row never writes xp";
}

// The duration is the final share of the level times 1000 ms: 500/800 gives 625, 200/3200 gives
// 62.5 and a full bar 1000. The candy needs both a full bar and a level at which the form evolves,
// so level 5 at 200/3200 shows none.
TEST_F(Levelup, WithoutALevelTheBarPulsesToItsShareAndTheCandyShowsOnlyAtTheEvolutionLevels) {
  const struct {
    int lvl;
    double xp, nextLvl, gained, after;
    double ms;
    bool candy;
  } cases[] = {
      {3, 100, 800, 400, 500, 625, false},
      {5, 3100, 3200, 150, 3200, 1000, true},
      {5, 100, 3200, 100, 200, 62.5, false},
      {9, 100, 51200, 60000, 51200, 1000, false},  // a line of one form
  };
  for (const auto& c : cases) {
    // Builds one number per case for the failure message: level 5 with 3100 XP reads 503100, apart
    // from 500100 for the other level 5 case.
    SCOPED_TRACE(c.lvl * 100000 + c.xp);
    std::unique_ptr<mon_box> row = mon_box::create({.monData = evo(c.lvl, c.xp, c.nextLvl)}, stage);
    bool done = false;
    const Json growth = {{"expGained", c.gained}, {"lvl", c.lvl}, {"xp", c.after}};
    const double start = now();
    // The log is emptied here so that the sound count below covers this row alone.
    log.clear();
    row->updateExp(&growth, [&] { done = true; });
    // One frame is enough to see the pulse and still falls inside the shortest run of 62.5 ms.
    frames(1);
    EXPECT_LT(row->xpBar->alpha, 1) << "pulsing";
    const auto finished = when([&] { return done; });
    ASSERT_TRUE(finished);
    EXPECT_NEAR(*finished - start, c.ms, 2 * frame);
    EXPECT_EQ(row->candyIcon->isVisible, c.candy);
    EXPECT_EQ(std::count(log.begin(), log.end(), "sound:lvlUp"), c.candy ? 1 : 0);
    EXPECT_EQ(row->xpBar->alpha, 1) << "the pulse stopped";
  }
}

// A next_lvl of 0 leaves no share to compute. The callback has to come from within updateExp
// itself, because no frame runs before the check.
TEST_F(Levelup, ARowWithoutALevelSizeIsDoneAtOnceWithAnEmptyBar) {
  std::unique_ptr<mon_box> row = mon_box::create({.monData = evo(3, 100, 0)}, stage);
  bool done = false;
  const Json growth = {{"expGained", 10}, {"lvl", 3}, {"xp", 110}};
  row->updateExp(&growth, [&] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_EQ(row->xpBar->width, 0);
}

// The boost lasts 600 and the time is 10000. A start at 9401 ends at 10001 and still shows, while
// 9400 ends exactly now and counts as over.
TEST_F(Levelup, TheBoostIconShowsWhileTheBoostStartedAtXpBoostHasTimeLeft) {
  data().itemCatalog["287"] = {{"item_id", 287}, {"custom_data", {{"time", 600}}}};
  data().currentTime = {{"timestamp", 10000}};
  const struct {
    Json started;
    bool shown;
  } cases[] = {{9401, true}, {9400, false}, {0, false}, {nullptr, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.started.dump());
    Json record = evo(3, 10, 800);
    // The null case leaves the key out altogether, unlike the case that stores a 0.
    if (!c.started.is_null()) record["xp_boost"] = c.started;
    std::unique_ptr<mon_box> row = mon_box::create({.monData = record}, stage);
    const Json growth = {{"expGained", 10}, {"lvl", 3}, {"xp", 20}};
    row->updateExp(&growth, [] {});
    EXPECT_EQ(static_cast<bool>(row->boostIcon), c.shown);
    row->remove();
  }
}

// Money of 100 moves in five steps of 20, so the amount left and the balance add up to 600 at each
// step. The prestige goes from 7 to 10 one point at a time. The callback count of 1 after the
// second tap shows that the close is reported once.
TEST_F(Levelup, ALeagueWinCollectsTheMoneyInFifthsThenThePrestigeAndThenATapCloses) {
  duel(true, Json::array({evo(3, 100, 800)}));
  int calls = 0;
  const std::shared_ptr<levelup> screen =
      levelup::init({.playerDefeat = "2",
                     .updateData = {{"1", {{"expGained", 10}, {"lvl", 3}, {"xp", 110}}}},
                     .duelMoney = 100,
                     .callback = [&] { ++calls; }});
  EXPECT_EQ(levelupTitle(screen->result, "EN-US"), "YOU WIN");
  EXPECT_EQ(screen->moneyText->text, "+100");
  EXPECT_EQ(screen->changeText->text, "+3");
  EXPECT_EQ(screen->moneyBalanceText->text, "500");
  std::vector<std::string> money, change, balance, prestige;
  // Adds a text only when it differs from the last one, so the lists hold the order of the values
  // and not how many frames each stayed.
  const auto note = [](std::vector<std::string>& seen, const std::string& text) {
    if (seen.empty() || seen.back() != text) seen.push_back(text);
  };
  tapAnywhere();
  // The texts are noted before the frame runs, so the first entry is the value from before the
  // collect has moved.
  for (int i = 0; i < 90; ++i) {
    note(money, screen->moneyText->text);
    note(change, screen->changeText->text);
    note(balance, screen->moneyBalanceText->text);
    note(prestige, screen->prestigeBalanceText->text);
    frames(1);
  }
  EXPECT_EQ(money, (std::vector<std::string>{"+100", "+80", "+60", "+40", "+20", "+0"}));
  EXPECT_EQ(balance, (std::vector<std::string>{"500", "520", "540", "560", "580", "600"}));
  EXPECT_EQ(change, (std::vector<std::string>{"+3", "+2", "+1", "+0"}));
  EXPECT_EQ(prestige, (std::vector<std::string>{"7", "8", "9", "10"}));
  EXPECT_EQ(screen->blocker, nullptr);
  tapAnywhere();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(data().menus.empty());
}

// A fifth of 7 is 1.4, so the amounts left are 7, 5.6, 4.2, 2.8, 1.4 and 0, shown rounded to the
// nearest whole number. The balance still ends at exactly 507, so the rounding loses nothing.
TEST_F(Levelup, MoneyThatIsNoMultipleOfFiveShowsWholeNumbersAndTheLastCoinBringsTheRest) {
  duel(true, Json::array());
  const std::shared_ptr<levelup> screen = levelup::init({.playerDefeat = "2", .duelMoney = 7});
  std::vector<std::string> money;
  tapAnywhere();
  for (int i = 0; i < 90; ++i, frames(1))
    if (money.empty() || money.back() != screen->moneyText->text) money.push_back(screen->moneyText->text);
  EXPECT_EQ(money, (std::vector<std::string>{"+7", "+6", "+4", "+3", "+1", "+0"}));
  EXPECT_EQ(screen->moneyBalanceText->text, "507");
}

// The loss takes the prestige from 7 to 6 and has no money text. The draw has no blocker even
// before the first tap, so that single tap closes it.
TEST_F(Levelup, ALeagueLossDipsOnePrestigeAndADrawHasNoBlocker) {
  duel(true, Json::array());
  const std::shared_ptr<levelup> loss = levelup::init({.playerDefeat = "1"});
  EXPECT_EQ(loss->result, "lose");
  EXPECT_EQ(loss->changeText->text, "-1");
  EXPECT_EQ(loss->moneyText, nullptr);
  tapAnywhere();
  frames(30);
  EXPECT_EQ(loss->changeText->text, "-0");
  EXPECT_EQ(loss->prestigeBalanceText->text, "6");
  EXPECT_EQ(loss->blocker, nullptr);
  loss->remove();

  int calls = 0;
  const std::shared_ptr<levelup> draw =
      levelup::init({.playerDefeat = "drawn", .callback = [&] { ++calls; }});
  EXPECT_EQ(draw->changeText->text, "0");
  EXPECT_EQ(draw->blocker, nullptr);
  EXPECT_EQ(levelupTitle("drawn", "FR"), "ÉGALITÉ");
  tapAnywhere();
  EXPECT_EQ(calls, 1);
}

// The row runs to 800 of 800, a full bar of 1000 ms, and both taps come before its end. The growth
// under "7" matches neither party member and must not be counted, or the screen would wait for a
// row that does not exist.
TEST_F(Levelup, TapsBeforeTheRowsAreDoneDoNothingAndARemovalFromOutsideCallsNothingBack) {
  duel(false, Json::array({evo(3, 100, 800), evo(4, 0, 1600)}));
  int calls = 0;
  const std::shared_ptr<levelup> screen =
      levelup::init({.updateData = {{"1", {{"expGained", 700}, {"lvl", 3}, {"xp", 800}}},
                                    {"7", {{"expGained", 1}, {"lvl", 3}, {"xp", 1}}}},
                     .callback = [&] { ++calls; }});
  EXPECT_EQ(screen->updateAmount, 1) << "a growth without a row is skipped";
  EXPECT_EQ(screen->changeText, nullptr) << "no league block outside the league";
  tapAnywhere();
  EXPECT_FALSE(data().menus.empty());
  frames(30);
  tapAnywhere();
  EXPECT_FALSE(data().menus.empty()) << "the row runs 1000 ms";
  data().menus.back()->remove();
  // Runs well past the time the row would have needed, so a completion left behind by the removed
  // screen would show up as a call.
  frames(120);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(data().menus.empty());
}
