// Following a leader, the replay of its jumps and the portal.
#include "scene/world/actor/actor_follow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/world/actor/pathFinder.h"
#include "scene/world/actor/step_fixture.h"

namespace {

// The player at (10, 8) of map 1 leads a follower; registered actors wall tiles in.
class Following : public StepCheck {
 protected:
  // Steps run through the plain move and ignore the step result, so the tests depend on the choice
  // of target and path alone. Summoning the follower is replaced by a counter.
  void SetUp() override {
    StepCheck::SetUp();
    actor_path::load();
    actor_follow::load();
    checker::checkerSlots().moveTypeHandler =
        [](actor& who, TilePos to, double time, const checker::stepResultRecord&,
           std::function<void()> done) { who.move(to.x, to.y, {.time = time, .cb = std::move(done)}); };
    stepSlots().summonFollower = [this] { ++recalls; };
  }
  void TearDown() override {
    moveSlots() = {};
    stepSlots() = {};
    actorSlots() = {};
    StepCheck::TearDown();
  }
  // The follower is entered in the collision map like the walls and walks 100 ms a tile.
  actor& follower(int x, int y) {
    actor& f = object("follower", x, y, {.actorType = "follower", .moveTime = 100});
    f.manageCollisionMap("set");
    return f;
  }
  void wall(const std::vector<TilePos>& tiles) {
    for (const TilePos& tile : tiles) object("wall", tile.x, tile.y).manageCollisionMap("set");
  }
  // Stops when the path ends, or after 3000 frames, so that an endless walk shows as a wrong tile.
  void walkAll(actor& walker) {
    for (int i = 0; i < 3000 && walker.goToActive; ++i) frames(1);
  }
  static TilePos at(const actor& a) { return {a.x, a.y}; }

  int recalls = 0;
};

TEST_F(Following, TwoTilesAwayStaysAndThreeToTheRightTakesTheLeadersRightFirst) {
  actor& f = follower(12, 10);
  // From (12, 10) to the player at (10, 8) is two tiles on each axis. No walk starts, but the link
  // is set all the same.
  actor_follow::follow(f, "start", &player());
  EXPECT_FALSE(f.goToActive) << "two tiles on both axes is close enough";
  EXPECT_TRUE(player().follower.active);
  EXPECT_EQ(player().follower.follower.get(), &f);

  // Three columns away is too far. The leader's right, (11, 8), is free and tried first, so the
  // walk ends there.
  f.sendTo(13, 8);
  actor_follow::followCheck(f);
  EXPECT_TRUE(f.goToActive);
  walkAll(f);
  EXPECT_EQ(at(f), (TilePos{11, 8}));
  EXPECT_EQ(recalls, 0);
}

TEST_F(Following, ALeaderInACorridorIsReachedByTheFirstFreeTileOfTheOrder) {
  // Takes the near and the far tile to the right of, above and below the leader, six candidates in
  // all, which leaves (9, 8) on its left.
  wall({{11, 8}, {10, 7}, {10, 9}, {12, 8}, {10, 6}, {10, 10}});
  actor& f = follower(14, 8);
  actor_follow::follow(f, "start", &player());
  walkAll(f);
  EXPECT_EQ(at(f), (TilePos{9, 8})) << "the seventh candidate, behind the leader";
}

TEST_F(Following, NoReachableTileRecallsUnlessTheLastCandidateLiesOffTheMap) {
  // Walls in all four neighbours of (20, 12), so no candidate can be reached whatever the leader's
  // place. What differs below is only where the last candidate lies: on the map for the player, in
  // column 0 for a leader on column 2.
  wall({{19, 12}, {21, 12}, {20, 11}, {20, 13}});
  actor& f = follower(20, 12);
  actor_follow::follow(f, "start", &player());
  EXPECT_EQ(recalls, 1);
  EXPECT_EQ(f.followRetryCount, 1);

  actor& leader = object("leader", 2, 12);
  leader.manageCollisionMap("set");
  actor_follow::follow(f, "start", &leader);
  EXPECT_EQ(recalls, 1) << "two left of the leader is off the map";
  EXPECT_FALSE(f.isMoving);
  EXPECT_EQ(at(f), (TilePos{20, 12}));
}

TEST_F(Following, StoppingWithoutALeaderKeepsTheLeadersLink) {
  actor& f = follower(11, 8);
  actor_follow::follow(f, "start", &player());
  // The call has no leader to clear the link on, so the player's side stays active. Naming the
  // leader clears both the pointer and the flag.
  actor_follow::follow(f, "stop");
  EXPECT_TRUE(player().follower.active);
  actor_follow::follow(f, "stop", &player());
  EXPECT_EQ(player().follower.follower.get(), nullptr);
  EXPECT_FALSE(player().follower.active);
}

TEST_F(Following, TwoIdenticalJumpPairsReplayOnlyTheLast) {
  actor& f = follower(13, 8);
  const PlaceJump on{.x = 12, .y = 8, .nextX = 12, .nextY = 9, .type = "on"};
  const PlaceJump off{.x = 12, .y = 9, .nextX = 12, .nextY = 10, .type = "from"};
  // The same pair twice: the first on and off are dropped, and the walk goes from (13, 8) to (12,
  // 8), where the remaining pair begins.
  f.placeJumpList = {on, off, on, off};
  f.followActor = &player();
  actor_follow::followAction(f, 2, f.moveTime);
  EXPECT_EQ(f.placeJumpList, (std::vector<PlaceJump>{on, off}));
  EXPECT_TRUE(f.restartBlock);
  EXPECT_TRUE(f.goToActive) << "walking to where the first jump began";
}

TEST_F(Following, ThePortalShowsInTwoHundredFourHundredAndTwoHundredMilliseconds) {
  actor& f = follower(11, 8);
  platform::Sprite& portal = *f.overhead->portalSprite;
  int done = 0;
  actor_follow::summon(f, "show", [&] { ++done; });
  EXPECT_TRUE(f.inAnimation);
  EXPECT_FALSE(f.body->isVisible);
  EXPECT_EQ(portal.sequence(), "show");
  // Each look comes 10 ms after a change of stage: at 210, 610 and 810 ms for stages that end at
  // 200, 600 and 800.
  wait(210);
  EXPECT_EQ(portal.sequence(), "run");
  // A separate shape, still narrower than 16, is shown during the middle stage while the body is
  // hidden. The body replaces it when the last stage begins.
  ASSERT_NE(f.shape.get(), nullptr);
  EXPECT_TRUE(f.shape->isVisible);
  EXPECT_LT(f.shape->width, 16);
  wait(400);
  EXPECT_EQ(portal.sequence(), "hide");
  EXPECT_TRUE(f.body->isVisible);
  EXPECT_FALSE(f.shape->isVisible);
  EXPECT_EQ(done, 0);
  wait(200);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(f.inAnimation);
  EXPECT_FALSE(portal.isVisible);

  actor_follow::summon(f, "hide", [&] { ++done; });
  // One wait covers the full 800 ms. Unlike show, hide leaves inAnimation set when it ends.
  wait(850);
  EXPECT_EQ(done, 2);
  EXPECT_TRUE(f.hidden);
  EXPECT_TRUE(f.inAnimation) << "its caller removes it";
  // The callback must come once, so more time passes before it is counted again.
  wait(500);
  EXPECT_EQ(done, 2);
}

}  // namespace
