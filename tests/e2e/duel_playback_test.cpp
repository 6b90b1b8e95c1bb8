// Duel steps played back end to end in the entered fixture world against
// the test servers' duel host: a whole wild duel from the encounter to the
// result screen and the close, a character's replacement after a knock-out,
// a league opponent leaving, steps and their acknowledgements, and a link
// lost in the middle of a choreography.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <utility>

#include "menu/levelup/levelup.h"
#include "module/pixelFont/call_fonts.h"
#include "module/sound/music.h"
#include "module/textbox/textboxManager.h"
#include "platform/null/null_audio.h"
#include "platform/runtime.h"
#include "scene/battle/attacks/attacks.h"
#include "scene/battle/battle.h"
#include "scene/battle/battle_state.h"
#include "scene/battle/buttons/buttons.h"
#include "scene/battle/duel_view.h"
#include "scene/battle/stats/battle_panels.h"
#include "scene/battle/stats/stats.h"
#include "scene/battle/vivo/vivo.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "support/duel_world.h"
#include "support/harness.h"
#include "support/stand_in_hud.h"
#include "support/world_entry.h"

namespace {

using support::DuelKind;

// Adds to the shared duel world a reader for the host's request log and conditions on what the
// screen shows. The tests play a scripted server step, wait for such a condition and compare the
// requests sent meanwhile.
class DuelPlayback : public DuelWorld {
 protected:
  // The duel requests since the last call: their actions, a bare resume as "resumeDuel".
  std::vector<std::string> sent() {
    std::vector<std::string> found;
    const auto& log = host().requests();
    // Shares its position in the log with sentWhole(), so a request read by one is gone for the
    // other. Pick and acknowledgement both appear as "resumeDuel" here; use sentWhole() to tell
    // them apart.
    for (; seen < log.size(); ++seen) found.push_back(json::getString(log[seen], "action"));
    return found;
  }
  // Starts the duel and waits for its first "duelReady" with both evos on the field.
  void fight(DuelKind kind) {
    host().startDuel(peer(), kind);
    // The script ends by sending duelReady, which is earlier than the buttons being usable, so the
    // menu's fade-in is awaited separately.
    ASSERT_TRUE(h.runUntil([&] { return host().script().finished(); }, 1200));
    ASSERT_TRUE(h.runUntil([] { return commandsIn(); }, 300));
    sent();
  }
  // Plays a named scenario on the running duel's link.
  void play(support::DuelScript script) { host().play(peer(), std::move(script)); }
  // The duel requests since the last call, whole.
  std::vector<Json> sentWhole() {
    std::vector<Json> found;
    const auto& log = host().requests();
    for (; seen < log.size(); ++seen) {
      found.push_back(log[seen]);
      found.back().erase("packCount");  // the link's numbering
    }
    return found;
  }
  static bool partyListIn() {
    const buttons::Menu* menu = buttons::menu();
    // The size check protects the index and also ensures that the third evo, which the forced
    // picks tap, is there.
    return menu != nullptr && menu->party.size() > 2 && menu->party[2]->group->alpha >= 1;
  }
  static bool commandsIn() {
    const buttons::Menu* menu = buttons::menu();
    // The checks go from the menu to the button to its alpha, so this can be polled before a menu
    // exists. Full alpha means the commands have faded in.
    return menu != nullptr && menu->attacks[0] && menu->attacks[0]->group->alpha == 1;
  }
  // Returns a shared pointer, so a test can keep reading the screen's texts; null while no result
  // screen is among the menus.
  static std::shared_ptr<levelup> resultScreen() {
    for (const auto& menu : data().menus)
      if (auto screen = std::dynamic_pointer_cast<levelup>(menu)) return screen;
    return nullptr;
  }
  // Whether an audio of that name was played.
  bool played(std::string_view name) const {
    // Searches what was played since the test began, so it says that a sound occurred but not
    // when.
    for (const auto& play : audio.plays()) {
      const std::string id = std::filesystem::path(play.path).stem().string();
      if (json::getString(json::getObject(data().audioCatalog, id), "audio_name") == name) return true;
    }
    return false;
  }
  // Taps the result screen until it closes (each tap after the rows are done).
  void closeResultScreen() {
    ASSERT_TRUE(h.runUntil([] { return resultScreen() != nullptr; }, 600));
    // The condition itself taps on each pass, so the taps repeat until the screen is gone. Taps
    // that come too early do no harm.
    ASSERT_TRUE(h.runUntil(
        [&] {
          tapAt(10, data().contentHeight / 2);
          return resultScreen() == nullptr;
        },
        1200));
  }

