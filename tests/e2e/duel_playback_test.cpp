// Duel steps played back end to end in the entered fixture world against
// the test servers' duel host: a whole wild duel from the encounter to the
// result screen and the close, a character's replacement after a knock-out,
// a league opponent leaving, steps and their acknowledgements, and a link
// lost in the middle of a choreography.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "menu/levelup/levelup.h"
#include "module/pixelFont/call_fonts.h"
#include "module/sound/music.h"
#include "module/textbox/textboxManager.h"
#include "platform/null/null_audio.h"
#include "platform/runtime.h"
#include "scene/battle/attacks/attacks.h"
#include "scene/battle/battle.h"
#include "scene/battle/buttons/buttons.h"
#include "scene/battle/duel_view.h"
#include "scene/battle/vivo/vivo.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "support/harness.h"
#include "support/stand_in_hud.h"
#include "support/world_entry.h"

namespace {

using support::DuelKind;

class DuelPlayback : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.ready());
    loaded = music::load(audio);
    call_fonts::load();
    actor_module::load();
    battle::install();
    entry.emplace(support::WorldEntryOptions{
        .createPlayer = support::createRealPlayer,
        .freshActorData = h.servers().world().freshActorData(h.servers().currentTime())});
    ASSERT_TRUE(h.boot());
    ASSERT_TRUE(h.runUntil([&] { return entry->entries() == 1; }, 3000));
    data().headUpDisplay = hud;
  }
  void TearDown() override {
    data().headUpDisplay.reset();
    entry.reset();
    loaded = {};
    support::resetSession();
  }

  support::Peer& peer() { return *h.servers().game().lastPeer(); }
  support::DuelHost& host() { return h.servers().duels(); }
  // The duel requests since the last call: their actions, a bare resume as "resumeDuel".
  std::vector<std::string> sent() {
    std::vector<std::string> found;
    const auto& log = host().requests();
    for (; seen < log.size(); ++seen) found.push_back(json::getString(log[seen], "action"));
    return found;
  }
  // Starts the duel and waits for its first "duelReady" with both evos on the field.
  void fight(DuelKind kind) {
    host().startDuel(peer(), kind);
    ASSERT_TRUE(h.runUntil([&] { return host().script().finished(); }, 1200));
    ASSERT_TRUE(h.runUntil([] { return commandsIn(); }, 300));
    sent();
  }
  static bool commandsIn() {
    const buttons::Menu* menu = buttons::menu();
    return menu != nullptr && menu->attacks[0] && menu->attacks[0]->group->alpha == 1;
  }
  void tapOn(const platform::DisplayObject& object) {
    const platform::Bounds b = object.contentBounds();
    tapAt((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
  void tapAt(double x, double y) {
    platform::runtime().input().touch(platform::TouchPhase::Began, x, y);
    h.step();
    platform::runtime().input().touch(platform::TouchPhase::Ended, x, y);
    h.runFrames(2);
  }
  static std::shared_ptr<levelup> resultScreen() {
    for (const auto& menu : data().menus)
      if (auto screen = std::dynamic_pointer_cast<levelup>(menu)) return screen;
    return nullptr;
  }
  // Whether an audio of that name was played.
  bool played(std::string_view name) const {
    for (const auto& play : audio.plays()) {
      const std::string id = std::filesystem::path(play.path).stem().string();
      if (json::getString(json::getObject(data().audioCatalog, id), "audio_name") == name) return true;
    }
    return false;
  }
  // Taps the result screen until it closes (each tap after the rows are done).
  void closeResultScreen() {
    ASSERT_TRUE(h.runUntil([] { return resultScreen() != nullptr; }, 600));
    ASSERT_TRUE(h.runUntil(
        [&] {
          tapAt(10, data().contentHeight / 2);
          return resultScreen() == nullptr;
        },
        1200));
  }

  platform::NullAudio audio{[](const std::string&) { return std::optional<double>(20000); }};
  music::Loaded loaded;
  support::Harness h{{.world = support::belowTheWildEvo()}};
  std::optional<support::WorldEntryStandIn> entry;
  std::shared_ptr<support::StandInHud> hud = std::make_shared<support::StandInHud>();
  size_t seen = 0;
};

}  // namespace

TEST_F(DuelPlayback, AWholeWildDuelFromTheEncounterToTheResultScreenAndTheFreedPlayer) {
  host().playWholeDuels();
  data().movement = 3;
  actor_registry::player()->playerMovement();
  ASSERT_TRUE(h.runUntil([] { return battle::layers() != nullptr; }, 300)) << "walking into the wild evo";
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
  ASSERT_TRUE(h.runUntil([&] { return !hud->fades.empty() && hud->fades.back() == "in"; }, 120));
  EXPECT_EQ(sent(), (std::vector<std::string>{"actionDuel", "continueAfterDuel"}))
      << "no resume after the fall";
  EXPECT_FALSE(actor_registry::player()->stop);
  EXPECT_FALSE(data().battleCameraTimer.isActive());
}

TEST_F(DuelPlayback, ACharactersFallenEvoIsReplacedOnceItsBarHasFadedIn) {
  host().playWholeDuels();
  fight(DuelKind::npc);
  tapOn(*buttons::menu()->attacks[0]->group);
  ASSERT_TRUE(h.runUntil(
      [&] { return !host().requests().empty() && host().requests().back()["action"] == "onBotSwap"; }, 600));
  EXPECT_EQ(sent(), (std::vector<std::string>{"actionDuel", "onBotSwap"})) << "the fall sends no resume";
  ASSERT_TRUE(h.runUntil([] { return commandsIn(); }, 600)) << "the replacement came in and the duel goes on";
  EXPECT_EQ(sent(), std::vector<std::string>{"resumeDuel"});
  EXPECT_EQ(json::getInt(*battle::duelView()->opponent(), "activeMonIndex"), 2);
  EXPECT_TRUE(battle::evoSprite("enemy")->active);
}

TEST_F(DuelPlayback, ALeagueOpponentLeavingShowsTheTextThenThePrestigeAndTheMoneyCollect) {
  host().playWholeDuels();
  fight(DuelKind::league);
  peer().send({{"action", "inDuelLeft"},
               {"name", "Rival"},
               {"resultTable",
                {{"action", "giveup"},
                 {"source", 2},
                 {"playerDefeat", {{"2", true}}},
                 {"leveling", {{"1", {{"1", {{"expGained", 10}, {"lvl", 5}, {"xp", 10}}}}}}},
                 {"duelMoney", 100}}}});
  h.runFrames(240);
  ASSERT_NE(textboxManager::box(), nullptr);
  EXPECT_EQ(resultScreen(), nullptr) << "the text stays until tapped";
  tapOn(*textboxManager::box()->group);
  tapOn(*textboxManager::box()->group);
  ASSERT_TRUE(h.runUntil([] { return resultScreen() != nullptr; }, 120));
  const std::shared_ptr<levelup> screen = resultScreen();
  EXPECT_EQ(screen->changeText->text, "+3");
  tapAt(10, 10);  // the invisible blocker starts the collect
  h.runFrames(90);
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
  const struct {
    const char* name;
    Json result;
    size_t resumes;
  } cases[] = {
      {"attack", support::attackAction(1, 2, "bite")["resultTable"], 1},
      {"item", {{"action", "item"}, {"source", 1}, {"itemId", 40}, {"restore", 5}}, 1},
      {"failed capture", failedCatch, 1},
      {"refused run", {{"action", "run"}, {"source", 1}, {"runSuccess", false}}, 1},
      {"cheatPrevention", {{"action", "cheatPrevention"}}, 1},
      {"resetItemUseVar", {{"action", "resetItemUseVar"}}, 0},
      {"unknown kind", {{"action", "somethingNew"}}, 0},
  };
  for (const auto& step : cases) {
    SCOPED_TRACE(step.name);
    peer().send({{"action", "duelAction"}, {"resultTable", step.result}});
    h.runFrames(900);
    EXPECT_EQ(sent(), std::vector<std::string>(step.resumes, "resumeDuel"));
  }
}

TEST_F(DuelPlayback, TwoResultsBackToBackPlayInOrderWithOneResumeEach) {
  fight(DuelKind::wild);
  peer().send(support::attackAction(1, 2, "bite"));
  peer().send(support::attackAction(2, 1, "bite"));
  h.runFrames(900);
  EXPECT_EQ(sent(), (std::vector<std::string>{"resumeDuel", "resumeDuel"}));
  EXPECT_EQ(attacks::registered(), 0u);
}

TEST_F(DuelPlayback, ALinkLostMidPlaybackSendsNothingAndLeavesNoBattleBehind) {
  fight(DuelKind::wild);
  peer().send(support::attackAction(1, 2, "bite"));
  h.runFrames(20);
  peer().close();
  ASSERT_TRUE(h.runUntil([&] { return entry->entries() == 2; }, 1200));
  h.runFrames(60);
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(battle::layers(), nullptr);
  EXPECT_EQ(attacks::registered(), 0u);
  EXPECT_FALSE(data().battleCameraTimer.isActive());
  EXPECT_FALSE(data().timers.named["fadeInStats player"].isActive());
  EXPECT_FALSE(data().battleNow);
}
