// The battle module on its own: a wild duel's screen opened and closed once,
// leaving the display tree, the timers and the transitions as they were.
#include "scene/battle/battle.h"

#include <gtest/gtest.h>

#include "module/gui/screen_fixture.h"
#include "scene/battle/battle_screen.h"
#include "scene/battle/battle_slots.h"
#include "scene/battle/battle_sway.h"
#include "scene/battle/duel_view.h"
#include "scene/battle/stats/monBar.h"
#include "scene/battle/vivo/vivo.h"
#include "scene/world/screen_slots.h"
#include "support/display_tree.h"
#include "support/world.h"

namespace {

// The command and panel slots are replaced by recorders that write to calls. The tests can thus
// check which of these the battle calls, how often and in what order, without a real menu.
class BattleModule : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    support::World world = support::World::standard();
    Data& d = data();
    d.evoCatalog = world.table("catalogEvo");
    d.attackCatalog = world.table("catalogAttack");
    d.playerData["misc"] = {{"user_name", "Tester"}};
    battle::install();
    battle_slots::Slots& slots = battle_slots::slots();
    // The recorders go in after install(), so nothing it puts in these slots can replace them.
    slots.panels.remove = [this](std::string_view side) { calls.push_back("remove " + std::string(side)); };
    slots.commands.initSwap = [this] { calls.emplace_back("initSwap"); };
    slots.commands.remove = [this] { calls.emplace_back("commands remove"); };
  }
  void TearDown() override {
    battle::close();
    // The recorders hold a pointer to this fixture, so they are dropped before it is destroyed,
    // and after close(), which may still call them.
    battle_slots::resetSlots();
    screen_slots::resetSlots();
    battle_sway::reset();
    ScreenTest::TearDown();
  }
  static void wildDuel() {
    const Json party = Json::array({{{"evo_id", 1}, {"lvl", 5}, {"hp", 25}, {"hp_left", 25}}});
    // The player's activeMonIndex is 0, so no evo is out and the first pick must open. The wild
    // evo is already out with index 1, and its record has no hp_left or lvl, so the screen has to
    // open without them.
    data().playerData["duel"] = {{"duelType", "wild"},
                                 {"backgroundEnvironment", "beach"},
                                 {"user",
                                  {{{"userId", "1001"},
                                    {"name", "<username></username>"},
                                    {"type", "human"},
                                    {"party", party},
                                    {"activeMonIndex", 0}},
                                   {{"name", "Pyrox"},
                                    {"type", "evo"},
                                    {"party", {{{"evo_id", 4}, {"hp", 22}}}},
                                    {"activeMonIndex", 1}}}}};
    data().playerActorId = 1;
    data().opponentActorId = 2;
    // The flag is set by hand, so that the tests can see finish() clear it.
    data().battleNow = true;
  }

  std::vector<std::string> calls;
};

}  // namespace

TEST_F(BattleModule, AWildScreenShowsTheWildEvoAndOnlyTheOwnBarAndOpensTheFirstPick) {
  wildDuel();
  battle::startUp();
  ASSERT_NE(battle::evoSprite("enemy"), nullptr);
  EXPECT_EQ(battle::evoSprite("enemy")->image->alpha, 1);
  EXPECT_EQ(battle::evoSprite("player"), nullptr);
  EXPECT_NE(battle::trainerBar("player"), nullptr);
  EXPECT_EQ(battle::trainerBar("enemy"), nullptr);
  // The whole list is compared, so a second initSwap or an early remove would fail as well.
  EXPECT_EQ(calls, std::vector<std::string>{"initSwap"});
  EXPECT_NE(screen_slots::battle(), nullptr);
}

TEST_F(BattleModule, FinishRunsOnceAndLeavesTheTreeTimersAndTransitionsAsBefore) {
  // A first screen makes what the toolkit keeps for the run.
  wildDuel();
  battle::startUp();
  battle::finish(true);
  frames(20);
  // The counts below are taken after the first screen's fade has ended and its calls are dropped.
  // Any difference at the end then comes from the second screen alone.
  calls.clear();
  const size_t tree = support::treeSize(stage);
  const size_t timers = rt.timers().pending();
  const size_t transitions = rt.transitions().running();
  wildDuel();
  battle::startUp();
  // The sway and the swap timer are started so that finish() has running work to stop. Without
  // them the timer count could match by having nothing to clean up.
  battle::swayCamera();
  battle::updateSwapTimer(10, 4);
  frames(3);
  EXPECT_GT(support::treeSize(stage), tree);
  battle::finish(true);
  // The second finish must add nothing to calls: the commands go first, then the player's panel,
  // then the enemy's, once each.
  battle::finish(true);
  EXPECT_EQ(calls,
            (std::vector<std::string>{"initSwap", "commands remove", "remove player", "remove enemy"}));
  EXPECT_FALSE(data().battleNow);
  EXPECT_EQ(screen_slots::battle(), nullptr);
  frames(20);  // the 200 ms fade
  EXPECT_EQ(support::treeSize(stage), tree);
  EXPECT_EQ(rt.timers().pending(), timers);
  EXPECT_EQ(rt.transitions().running(), transitions);
  // The pending count covers timers as a sum, so the camera's timer is also checked by itself.
  EXPECT_FALSE(data().battleCameraTimer.isActive());
}
