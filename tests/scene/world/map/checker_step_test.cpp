// The step check: what a step onto a tile does by its codes and its
// occupants, and what the player's step sets off there.
#include <gtest/gtest.h>

#include "scene/world/actor/step_fixture.h"
#include "scene/world/map/checker.h"

namespace {

using checker::Mode;
using checker::stepResultRecord;

struct CodeCase {
  const char* name;
  std::vector<int> layers;  // at (10, 9), below the player; the landing tiles stay plain
  int direction;
  bool swimming;
  Mode mode;
  // Compared as a whole string, so a missing "collision=" and "collision=0" are different
  // outcomes: plain ground states 0, while a seat or a slide leaves the field out.
  const char* expected;
};

}  // namespace

TEST_F(StepCheck, TheTileCodesDecideTheStep) {
  // Several codes depend on more than the tile. Code 16 stops a walker but not a swimmer, 24 lets
  // a step down jump and refuses one up, and 17 collides in plain mode but not when pushed. In
  // push mode ground also needs 18 on it: {3} is refused, {3, 18} passes.
  const std::vector<CodeCase> cases = {
      {"plain ground", {3}, 1, false, Mode::plain, "collision=0 checkDir=1"},
      {"deep water for a walker", {16}, 1, false, Mode::plain, "collision=1 checkDir=1"},
      {"deep water for a swimmer", {16}, 1, true, Mode::plain, "collision=0 checkDir=1"},
      {"a current for a walker", {36}, 1, false, Mode::plain, "checkDir=1"},
      {"a vortex for a walker", {55}, 1, false, Mode::plain, "checkDir=1"},
      {"a current for a swimmer", {37}, 1, true, Mode::plain, "checkDir=1 surfSpeed=2"},
      {"a vortex for a swimmer", {45}, 1, true, Mode::plain, "checkDir=1 waterVortex=tr2"},
      {"a seat", {3, 20}, 1, false, Mode::plain, "checkDir=1 sit=20"},
      {"a slide", {4}, 1, false, Mode::plain, "checkDir=1 slider"},
      {"a jump stone down", {9}, 1, false, Mode::plain, "checkDir=1 jumpstoneDown"},
      {"a jump stone from aside", {9}, 2, false, Mode::plain, "collision=1 checkDir=2"},
      {"a ledge down", {24}, 1, false, Mode::plain, "checkDir=1 wallJumpDown"},
      {"a ledge up", {24}, 3, false, Mode::plain, "collision=1 checkDir=3"},
      {"a low wall up", {25}, 3, false, Mode::plain, "checkDir=3 wallJumpUp"},
      {"a water edge", {17}, 1, false, Mode::plain, "collision=1 checkDir=1 waterEnter"},
      {"a water edge, pushed", {17}, 1, false, Mode::push, "checkDir=1 waterEnter"},
      {"ground without push permission", {3}, 1, false, Mode::push, "collision=1 checkDir=1"},
      {"the push path", {3, 18}, 1, false, Mode::push, "collision=0 checkDir=1"},
      {"a vertical passage sideways", {35}, 2, false, Mode::plain, "collision=1 checkDir=2"},
      {"a code without meaning", {13}, 1, false, Mode::plain, "checkDir=1"},
  };
  for (const CodeCase& c : cases) {
    paint(10, 9, c.layers);
    // Set for each row, since the player is shared by the whole table and a swimmer's row would
    // otherwise affect the walkers after it.
    player().isSwimming = c.swimming;
    // The tile is (10, 9) in every row, even for directions 2 and 3, so the direction handed in
    // decides and not the tile's position relative to the player.
    EXPECT_EQ(stepText(10, 9, c.direction, c.mode), c.expected) << c.name;
  }
}

