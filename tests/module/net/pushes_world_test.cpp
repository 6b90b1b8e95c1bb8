// The lasting pushes over the game link into the entered world, the real
// client against the test servers: another player arrives, steps, hops,
// shows an emote and leaves; a character walks; a wild evo is put on the
// tile the server names.
#include <gtest/gtest.h>

#include "data/data.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "support/entered_world.h"

namespace {

// Sends pushes from the test game server through the real link, so their effects come some frames
// later. The tests therefore wait with runUntil for a state instead of reading it straight after a
// push.
class PushesInTheWorld : public EnteredWorld {
 protected:
  void push(const Json& message) { h.servers().game().pushAll(message); }
  // Looks the player up anew on each call and gives null before the arrival and after the leaving,
  // so the same call serves to wait for both.
  static actor* other() {
    const auto& players = data().actors.multiplayer;
    const auto found = players.find("21");
    return found != players.end() ? actor_registry::of(found->second.player) : nullptr;
  }
  static TilePos tileOf(const actor* a) { return {a->x, a->y}; }
};

}  // namespace

TEST_F(PushesInTheWorld, AnotherPlayerArrivesStepsHopsEmotesAndLeaves) {
  push({{"action", "userJoin"}, {"user", {{"userId", "21"}, {"x", 12}, {"y", 9}, {"mapId", 1}}}});
  // Sent right behind the join, before any frame has run. The step can succeed only if the
  // messages are handled in their order, as it needs the player that the join makes.
  push({{"action", "uMove"},
        {"userId", 21},
        {"x", 13},
        {"y", 9},
        {"mapId", 1},
        {"moveTime", 200},
        {"info", {{"collision", false}, {"checkDir", 4}}}});
  // Waits for the step to begin before waiting for its end. The second wait alone would be met at
  // once by a player who has not started yet.
  ASSERT_TRUE(h.runUntil([] { return other() != nullptr && other()->enterFrameMove; }));
  ASSERT_TRUE(h.runUntil([] { return !other()->enterFrameMove; }));
  EXPECT_EQ(tileOf(other()), (TilePos{13, 9}));

  push({{"action", "uJump"}, {"userId", "21"}, {"direction", 1}});
  push({{"action", "uEmote"}, {"userId", 21}, {"emojiNum", 2}});
  // Again the start is awaited before the end, and the emote sent along with the hop must be there
  // by then.
  ASSERT_TRUE(h.runUntil([] { return other()->inJump; }));
  EXPECT_TRUE(other()->emoji);
  ASSERT_TRUE(h.runUntil([] { return !other()->inJump; }));
  EXPECT_EQ(other()->direction, 1);

  push({{"action", "userLeft"}, {"user_id", 21}});
  ASSERT_TRUE(h.runUntil([] { return other() == nullptr; }));
}

TEST_F(PushesInTheWorld, ACharacterWalksAndAWildEvoTakesItsTile) {
  actor* character = dynamic_cast<actor*>(data().actors.character(1, 11));
  ASSERT_NE(character, nullptr);
  push({{"action", "actorMovement"},
        {"actor_id", "11"},
        {"mapId", 1},
        {"state_id", "1"},
        {"actorPosition", {{"x", 6}, {"y", 8}}},
        {"speed", 200}});
  // Pushed while the character's walk is still to come, so the two must not disturb each other.
  push({{"action", "getWildEvoPositions"}, {"mapId", 1}, {"activeEvo", {{"3", {{"x", 5}, {"y", 4}}}}}});
  const actor* evo = actor_registry::of(data().wildMon.at("1").at("3"));
  ASSERT_TRUE(h.runUntil([&] { return evo->x == 5; }));
  EXPECT_EQ(tileOf(evo), (TilePos{5, 4}));
  // Asks for the end of the walk as well as the tile, so that the test does not stop in the middle
  // of the step.
  ASSERT_TRUE(h.runUntil([&] { return character->x == 6 && !character->isMoving; }));
  EXPECT_EQ(tileOf(character), (TilePos{6, 8}));
}
