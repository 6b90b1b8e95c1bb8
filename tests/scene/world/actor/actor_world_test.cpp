// The player's actor made by the real creation in the entered world: the
// evening's day and night switch runs with it end to end.
#include <gtest/gtest.h>

#include <optional>

#include "data/data.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/map/map_manager.h"
#include "support/harness.h"
#include "support/world_entry.h"

namespace {

// Boots the game, enters a world with a real player and moves the server's clock to the evening to
// watch the switch to night. SetUp loads the actor module and installs the world entry before
// booting, because the boot is what uses them. The test then waits for the switch to be both
// requested and finished, and checks the lights and the player afterwards.
constexpr long long evening = 1767225600 + 20 * 3600;  // 2026-01-01 20:00 UTC

class PlayerInTheWorld : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.ready());
    actor_module::load();
    entry.emplace(support::WorldEntryOptions{.createPlayer = support::createRealPlayer});
    ASSERT_TRUE(h.boot());
    ASSERT_TRUE(h.runUntil([&] { return entry->entries() == 1; }, 3000));
  }
  // The entry goes before the session is reset; the harness, a member, outlives both.
  void TearDown() override {
    entry.reset();
    support::resetSession();
  }

  support::Harness h;
  std::optional<support::WorldEntryStandIn> entry;
};

}  // namespace

TEST_F(PlayerInTheWorld, AtHourTwentyTheSwitchRunsOnceTurnsTheLightsOnAndFreesThePlayer) {
  actor* player = actor_registry::player();
  ASSERT_NE(player, nullptr);
  EXPECT_FALSE(player->stop);
  EXPECT_EQ(data().dayTime, "day");
  h.servers().setServerTime(evening);
  ASSERT_TRUE(h.runUntil(
      [&] { return !h.servers().game().received("dayNightChange").empty() && !data().inDayNightChange; }));
  // The extra 120 frames give a repeated request time to arrive before the count is taken.
  h.runFrames(120);
  EXPECT_EQ(h.servers().game().received("dayNightChange").size(), 1u);
  const MapDisplay& one = data().mapManager->loadedMaps.at(1);
  EXPECT_TRUE(one.lightTop->isVisible);
  EXPECT_TRUE(one.lightBottom->isVisible);
  EXPECT_EQ(actor_registry::player(), player) << "the same actor, never re-created";
  EXPECT_FALSE(player->stop);
}
