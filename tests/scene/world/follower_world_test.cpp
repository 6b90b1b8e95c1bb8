// The follower in the entered world, the real client against the test
// servers: a tap on the summon box brings it out through the portal, it keeps
// up with the walking player, and a second tap puts it away; a wild evo that
// noticed the player answers with its path and chases the player.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "data/data.h"
#include "module/follower_swap_box.h"
#include "platform/runtime.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/follower.h"
#include "scene/world/hud/hud.h"
#include "scene/world/map/map_manager.h"
#include "support/harness.h"
#include "support/world_entry.h"

namespace {

using support::Peer;

class FollowerInTheWorld : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.ready());
    actor_module::load();
    follower::load();
    follower_swap_box_module::install();
    entry.emplace(support::WorldEntryOptions{
        .createPlayer = [](map_manager&,
                           bool inOutChange) { actor_module::createPlayer({.inOutChange = inOutChange}); },
        .freshActorData = h.servers().world().freshActorData(h.servers().currentTime())});
    // The server toggles the follower of the favourite, evo 1 with sprite 101.
    h.servers().game().on("uSpawnFollowerRequest", [this](Peer& peer, const Json&) {
      peer.send({{"action", "uSpawnFollowerRequest"},
                 {"spawnAction", out ? "hide" : "spawn"},
                 {"spriteId", 101},
                 {"evoId", 1}});
      out = !out;
    });
    ASSERT_TRUE(h.boot());
    ASSERT_TRUE(h.runUntil([&] { return entry->entries() == 1; }, 3000));
    shown = hud::create({}, data().mapManager->hudGroup.get());
    data().headUpDisplay = shown;
    shown->fade("in");
    ASSERT_NE(player(), nullptr);
  }
  void TearDown() override {
    shown.reset();
    entry.reset();
    support::resetSession();
  }

  actor* player() const { return actor_registry::player(); }
  actor* follower() const { return actor_registry::of(data().actors.follower); }
  size_t received(std::string_view action) { return h.servers().game().received(action).size(); }
  void tapSummonBox() {
    auto* box = dynamic_cast<follower_swap_box*>(shown->summonButton.get());
    ASSERT_NE(box, nullptr);
    const platform::Bounds bounds = box->summonButton->group->contentBounds();
    const double x = (bounds.xMin + bounds.xMax) / 2;
    const double y = (bounds.yMin + bounds.yMax) / 2;
    auto& input = platform::runtime().input();
    input.touch(platform::TouchPhase::Began, x, y, 1);
    h.step();
    input.touch(platform::TouchPhase::Ended, x, y, 1);
    h.step();
  }
  // Holds a walking key until the player has set out for the tile, and lets it come to rest there.
  void walkTo(const std::string& key, int x, int y) {
    platform::runtime().input().key({.phase = platform::KeyPhase::Down, .keyName = key});
    const bool reached = h.runUntil([&] { return player()->x == x && player()->y == y; }, 600);
    platform::runtime().input().key({.phase = platform::KeyPhase::Up, .keyName = key});
    ASSERT_TRUE(reached) << key << " stopped at " << player()->x << "," << player()->y;
    ASSERT_TRUE(h.runUntil([&] { return !player()->isMoving; }, 120));
  }

  support::Harness h;
  std::optional<support::WorldEntryStandIn> entry;
  std::shared_ptr<hud> shown;
  bool out = false;
};

}  // namespace