  // Reads the runtime's clock, on which delays can be compared with the length of a frame; the
  // tests subtract two readings.
  static double now() { return platform::runtime().clock().now(); }

  size_t seen = 0;
};

}  // namespace

TEST_F(DuelPlayback, AWholeWildDuelFromTheEncounterToTheResultScreenAndTheFreedPlayer) {
  // Makes the host answer the attack below by itself, up to the end of the duel.
  host().playWholeDuels();
  data().movement = 3;
  actor_registry::player()->playerMovement();
  ASSERT_TRUE(h.runUntil([] { return battle::layers() != nullptr; }, 300)) << "walking into the wild evo";
  // Stops the walk once the encounter has begun; otherwise the movement set above would still be
  // in force when the player is freed.
  data().movement = Data::movementStop;
  ASSERT_TRUE(h.runUntil([&] { return host().script().finished(); }, 1200));
  ASSERT_TRUE(h.runUntil([] { return commandsIn(); }, 300));
  EXPECT_EQ(sent(), (std::vector<std::string>{"startDuel", "resumeDuel", "resumeDuel"}));

  tapOn(*buttons::menu()->attacks[0]->group);
  ASSERT_TRUE(h.runUntil([] { return resultScreen() != nullptr; }, 900)) << "the foe fell, the duel was won";
  EXPECT_TRUE(played("win_wild_intro"));
  EXPECT_EQ(resultScreen()->result, "win");
  EXPECT_EQ(resultScreen()->updateAmount, 1);
  closeResultScreen();
  ASSERT_TRUE(h.runUntil([] { return battle::layers() == nullptr; }, 60));
  // The closing order matters: the result screen goes, then the battle's layers, and after that
  // the HUD fades in.
  ASSERT_TRUE(h.runUntil([&] { return !hud->fades.empty() && hud->fades.back() == "in"; }, 120));
  EXPECT_EQ(sent(), (std::vector<std::string>{"actionDuel", "continueAfterDuel"}))
      << "no resume after the fall";
  EXPECT_FALSE(actor_registry::player()->stop);
  // A camera timer left running would go on acting on the world after the battle.
  EXPECT_FALSE(data().battleCameraTimer.isActive());
}

TEST_F(DuelPlayback, ACharactersFallenEvoIsReplacedOnceItsBarHasFadedIn) {
  host().playWholeDuels();
  fight(DuelKind::npc);
  tapOn(*buttons::menu()->attacks[0]->group);
  // The knock-out and the bar's fade come first, so the test waits until onBotSwap is the newest
  // request.
  ASSERT_TRUE(h.runUntil(
      [&] { return !host().requests().empty() && host().requests().back()["action"] == "onBotSwap"; }, 600));
  EXPECT_EQ(sent(), (std::vector<std::string>{"actionDuel", "onBotSwap"})) << "the fall sends no resume";
  ASSERT_TRUE(h.runUntil([] { return commandsIn(); }, 600)) << "the replacement came in and the duel goes on";
  // The replacement's entrance is what gets acknowledged, with a single resume.
  EXPECT_EQ(sent(), std::vector<std::string>{"resumeDuel"});
  EXPECT_EQ(json::getInt(*battle::duelView()->opponent(), "activeMonIndex"), 2);
  EXPECT_TRUE(battle::evoSprite("enemy")->active);
}

