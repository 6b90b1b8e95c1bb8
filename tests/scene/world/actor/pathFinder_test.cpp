// The search of one actor with its retry, the path checks and the walker.
#include "scene/world/actor/pathFinder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/world/actor/place_map.h"
#include "scene/world/actor/step_fixture.h"

namespace {

// Writes a path as "3,8 4,8" for comparisons and failure messages, without the trailing space. An
// empty path gives empty text.
std::string tiles(const ActorPath& path) {
  std::string text;
  for (const PathNode& node : path) text += std::to_string(node.x) + "," + std::to_string(node.y) + " ";
  if (!text.empty()) text.pop_back();
  return text;
}

// Map 1's open rows 7 to 9 from column 2, drawn as a grid: 'M' the mover,
// 'A' an actor registered on its tile, 'B' a box tile of an actor that the
// collision map does not hold (only the step check sees it), '.' free.
class Paths : public StepCheck {
 protected:
  void SetUp() override {
    StepCheck::SetUp();
    actor_path::load();
    // Stands in for the real step handler: it notes the tile and glides there, whatever the
    // verdict. done has to be passed on, as it tells the walker that the step has ended.
    checker::checkerSlots().moveTypeHandler = [this](actor& who, TilePos to, double time,
                                                     const checker::stepResultRecord&,
                                                     std::function<void()> done) {
      steps.push_back(std::to_string(to.x) + "," + std::to_string(to.y));
      who.move(to.x, to.y, {.time = time, .cb = std::move(done)});
    };
  }
  void TearDown() override {
    // The slots are shared beyond this fixture, so they are emptied before the next test.
    moveSlots() = {};
    StepCheck::TearDown();
  }

  // The character at row r, column c lands on tile c + 2, r + 7, so the 'M' in ".M" on the second
  // row stands at 3,8. A drawing needs an 'M', since the mover is dereferenced at the end.
  actor& draw(const std::vector<std::string>& rows) {
    actor* mover = nullptr;
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c) {
        const int x = static_cast<int>(c) + 2;
        const int y = static_cast<int>(r) + 7;
        const std::string name = std::to_string(x) + "," + std::to_string(y);
        if (rows[r][c] == 'M') mover = &object("mover", x, y);
        if (rows[r][c] == 'A') object(name, x, y).manageCollisionMap("set");
        // The actor itself stands at 1,1 and only its collision entry lies on the drawn tile. The
        // search therefore goes through the tile, and the check afterwards refuses it.
        if (rows[r][c] == 'B') enter(&object(name, 1, 1), TileEntryType::collision, x, y);
      }
    mover->manageCollisionMap("set");
    return *mover;
  }
  // Starts at the mover's tile on map 1, level 1. The options are a copy, so setting the moving
  // actor does not reach the caller.
  std::optional<ActorPath> search(actor& mover, TilePos target, PathSearch options = {}) {
    options.movingActor = &mover;
    return findActorPath({mover.x, mover.y}, target, 1, 1, options);
  }
  // Returns a copy, which lets a test compare the map from before a search with the one after it.
  CollisionMatrix matrix() const { return *d.collisionStore.matrix(1, 1); }
  // Stops when the walk is no longer active, or after 2000 frames, so a stuck walk fails the
  // checks that follow and does not hang.
  void walkAll(actor& walker) {
    for (int i = 0; i < 2000 && walker.goToActive; ++i) frames(1);
  }

  std::vector<std::string> steps;
};

bool sameCells(const CollisionMatrix& a, const CollisionMatrix& b) {
  for (int y = 1; y <= a.size().height; ++y)
    for (int x = 1; x <= a.size().width; ++x)
      if (a.at(x, y) != b.at(x, y)) return false;
  return a.size() == b.size();
}

TEST_F(Paths, AnActorOnTheFoundPathIsSearchedAroundAndItsMarkGoes) {
  // The box is at 7,8, on the straight way from 3,8 to 9,8. The first path is refused there, the
  // tile is marked as blocked, and the second search goes round it.
  actor& mover = draw({
      "........",
      ".M...B..",
      "........",
  });
  const CollisionMatrix before = matrix();
  const auto path = search(mover, {9, 8});
  ASSERT_TRUE(path);
  EXPECT_EQ(path->front().x, 3);
  EXPECT_EQ(path->back().x, 9);
  for (const PathNode& node : *path) {
    EXPECT_FALSE(node.x == 7 && node.y == 8) << tiles(*path);
    EXPECT_EQ(node.info.collision, false) << tiles(*path);
  }
  EXPECT_TRUE(sameCells(before, matrix())) << "the mark is gone";
}

