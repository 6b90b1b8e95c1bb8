// The player walks map 1 of the fixture world through the real world entry
// against the test servers: steps, a bump, the ledge, the slide run and the
// seamless edge into map 2, each started movement reported once.
#include <gtest/gtest.h>

#include <optional>

#include "data/data.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/move_type_handler.h"
#include "support/harness.h"
#include "support/stand_in_hud.h"
#include "support/world_entry.h"

namespace {

// Only the tile changes; the map and everything else stay as in the standard world.
support::World startingAt(int x, int y) {
  support::World world = support::World::standard();
  world.player()["localization"]["x"] = x;
  world.player()["localization"]["y"] = y;
  return world;
}

class PlayerWalk : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.ready());
    actor_module::load();
    entry.emplace(support::WorldEntryOptions{.createPlayer = support::createRealPlayer});
    // As the map manager will: the player goes over into the neighbour.
    stepSlots().enterConnectedMap = [this](MapId neighbour) {
      entered.push_back(neighbour);
      if (actor* p = actor_registry::player()) p->mapId = neighbour;
    };
    ASSERT_TRUE(h.boot());
    ASSERT_TRUE(h.runUntil([&] { return entry->entries() == 1; }, 3000));
    data().headUpDisplay = hud;
  }
  void TearDown() override {
    // The step slots hold a lambda that captures this fixture, so they are emptied before the
    // fixture goes.
    data().headUpDisplay.reset();
    stepSlots() = {};
    entry.reset();
    support::resetSession();
  }

  // Dereferences without a check, so it may be called only after the world entry has made the
  // player.
  actor& player() const { return *actor_registry::player(); }
  // Steps in a direction, letting go of the input after each one.
  void walk(int direction, int tiles) {
    // Each pass is one movement, not always one tile: the ledge takes two tiles and the slide
    // five. A failed wait ends only this helper, not the test that called it.
    for (int i = 0; i < tiles; ++i) {
      data().movement = direction;
      player().playerMovement();
      data().movement = Data::movementStop;
      ASSERT_TRUE(h.runUntil([&] { return !player().isMoving; }, 120));
    }
  }
  TilePos at() const { return {player().x, player().y}; }
  // Returns all moves since the start, so the sizes the test expects are running totals. The
  // settling and the two extra frames let the last move arrive first.
  std::vector<Json> moves() {
    h.settle([] { return true; });
    h.runFrames(2);
    return h.servers().game().received("uMove");
  }

  support::Harness h{{.world = startingAt(10, 6)}};
  std::optional<support::WorldEntryStandIn> entry;
  std::shared_ptr<support::StandInHud> hud = std::make_shared<support::StandInHud>();
  std::vector<MapId> entered;
};

}  // namespace

TEST_F(PlayerWalk, ThreeTilesABumpTheLedgeAndTheSlideAreReportedOncePerMovementThenTheEdgeCrosses) {
  ASSERT_TRUE(data().startOver);
  // The direction stays held here, so one call carries the player from x 10 to 13 and on into the
  // wall.
  data().movement = 4;
  player().playerMovement();
  ASSERT_TRUE(h.runUntil([&] { return !player().isMoving && player().x == 13; }, 200));
  EXPECT_EQ(at(), (TilePos{13, 6}));
  EXPECT_EQ(player().direction, 4) << "facing the wall it bumped";
  std::vector<Json> sent = moves();
  ASSERT_EQ(sent.size(), 3u) << "none for the bump";
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(sent[i]["x"], 11 + i);
    EXPECT_EQ(sent[i]["userX"], 11 + i);
    EXPECT_EQ(sent[i]["y"], 6);
    EXPECT_EQ(sent[i]["direction"], 4);
    EXPECT_EQ(sent[i]["userId"], 1001);
    EXPECT_EQ(sent[i]["mapId"], 1);
    EXPECT_EQ(sent[i]["npcNum"], "player");
    EXPECT_EQ(sent[i]["moveTime"], 200);
    EXPECT_EQ(sent[i]["info"], (Json{{"collision", false}, {"checkDir", 4}}));
  }

  // Lets go of the direction held since the start, before the single steps begin.
  data().movement = Data::movementStop;
  walk(1, 3);
  walk(4, 7);
  walk(1, 1);
  EXPECT_EQ(at(), (TilePos{20, 11})) << "over the ledge";
  sent = moves();
  // The 3 earlier moves plus 3 + 7 + 1 make 14; the jump counts once.
  ASSERT_EQ(sent.size(), 14u);
  // For the jump from y 9, y names the first tile, 10, and userY the landing tile, 11.
  EXPECT_EQ(sent.back()["y"], 10);
  EXPECT_EQ(sent.back()["userY"], 11);
  EXPECT_EQ(sent.back()["info"]["wallJumpDown"], true);

  walk(2, 8);
  walk(3, 1);
  walk(2, 1);
  walk(1, 1);
  EXPECT_EQ(at(), (TilePos{11, 15})) << "down the slide run";
  sent = moves();
  // 14 plus 8 + 1 + 1 + 1 make 25. The slide from y 10 is one move, with y 11 and userY 15.
  ASSERT_EQ(sent.size(), 25u);
  EXPECT_EQ(sent.back()["y"], 11);
  EXPECT_EQ(sent.back()["userY"], 15);
  EXPECT_EQ(sent.back()["info"]["slider"], true);

  walk(4, 1);
  walk(3, 4);
  walk(4, 18);
  EXPECT_EQ(at(), (TilePos{30, 11}));
  // Reaching the edge tile only sets the flag. The neighbour is entered by the next step, which
  // lands on x 1 of map 2.
  EXPECT_TRUE(data().nextStepNeed) << "on the east edge";
  EXPECT_TRUE(entered.empty());
  walk(4, 1);
  EXPECT_EQ(entered, std::vector<MapId>{2});
  EXPECT_EQ(player().mapChangeX, 1);
  EXPECT_EQ(player().mapChangeY, 11);
  EXPECT_EQ(at(), (TilePos{1, 11}));
  sent = moves();
  // 25 plus 1 + 4 + 18 + 1 make 49, so the crossing too is reported once, already under map 2.
  ASSERT_EQ(sent.size(), 49u);
  EXPECT_EQ(sent.back()["mapId"], 2);
  EXPECT_EQ(sent.back()["x"], 1);
  EXPECT_EQ(sent.back()["direction"], 4);
}