TEST_F(DuelPlayback, ALeagueOpponentLeavingShowsTheTextThenThePrestigeAndTheMoneyCollect) {
  host().playWholeDuels();
  fight(DuelKind::league);
  play(support::scenarios::opponentLeft());
  // Long enough for a text that closed by itself to be gone, which makes the next two checks
  // meaningful.
  h.runFrames(240);
  ASSERT_NE(textboxManager::box(), nullptr);
  EXPECT_EQ(resultScreen(), nullptr) << "the text stays until tapped";
  // Two taps are needed before the text makes way for the result screen.
  tapOn(*textboxManager::box()->group);
  tapOn(*textboxManager::box()->group);
  ASSERT_TRUE(h.runUntil([] { return resultScreen() != nullptr; }, 120));
  const std::shared_ptr<levelup> screen = resultScreen();
  EXPECT_EQ(screen->changeText->text, "+3");
  tapAt(10, 10);  // the invisible blocker starts the collect
  h.runFrames(90);
  // The collect moves the gain into the balance: the gain has run down to +0 and the balance
  // stands at 600.
  EXPECT_EQ(screen->moneyText->text, "+0");
  EXPECT_EQ(screen->moneyBalanceText->text, "600");
  EXPECT_EQ(screen->prestigeBalanceText->text, "3");
  closeResultScreen();
  ASSERT_TRUE(h.runUntil([] { return battle::layers() == nullptr; }, 60));
  h.runFrames(20);
  EXPECT_EQ(sent(), std::vector<std::string>{"continueAfterDuel"});
}

TEST_F(DuelPlayback, EachStepIsAcknowledgedOnlyWhenBothEvosStandActive) {
  fight(DuelKind::wild);
  const Json failedCatch = {{"action", "capture"}, {"source", 1},     {"target", 2},
                            {"success", false},    {"portalTime", 1}, {"itemId", 15}};
  // The key "1" holds the state of the side that swaps. Its index 2 counts from 1, which is what
  // the last line of this test reads back.
  const Json ownSwap = {
      {"action", "swap"}, {"source", 1}, {"index", 2}, {"1", {{"hp_left", 20}, {"enLeft", 100}}}};
  // resumes is the number of acknowledgements a step must cause: 1 for a step that is played, 0
  // for one that only resets a variable or has an unknown kind.
  const struct {
    const char* name;
    Json result;
    size_t resumes;
  } cases[] = {
      {"attack", support::attackAction(1, 2, "bite")["resultTable"], 1},
      {"swap on the field", ownSwap, 1},
      {"item", {{"action", "item"}, {"source", 1}, {"itemId", 40}, {"restore", 5}}, 1},
      {"failed capture", failedCatch, 1},
      {"refused run", {{"action", "run"}, {"source", 1}, {"runSuccess", false}}, 1},
      {"refused run in the first pick",
       {{"action", "run"}, {"source", 1}, {"runSuccess", false}, {"init", true}},
       1},
      {"cheatPrevention", {{"action", "cheatPrevention"}}, 1},
      {"resetItemUseVar", {{"action", "resetItemUseVar"}}, 0},
      {"unknown kind", {{"action", "somethingNew"}}, 0},
  };
  // The steps run one after another in the same duel, so each also shows that the one before left
  // the commands usable.
  for (const auto& step : cases) {
    SCOPED_TRACE(step.name);
    // A script that waits for a resume would never finish for a step that sends none, so those
    // steps are only pushed.
    play(step.resumes > 0 ? support::scenarios::acknowledged(step.result)
                          : support::scenarios::pushed(step.result));
    // Runs a fixed time and does not stop at the first resume, so that a second one would be
    // noticed.
    h.runFrames(900);
    EXPECT_TRUE(host().script().finished()) << host().script().failure().value_or("");
    // Builds a list of that many "resumeDuel" entries, which is an empty list for 0.
    EXPECT_EQ(sent(), std::vector<std::string>(step.resumes, "resumeDuel"));
    EXPECT_TRUE(commandsIn());
  }
  EXPECT_EQ(json::getInt(*battle::duelView()->player(), "activeMonIndex"), 2);
}

TEST_F(DuelPlayback, ARefusedRunInTheFirstPickWaitsSixHundredMillisecondsMoreAfterItsText) {
  fight(DuelKind::wild);
  std::vector<double> took;
  // Both runs show the same text, so subtracting their times leaves just the additional wait of
  // the first pick.
  for (const bool init : {false, true}) {
    play(support::scenarios::acknowledged(
        {{"action", "run"}, {"source", 1}, {"runSuccess", false}, {"init", init}}));
    const double start = now();
    // The condition consumes the requests it finds, so the second round does not see the first
    // round's resume.
    ASSERT_TRUE(h.runUntil([&] { return !sent().empty(); }, 900));
    took.push_back(now() - start);
    h.runFrames(60);
  }
  // Two frames of tolerance, because each time is only known to the frame in which it was noticed.
  EXPECT_NEAR(took[1] - took[0], 600, 2 * platform::Clock::frameMs);
}

