// Carrying out a judged step: every kind of movement, where it ends, what
// "uMove" reports of it, the places swap and another client's replay.
#include "scene/world/actor/move_type_handler.h"

#include <gtest/gtest.h>

#include "scene/world/actor/step_fixture.h"
#include "support/stand_in_hud.h"

namespace {

using checker::stepResultRecord;

// Tests hand a judged result to moveTypeHandler, run frames until the mover is at rest, then
// compare tile, direction, callback count and sent messages. Results come from step() on painted
// tiles, or are built by hand where a single kind is wanted.
class TileKinds : public StepCheck {
 protected:
  void SetUp() override {
    StepCheck::SetUp();
    connect();
    d.headUpDisplay = hud;
    received("uMove");
  }
  void TearDown() override {
    // The follower is released while the fixture's world still stands, before the base takes it
    // down.
    d.actors.follower.reset();
    StepCheck::TearDown();
  }

  // Carries out the step and counts the frames until the movement has ended.
  int carry(actor& mover, TilePos to, const stepResultRecord& info, MoveTypeOptions options = {}) {
    // Replaces a callback given in the options. The callback marks a completed movement, so a
    // refused step leaves ended unchanged and returns 0 frames.
    options.cb = [this] { ++ended; };
    mover.moveTypeHandler(to.x, to.y, info, std::move(options));
    return settle(mover);
  }
  // Both flags are needed, since a vortex is made of several glides and inSurfVortex covers it as
  // a whole. The limit of 600 frames turns a movement that never ends into a failed check instead
  // of a hang.
  int settle(const actor& mover) {
    int frames = 0;
    for (; (mover.enterFrameMove || mover.inSurfVortex) && frames < 600; ++frames) rt.step();
    return frames;
  }
  // The list grows through a test, so tests with several steps compare its size before and after.
  std::vector<Json> moves() {
    received("uMove");
    return server->received("uMove");
  }
  actor& follower(int x, int y) {
    auto made = make({.npcNum = "follower", .actorType = "follower", .spriteId = 116, .x = x, .y = y});
    // The reference is taken before the pointer is moved into the registry; the actor keeps its
    // address, so the reference stays good.
    actor& f = *made;
    d.actors.follower = std::move(made);
    return f;
  }
  // An object of the 16-pixel sprite whose top the player climbs, entered on its tile.
  actor& top(std::string npcNum, int x, int y, int collisionY2, int placeY2) {
    actor& o = object(std::move(npcNum), x, y, {.actorType = "object"});
    // The height of the top is placeY2 less collisionY2: the crate's 2 - 1 gives the player an
    // elevatedHeight of 1.
    boxes(o, collisionY2, placeY2);
    return o;
  }

  std::shared_ptr<support::StandInHud> hud = std::make_shared<support::StandInHud>();
  int ended = 0;
};

}  // namespace

TEST_F(TileKinds, APlainStepGlidesOneTileAndReportsItWithTheStepResult) {
  const stepResultRecord info = step(10, 9, 1);
  // 200 ms at 60 frames a second are 12 frames.
  EXPECT_EQ(carry(player(), {10, 9}, info, {.time = 200}), 12);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(player().x, 10);
  EXPECT_EQ(player().y, 9);
  ASSERT_EQ(moves().size(), 1u);
  const Json sent = moves().back();
  const Json expected = {{"action", "uMove"},
                         {"space", "user"},
                         {"moveTime", 200},
                         {"x", 10},
                         {"y", 9},
                         {"userX", 10},
                         {"userY", 9},
                         {"direction", 1},
                         {"userId", 7},
                         {"mapId", 1},
                         {"npcNum", "player"},
                         {"layer", 5},
                         {"layerLevel", 1},
                         {"hideHeadText", false},
                         {"isRunning", false},
                         {"info", {{"collision", false}, {"checkDir", 1}}}};
  // Only the listed keys are compared, so further fields in the message do not fail the test. x
  // and y name the tile stepped on, userX and userY the tile where the movement ends; for a plain
  // step they agree.
  for (const auto& [key, value] : expected.items()) EXPECT_EQ(sent[key], value) << key;
}

TEST_F(TileKinds, ASlideRunOfThreeIsOneGlideOfThirtySixFramesFacingDown) {
  // Rows 9 to 11 slide, so the player comes to rest on row 12, the first tile beyond. From row 8
  // that is four tiles in 36 frames, or 150 ms each, sent as a single message.
  for (int y = 9; y <= 11; ++y) paint(10, y, {4});
  EXPECT_EQ(carry(player(), {10, 9}, step(10, 9, 1)), 36);
  EXPECT_EQ(player().y, 12);
  EXPECT_EQ(player().direction, 1);
  EXPECT_EQ(ended, 1);
  ASSERT_EQ(moves().size(), 1u);
  EXPECT_EQ(moves().back()["y"], 9);
  EXPECT_EQ(moves().back()["userY"], 12);
  EXPECT_TRUE(moves().back()["info"]["slider"]);
}