TEST_F(Paths, ASecondRefusalGivesNoPathAndLeavesTheCollisionMapAsItWas) {
  // The boxes close column 7 on all three open rows. The first path fails on one of them, the
  // retry on another, and there is no third search.
  actor& mover = draw({
      ".....B..",
      ".M...B..",
      ".....B..",
  });
  const CollisionMatrix before = matrix();
  EXPECT_FALSE(search(mover, {9, 8}));
  EXPECT_TRUE(sameCells(before, matrix()));
  EXPECT_TRUE(search(mover, {9, 8}, {.ignoreActorCollision = true})) << "verdicts ignored";
}

TEST_F(Paths, TheSearchEndsBesideTheActorToReachAndKeepsEveryRegistration) {
  actor& mover = draw({
      "........",
      ".M....A.",
      "........",
  });
  // The drawing is read from left to right, so the 'A' at 8,8 is the last object made.
  actor& target = *objects.back();
  const CollisionMatrix before = matrix();
  // The target 1,1 is a wall and is not used: with actorToMove set, the search heads for that
  // actor and ends at 7,8, beside it.
  const auto path = search(mover, {1, 1}, {.actorToMove = &target});
  ASSERT_TRUE(path);
  EXPECT_EQ(tiles(*path), "3,8 4,8 5,8 6,8 7,8");
  EXPECT_TRUE(sameCells(before, matrix()));
}

TEST_F(Paths, BadCoordinatesAndUnreachableTargetsGiveNoPath) {
  actor& mover = draw({"AAA", "AMA", "AAA"});
  // Tiles count from 1, so x = 0 is reported as a wrong coordinate and not merely as unreachable.
  EXPECT_FALSE(search(mover, {0, 8}));
  EXPECT_TRUE(console.contains("ERROR: Wrong coordinates given to pathFinder: "));
  EXPECT_FALSE(search(mover, {9, 8})) << "walled in by actors";
  EXPECT_FALSE(search(mover, {1, 1})) << "a wall";
  // Ignoring actors opens the ring around the mover, but the wall at 1,1 needs ignoreAllCollision.
  EXPECT_TRUE(search(mover, {9, 8}, {.ignoreActorCollision = true}));
  EXPECT_TRUE(search(mover, {1, 1}, {.ignoreAllCollision = true}));
}