// Direction 0 means none given. It is then derived from the player's tile (10, 8): x 9 is one to
// the left and gives 2, y 7 is one up and gives 3. The player's own tile yields no direction, so
// checkDir is absent.
TEST_F(StepCheck, WithoutAGivenDirectionTheStepGoesFromTheActorsTile) {
  EXPECT_EQ(stepText(9, 8, 0), "collision=0 checkDir=2");
  EXPECT_EQ(stepText(10, 7, 0), "collision=0 checkDir=3");
  EXPECT_EQ(stepText(10, 8, 0), "collision=0");
  // With this set, the player's own tile counts as a step down, the result a start one row higher,
  // at y 7, would give.
  player().minusYLayer = 1;
  EXPECT_EQ(stepText(10, 8, 0), "collision=0 checkDir=1");
}

// The block is state on the player that carries over from one check to the next, so the order of
// the calls matters. A refused step down leaves it set; a step to the left clears it and marks the
// result so that a collision can restore it.
TEST_F(StepCheck, TheDownBlockRefusesAStepDownAndLiftsForAnyOther) {
  player().downBlock = true;
  EXPECT_EQ(stepText(10, 9, 1), "collision=1 checkDir=1");
  EXPECT_TRUE(player().downBlock);
  EXPECT_EQ(stepText(9, 8, 2), "collision=0 checkDir=2 restoreDownBlockOnCollision");
  EXPECT_FALSE(player().downBlock);
  paint(9, 8, {25});
  // No restore mark this time, because the block was already off when the check began; the wall's
  // code then turns it on.
  EXPECT_EQ(stepText(9, 8, 2), "collision=0 checkDir=2");
  EXPECT_TRUE(player().downBlock) << "a low wall passed sideways sets it";
}

// The object is not on the tile stepped onto but on the one behind it: a jump over (10, 9) lands
// on (10, 10). The refusal replaces the jump, so neither wallJumpDown nor jumpstoneDown appears in
// the result.
TEST_F(StepCheck, AJumpLandingHeldByACollisionIsRefused) {
  paint(10, 9, {24});
  enter(&object("5", 10, 10), TileEntryType::collision, 10, 10);
  EXPECT_EQ(stepText(10, 9, 1), "collision=1 checkDir=1");
  paint(10, 9, {9});
  EXPECT_EQ(stepText(10, 9, 1), "collision=1 checkDir=1");
}

// Both objects hold a collision and a place entry on their tile, so the height alone tells them
// apart. At height 0 the place entry wins and the object is reported as place=6; at height 1 the
// collision entry wins.
TEST_F(StepCheck, AnObjectsTopCarriesOnlyWhereItIsLevelWithTheGround) {
  actor& low = object("6", 10, 9);
  boxes(low, 1, 1);
  enter(&low, TileEntryType::collision, 10, 9);
  enter(&low, TileEntryType::place, 10, 9);
  EXPECT_EQ(stepText(10, 9, 1), "collision=0 checkDir=1 place=6") << "height 0: stepped onto";
  actor& high = object("7", 11, 8);
  boxes(high, 1, 2);
  enter(&high, TileEntryType::collision, 11, 8);
  enter(&high, TileEntryType::place, 11, 8);
  EXPECT_EQ(stepText(11, 8, 4), "collision=1 checkDir=4") << "height 1: its side blocks";
  high.liftEntry = 1;
  EXPECT_EQ(stepText(11, 8, 4), "collision=1 checkDir=4") << "the collision entry still wins the tile";
}

// The wall is at (10, 7), so the landing tile is (10, 6). The table has only a place entry there;
// a collision entry would make the landing a blocked one.
TEST_F(StepCheck, AWallJumpUpLandsOnAnObjectOnTheTileAbove) {
  paint(10, 7, {25});
  actor& table = object("8", 10, 6);
  boxes(table, 1, 2);
  enter(&table, TileEntryType::place, 10, 6);
  EXPECT_EQ(stepText(10, 7, 3), "checkDir=3 wallJumpUpOnObject place=8");
  // An object in the middle of an animation is no landing place, and the jump turns into a plain
  // collision.
  table.inAnimation = true;
  EXPECT_EQ(stepText(10, 7, 3), "collision=1 checkDir=3");
}