TEST_F(TileKinds, ASlideEnteredSidewaysIsABumpThatMovesAndSendsNothing) {
  // The same tile code, now entered in direction 2. The player turns that way but stays on its
  // tile, and neither callback nor message follows.
  paint(9, 8, {4});
  EXPECT_EQ(carry(player(), {9, 8}, step(9, 8, 2)), 0);
  EXPECT_EQ(player().x, 10);
  EXPECT_EQ(player().direction, 2);
  EXPECT_EQ(ended, 0);
  EXPECT_TRUE(moves().empty());
}

TEST_F(TileKinds, AVortexEnteredAtTopRightCirclesTwiceAndThrowsTheSurferTwoColumnsLeft) {
  player().isSwimming = true;
  // Starts with a value other than the vortex's direction, so the 2 found at the end must have
  // been set by the vortex.
  d.movement = 4;
  const stepResultRecord info{.waterVortex = true, .surfVortexStart = "tr", .surfVortexDirection = 2};
  std::vector<TilePos> corners;
  // Called directly and not through carry(), which would run to the end and leave no chance to
  // note the corners.
  player().moveTypeHandler(11, 8, info, {.cb = [this] { ++ended; }});
  int frames = 0;
  for (; player().inSurfVortex && frames < 600; ++frames) {
    const TilePos at{player().x, player().y};
    // A glide lasts several frames with the same target tile, so a tile is noted only when it
    // differs from the last one.
    if (corners.empty() || !(corners.back() == at)) corners.push_back(at);
    // The tenth tile is the exit. Leaving before rt.step() keeps all of the exit glide for
    // settle(), which counts 2 x 150 ms = 300 ms as 18 frames.
    if (corners.size() == 10) break;
    rt.step();
  }
  const std::vector<TilePos> round = {{11, 8}, {10, 8}, {10, 9}, {11, 9}};
  std::vector<TilePos> expected;
  // Two rounds give eight tiles; the ninth is the starting corner 11,8 again, from which the
  // surfer is thrown to 9,8.
  for (int i = 0; i < 2; ++i) expected.insert(expected.end(), round.begin(), round.end());
  expected.push_back({11, 8});
  expected.push_back({9, 8});
  EXPECT_EQ(corners, expected) << "nine glides, then the exit";
  EXPECT_EQ(d.movement, 2);
  EXPECT_EQ(settle(player()), 18) << "the exit glide of two tiles at 150 ms a tile";
  EXPECT_FALSE(player().inSurfVortex);
  EXPECT_EQ(player().inSurfVortexCount, 0);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(moves().size(), 1u);
}

TEST_F(TileKinds, AVortexWithoutACornerOrDirectionMovesNothing) {
  // One result has an unknown corner, the other a valid corner with direction 0. The 0 frames also
  // show that inSurfVortex was not left set, as settle() would then run to its limit.
  for (const stepResultRecord& info :
       {stepResultRecord{.waterVortex = true, .surfVortexStart = "xx", .surfVortexDirection = 2},
        stepResultRecord{.waterVortex = true, .surfVortexStart = "tl", .surfVortexDirection = 0}}) {
    EXPECT_EQ(carry(player(), {11, 8}, info), 0);
    EXPECT_EQ(player().x, 10);
  }
  EXPECT_TRUE(moves().empty());
}

TEST_F(TileKinds, SeatsFaceTheirWayAndBenchesKeepTheLastSeatDirection) {
  struct SeatCase {
    int code;
    int direction;
    std::optional<int> lastSeat;
    int facing;
  };
  // Codes 20 to 23 turn the player to code - 19 whichever way it came in: 20 entered in direction
  // 4 gives 1. The benches depend on the entry: 33 entered in direction 1 faces 1 although the
  // last seat faced 2, but entered in 4 it takes the last seat's 3.
  const std::vector<SeatCase> cases = {
      {19, 2, std::nullopt, 2},
      {20, 4, std::nullopt, 1},
      {21, 1, std::nullopt, 2},
      {22, 1, std::nullopt, 3},
      {23, 3, std::nullopt, 4},
      {33, 1, 2, 1},
      {33, 4, 3, 3},
      {34, 2, 3, 2},
      {34, 3, 1, 1},
  };
  for (const SeatCase& c : cases) {
    // Puts the player back on the start tile and out of the sitting sequence, so that the "7"
    // checked below comes from this case and not from the previous one.
    player().sendTo(10, 8, true);
    player().setLayeredSequence("1");
    d.sitStartDirection = c.lastSeat;
    // The target follows from the direction: 1 is down, 2 left, 3 up and 4 right, with y growing
    // downwards.
    const TilePos to = c.direction == 1   ? TilePos{10, 9}
                       : c.direction == 2 ? TilePos{9, 8}
                       : c.direction == 3 ? TilePos{10, 7}
                                          : TilePos{11, 8};
    paint(to.x, to.y, {3, c.code});
    carry(player(), to, step(to.x, to.y, c.direction));
    EXPECT_EQ(player().direction, c.facing) << c.code << " from " << c.direction;
    EXPECT_EQ(player().body->sequence(), "7") << c.code;
    // Sitting down also stores the facing, which is what a later bench reads as its last seat
    // direction.
    EXPECT_EQ(d.sitStartDirection, c.facing) << c.code;
    // The seat code is taken off again because later cases step on the same tiles.
    paint(to.x, to.y, {3});
  }
  EXPECT_EQ(ended, static_cast<int>(cases.size()));
}

