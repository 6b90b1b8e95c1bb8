// Attack choreographies end to end over a wild duel of the fixture world
// against the test servers: the attack test panel playing every name from
// both rows on the battle's own sprites and panels, a result with its after
// effects, and a close in the middle of a choreography.
#include "scene/battle/attacks/attacks.h"

#include <gtest/gtest.h>

#include <optional>

#include "module/pixelFont/call_fonts.h"
#include "module/sound/music.h"
#include "platform/null/null_audio.h"
#include "platform/runtime.h"
#include "scene/battle/attackTest.h"
#include "scene/battle/attacks/attacks_animations.h"
#include "scene/battle/battle.h"
#include "scene/battle/battle_screen.h"
#include "scene/battle/duel_view.h"
#include "scene/battle/stats/battle_panels.h"
#include "scene/battle/stats/stats.h"
#include "scene/battle/vivo/vivo.h"
#include "scene/world/actor/actor.h"
#include "support/display_tree.h"
#include "support/harness.h"
#include "support/world_entry.h"

namespace {

using support::DuelKind;

// Plays attack choreographies on the sprites and panels of a real wild duel. SetUp loads what the
// world and battle need, enters the world, starts the duel and waits until it has come to rest, so
// each test begins from a still battle. The tests then start attacks through the test panel or
// directly, and compare counts of sprites, texts and display objects with the state before. Two of
// them close the battle themselves to see what goes with it.
class AttacksEndToEnd : public testing::Test {
 protected:
  // The loads and the battle's install come before boot, as the world is entered during the frames
  // after it. A fatal assertion here ends the setup and skips the test body, so the tests can use
  // the sprites without checking them.
  void SetUp() override {
    ASSERT_TRUE(h.ready());
    loaded = music::load(audio);
    call_fonts::load();
    actor_module::load();
    battle::install();
    entry.emplace(support::WorldEntryOptions{.createPlayer = support::createRealPlayer});
    ASSERT_TRUE(h.boot());
    ASSERT_TRUE(h.runUntil([&] { return entry->entries() == 1; }, 3000));
    h.servers().duels().startDuel(peer(), DuelKind::wild);
    ASSERT_TRUE(h.runUntil([] { return both([](const vivo& v) { return v.active; }); }, 1200));
    ASSERT_TRUE(h.runUntil([&] { return h.servers().duels().script().finished(); }));
    // The frames after the last scripted message let movement still under way settle before
    // positions are recorded.
    h.runFrames(40);
  }
  // Takes things down in reverse: the panel first, then the fields that point at the battle's
  // sprites, then the world entry and the audio, and the session last.
  void TearDown() override {
    panel.reset();
    attackTest::fields() = {};
    entry.reset();
    loaded = {};
    support::resetSession();
  }

  template <class Test>
  static bool both(Test test) {
    // Either sprite may not exist yet while the battle is being built. The null checks make this
    // false until then, so it can be polled from the start.
    const vivo* own = battle::evoSprite("player");
    const vivo* foe = battle::evoSprite("enemy");
    return own != nullptr && foe != nullptr && test(*own) && test(*foe);
  }
  support::Peer& peer() { return *h.servers().game().lastPeer(); }
  // The flag swaps only the attacker and target names. Sprites and panels stay tied to their side,
  // so playerMon is the player's evo even when the enemy attacks.
  static attacks::CallParams params(const Json& resultTable, bool ownAttacks) {
    return {.attacker = ownAttacks ? "player" : "enemy",
            .target = ownAttacks ? "enemy" : "player",
            .requestData = resultTable,
            .playerMon = battle::evoSprite("player"),
            .enemyMon = battle::evoSprite("enemy"),
            .playerStats = battle_panels::panel("player"),
            .enemyStats = battle_panels::panel("enemy"),
            .cameraGroup = battle::layers()->cameraGroup};
  }
  void tap(const platform::DisplayObject& cell) {
    const platform::Bounds b = cell.contentBounds();
    const double x = (b.xMin + b.xMax) / 2;
    const double y = (b.yMin + b.yMax) / 2;
    platform::runtime().input().touch(platform::TouchPhase::Began, x, y);
    // The press gets a step of its own before the release, so the two are not handled in the same
    // one.
    h.step();
    platform::runtime().input().touch(platform::TouchPhase::Ended, x, y);
    h.step();
  }