TEST_F(DuelPlayback, ARefusedRunBeforeTheFirstEvosStandSendsNothing) {
  // Sends the start without a script, so nobody answers and the duel stays in its first pick with
  // no evo on the field.
  peer().send(host().duelStart(DuelKind::wild));
  ASSERT_TRUE(h.runUntil([] { return battle::layers() != nullptr; }, 300));
  h.runFrames(30);
  sent();
  play(support::scenarios::pushed({{"action", "run"}, {"source", 1}, {"runSuccess", false}, {"init", true}}));
  h.runFrames(600);
  EXPECT_TRUE(sent().empty());
  // The silence must not come from a battle that has closed; it has to be still there.
  EXPECT_NE(battle::layers(), nullptr);
}

TEST_F(DuelPlayback, ARefusedOwnLeaveBringsTheOwnEvoAndPanelBackThenTheCommands) {
  fight(DuelKind::league);
  play(support::scenarios::acknowledged({{"action", "giveup"}, {"source", 1}, {"runSuccess", false}}));
  // Seeing the own evo leave first is necessary: it stands active before the leave too, so the
  // final checks alone would pass without any playback.
  ASSERT_TRUE(h.runUntil([] { return !battle::evoSprite("player")->active; }, 120)) << "the own evo fades";
  ASSERT_TRUE(h.runUntil([&] { return host().script().finished(); }, 900))
      << host().script().failure().value_or("");
  ASSERT_TRUE(h.runUntil([] { return commandsIn(); }, 300));
  EXPECT_EQ(sent(), std::vector<std::string>{"resumeDuel"});
  EXPECT_TRUE(battle::evoSprite("player")->active);
  EXPECT_EQ(battle::evoSprite("player")->group->alpha, 1);
  EXPECT_EQ(battle_panels::panel("player")->group->alpha, 1);
}

TEST_F(DuelPlayback, TwoResultsBackToBackPlayInOrderWithOneResumeEach) {
  fight(DuelKind::wild);
  play(support::scenarios::backToBack());
  h.runFrames(900);
  EXPECT_TRUE(host().script().finished()) << host().script().failure().value_or("");
  // Two results, two resumes: the second result may neither be dropped nor share the first one's
  // acknowledgement.
  EXPECT_EQ(sent(), (std::vector<std::string>{"resumeDuel", "resumeDuel"}));
  // An attack still registered would mean that a choreography did not clean up after itself.
  EXPECT_EQ(attacks::registered(), 0u);
  EXPECT_TRUE(commandsIn());
}

TEST_F(DuelPlayback, ALinkLostMidPlaybackSendsNothingAndLeavesNoBattleBehind) {
  fight(DuelKind::wild);
  peer().send(support::attackAction(1, 2, "bite"));
  // Enough frames for the attack to begin but not to end, so the link breaks in the middle of it.
  h.runFrames(20);
  peer().close();
  ASSERT_TRUE(h.runUntil([&] { return entry->entries() == 2; }, 1200));
  // More frames after the new entry, so that a leftover callback of the old battle would have
  // fired by now.
  h.runFrames(60);
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(battle::layers(), nullptr);
  EXPECT_EQ(attacks::registered(), 0u);
  EXPECT_FALSE(data().battleCameraTimer.isActive());
  EXPECT_FALSE(data().timers.named["fadeInStats player"].isActive());
  EXPECT_FALSE(data().battleNow);
}

// ---- how a knock-out ends the duel or goes on ----
struct Decided {
  const char* name;
  // A pointer to the function that builds the script, so the script is made when the test runs and
  // not while the parameters are being registered.
  support::DuelScript (*scenario)();
  // Whether the win music is expected. It is kept apart from the result because a draw also plays
  // it.
  bool wildWin;
  const char* result;
};