TEST_F(TileKinds, JumpsEndBeyondTheirTileAndReportWhereTheyLand) {
  struct JumpCase {
    const char* name;
    std::vector<int> codes;
    TilePos to;
    int direction;
    TilePos landing;
    int frames;  // two tiles in half the time, or one in the whole
  };
  // Ledge and jump stones carry the player one tile past the one stepped on: 10,9 ends at 10,10.
  // The low wall is left on its own tile, so its landing equals its target.
  const std::vector<JumpCase> cases = {
      {"ledge", {24}, {10, 9}, 1, {10, 10}, 12},
      {"jump stone right", {11}, {11, 8}, 4, {12, 8}, 12},
      {"jump stone left", {10}, {9, 8}, 2, {8, 8}, 12},
      {"low wall up", {25}, {10, 7}, 3, {10, 7}, 12},
  };
  for (const JumpCase& c : cases) {
    player().sendTo(10, 8, true);
    player().downBlock = false;
    paint(c.to.x, c.to.y, c.codes);
    const size_t before = moves().size();
    EXPECT_EQ(carry(player(), c.to, step(c.to.x, c.to.y, c.direction)), c.frames) << c.name;
    EXPECT_EQ((TilePos{player().x, player().y}), c.landing) << c.name;
    ASSERT_EQ(moves().size(), before + 1) << c.name;
    // The message keeps the tile stepped on apart from the landing: the right jump stone sends x
    // 11 with userX 12.
    EXPECT_EQ(moves().back()["x"], c.to.x) << c.name;
    EXPECT_EQ(moves().back()["userX"], c.landing.x) << c.name;
    EXPECT_EQ(moves().back()["userY"], c.landing.y) << c.name;
    paint(c.to.x, c.to.y, {3});
  }
  EXPECT_TRUE(player().downBlock) << "the low wall keeps the player from stepping down again";
}

TEST_F(TileKinds, ClimbingOntoAnObjectAndJumpingOffItIsRepeatedByTheFollower) {
  actor& f = follower(12, 12);
  actor& crate = top("crate", 10, 9, 1, 2);
  const stepResultRecord climb{.checkDir = 1, .wallJumpDownOnObject = true, .place = &crate};
  // One tile in half the time takes 6 frames; the jump off below covers two tiles and takes 12.
  EXPECT_EQ(carry(player(), {10, 9}, climb), 6);
  EXPECT_EQ(player().standingOnActor.get(), &crate);
  EXPECT_EQ(player().elevatedHeight, 1);
  // The link is held on both sides, by the player and by the crate. The jump off has to undo both,
  // or the crate would still list a player who has left.
  ASSERT_EQ(crate.actorStanding.size(), 1u);
  EXPECT_EQ(player().group()->parent(), crate.group()) << "riding on the raised top";
  EXPECT_EQ(moves().back()["userY"], 9);
  // The message names the object by its number alone, since a pointer means nothing to another
  // client.
  EXPECT_EQ(moves().back()["info"]["place"], (Json{{"npcNum", "crate"}}));

  const stepResultRecord jumpOff{.checkDir = 1, .wallJumpDownFromObject = true};
  EXPECT_EQ(carry(player(), {10, 10}, jumpOff), 12) << "two tiles in half the time";
  EXPECT_EQ((TilePos{player().x, player().y}), (TilePos{10, 11}));
  EXPECT_EQ(player().standingOnActor.get(), nullptr);
  EXPECT_TRUE(crate.actorStanding.empty());
  EXPECT_FALSE(player().blockHandleY);
  EXPECT_EQ(moves().back()["userY"], 11);
  // Each entry holds the start tile, the tile stepped on and the kind of jump. The second one says
  // 10,10 and not the landing tile 10,11.
  const std::vector<PlaceJump> repeated = {{10, 8, 10, 9, "on"}, {10, 9, 10, 10, "from"}};
  EXPECT_EQ(f.placeJumpList, repeated);

  const size_t sent = moves().size();
  // The same result is refused the second time because standingOnActor is now empty.
  EXPECT_EQ(carry(player(), {10, 12}, jumpOff), 0) << "not on an object: no jump";
  EXPECT_EQ(player().y, 11);
  EXPECT_EQ(moves().size(), sent);
}

