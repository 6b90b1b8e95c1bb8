// The HUD over the entered world, the real client against the test servers:
// the arrow keys walk the player, Left Control turns it in place, Space asks
// the character ahead what it offers, and a drag on the pad walks it.
#include <gtest/gtest.h>

#include <optional>

#include "data/data.h"
#include "platform/runtime.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/hud/hud.h"
#include "scene/world/map/map_manager.h"
#include "support/harness.h"
#include "support/world_entry.h"

namespace {

class HudInTheWorld : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(h.ready());
    actor_module::load();
    entry.emplace(support::WorldEntryOptions{
        .createPlayer =
            [](map_manager &, bool inOutChange) {
              actor_module::createPlayer({.inOutChange = inOutChange});
            },
        .freshActorData =
            h.servers().world().freshActorData(h.servers().currentTime())});
    ASSERT_TRUE(h.boot());
    ASSERT_TRUE(h.runUntil([&] { return entry->entries() == 1; }, 3000));
    // What the world entry will do: the HUD in the manager's HUD group, faded
    // in.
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

  actor *player() const { return actor_registry::player(); }
  void key(platform::KeyPhase phase, const std::string &name) {
    platform::runtime().input().key({.phase = phase, .keyName = name});
    h.step();
  }
  size_t received(std::string_view action) {
    return h.servers().game().received(action).size();
  }
  bool atRest() const { return !player()->isMoving; }

  support::Harness h;
  std::optional<support::WorldEntryStandIn> entry;
  std::shared_ptr<hud> shown;
};

} // namespace

TEST_F(HudInTheWorld,
       KeysWalkAndTurnThePlayerSpaceAsksTheCharacterAheadAndADragWalks) {
  // From (10, 8) the player walks left until character 11 at (5, 8) stands in
  // its way.
  key(platform::KeyPhase::Down, "left");
  ASSERT_TRUE(h.runUntil([&] { return player()->x == 6 && atRest(); }, 600));
  EXPECT_GE(received("uMove"), 4u);
  const size_t moves = received("uMove");
  key(platform::KeyPhase::Down, "leftControl");
  h.runFrames(30);
  EXPECT_EQ(data().movement, Data::movementStop);
  EXPECT_EQ(player()->x, 6);
  EXPECT_EQ(player()->direction, 2);
  EXPECT_EQ(received("uMove"), moves);
  const auto turns = h.servers().game().received("uTurn");
  EXPECT_EQ(std::ranges::count_if(turns,
                                  [](const Json &t) {
                                    return t.value("x", 0) == 6 &&
                                           t.value("direction", 0) == 2;
                                  }),
            1);
  key(platform::KeyPhase::Up, "leftControl");
  key(platform::KeyPhase::Up, "left");

  key(platform::KeyPhase::Down, "space");
  key(platform::KeyPhase::Up, "space");
  ASSERT_TRUE(h.runUntil([&] {
    return !data().getPossibleInteractionsSent &&
           received("getPossibleInteractions") == 1;
  }));
  EXPECT_EQ(
      h.servers().game().received("getPossibleInteractions")[0]["actorId"], 11);
  auto *character = static_cast<actor *>(data().actors.character(1, 11));
  ASSERT_NE(character, nullptr);
  EXPECT_EQ(character->headButtons.size(), 1u);
  EXPECT_EQ(data().activeInteraction.get(), character);

  // A drag down on the pad walks the player down.
  const double x = 60;
  const double y = 80;
  platform::runtime().input().touch(platform::TouchPhase::Began, x, y, 1);
  h.step();
  platform::runtime().input().touch(platform::TouchPhase::Moved, x, y + 40, 1);
  h.step();
  ASSERT_TRUE(h.runUntil([&] { return player()->y > 8; }, 120));
  platform::runtime().input().touch(platform::TouchPhase::Ended, x, y + 40, 1);
  ASSERT_TRUE(h.runUntil([&] { return atRest(); }, 120));
  EXPECT_GT(received("uMove"), moves);
  EXPECT_EQ(data().movement, Data::movementStop);
}
