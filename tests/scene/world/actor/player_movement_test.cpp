// One input step of the player: nothing without the touch pad, the chain
// while the input lasts, the seamless edge, the stairs and spawn blocks of
// the map parts, objects stood on, and the developer's ghost mode.
#include <gtest/gtest.h>

#include "scene/world/actor/move_type_handler.h"
#include "scene/world/actor/step_fixture.h"
#include "support/stand_in_hud.h"

namespace {

class PlayerStep : public StepCheck {
 protected:
  // The last call discards its count: received() runs 20 frames with polling, so the connection
  // can settle before the first step is taken.
  void SetUp() override {
    StepCheck::SetUp();
    connect();
    d.headUpDisplay = hud;
    d.mapParts = Json::object();
    stepSlots().summonFollower = [this] { ++summons; };
    received("uMove");
  }
  // The slots hold lambdas that capture this fixture, so they are emptied before it goes away. The
  // follower is released ahead of the base teardown.
  void TearDown() override {
    stepSlots() = {};
    d.actors.follower.reset();
    StepCheck::TearDown();
  }

  // One step in a direction: the input is let go at once, so the chain ends with it.
  void stepOnce(int direction) {
    d.movement = direction;
    player().playerMovement();
    d.movement = Data::movementStop;
    // The limit of 120 frames turns a step that never ends into a failed check instead of a hang.
    for (int i = 0; player().isMoving && i < 120; ++i) rt.step();
  }
  TilePos at() const { return {player().x, player().y}; }
  size_t moves() { return received("uMove"); }
  // Stores the part under the next free id and lists that id at its tile, row before column. The
  // first part at (10, 8) becomes parts["1"] and coordinates["8"]["10"] = [1].
  void addPart(int x, int y, const Json& custom) {
    Json& map = d.mapParts["1"];
    const std::string id = std::to_string(map["parts"].size() + 1);
    map["parts"][id] = {{"custom_data", custom}};
    map["coordinates"][std::to_string(y)][std::to_string(x)].push_back(std::stoi(id));
  }

  std::shared_ptr<support::StandInHud> hud = std::make_shared<support::StandInHud>();
  int summons = 0;
};

}  // namespace

TEST_F(PlayerStep, WithoutTheTouchPadOrAPlacedMapNothingHappens) {
  // Three attempts with one condition missing in turn: the pad hidden, no HUD at all, then a map
  // id without a placed map. Whatever was taken away is put back before the next attempt, so the
  // failures don't mask one another.
  hud->pad = false;
  stepOnce(1);
  d.headUpDisplay.reset();
  stepOnce(1);
  d.headUpDisplay = hud;
  hud->pad = true;
  player().mapId = 99;
  stepOnce(1);
  player().mapId = 1;
  EXPECT_EQ(at(), (TilePos{10, 8}));
  EXPECT_EQ(moves(), 0u);
}

TEST_F(PlayerStep, AHeldInputChainsStepsUntilItStopsThenThePlayerRests) {
  d.movement = 4;
  player().playerMovement();
  while (player().x < 13) rt.step();
  // Letting go once x reads 13 must not start a fourth step: 10 to 13 is three tiles, hence three
  // uMove messages.
  d.movement = Data::movementStop;
  for (int i = 0; player().isMoving && i < 60; ++i) rt.step();
  EXPECT_EQ(at(), (TilePos{13, 8}));
  EXPECT_FALSE(player().isMoving);
  EXPECT_EQ(moves(), 3u);
  EXPECT_FALSE(hud->runFrames.empty());
  EXPECT_FALSE(hud->runFrames.back()) << "the standing frame at rest";
}

TEST_F(PlayerStep, InputOppositeToAPendingEdgeClearsItAndStepsBackIntoTheMap) {
  // The pending edge lies to the right. Down leaves it alone and walks to (10, 9); left is its
  // opposite, clears it and walks on to (9, 9).
  d.nextTransition = {{"direction", 4}, {"to_map_id", 2}};
  d.nextStepNeed = true;
  stepOnce(1);
  EXPECT_TRUE(d.nextStepNeed) << "another direction keeps the edge";
  stepOnce(2);
  EXPECT_FALSE(d.nextStepNeed);
  EXPECT_EQ(at(), (TilePos{9, 9}));
}

