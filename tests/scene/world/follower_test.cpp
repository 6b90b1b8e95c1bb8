// The follower's summon request, its place beside the player and its portal.
#include "scene/world/follower.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/world/actor/actor_follow.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/pathFinder.h"
#include "scene/world/actor/step_fixture.h"

namespace {

// The player at (10, 8) of map 1, the game server answering the requests.
class Follower : public StepCheck {
 protected:
  void SetUp() override {
    StepCheck::SetUp();
    actor_path::load();
    actor_follow::load();
    follower::load();
    connect();
    // Each request uses up the front answer, so a test queues its answers before it summons. With
    // none queued the request stays unanswered.
    server->on("uSpawnFollowerRequest", [this](support::Peer& peer, const Json&) {
      if (!answers.empty()) {
        peer.send(answers.front());
        answers.erase(answers.begin());
      }
    });
  }
  void TearDown() override {
    // The follower goes first, while the slots and the base fixture's world are still there. The
    // slots are emptied after it so that nothing carries over into the next test.
    d.actors.follower.reset();
    moveSlots() = {};
    stepSlots() = {};
    actorSlots() = {};
    StepCheck::TearDown();
  }
  void wall(const std::vector<TilePos>& tiles) {
    // Making the object is not enough: it also has to be set in the collision map to count as a
    // wall for the search.
    for (const TilePos& tile : tiles) object("wall", tile.x, tile.y).manageCollisionMap("set");
  }
  // Queues one answer; sprite and evo are the same each time, so only the action decides what
  // happens.
  void answer(const std::string& spawnAction) {
    answers.push_back(
        {{"action", "uSpawnFollowerRequest"}, {"spawnAction", spawnAction}, {"spriteId", 116}, {"evoId", 7}});
  }
  // The request and its answer, then the portal's 800 ms (twice for a swap).
  void summon() {
    follower::summonFollower();
    // Called for the message exchange it lets happen; the count is not needed here.
    received("uSpawnFollowerRequest");
    // A swap runs the portal twice, 2 * 800 = 1600 ms, which leaves 200 ms to spare.
    wait(1800);
    received("uSpawnFollower");
  }
  // Null while no follower is out, which the hide test relies on.
  actor* shown() const { return actor_registry::of(d.actors.follower); }

  std::vector<Json> answers;
};

TEST_F(Follower, TheFollowerAppearsOnTheFirstFreeReachableTileAroundThePlayer) {
  struct Case {
    std::vector<TilePos> walls;
    TilePos expected;
  };
  // With no walls the tile up and left of the player is taken. A wall at (8, 7) moves the place on
  // to (10, 7), although it does not stand on (9, 7) itself. With the row above and the left tile
  // walled it is the right tile, and with all eight neighbours walled a tile away from the player,
  // (9, 2).
  const std::vector<Case> cases = {
      {{}, {9, 7}},
      {{{8, 7}}, {10, 7}},
      {{{9, 7}, {10, 7}, {11, 7}, {9, 8}}, {11, 8}},
      {{{9, 7}, {10, 7}, {11, 7}, {9, 8}, {11, 8}, {9, 9}, {10, 9}, {11, 9}}, {9, 2}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Each case starts without the walls of the one before; otherwise they would add up.
    objects.clear();
    wall(cases[i].walls);
    EXPECT_EQ(follower::spawnPlace(player()), cases[i].expected) << "case " << i;
  }
}

TEST_F(Follower, ASpawnAnswerShowsTheFollowerThroughThePortalAndFollows) {
  answer("spawn");
  follower::summonFollower();
  // Sent before the first answer can arrive, so the pending request has to hold this one back.
  follower::summonFollower();
  EXPECT_EQ(received("uSpawnFollowerRequest"), 1u) << "the second waits for the first";
  EXPECT_EQ(server->received("uSpawnFollowerRequest")[0].value("triggerChange", false), true);
  ASSERT_NE(shown(), nullptr);
  EXPECT_TRUE(shown()->inAnimation);
  EXPECT_EQ((TilePos{shown()->x, shown()->y}), (TilePos{9, 7}));
  const std::vector<Json> spawned = server->received("uSpawnFollower");
  ASSERT_EQ(spawned.size(), 1u);
  EXPECT_EQ(spawned[0]["x"], 9);
  EXPECT_EQ(spawned[0]["instantShow"], false);
  // The answer alone does not release the request. The flag stays set until the portal's 800 ms
  // are over, which the wait of 900 covers.
  EXPECT_TRUE(d.spawnFollowerRequestSent);
  wait(900);
  EXPECT_FALSE(d.spawnFollowerRequestSent);
  EXPECT_FALSE(shown()->inAnimation);
  EXPECT_EQ(player().follower.follower.get(), shown());
}

TEST_F(Follower, EveryAnswerReleasesTheRequest) {
  // With no follower out, "hide" has nothing to hide, and "later" is no known action. Both must
  // still clear the flag, or the next summon would be held back.
  for (const char* unknown : {"hide", "later"}) {
    answer(unknown);
    summon();
    EXPECT_FALSE(d.spawnFollowerRequestSent) << unknown << " without a follower";
  }
  answer("spawn");
  summon();
  answer("swap");
  summon();
  const std::vector<Json> unspawned = server->received("uUnspawnFollower");
  ASSERT_EQ(unspawned.size(), 1u);
  EXPECT_EQ(unspawned[0]["isSwap"], true);
  // One from the first spawn and one from the second half of the swap.
  EXPECT_EQ(server->received("uSpawnFollower").size(), 2u) << "hidden first, then shown again";
  ASSERT_NE(shown(), nullptr);
  EXPECT_FALSE(d.spawnFollowerRequestSent);

  answer("hide");
  summon();
  EXPECT_EQ(shown(), nullptr);
  // One from the swap and one from this hide.
  EXPECT_EQ(server->received("uUnspawnFollower").size(), 2u);
  EXPECT_FALSE(d.spawnFollowerRequestSent);
}

TEST_F(Follower, ANewFollowerKeepsTheOldOnesTileAndEvoUnlessGivenOthers) {
  follower::createFollower({.spriteId = 116, .evoId = 3, .locX = 12, .locY = 9, .direction = 2});
  // Neither value takes effect here: locX comes without a locY, and evo 5 comes with the sprite
  // the old follower already has. The new one stands at (12, 9), not at x 14, and keeps evo 3.
  actor* next = follower::createFollower({.spriteId = 116, .evoId = 5, .locX = 14});
  ASSERT_EQ(next, shown());
  EXPECT_EQ((TilePos{next->x, next->y}), (TilePos{12, 9}));
  EXPECT_EQ(next->direction, 2);
  EXPECT_EQ(next->evoId, 3);
  EXPECT_EQ(next->movement, "Random3x3");
}

}  // namespace
