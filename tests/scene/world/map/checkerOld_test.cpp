// The older tile checker where it differs from the live one: raw codes with
// the last layer winning, the hole answer, the edge crossing, the stairs and
// the action key that acts on every entry itself.
#include "scene/world/map/checkerOld.h"

#include <gtest/gtest.h>

#include <vector>

#include "scene/world/actor/step_fixture.h"

namespace {

class OlderChecker : public StepCheck {
 protected:
  // Keeps the arguments that are the same in every test in one place, so a test gives only the
  // tile, the actor and the mode.
  checkerOld::StepAnswer step(int x, int y, actor* who, checkerOld::Mode mode = checkerOld::Mode::plain) {
    return checkerOld::checkTile(x, y, who, 5, 1, mode);
  }
};

}  // namespace

TEST_F(OlderChecker, TheAnswerIsTheRawCodeOfTheLastLayerUnlessAKeptCodeWins) {
  struct Case {
    const char* what;
    std::vector<int> layers;  // level 1's four layers at (9, 8)
    checkerOld::Mode mode;
    bool swimming;
    int directional;
  };
  using enum checkerOld::Mode;
  // The last layer decides even when it is empty: {3, 0, 0, 0} answers 0, not the ground's 3. Some
  // codes count from any layer, so a seat in {3, 20, 0, 0} still answers 20 and a wall in {1, 27,
  // 0, 0} still answers 1. Others depend on the step: 16 stops mattering to a swimmer, and 18 is
  // reported only to a push.
  for (const Case& c : {Case{"ground under an empty top layer", {3, 0, 0, 0}, plain, false, 0},
                        Case{"shallow water on top", {3, 0, 0, 29}, plain, false, 29},
                        Case{"a slide on top", {3, 0, 0, 4}, plain, false, 4},
                        Case{"a seat", {3, 20, 0, 0}, plain, false, 20},
                        Case{"a wall under a bridge", {1, 27, 0, 0}, plain, false, 1},
                        Case{"deep water for a walker", {16, 3, 3, 3}, plain, false, 16},
                        Case{"deep water for a swimmer", {3, 0, 0, 16}, plain, true, 0},
                        Case{"a jump stone under ground", {9, 3, 3, 3}, plain, false, 9},
                        Case{"a push path, pushed", {3, 18, 0, 0}, push, false, 18},
                        Case{"a push path on foot", {3, 18, 0, 0}, plain, false, 0},
                        Case{"a wall, water-jumping", {1, 0, 0, 0}, waterjump, false, 1}}) {
    // All cases share one tile and one player, so both the layers and the swimming flag are set
    // again each time.
    paint(9, 8, c.layers);
    player().isSwimming = c.swimming;
    EXPECT_EQ(step(9, 8, &player(), c.mode).directional, c.directional) << c.what;
  }
}

TEST_F(OlderChecker, LowWallsSetTheDownBlockAndRefuseOnlyAStepUpOntoTheObjectWall) {
  paint(9, 8, {3, 25});
  // Code 25 lets the step through and only leaves downBlock set on the player; the next step
  // answers with restoreDownBlockOnCollision.
  EXPECT_EQ(step(9, 8, &player()).directional, 0);
  EXPECT_TRUE(player().downBlock);
  const auto next = step(9, 8, &player());
  EXPECT_TRUE(next.restoreDownBlockOnCollision) << "the block never refuses, it is cleared";
  paint(10, 7, {3, 26});
  // Code 26 one row up is refused, answer 1, unlike the 25 before it.
  EXPECT_EQ(step(10, 7, &player()).directional, 1);
}

TEST_F(OlderChecker, APushableObjectOntoAHoleAnswers101WithTheHole) {
  actor& box = object("box", 11, 8, {.pushable = true});
  actor& hole = object("hole", 12, 8, {.isHole = true});
  // The hole must be put in the collision map first, since the steps below find it there.
  hole.manageCollisionMap("set");
  // One tile gives three answers: a pushed object gets the hole code with the hole itself, a probe
  // without an actor is blocked, and a walking player is blocked but is told which actor is in the
  // way.
  const auto pushed = step(12, 8, &box, checkerOld::Mode::push);
  EXPECT_EQ(pushed.directional, checkerOld::hole);
  EXPECT_EQ(pushed.holeActor.get(), &hole);
  EXPECT_EQ(step(12, 8, nullptr).directional, checkerOld::blocked) << "a path probe";
  const auto walked = step(12, 8, &player());
  EXPECT_EQ(walked.directional, checkerOld::blocked);
  EXPECT_EQ(walked.ref.get(), &hole);
}

TEST_F(OlderChecker, OnAnEdgeTheStepInItsDirectionIsTheMapChangeAndTheReverseForgetsIt) {
  struct Case {
    int movement;
    bool mapChange;
    bool stillNeeded;
  };
  // The waiting transition points in direction 2. Moving 2 takes it and clears the flag, moving 4,
  // the reverse, clears it without a map change, and moving 1 leaves it waiting.
  for (const Case& c : {Case{2, true, false}, Case{4, false, false}, Case{1, false, true}}) {
    // Set again for each case, because two of the three steps clear it.
    d.nextStepNeed = true;
    d.nextTransition = {{"direction", 2}};
    d.movement = c.movement;
    const auto answer = step(9, 8, &player());
    EXPECT_EQ(answer.mapChange, c.mapChange) << c.movement;
    EXPECT_EQ(answer.directional, 0) << c.movement;
    EXPECT_EQ(d.nextStepNeed, c.stillNeeded) << c.movement;
  }
}

