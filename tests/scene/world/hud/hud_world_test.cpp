// The HUD over the entered world, the real client against the test servers:
// a drag on the pad walks the player or turns it in place, the arrow keys walk
// it, Left Control ends a held walk and Space asks the character ahead what it
// offers.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/data.h"
#include "platform/runtime.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/hud/hud.h"
#include "scene/world/map/map_manager.h"
#include "support/entered_world.h"

namespace {

class HudInTheWorld : public EnteredWorld {
 protected:
  void SetUp() override {
    EnteredWorld::SetUp();
    if (HasFatalFailure()) return;
    // What the world entry will do: the HUD in the manager's HUD group, faded
    // in.
    shown = hud::create({}, data().mapManager->hudGroup.get());
    data().headUpDisplay = shown;
    shown->fade("in");
    ASSERT_NE(player(), nullptr);
  }
  void TearDown() override {
    shown.reset();
    EnteredWorld::TearDown();
  }

  actor* player() const { return actor_registry::player(); }
  void key(platform::KeyPhase phase, const std::string& name) {
    platform::runtime().input().key({.phase = phase, .keyName = name});
    h.step();
  }
  size_t received(std::string_view action) { return h.servers().game().received(action).size(); }
  bool atRest() const { return !player()->isMoving; }
  // A touch on the pad moved by (dx, dy), held for a frame, then lifted.
  void drag(double dx, double dy) {
    // Well inside the pad, below the band it leaves to the top row of buttons.
    constexpr double x = 400;
    constexpr double y = 600;
    auto& input = platform::runtime().input();
    input.touch(platform::TouchPhase::Began, x, y, 1);
    h.step();
    input.touch(platform::TouchPhase::Moved, x + dx, y + dy, 1);
    h.step();
    input.touch(platform::TouchPhase::Ended, x + dx, y + dy, 1);
  }
  long turnsTo(int direction) {
    return std::ranges::count_if(h.servers().game().received("uTurn"),
                                 [&](const Json& t) { return t.value("direction", 0) == direction; });
  }

  std::shared_ptr<hud> shown;
};

}  // namespace

// Character 11 stands at (5, 8); its sprite collides and answers on the row
// above its feet, over columns 5 and 6.
TEST_F(HudInTheWorld, DragsAndKeysWalkAndTurnThePlayerAndSpaceAsksTheCharacterAhead) {
  // A drag up on the pad walks the player from (10, 8) to row 7.
  drag(0, -40);
  ASSERT_TRUE(h.runUntil([&] { return player()->y == 7 && atRest(); }, 120));
  EXPECT_EQ(data().movement, Data::movementStop);
  EXPECT_EQ(received("uMove"), 1u);

  // Left walks until the character stands in the way; Left Control, with Left
  // still held against it, ends the walk.
  key(platform::KeyPhase::Down, "left");
  ASSERT_TRUE(h.runUntil([&] { return player()->x == 7 && atRest(); }, 600));
  EXPECT_EQ(data().movement, 2);
  key(platform::KeyPhase::Down, "leftControl");
  EXPECT_EQ(data().movement, Data::movementStop);
  key(platform::KeyPhase::Up, "leftControl");
  h.runFrames(30);
  key(platform::KeyPhase::Up, "left");
  EXPECT_EQ(player()->x, 7);
  EXPECT_EQ(received("uMove"), 4u);

  // Short drags turn the player in place: down, then back left.
  const long turnsDown = turnsTo(1);
  const long turnsLeft = turnsTo(2);
  drag(0, 20);
  h.runFrames(30);
  EXPECT_EQ(player()->direction, 1);
  drag(-20, 0);
  h.runFrames(30);
  EXPECT_EQ(player()->direction, 2);
  EXPECT_EQ(player()->x, 7);
  EXPECT_EQ(player()->y, 7);
  EXPECT_EQ(received("uMove"), 4u);
  EXPECT_EQ(turnsTo(1), turnsDown + 1);
  EXPECT_EQ(turnsTo(2), turnsLeft + 1);

  // Space asks the character ahead, and its reply raises its bubbles.
  key(platform::KeyPhase::Down, "space");
  key(platform::KeyPhase::Up, "space");
  ASSERT_TRUE(h.runUntil(
      [&] { return !data().getPossibleInteractionsSent && received("getPossibleInteractions") == 1; }));
  EXPECT_EQ(h.servers().game().received("getPossibleInteractions")[0]["actorId"], 11);
  auto* character = static_cast<actor*>(data().actors.character(1, 11));
  ASSERT_NE(character, nullptr);
  EXPECT_EQ(character->headButtons.size(), 1u);
  EXPECT_EQ(data().activeInteraction.get(), character);
}