TEST_F(StepCheck, OnAnObjectTheActorJumpsOffOrStepsToOneOfTheSameHeight) {
  actor& table = object("8", 10, 8);
  boxes(table, 1, 2);
  // The test puts the player on the table by hand, so both fields are needed: the actor stood on,
  // and a height of 1 that matches its boxes and those of the next object.
  player().standingOnActor = &table;
  player().elevatedHeight = 1;
  paint(10, 9, {25});
  EXPECT_EQ(stepText(10, 9, 1), "checkDir=1 wallJumpDownFromObject");
  actor& next = object("9", 11, 8);
  boxes(next, 1, 2);
  enter(&next, TileEntryType::place, 11, 8);
  EXPECT_EQ(stepText(11, 8, 4), "collision=0 checkDir=4 jumpFromObjectToObject place=9");
  // Here the object being left is animated, not the target, and that is enough to refuse the step.
  table.inAnimation = true;
  EXPECT_EQ(stepText(11, 8, 4), "collision=1 checkDir=4");
}

// Code 18 gives the push permission, without which push mode would refuse the tile before the hole
// mattered. The hole's collision entry does not block; the result names the hole instead.
TEST_F(StepCheck, APushedObjectFallsIntoAHole) {
  paint(10, 9, {3, 18});
  actor& hole = object("3", 10, 9, {.isHole = true});
  enter(&hole, TileEntryType::collision, 10, 9);
  EXPECT_EQ(stepText(10, 9, 1, Mode::push), "collision=0 checkDir=1 hole=3");
}

TEST_F(StepCheck, OtherPlayersAndTheirFollowersNeverHoldATile) {
  enter(&object("77", 10, 9, {.actorType = "human"}), TileEntryType::collision, 10, 9);
  // This one is told apart by its npcNum alone: object 5 in the landing test has the same default
  // options, and its collision entry does block.
  enter(&object("onlineFollower", 9, 8), TileEntryType::collision, 9, 8);
  EXPECT_EQ(stepText(10, 9, 1), "collision=0 checkDir=1");
  EXPECT_EQ(stepText(9, 8, 2), "collision=0 checkDir=2");
}

TEST_F(StepCheck, TheOwnFollowerSwitchesPlacesInsteadOfBlocking) {
  std::unique_ptr<actor> follower =
      make({.npcNum = "follower", .actorType = "follower", .spriteId = 116, .x = 10, .y = 9, .mapId = 1});
  // The entry holds a plain pointer. Moving the unique_ptr afterwards changes the owner but not
  // the actor's address, so the entry stays valid.
  enter(follower.get(), TileEntryType::collision, 10, 9);
  d.actors.follower = std::move(follower);
  EXPECT_EQ(stepText(10, 9, 1), "collision=0 checkDir=1 followerSwitchPlaces");
}

// The guard's body is at (12, 8) and its action box one tile nearer, at (11, 8), so the script can
// start before the body is touched. That start raises startActionTriggered, which holds back
// further starts from box and body alike.
TEST_F(StepCheck, AContactScriptStartsOnceByItsActionBoxAndOnEveryBumpOfItsBody) {
  actor& guard = object("12", 12, 8, {.activate = "onContact"});
  enter(&guard, TileEntryType::collision, 12, 8);
  enter(&guard, TileEntryType::action, 11, 8);
  EXPECT_EQ(stepText(11, 8, 4), "collision=0 checkDir=4");
  EXPECT_EQ(stepText(11, 8, 4), "collision=0 checkDir=4");
  EXPECT_EQ(started, std::vector<std::string>{"12"}) << "until its first script step arrives";
  EXPECT_TRUE(d.startActionTriggered);
  // A check does not move the player, so the test sets the tile from which the body is bumped.
  player().x = 11;
  EXPECT_EQ(stepText(12, 8, 4), "collision=1 checkDir=4");
  EXPECT_EQ(started.size(), 1u) << "the stepping script still waits";
  // Cleared by hand in place of the first script step's arrival. Both following bumps then start
  // the script, so a bump does not raise the flag: 1 + 2 = 3 starts.
  d.startActionTriggered = false;
  EXPECT_EQ(stepText(12, 8, 4), "collision=1 checkDir=4");
  EXPECT_EQ(stepText(12, 8, 4), "collision=1 checkDir=4");
  EXPECT_EQ(started, (std::vector<std::string>{"12", "12", "12"}));
}