// Combines the playback fixture with a parameter, so one test body runs once per outcome.
class DecidedDuel : public DuelPlayback, public testing::WithParamInterface<Decided> {};

TEST_P(DecidedDuel, PlaysItsMusicAndOpensTheResultScreenHalfASecondLaterWithoutAResume) {
  fight(DuelKind::wild);
  play(GetParam().scenario());
  // The start of this delay marks the moment the duel is decided; the half second is measured from
  // here.
  ASSERT_TRUE(h.runUntil([] { return battle::openScreen()->preFinishDelay.get().isActive(); }, 900));
  const double decided = now();
  ASSERT_TRUE(h.runUntil([] { return resultScreen() != nullptr; }, 120));
  EXPECT_NEAR(now() - decided, 500, 2 * platform::Clock::frameMs);
  // Compares in both directions: for the loss, the win music must not have been played.
  EXPECT_EQ(played("win_wild_intro"), GetParam().wildWin);
  EXPECT_EQ(resultScreen()->result, GetParam().result);
  closeResultScreen();
  ASSERT_TRUE(h.runUntil([] { return battle::layers() == nullptr; }, 60));
  h.runFrames(20);
  EXPECT_EQ(sent(), std::vector<std::string>{"continueAfterDuel"}) << "no resume after the fall";
}