  // Members are destroyed in reverse order, so the audio declared first outlives the music loaded
  // from it. The callback gives the same length, 100, for any file.
  platform::NullAudio audio{[](const std::string&) { return std::optional<double>(100); }};
  music::Loaded loaded;
  support::Harness h;
  std::optional<support::WorldEntryStandIn> entry;
  std::unique_ptr<attackTest> panel;
};

TEST_F(AttacksEndToEnd, TheTestPanelPlaysEveryNameFromBothRowsOverTheBattleAndLeavesItAsItWas) {
  const battle_screen::Layers& layers = *battle::layers();
  attackTest::fields() = {.playerVivo = battle::evoSprite("player"),
                          .enemyVivo = battle::evoSprite("enemy"),
                          .cameraGroup = layers.cameraGroup,
                          .playerStats = battle_panels::panel("player"),
                          .enemyStats = battle_panels::panel("enemy")};
  // The world under the battle lives on; the battle's tree and the stage's top level stay.
  const platform::Group& stage = platform::runtime().stage();
  // Measured before the first panel exists, because the panel adds objects of its own to the
  // display.
  const size_t battleBefore = support::treeSize(*layers.mainGroup);
  const size_t stageBefore = stage.numChildren();
  const double ownX = battle::evoSprite("player")->group->x;
  const double cellWidth = data().contentWidth / 24;
  for (const int line : {1, 2, 3}) {
    panel = attackTest::create(
        {.yPosition = data().contentHeight - 12, .width = cellWidth, .height = 12, .line = line});
    const auto& names = attackTest::names(line);
    // A cell takes two children, and each row opens with one extra cell before the names. With 3
    // names a row spans 2 * 4 = 8 children, so the first name of the second row is child 8 + 2 =
    // 10.
    const size_t perRow = 2 * (names.size() + 1);
    for (size_t row = 0; row < 2; ++row)
      for (size_t k = 0; k < names.size(); ++k) {
        const std::string label = "call " + std::to_string(row + 1) + " " + names[k];
        SCOPED_TRACE(label);
        // Cleared for each tap, so the count below covers this choreography alone.
        h.console().clear();
        tap(panel->group->child(row * perRow + 2 * (k + 1)));
        ASSERT_TRUE(h.runUntil([&] { return h.console().contains(label + " ended"); }, 300));
        // The extra frames give a second end a chance to show itself; without them the count of
        // one would prove little.
        h.runFrames(100);
        EXPECT_EQ(h.console().count(label + " ended"), 1u);
      }
    // The old panel goes before the next line's panel is created, so the two never share the
    // screen.
    panel.reset();
  }
  // Leftovers are counted after a pause, so that effects which outlast the last end message can
  // finish first.
  h.runFrames(100);
  EXPECT_EQ(attacks::registered(), 0u);
  EXPECT_TRUE(attacks_animations::liveSprites().empty());
  EXPECT_TRUE(attacks::floatingTexts().empty());
  // Choreographies move and fade the battle's own sprites, so position and opacity must come back
  // exactly, or errors would add up over a duel.
  EXPECT_EQ(battle::evoSprite("player")->group->x, ownX);
  EXPECT_EQ(battle::evoSprite("player")->group->alpha, 1);
  EXPECT_EQ(support::treeSize(*layers.mainGroup), battleBefore);
  EXPECT_EQ(stage.numChildren(), stageBefore);
  EXPECT_FALSE(h.console().contains("attack sprite"));
}

TEST_F(AttacksEndToEnd, AResultsAfterEffectsReachTheBattlesDuelAndPanels) {
  // The enemy's bite carries its side effects in the result table: two environment flags, and a
  // boost that sets hpMax to 30 for the player's evo. The params call below passes false to match,
  // making the player the target.
  const Json push = support::attackAction(2, 1, "bite",
                                          {{"environment", {{"sun", true}, {"inferno", true}}},
                                           {"sunBoost", {{{"userIndex", 1}, {"power", 4}, {"hpMax", 30}}}},
                                           {"poisoned", 1}});
  int calls = 0;
  attacks::call(params(push["resultTable"], false), [&] { ++calls; });
  // The completion callback marks the point from which the after effects can be read.
  ASSERT_TRUE(h.runUntil([&] { return calls > 0; }, 120));
  EXPECT_TRUE(attacks::sunShown());
  EXPECT_TRUE(attacks::heatShown());
  const Json* own = DuelView::activeEvo(*battle::duelView()->player());
  ASSERT_NE(own, nullptr);
  EXPECT_EQ((*own)["hpMax"], 30);
  EXPECT_EQ(battle_panels::panel("player")->hpClr, (pixel_font_box::Rgb{1, 0.87, 0.13}));
  // Sun and heat stay up after the attack has ended and are taken down only with the battle.
  battle::finish();
  EXPECT_FALSE(attacks::sunShown());
  EXPECT_FALSE(attacks::heatShown());
}

TEST_F(AttacksEndToEnd, AFinishInTheMiddleOfAChoreographyLeavesNothingAndCallsNothing) {
  int calls = 0;
  attacks::call(params(support::attackAction(1, 2, "pecking", {{"hits", 3}})["resultTable"], true),
                [&] { ++calls; });
  h.runFrames(25);
  // Proves that the attack really is under way after 25 frames. If it had already ended, the
  // checks after the finish would pass without testing anything.
  ASSERT_FALSE(attacks_animations::liveSprites().empty());
  battle::finish();
  EXPECT_EQ(attacks::registered(), 0u);
  EXPECT_TRUE(attacks_animations::liveSprites().empty());
  EXPECT_TRUE(attacks::floatingTexts().empty());
  // Long enough for a timer left running to fire. The callback must stay silent after a finish,
  // since whatever it would continue is gone.
  h.runFrames(200);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(attacks::fields().duelView, nullptr);
}

}  // namespace