TEST_F(PlayerStep, ACrossingIntoAMapThatIsNotPlacedIsBlockedAndFacesTheEdge) {
  std::vector<MapId> entered;
  stepSlots().enterConnectedMap = [&](MapId map) { entered.push_back(map); };
  d.nextTransition = {{"direction", 4}, {"to_map_id", 77}};
  d.nextStepNeed = true;
  stepOnce(4);
  EXPECT_FALSE(d.nextStepNeed);
  EXPECT_EQ(at(), (TilePos{10, 8}));
  EXPECT_EQ(player().direction, 4);
  EXPECT_TRUE(entered.empty());
  EXPECT_EQ(moves(), 0u);
  EXPECT_TRUE(console.contains("No crossing into map 77: it is not placed"));
}

TEST_F(PlayerStep, StairsTakeTheirLevelsOnlyForTheirOwnPair) {
  // This pair reacts to down and up: a step down sets level 2, a step up sets level 1, and left or
  // right must leave the level alone.
  addPart(10, 8, {{"type", "stairs"}, {"stairsDown", "2"}, {"stairsUp", "1"}});
  for (int layer = 5; layer <= 7; ++layer)
    d.geo["1"][std::to_string(layer)][static_cast<size_t>(8 * 30 + 9)] = layer == 5 ? 3 : 0;
  d.geoStore.clear();
  stepOnce(2);
  EXPECT_EQ(player().layerLevel, 1) << "left changes nothing";
  // The part lies on (10, 8) alone, so the player goes back there before the next direction is
  // tried.
  player().sendTo(10, 8, true);
  stepOnce(1);
  EXPECT_EQ(player().layerLevel, 2);
  EXPECT_EQ(at(), (TilePos{10, 9})) << "checked on level 2";
  player().sendTo(10, 8, true);
  stepOnce(3);
  EXPECT_EQ(player().layerLevel, 1);
}

TEST_F(PlayerStep, OnASpawnBlockEveryStepSendsTheFollowerAwayAndLeavingRestoresTheButtonOnce) {
  d.actors.follower = make({.npcNum = "follower", .actorType = "follower", .spriteId = 116, .x = 3, .y = 3});
  addPart(10, 8, {{"type", "followerSpawnBlock"}});
  // Code 1 blocks the tile to the right, so the first step is a bump that still counts as a step
  // taken on the block.
  paint(11, 8, {1});
  stepOnce(4);
  EXPECT_EQ(at(), (TilePos{10, 8})) << "a bump";
  stepOnce(1);
  EXPECT_EQ(summons, 2);
  EXPECT_TRUE(d.spawnBlock);
  // This step starts from (10, 9), off the block, and brings the alpha back to 0.7. The one after
  // it must not add a second 0.7.
  stepOnce(1);
  stepOnce(1);
  EXPECT_FALSE(d.spawnBlock);
  EXPECT_EQ(summons, 2);
  EXPECT_EQ(hud->summonAlphas, (std::vector<double>{0.3, 0.3, 0.7}));
}

TEST_F(PlayerStep, OnARaisedObjectOnlyClimbsAndJumpsCount) {
  actor& crate = object("crate", 10, 8, {.actorType = "object"});
  // object() took the crate out of the collision map, so the bump below comes from standingOnActor
  // and not from an occupied tile.
  player().standingOnActor = &crate;
  stepOnce(1);
  EXPECT_EQ(at(), (TilePos{10, 8})) << "a plain step off a raised top is a bump";
  crate.noSortSprite = true;
  stepOnce(1);
  EXPECT_EQ(at(), (TilePos{10, 9})) << "a flat one lets the player walk off";
}

TEST_F(PlayerStep, InGhostModeEveryStepIsFree) {
  // The same blocked tile is tried twice. The bump sends no uMove, so the single message counted
  // at the end belongs to the ghost step.
  paint(10, 9, {1});
  stepOnce(1);
  EXPECT_EQ(at(), (TilePos{10, 8}));
  d.ghostMode = true;
  stepOnce(1);
  EXPECT_EQ(at(), (TilePos{10, 9}));
  EXPECT_EQ(moves(), 1u);
}

TEST_F(PlayerStep, WalkingAwayFromACharactersHeadButtonsAsksToTakeThemAway) {
  actor& character = object("12", 20, 8);
  d.activeInteraction = &character;
  stepOnce(2);
  EXPECT_TRUE(d.removeActiveInterActionOnMove);
}