INSTANTIATE_TEST_SUITE_P(Outcomes, DecidedDuel,
                         testing::Values(Decided{"win", support::scenarios::win, true, "win"},
                                         Decided{"loss", support::scenarios::loss, false, "lose"},
                                         Decided{"draw", support::scenarios::draw, true, "drawn"},
                                         Decided{"koInLoop", support::scenarios::koInLoop, true, "win"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The request for a forced pick of the third evo by a player at position 0; party[2] in the list
// is index 3 on the wire.
Json pickSwap() {
  return {{"action", "actionDuel"},
          {"space", "duel"},
          {"actionData", {{"action", "swap"}, {"source", 0}, {"index", 3}, {"onDefeat", true}}}};
}

// The acknowledgement of a finished step, recognisable by its missing actionData.
Json bareResume() {
  return {{"action", "resumeDuel"}, {"space", "duel"}};
}

struct Forced {
  const char* name;
  DuelKind kind;
  support::DuelScript (*scenario)();
  // Requests expected while the list is open and untouched; empty unless the opponent also needs a
  // replacement.
  std::vector<Json> beforePick;
  // Requests expected from the tap onwards, in order: the pick, then the acknowledgement once the
  // next evo stands.
  std::vector<Json> afterPick;
};

class ForcedPick : public DuelPlayback, public testing::WithParamInterface<Forced> {};

TEST_P(ForcedPick, OpensTheListWithoutBackSendsNothingUntilThePickAndBringsTheNextEvo) {
  fight(GetParam().kind);
  play(GetParam().scenario());
  ASSERT_TRUE(h.runUntil([] { return partyListIn(); }, 900));
  EXPECT_LT(buttons::menu()->back->opacity(), 1) << "a forced pick has no Back";
  // Leaves time for a request that should not be sent before the pick to turn up.
  h.runFrames(60);
  EXPECT_EQ(sentWhole(), GetParam().beforePick);
  // The third entry is tapped, so activeMonIndex must read 3 at the end.
  tapOn(*buttons::menu()->party[2]->group);
  ASSERT_TRUE(h.runUntil([&] { return host().script().finished(); }, 1200))
      << host().script().failure().value_or("");
  ASSERT_TRUE(h.runUntil([] { return commandsIn(); }, 300));
  EXPECT_EQ(sentWhole(), GetParam().afterPick);
  EXPECT_EQ(json::getInt(*battle::duelView()->player(), "activeMonIndex"), 3);
  EXPECT_TRUE(battle::evoSprite("player")->active);
}

// When both evos fall, the bot swap goes out before the pick, and the pick itself is a resumeDuel
// with nextIndex, as the foe is down too. In the other two scenarios it is a swap with onDefeat.
INSTANTIATE_TEST_SUITE_P(
    Picks, ForcedPick,
    testing::Values(
        Forced{"ownFallen", DuelKind::wild, support::scenarios::ownFallen, {}, {pickSwap(), bareResume()}},
        Forced{"withdraw", DuelKind::wild, support::scenarios::withdraw, {}, {pickSwap(), bareResume()}},
        Forced{"bothFallenNoneDefeated",
               DuelKind::npc,
               support::scenarios::bothFallen,
               {{{"action", "onBotSwap"}, {"space", "duel"}}},
               {{{"action", "resumeDuel"},
                 {"space", "duel"},
                 {"actionData", {{"nextIndex", 3}, {"userIndex", 0}}}},
                bareResume()}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DuelPlayback, ACharactersBotSwapGoesOutHalfASecondAfterItsBarStartsFadingIn) {
  fight(DuelKind::npc);
  play(support::scenarios::bothFallen());
  // The first alpha above 0 marks the beginning of the fade, from which the half second counts.
  ASSERT_TRUE(h.runUntil([] { return battle::openScreen()->enemyBar->group->alpha > 0; }, 900));
  const double barStarts = now();
  ASSERT_TRUE(h.runUntil([&] { return !sent().empty(); }, 120));
  EXPECT_NEAR(now() - barStarts, 500, 3 * platform::Clock::frameMs);
}

// ---- the sync and the catch pushes ----
Json syncOf(Json data, bool inAction = false) {
  // inAction defaults to false, so a sync takes effect at once unless a test says that a step is
  // being played.
  return {{"action", "duelSync"}, {"data", std::move(data)}, {"inAction", inAction}};
}

// One party slot's record of a side in a sync.
Json slotRecord(int position, Json record) {
  // Sides and slots are string keys counted from 1. For position 2 and {"hp_left": 2} this gives
  // {"2": {"party": {"1": {"hp_left": 2}}}}; the slot is always the first.
  return {{std::to_string(position), {{"party", {{"1", std::move(record)}}}}}};
}

TEST_F(DuelPlayback, ASyncInActionLeavesTheHpBarsAloneAndOneWithoutSetsThemAtOnce) {
  fight(DuelKind::wild);
  const platform::Image& bar = *battle_panels::panel("enemy")->hpBar;
  // Read before the first sync, as the full width both later comparisons refer to.
  const double full = bar.width;
  peer().send(syncOf(slotRecord(2, {{"hp_left", 2}}), true));
  h.runFrames(2);
  EXPECT_EQ(bar.width, full);
  // The same record as before without the flag, so the flag alone makes the difference.
  peer().send(syncOf(slotRecord(2, {{"hp_left", 2}})));
  h.runFrames(2);
  EXPECT_LT(bar.width, full / 2);
  EXPECT_EQ(json::getNumber(*DuelView::activeEvo(*battle::duelView()->opponent()), "hp_left"), 2);
}

TEST_F(DuelPlayback, ASyncsMarkersPlayOnTheMarkedSidesSprite) {
  fight(DuelKind::wild);
  const struct {
    const char* key;
    const char* side;
    // The lambdas capture nothing and can therefore be stored as plain function pointers. hpHeal
    // is checked through the same sprite member as poisonCharge, on the other side.
    bool (*shown)(const vivo&);
  } cases[] = {
      {"hoard", "player", [](const vivo& v) { return static_cast<bool>(v.hoardNut); }},
      {"heat", "enemy", [](const vivo& v) { return static_cast<bool>(v.heatSprite); }},
      {"poisonCharge", "player", [](const vivo& v) { return static_cast<bool>(v.poisonChargeSprite); }},
      {"hpHeal", "enemy", [](const vivo& v) { return static_cast<bool>(v.poisonChargeSprite); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const int position = std::string_view(c.side) == "player" ? 1 : 2;
    const vivo& marked = *battle::evoSprite(c.side);
    const vivo& other = *battle::evoSprite(position == 1 ? "enemy" : "player");
    // The duel is shared by the cases, so the other side may still show a sprite from an earlier
    // one. Comparing with its state before the sync allows for that, where expecting false would
    // not.
    const bool otherBefore = c.shown(other);
    peer().send(syncOf(slotRecord(position, {{c.key, true}})));
    h.runFrames(2);
    EXPECT_TRUE(c.shown(marked));
    EXPECT_EQ(c.shown(other), otherBefore) << "only the marked side";
  }
}

TEST_F(DuelPlayback, ASecondInfernoReplacesTheFirstAndInfernoRemoveClearsTheHeat) {
  fight(DuelKind::wild);
  peer().send(syncOf(slotRecord(1, {{"infernoDamage", 4}})));
  h.runFrames(2);
  // Holding the first effect keeps it alive after it is replaced, so that removed() can still be
  // asked.
  const std::shared_ptr<attacks_animations_special::Effect> first = battle::openScreen()->inferno;
  ASSERT_TRUE(first);
  // Comes from the other side, which shows that the screen has one inferno in total and not one
  // per side.
  peer().send(syncOf(slotRecord(2, {{"infernoDamage", 4}})));
  h.runFrames(2);
  EXPECT_TRUE(first->removed());
  ASSERT_TRUE(battle::openScreen()->inferno);
  EXPECT_FALSE(battle::openScreen()->inferno->removed());

  // Puts the heat up by hand, so that infernoRemove has something to clear; the child count before
  // and after shows it.
  attacks::showEnvironment("inferno");
  platform::Group& environment = *battle::openScreen()->layers.environmentGroup;
  const size_t withHeat = environment.numChildren();
  peer().send(syncOf({{"1", {{"infernoRemove", true}}}}));
  h.runFrames(2);
  EXPECT_LT(environment.numChildren(), withHeat);
}

TEST_F(DuelPlayback, TheOwnRetryTimesOfASyncReachTheSwapAndRunOverlays) {
  fight(DuelKind::wild);
  // The opponent's swapRetryTime of 0 is sent along on purpose: it must not clear the player's own
  // 2500.
  peer().send(
      syncOf({{"1", {{"swapRetryTime", 2500}, {"runRetryTime", 1000}}}, {"2", {{"swapRetryTime", 0}}}}));
  h.runFrames(2);
  EXPECT_GT(buttons::menu()->swap->retryWidth(), 0);
  EXPECT_GT(buttons::menu()->run->retryWidth(), 0);
}

TEST_F(DuelPlayback, AKnockOutInASyncRunsTheFallWithoutAResume) {
  fight(DuelKind::wild);
  // Sends the fallen evo's HP together with both defeat marks for side 2, so the sync alone
  // decides the duel, with no attack result before it.
  peer().send(syncOf({{"2", {{"party", {{"1", {{"hp_left", 0}}}}}}},
                      {"monDefeat", {{"2", true}}},
                      {"playerDefeat", {{"2", true}}}}));
  // Without leveling there is no result screen to tap away, so the layers disappear by themselves.
  ASSERT_TRUE(h.runUntil([] { return battle::layers() == nullptr; }, 300)) << "won without leveling: closed";
  h.runFrames(20);
  EXPECT_TRUE(played("win_wild_intro"));
  EXPECT_EQ(sent(), std::vector<std::string>{"continueAfterDuel"});
}

TEST_F(DuelPlayback, TheCatchCoolDownCountsDownWithTheSyncsAndAChanceAbove100ShowsAs100) {
  fight(DuelKind::wild);
  play(support::scenarios::catchCooldown());
  // The values have to come in falling order, as each wait starts where the previous one ended.
  // The maximum stays 4 meanwhile, so the remaining part can be shown against it.
  for (const double remaining : {4.0, 3.0, 2.0}) {
    ASSERT_TRUE(h.runUntil([&] { return buttons::menu()->catchCoolDown == remaining; }, 120));
    EXPECT_EQ(buttons::menu()->catchCoolDownMax, 4);
  }
  // The value becomes empty at the end and does not stop at 0 or 1.
  ASSERT_TRUE(h.runUntil([] { return !buttons::menu()->catchCoolDown; }, 120)) << "the sync at 1 ends it";
  play(support::scenarios::catchChance());
  h.runFrames(2);
  // The limit of 100 applies to what the panel shows; the chance stored in the duel is a separate
  // value, still 40.
  EXPECT_EQ(battle_panels::panel("enemy")->classicChance, 100);
  EXPECT_EQ(json::getNumber(battle::duelView()->duel, "classicChance"), 40) << "the duel's chances stay";
}