// The same situations as in the down block test, but with the mode and the last argument of a
// probe: the block neither refuses the step down nor gets set by the low wall, and the action box
// on the tile starts no script.
TEST_F(StepCheck, TheFollowersSpawnProbeSetsOffNothingAndIgnoresTheDownBlock) {
  actor& guard = object("12", 12, 8, {.activate = "onContact"});
  enter(&guard, TileEntryType::action, 10, 9);
  player().downBlock = true;
  EXPECT_EQ(stepText(10, 9, 1, Mode::noDownBlock, true), "collision=0 checkDir=1");
  paint(9, 8, {25});
  player().downBlock = false;
  EXPECT_EQ(stepText(9, 8, 2, Mode::noDownBlock, true), "collision=0 checkDir=2");
  EXPECT_FALSE(player().downBlock);
  EXPECT_TRUE(started.empty());
  EXPECT_FALSE(d.startActionTriggered);
}

TEST_F(StepCheck, AWildEvoBumpedTwiceWithinTwoSecondsIsAskedForOneDuel) {
  connect();
  enter(&object("31", 10, 9, {.actorType = "wildMon", .userId = 31}), TileEntryType::collision, 10, 9);
  EXPECT_EQ(stepText(10, 9, 1), "collision=1 checkDir=1");
  step(10, 9, 1);
  EXPECT_EQ(received("startDuel"), 1u);
  EXPECT_EQ(server->received("startDuel").front()["spawnPointId"], 31);
  EXPECT_EQ(server->received("startDuel").front()["space"], "evo");
  // The request count runs over the whole test: one from the first two bumps, one more after the
  // wait.
  wait(2000);
  step(10, 9, 1);
  EXPECT_EQ(received("startDuel"), 2u) << "the request is fresh for 2000 ms";
}

// What holds the door back is the remembered pair of actor and state, not a time: three bumps with
// state 2 match it after the first, and state 3 no longer does, so no wait is needed before the
// second request.
TEST_F(StepCheck, ADoorBumpedAgainAndAgainIsAskedOncePerState) {
  connect();
  actor& door = object("40", 10, 9, {.stateId = 2, .specialActor = "door"});
  enter(&door, TileEntryType::collision, 10, 9);
  for (int i = 0; i < 3; ++i) step(10, 9, 1);
  ASSERT_EQ(received("manageDoor"), 1u);
  EXPECT_EQ(server->received("manageDoor").front()["actorId"], 40);
  EXPECT_EQ(server->received("manageDoor").front()["stateId"], 2);
  EXPECT_EQ(d.doorCallSent, (DoorCall{.actorId = "40", .stateId = 2}));
  door.stateId = 3;
  step(10, 9, 1);
  EXPECT_EQ(received("manageDoor"), 2u);
}

TEST_F(StepCheck, AnEventTriggerStartsItsScriptAndAStoppingOneWaitsForTheStep) {
  // The triggers are entered by address, so they have to live until the last check of the test.
  TileTrigger sign(Json{{"callCondition", "active"}});
  TileTrigger gate(Json{{"callCondition", "active"}, {"doStop", true}});
  TileTrigger asleep(Json{{"callCondition", "inactive"}});
  enter(&sign, TileEntryType::eventTrigger, 10, 9);
  enter(&gate, TileEntryType::eventTrigger, 9, 8);
  enter(&asleep, TileEntryType::eventTrigger, 11, 8);
  // An active trigger ends the check before a direction is recorded, hence no checkDir; the
  // inactive one at (11, 8) reads as plain ground and has it.
  EXPECT_EQ(stepText(10, 9, 1), "collision=0");
  EXPECT_EQ(sign.record["lastCheckDirection"], 1);
  EXPECT_EQ(started.size(), 1u);
  EXPECT_EQ(stepText(9, 8, 2), "collision=0");
  EXPECT_TRUE(player().stop);
  EXPECT_EQ(d.movement, Data::movementStop);
  EXPECT_EQ(started.size(), 1u);
  // The player is stopped at once, but the script starts only after one moveTime, when the step
  // onto the tile has been completed.
  wait(player().moveTime);
  EXPECT_EQ(started.size(), 2u);
  player().stop = false;
  EXPECT_EQ(stepText(11, 8, 4), "collision=0 checkDir=4");
  EXPECT_EQ(started.size(), 2u);
}