TEST_F(Paths, TheCheckRefusesCollisionsAndAStepDownUnderTheDownBlock) {
  actor& mover = draw({".M.", "...", ".B."});
  struct Case {
    ActorPath path;
    bool downBlock;
    bool ignoreActors;
    PathCheck expected;
  };
  // The mover stands at 3,7 and the box at 3,9. A refusal names the first bad tile, so the way
  // down stops at 3,9, or at 3,8 under the down block. That block stops only steps down: right to
  // 4,7 and up to 4,6 stay valid.
  const std::vector<Case> cases = {
      {{{.x = 3, .y = 7}, {.x = 4, .y = 7}}, false, false, {}},
      {{{.x = 3, .y = 7}, {.x = 3, .y = 8}, {.x = 3, .y = 9}}, false, false, {false, TilePos{3, 9}}},
      {{{.x = 3, .y = 7}, {.x = 3, .y = 8}, {.x = 3, .y = 9}}, false, true, {}},
      {{{.x = 3, .y = 8}}, true, false, {false, TilePos{3, 8}}},
      {{{.x = 3, .y = 7}, {.x = 4, .y = 7}, {.x = 4, .y = 6}}, true, false, {}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // A copy, because checkPath writes the step results into the nodes it is given.
    ActorPath path = cases[i].path;
    mover.downBlock = cases[i].downBlock;
    const PathCheck check = pathFinder::checkPath(path, 1, mover, cases[i].ignoreActors, false);
    EXPECT_EQ(check.pathValid, cases[i].expected.pathValid) << "case " << i;
    EXPECT_EQ(check.toBlockTile, cases[i].expected.toBlockTile) << "case " << i;
  }
  // With the last argument true the box at 3,9 does not count, yet its node still gets a collision
  // verdict of false, which the walker can use.
  ActorPath skipped = {{.x = 3, .y = 7}, {.x = 3, .y = 8}, {.x = 3, .y = 9}};
  EXPECT_TRUE(pathFinder::checkPath(skipped, 1, mover, false, true).pathValid);
  EXPECT_EQ(skipped.back().info.collision, false);
}

TEST_F(Paths, AWildPathStaysInsideTheEncounterAreas) {
  // The areas are keyed by map, then row, then column: row 8 has columns 3 and 4, row 9 only
  // column 4. That makes 4,9 allowed and 3,9 refused.
  d.encounterMap = {{"1", {{"8", {{"3", 1}, {"4", 1}}}, {"9", {{"4", 1}}}}}};
  const std::vector<std::pair<ActorPath, std::optional<TilePos>>> cases = {
      {{{.x = 3, .y = 8}, {.x = 4, .y = 8}, {.x = 4, .y = 9}}, std::nullopt},
      {{{.x = 3, .y = 8}, {.x = 3, .y = 9}}, TilePos{3, 9}},
      {{{.x = 2, .y = 8}}, TilePos{2, 8}},
  };
  for (const auto& [path, refused] : cases) {
    const PathCheck check = pathFinder::checkWildPath(path, 1);
    EXPECT_EQ(check.pathValid, !refused) << tiles(path);
    EXPECT_EQ(check.toBlockTile, refused) << tiles(path);
  }
  EXPECT_FALSE(pathFinder::checkWildPath({{.x = 3, .y = 8}}, 2).pathValid) << "no areas on map 2";
}

TEST_F(Paths, AForcedWalkOntoATargetWalledInByActorsWalksThroughThem) {
  // The target 9,8 is closed on its four sides by 9,7, 8,8, 10,8 and 9,9, while its diagonals are
  // open. No path is found, so a path does not go diagonally.
  actor& mover = draw({
      ".......A.",
      ".M....A.A",
      ".......A.",
  });
  std::vector<std::string> results;
  const auto record = [&](bool noPath) { results.push_back(noPath ? "no path" : "arrived"); };
  // Without force the callback reports the missing path at once, before a frame has run or a step
  // was taken.
  actor_path::goTo(mover, {.request = {.target = {9, 8}, .speed = 100, .callback = record}});
  EXPECT_EQ(results, std::vector<std::string>{"no path"});
  EXPECT_FALSE(mover.goToActive);
  EXPECT_TRUE(steps.empty());

  moveSlots().goTo(mover, {.target = {9, 8}, .speed = 100, .callback = record, .force = true});
  walkAll(mover);
  EXPECT_EQ(results, (std::vector<std::string>{"no path", "arrived"}));
  EXPECT_EQ(steps.front(), "3,8") << "the walk starts on the own tile";
  EXPECT_EQ(steps.back(), "9,8");
  // Tiles 3 to 9 on row 8 are seven steps, because the path includes the tile the mover starts on.
  EXPECT_EQ(steps.size(), 7u) << "straight through the actor at 8,8";
  EXPECT_EQ(mover.x, 9);
  EXPECT_FALSE(mover.isRunning);
}

TEST_F(Paths, WalkingUpToThePlayerStopsOnTheLastFreeTileBeforeIt) {
  // The empty first row only moves the 'M' down to row 8, here at 4,8, on the same row as the
  // player at 10,8.
  actor& mover = draw({"", "..M"});
  bool arrived = false;
  moveSlots().nextGoTo(
      mover, {.speed = 100, .callback = [&](bool noPath) { arrived = !noPath; }, .actorToMove = &player()});
  walkAll(mover);
  EXPECT_TRUE(arrived);
  EXPECT_EQ((TilePos{mover.x, mover.y}), (TilePos{9, 8}));
  EXPECT_EQ(steps.back(), "9,8");
}

TEST_F(Paths, AStoppedWalkEndsWithoutItsCallback) {
  actor& mover = draw({"", ".M"});
  bool called = false;
  actor_path::goTo(mover,
                   {.request = {.target = {8, 8}, .speed = 100, .callback = [&](bool) { called = true; }}});
  frames(10);
  // Set in the middle of the walk: it stops the mover short of its target and also holds back the
  // callback.
  mover.preventLastGoToCallback = true;
  // Five tiles at 100 ms take about 30 frames, so 200 leave ample time for a callback that should
  // not come.
  for (int i = 0; i < 200; ++i) frames(1);
  EXPECT_FALSE(called);
  EXPECT_LT(mover.x, 8);
}

TEST_F(Paths, ARaisedObjectMarksItsTopForTheFollowerAndFreesItAgain) {
  actor& crate = object("crate", 6, 10);
  // The top is 3 - 1 = 2 tiles high, so it is marked two rows above the crate: 10 - 2 gives tile
  // 6,8, while the base tile 6,10 stays closed on that grid.
  boxes(crate, 1, 3);
  crate.manageCollisionMap("set");
  const platform::PathGrid* tops = place_map::gridPlace(1, 1, 2);
  ASSERT_NE(tops, nullptr) << "made on first need, elevation 3 - 1";
  EXPECT_TRUE(tops->isWalkable({6, 8}));
  EXPECT_FALSE(tops->isWalkable({6, 10}));
  crate.manageCollisionMap("remove");
  EXPECT_FALSE(tops->isWalkable({6, 8}));

  crate.manageCollisionMap("set");
  actor& follower = object("follower", 6, 8, {.actorType = "follower"});
  follower.usePlaceMap = true;
  // At height 2 the follower searches the grid of tops, where the neighbouring tile 7,8 is closed.
  follower.elevatedHeight = 2;
  EXPECT_FALSE(search(follower, {7, 8})) << "only the crate's top is walkable";
  follower.elevatedHeight = 4;
  EXPECT_TRUE(search(follower, {7, 8})) << "no grid at that height: every tile";
  // With no grid for its height, the search also switches the follower back from the place map.
  EXPECT_FALSE(follower.usePlaceMap);
}

TEST_F(Paths, RoutesWalkPointByPointAndEndWithTheirAction) {
  actor& walker = draw({"", ".M"});
  const Json routes = {{"2", Json::array({{{"x", 5}, {"y", 8}}, {{"x", 5}, {"y", 9}}})}};
  int called = 0;
  // The route is looked up by its number as text. A number as end action is the direction to face
  // after the last point, here 4.
  actor_path::walkWaypoints(
      walker,
      {.routeNumber = "2", .routes = routes, .speed = 100, .callback = [&] { ++called; }, .endAction = 4});
  EXPECT_TRUE(walker.inWaypoints);
  walkAll(walker);
  EXPECT_EQ(called, 1);
  EXPECT_EQ((TilePos{walker.x, walker.y}), (TilePos{5, 9}));
  EXPECT_EQ(walker.direction, 4);
  EXPECT_FALSE(walker.inWaypoints);

  struct Case {
    Json speed;
    Json routeNumber;
    int index;
    Json endAction;
    TilePos at;
    bool hidden;
    bool available;
  };
  // An empty or null speed puts the actor on the last point at once. Route 7 does not exist and
  // index 3 lies past the two points, so those actors stay at 3,8, but callback and end action
  // still run. "remove" only hides the actor; "removeForever" makes it unavailable as well.
  const std::vector<Case> cases = {
      {"", 2, 1, "pixelPerfect", {5, 9}, false, true},
      {Json(), 2, 1, "removeForever", {5, 9}, true, false},
      {100, 7, 1, "remove", {3, 8}, true, true},
      {100, 2, 3, Json(), {3, 8}, false, true},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // A new actor for each case, so a hidden or unavailable one does not carry over to the next.
    actor& mover = object("route" + std::to_string(i), 3, 8);
    called = 0;
    actor_path::walkWaypoints(mover, {.index = cases[i].index,
                                      .routeNumber = cases[i].routeNumber,
                                      .routes = routes,
                                      .speed = cases[i].speed,
                                      .callback = [&] { ++called; },
                                      .endAction = cases[i].endAction});
    EXPECT_EQ(called, 1) << "at once, case " << i;
    EXPECT_EQ((TilePos{mover.x, mover.y}), cases[i].at) << i;
    EXPECT_EQ(mover.hidden, cases[i].hidden) << i;
    EXPECT_EQ(mover.available, cases[i].available) << i;
    EXPECT_FALSE(mover.inWaypoints) << i;
  }
  EXPECT_TRUE(console.contains("Waypoints: no point 1 on route 7"));
}

TEST(FollowerStepTime, ShortensByTwentyMillisecondsPerFullTileBeyondTwo) {
  // A tile is 16 pixels. 47 is still two full tiles and keeps 200; 48 is three and gives 180; 80
  // is five and gives 200 - 3 x 20 = 140. 300 would be 18 tiles and -120, but the time stops at
  // 80.
  const std::vector<std::pair<double, double>> cases = {{0, 200},  {32, 200}, {47, 200},
                                                        {48, 180}, {80, 140}, {300, 80}};
  for (const auto& [distance, expected] : cases)
    EXPECT_EQ(actor_path::followerStepTime(200, distance), expected) << distance;
}

}  // namespace