TEST_F(FollowerInTheWorld, TheSummonBoxBringsTheFollowerOutItKeepsUpAndASecondTapPutsItAway) {
  tapSummonBox();
  ASSERT_TRUE(h.runUntil([&] { return follower() != nullptr && !follower()->inAnimation; }, 200));
  EXPECT_EQ(received("uSpawnFollowerRequest"), 1u);
  EXPECT_EQ(received("uSpawnFollower"), 1u);
  EXPECT_EQ(follower()->x, 9) << "up and left of the player at (10, 8)";
  EXPECT_EQ(follower()->y, 7);

  // A dozen steps: right, up the open column 13, left along row 3.
  walkTo("right", 13, 8);
  walkTo("up", 13, 3);
  walkTo("left", 9, 3);
  ASSERT_TRUE(h.runUntil([&] { return !follower()->goToActive && !follower()->isMoving; }, 600));
  EXPECT_LE(std::abs(follower()->x - player()->x), 2);
  EXPECT_LE(std::abs(follower()->y - player()->y), 2);
  EXPECT_LT(follower()->y, 6) << "it walked along";

  tapSummonBox();
  ASSERT_TRUE(h.runUntil([&] { return follower() == nullptr; }, 200));
  EXPECT_EQ(received("uUnspawnFollower"), 1u);
  EXPECT_EQ(received("uSpawnFollowerRequest"), 2u);
  EXPECT_FALSE(data().spawnFollowerRequestSent);
}

// Wild evo 3 stands at (4, 3) in the grass of columns 3 to 8, rows 2 to 5.
TEST_F(FollowerInTheWorld, AWildEvoThatNoticesThePlayerReportsItsPathAndChasesOnTheAnswer) {
  walkTo("left", 8, 8);
  walkTo("up", 8, 5);
  h.servers().game().pushAll({{"action", "evoAttention"}, {"mapId", 1}, {"spawnPointId", 3}});
  ASSERT_TRUE(h.runUntil([&] { return received("evoAttentionAccept") == 1; }, 60));
  const Json sent = h.servers().game().received("evoAttentionAccept")[0];
  EXPECT_EQ(sent["spawnPointId"], 3);
  EXPECT_EQ(sent["pathLength"], 3) << "start, the corner and the player's tile";

  h.servers().game().pushAll(
      {{"action", "evoAttentionAccept"}, {"mapId", 1}, {"spawnPointId", 3}, {"speed", 200}});
  const auto beside = [&] {
    const auto map = data().wildMon.find("1");
    if (map == data().wildMon.end() || !map->second.contains("3")) return false;
    const actor* evo = actor_registry::of(map->second.at("3"));
    return evo != nullptr && std::abs(evo->x - player()->x) + std::abs(evo->y - player()->y) == 1;
  };
  EXPECT_TRUE(h.runUntil(beside, 600));
}

// The door of map 1 at (16, 6) leads into the house, map 3, at its door (5, 8).
TEST_F(FollowerInTheWorld, AFullMapChangeMakesTheFollowerAgainOnTheArrivalTileAndItFollows) {
  tapSummonBox();
  ASSERT_TRUE(h.runUntil([&] { return follower() != nullptr && !follower()->inAnimation; }, 200));
  const platform::Handle<actor> before(follower());
  walkTo("up", 10, 7);
  walkTo("right", 16, 7);
  platform::runtime().input().key({.phase = platform::KeyPhase::Down, .keyName = "up"});
  ASSERT_TRUE(h.runUntil([&] { return player()->mapId == 3; }, 1200)) << "into the door";
  platform::runtime().input().key({.phase = platform::KeyPhase::Up, .keyName = "up"});
  EXPECT_EQ(before.get(), nullptr) << "the old follower went with the old map";
  ASSERT_NE(follower(), nullptr);
  EXPECT_EQ(follower()->mapId, 3);
  EXPECT_EQ(follower()->x, 5);
  EXPECT_EQ(follower()->y, 8);
  EXPECT_EQ(follower()->spriteId, 101);
  EXPECT_EQ(follower()->followActor.get(), player());

  ASSERT_TRUE(h.runUntil([&] { return !player()->stop && !player()->isMoving; }, 600));
  ASSERT_NE(follower(), nullptr);
  EXPECT_LE(std::abs(follower()->x - player()->x) + std::abs(follower()->y - player()->y), 2);
}