namespace {

// Map 1's transition list with one more record, entered on its tile.
class StepOntoTransition : public StepCheck {
 protected:
  // While firstStart is true no transition acts, so it is lowered here for every test of this
  // fixture.
  void SetUp() override {
    StepCheck::SetUp();
    manager().firstStart = false;
  }
  void transition(int x, int y, std::string animation, int direction) {
    Json& list = d.transitions["1"];
    // The size is read before the record is added. With 3 records held, the new one gets id 903
    // and num 4, and its index is 3.
    list.push_back({{"transition_id", 900 + list.size()},
                    {"to_transition_id", 800},
                    {"num", list.size() + 1},
                    {"x1", x},
                    {"y1", y},
                    {"x2", x},
                    {"y2", y},
                    {"direction", direction},
                    {"animation", std::move(animation)}});
    // The size has grown by one since, so the last index is size - 1.
    enter(TransitionRef{.map = 1, .index = list.size() - 1}, TileEntryType::transition, x, y);
  }
};

}  // namespace

TEST_F(StepOntoTransition, AMapEdgeMarksTheNextStep) {
  transition(10, 9, "connect", 1);
  EXPECT_EQ(stepText(10, 9, 1), "collision=0");
  EXPECT_TRUE(d.nextStepNeed);
  EXPECT_EQ(json::getString(d.nextTransition, "animation"), "connect");
}

// A door works in two checks. The first only arms it, by storing transitionNeed and the direction;
// the next one warps if the movement input still equals that direction, and its result carries
// nothing but the directional field.
TEST_F(StepOntoTransition, ADoorWarpsWhenTheNextInputStillPointsThroughIt) {
  transition(10, 7, "inside", 3);
  d.firstStep = false;
  d.movement = 3;
  EXPECT_EQ(stepText(10, 7, 3), "collision=0 checkDir=3");
  EXPECT_EQ(d.transitionNeed, 1);
  EXPECT_EQ(d.transitionDirection, 3);
  EXPECT_EQ(warps, 0);
  EXPECT_EQ(stepText(10, 6, 3), "directional=1");
  EXPECT_EQ(warps, 1);
  // Armed again by hand with direction 3 still stored. The input is now 2, so the check disarms
  // the door instead of warping.
  d.transitionNeed = 1;
  d.movement = 2;
  step(9, 8, 2);
  EXPECT_EQ(d.transitionNeed, 0) << "another input resets the door";
  EXPECT_EQ(warps, 1);
}

TEST_F(StepOntoTransition, RightAfterAMapLoadADoorInItsDirectionWarpsAtOnce) {
  transition(10, 7, "inside", 3);
  transition(10, 9, "stepOn", 1);
  // With firstStep set, "inside" skips the arming and warps in the same check, refusing the step
  // with collision=1. A "stepOn" tile does the opposite and stays plain ground until the flag is
  // lowered.
  d.firstStep = true;
  d.movement = 3;
  EXPECT_EQ(stepText(10, 7, 3), "collision=1");
  EXPECT_EQ(warps, 1);
  d.movement = 1;
  EXPECT_EQ(stepText(10, 9, 1), "collision=0 checkDir=1") << "a warp tile waits for the first plain step";
  EXPECT_EQ(warps, 1);
  d.firstStep = false;
  EXPECT_EQ(stepText(10, 9, 1), "collision=1");
  EXPECT_EQ(warps, 2);
}