TEST_F(TileKinds, ASteppedOnFollowerTakesThePlayersTileInTheSameStep) {
  actor& f = follower(10, 9);
  const stepResultRecord info = step(10, 9, 1);
  ASSERT_TRUE(info.followerSwitchPlaces);
  carry(player(), {10, 9}, info);
  // carry() waits for the player only; the follower makes a glide of its own, which has to finish
  // before its tile is read.
  settle(f);
  EXPECT_EQ((TilePos{player().x, player().y}), (TilePos{10, 9}));
  EXPECT_EQ((TilePos{f.x, f.y}), (TilePos{10, 8}));
}

TEST_F(TileKinds, AnotherPlayersPlaceNamesTheObjectOfThisClientByItsNumber) {
  actor& crate = top("42", 11, 8, 0, 1);
  // Moved to the characters of map 1 under 42, where the replay looks up the number. The crate
  // keeps its address, so the reference above stays valid, and the emptied pointer is then taken
  // off the list.
  d.actors.characters[1][42] = std::move(objects.back());
  objects.pop_back();
  auto other =
      make({.npcNum = "player-5", .actorType = "human", .spriteId = 116, .x = 10, .y = 8, .mapId = 1});
  ASSERT_NE(other, nullptr);
  const Json info = {{"collision", false}, {"checkDir", 4}, {"place", {{"npcNum", "42"}}}};
  // The result goes in as Json, the form in which another client's step arrives, and its place has
  // to be turned back into an actor of this client.
  other->moveTypeHandler(11, 8, info, {.time = 200, .anim = true});
  settle(*other);
  EXPECT_EQ(other->standingOnActor.get(), &crate);
  EXPECT_EQ(other->x, 11);

  const Json missing = {{"collision", false}, {"checkDir", 2}, {"place", {{"npcNum", "77"}}}};
  other->moveTypeHandler(10, 8, missing, {.time = 200, .anim = true});
  settle(*other);
  EXPECT_EQ(other->x, 10) << "an object this client lacks stays empty: a plain step";
  EXPECT_TRUE(moves().empty()) << "a replay sends nothing";
  d.actors.characters.clear();
}

TEST_F(TileKinds, AResultWithNeitherVerdictNorKindMovesAndSendsNothing) {
  // Only the direction is set. Without a collision verdict of false or a movement kind nothing
  // starts, and isMoving must not stay set.
  EXPECT_EQ(carry(player(), {10, 9}, stepResultRecord{.checkDir = 1}), 0);
  EXPECT_EQ(player().y, 8);
  EXPECT_FALSE(player().isMoving);
  EXPECT_EQ(ended, 0);
  EXPECT_TRUE(moves().empty());
}

TEST_F(TileKinds, ABumpTurnsTheActorRestoresItsDownBlockAndShowsTheStandingRunFrame) {
  paint(10, 9, {1});
  // Judged with direction 2 although the tile lies below, so the turn can be told apart from the
  // way to the tile. The down block flag is then set by hand.
  stepResultRecord info = step(10, 9, 2);
  info.restoreDownBlockOnCollision = true;
  EXPECT_EQ(carry(player(), {10, 9}, info), 0);
  EXPECT_EQ(player().direction, 2);
  EXPECT_TRUE(player().downBlock);
  EXPECT_EQ(hud->runFrames, std::vector<bool>{false});
  EXPECT_EQ(ended, 0);
  EXPECT_TRUE(moves().empty());
}

TEST(StepInfo, TheWireFormKeepsEveryFieldAndNamesActorsByNumber) {
  const stepResultRecord result{.collision = false,
                                .checkDir = 2,
                                .sit = 33,
                                .surfSpeed = true,
                                .surfSpeedDirection = 3,
                                .waterVortex = true,
                                .surfVortexStart = "bl",
                                .surfVortexDirection = 4,
                                .jumpstoneLeft = true,
                                .followerSwitchPlaces = true};
  const Json wire = step_info::toJson(result);
  // Compared through summary(), after numbers, flags and text have gone to Json and back.
  EXPECT_EQ(summary(step_info::fromJson(wire, 1)), summary(result));
  // Each field has the wrong type or range: text for flags, a number for the place, and 1e9, which
  // fits an int but is no direction. All are dropped, leaving an empty summary.
  const Json hostile = {{"collision", "yes"}, {"checkDir", 1e9}, {"slider", "x"}, {"place", 5}};
  EXPECT_EQ(summary(step_info::fromJson(hostile, 1)), "");
}