TEST_F(OlderChecker, StairsUnderTheTilePrepareTheLevelChangeWhoeverSteps) {
  // Coordinates are keyed by row and then column, so "8" and then "9" is the tile (9, 8); it lists
  // part 1, whose type is stairs.
  d.mapParts["1"] = {{"parts", {{"1", {{"custom_data", {{"type", "stairs"}}}}}}},
                     {"coordinates", {{"8", {{"9", {1}}}}}}};
  actor& walker = object("walker", 8, 8);
  // A count other than 0 shows that the stairs reset it.
  player().layerChangeCount = 4;
  // Another actor takes the step, yet the level change is prepared on the player.
  step(9, 8, &walker);
  EXPECT_TRUE(player().layerChange);
  EXPECT_EQ(player().layerChangeCount, 0);
  EXPECT_EQ(console.lines().back(), "checkerOld: stairs at 9, 8 of map 1");
}

TEST_F(OlderChecker, TheActionKeyStartsATalkersScriptItselfAndOwnFurnitureOnlySaysSo) {
  actor& talker = object("5", 9, 8);
  enter(&talker, TileEntryType::action, 9, 8);
  // The key is pressed at (10, 8) facing 2, so the tile looked at is (9, 8) on the left, where the
  // talker's action entry lies.
  EXPECT_TRUE(checkerOld::checkAction(10, 8, 2));
  EXPECT_EQ(started, (std::vector<std::string>{"5"}));
  EXPECT_EQ(talker.lastCheckDirection, 2);

  d.playerData["localization"]["in_house"] = 3;
  d.playerData["localization"]["in_house_user_id"] = 7;
  actor& chair = object("chair", 10, 10, {.actorType = "furniture"});
  enter(&chair, TileEntryType::action, 10, 10);
  // Facing 1 looks down from row 8 and reaches the chair on row 10, two tiles away.
  EXPECT_TRUE(checkerOld::checkAction(10, 8, 1)) << "distance 2";
  EXPECT_EQ(console.lines().back(), "callFurnitureBubbles: no furniture bubbles (back, edit) over chair");
  EXPECT_EQ(d.activeInteraction.get(), &chair);
}

TEST_F(OlderChecker, OnlyAnUpwardDoorIsWalkedIntoAndTheFollowerComesFromBelowAtThePlayersPace) {
  manager().firstStart = false;
  d.startOver = true;
  // The second door differs from the first in its direction and its place, so the refusal below
  // comes from the direction 2; num follows the id, 900 giving 1.
  const auto door = [](int id, int x, int y, int direction) {
    return Json{
        {"transition_id", id},    {"num", id - 899},        {"x1", x}, {"y1", y}, {"x2", x}, {"y2", y},
        {"direction", direction}, {"animation", "insideGo"}};
  };
  d.transitions["1"] = Json::array({door(900, 10, 7, 3), door(901, 9, 8, 2)});
  enter(TransitionRef{.map = 1, .index = 0}, TileEntryType::transition, 10, 7);
  enter(TransitionRef{.map = 1, .index = 1}, TileEntryType::transition, 9, 8);
  EXPECT_FALSE(step(9, 8, &player()).hideHeadText) << "a door to the left is no walk-in";
  EXPECT_FALSE(player().stop);

  d.actors.follower =
      make({.npcNum = "follower", .actorType = "follower", .spriteId = 116, .x = 12, .y = 8, .mapId = 1});
  actor& follower = *actor_registry::of(d.actors.follower);
  player().follower = {.follower = &follower, .active = true};
  std::vector<std::string> walks;
  // Records the tile and the time of each walk and reports arrival at once, so the steps that
  // follow an arrival go on without real walking.
  checker::checkerSlots().goTo = [&](actor&, TilePos tile, double time, std::function<void()> onArrival) {
    walks.push_back(std::to_string(tile.x) + "," + std::to_string(tile.y) + " " +
                    std::to_string(static_cast<int>(time)));
    onArrival();
  };
  // The upward door takes over the step: it hides the head text and stops the player for the
  // sequence that follows.
  EXPECT_TRUE(step(10, 7, &player()).hideHeadText);
  EXPECT_TRUE(player().stop);
  wait(200);
  // The follower is sent to (10, 9), the tile below the player's (10, 8), and the walk is given
  // 200.
  EXPECT_EQ(walks, std::vector<std::string>{"10,9 200"});
  wait(400);
  EXPECT_EQ(follower.x, 10);
  EXPECT_EQ(follower.y, 8) << "a plain move onto the player's tile";
  wait(300);
  // The warp comes last, within 900 of the step, and happens once.
  EXPECT_EQ(warps, 1);
  d.actors.follower.reset();
}