TEST_F(StepOntoTransition, NoTransitionActsBeforeTheFirstMapLoadHasMadeThePlayer) {
  // Raised again after SetUp has lowered it; this is the only difference from a working "stepOn"
  // tile.
  manager().firstStart = true;
  transition(10, 9, "stepOn", 1);
  EXPECT_EQ(stepText(10, 9, 1), "collision=0 checkDir=1");
  EXPECT_EQ(warps, 0);
}

TEST_F(StepOntoTransition, WalkingInStopsThePlayerHidesItAndWarpsOnceTheWorldIsEntered) {
  std::vector<std::string> hud;
  mapManagerSlots().fadeHud = [&](std::string_view mode) { hud.emplace_back(mode); };
  transition(10, 7, "insideGo", 3);
  // The follower test leaves this unset, and its warp does not come.
  d.startOver = true;
  EXPECT_EQ(stepText(10, 7, 3), "collision=0 checkDir=3 hideHeadText");
  EXPECT_TRUE(player().stop);
  EXPECT_EQ(hud, std::vector<std::string>{"out"});
  // The player is still visible after 11 frames and hidden after 13, so hiding comes with a delay
  // and before the warp.
  frames(11);
  EXPECT_FALSE(player().hidden);
  frames(2);
  EXPECT_TRUE(player().hidden);
  EXPECT_EQ(warps, 0);
  wait(200);
  EXPECT_EQ(warps, 1);
}

// The three slots are replaced by recorders, so the test sees the order of the calls without real
// movement: wandering stops, the follower walks to the tile behind the player, then steps onto the
// player's tile.
TEST_F(StepOntoTransition, TheFollowerCatchesUpAndStepsInBehindThePlayer) {
  std::unique_ptr<actor> made = make({.npcNum = "follower",
                                      .actorType = "follower",
                                      .spriteId = 116,
                                      .x = 10,
                                      .y = 13,
                                      .mapId = 1,
                                      .moveTime = 300});
  actor& follower = *made;
  d.actors.follower = std::move(made);
  player().follower = {.follower = &follower, .active = true};
  player().direction = 3;
  std::vector<std::string> calls;
  checker::CheckerSlots& slots = checker::checkerSlots();
  slots.stopWandering = [&](actor&) { calls.emplace_back("stopWandering"); };
  slots.goTo = [&](actor&, TilePos tile, double time, std::function<void()> onArrival) {
    calls.push_back("goTo " + std::to_string(tile.x) + "," + std::to_string(tile.y) + " " +
                    std::to_string(static_cast<int>(time)));
    // Arrival is reported at once, so the next step follows without a walk; the completion of that
    // step is kept back and run by the test.
    onArrival();
  };
  std::function<void()> stepped;
  slots.moveTypeHandler = [&](actor&, TilePos tile, double time, const stepResultRecord& r,
                              std::function<void()> onComplete) {
    calls.push_back("step " + std::to_string(tile.x) + "," + std::to_string(tile.y) + " " +
                    std::to_string(static_cast<int>(time)) + " " + summary(r));
    stepped = std::move(onComplete);
  };
  transition(10, 7, "elevator", 3);
  step(10, 7, 3);
  wait(200);
  EXPECT_EQ(player().direction, 1) << "the lift rider faces down";
  // The follower starts at y 13 and the player stands at y 8, five rows apart: 300 - 10 * (5 - 1)
  // = 260 ms.
  EXPECT_EQ(calls, (std::vector<std::string>{"stopWandering", "goTo 10,9 260",
                                             "step 10,8 260 collision=0 checkDir=3"}))
      << "five rows away: 10 ms quicker for each beyond the first";
  // Calling an empty std::function throws, so the test stops here if the step was never made.
  ASSERT_TRUE(stepped);
  stepped();
  wait(200);
  EXPECT_EQ(warps, 0) << "a lift without a cabin warps only into an entered world";
}
