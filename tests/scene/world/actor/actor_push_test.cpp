// Pushing the fixture's boulder in the entered world, the real client
// against the test servers: onto the push path, against the ledge and plain
// ground, down the ledge, into the water and into the hole above it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "data/data.h"
#include "module/sound/music.h"
#include "platform/null/null_audio.h"
#include "platform/runtime.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "support/entered_world.h"

namespace {

// With the music module on the null audio, where every catalog sound loads.
class PushInTheWorld : public EnteredWorld {
 protected:
  void SetUp() override {
    EnteredWorld::SetUp();
    sound = music::load(audio);
    music::importMusic();
  }
  void TearDown() override {
    // Unloads the music module while the null audio it plays on still exists.
    sound = {};
    EnteredWorld::TearDown();
  }

  // How often a catalog sound has played.
  size_t played(const std::string& name) const {
    // Goes from the catalog name to its audio id and compares only the file name of each play,
    // whatever the folder. A name missing from the catalog gives just ".mp3", so it counts nothing
    // real.
    const Json entry = json::getObject(data().audioCatalogName, name);
    const Json* id = json::find(entry, "audio_id");
    const std::string file = (id != nullptr ? json::asString(*id).value_or("") : "") + ".mp3";
    return static_cast<size_t>(std::ranges::count_if(audio.plays(), [&](const auto& play) {
      return std::filesystem::path(play.path).filename() == file;
    }));
  }
  // The id must belong to an actor on map 1, because the result of the cast is dereferenced
  // without a check.
  static actor& fixtureObject(long long id) { return *dynamic_cast<actor*>(data().actors.character(1, id)); }
  static actor& boulder() { return fixtureObject(61); }
  static actor& hole() { return fixtureObject(62); }
  static actor& player() { return *actor_registry::player(); }
  static TilePos tileOf(const actor& a) { return {a.x, a.y}; }

  // Pushes the boulder from a tile and runs until the push has ended.
  std::optional<bool> pushFrom(TilePos start, const std::string& direction, actor& pusher,
                               bool repeat = false) {
    // Puts the boulder on its start tile first, so cases do not depend on where the one before
    // left it.
    boulder().sendTo(start.x, start.y);
    std::optional<bool> blocked;
    boulder().push(direction, pusher, repeat, [&](bool flag) { blocked = flag; });
    // No value means the push did not end in time. That equals neither true nor false, so a
    // comparison with either fails.
    if (!h.runUntil([&] { return blocked.has_value(); }, 600)) return std::nullopt;
    return blocked;
  }
  // The messages of an action as the client wrote them, without the link's count.
  std::vector<Json> sent(std::string_view action) {
    // Gives messages just written the time to reach the server.
    h.runFrames(2);
    std::vector<Json> messages = h.servers().game().received(action);
    // The count differs from message to message and would spoil comparing whole messages.
    for (Json& message : messages) message.erase("packCount");
    return messages;
  }

  platform::NullAudio audio{[](const std::string&) -> std::optional<double> { return 100; }};
  // Moves the audio's time along with the frames. Declared after `audio`, so it is destroyed first
  // and the listener cannot outlive what it updates.
  platform::Subscription audioTime = platform::runtime().addFrameListener(
      [this](const platform::FrameEvent& frame) { audio.update(frame.time); });
  music::Loaded sound;
};

// `blocked` is what the callback reports at the end, not whether the boulder moved: with repeat it
// slides from 25 to 27 and still ends as blocked.
struct SlideCase {
  std::string name;
  TilePos start;
  std::string direction;
  bool repeat;
  bool blocked;
  TilePos end;
};

}  // namespace

TEST_F(PushInTheWorld, TheBoulderSlidesOnThePushPathDropsDownTheLedgeAndIsBlockedElsewhere) {
  const SlideCase cases[] = {
      {"one tile onto the push path", {25, 9}, "right", false, false, {26, 9}},
      {"with repeat until the path ends", {25, 9}, "right", true, true, {27, 9}},
      {"down the ledge: two tiles, then the thud", {25, 9}, "down", false, false, {25, 11}},
      {"sideways against the ledge", {27, 10}, "left", false, true, {27, 10}},
      {"onto plain ground", {26, 9}, "up", false, true, {26, 9}},
  };
  // Counts pushes over the whole table. Each call adds exactly one message and one sound, whether
  // it is blocked at once or slides two tiles.
  size_t reported = 0;
  for (const SlideCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pushFrom(c.start, c.direction, boulder(), c.repeat), c.blocked);
    EXPECT_EQ(tileOf(boulder()), c.end);
    EXPECT_FALSE(boulder().pushing);
    EXPECT_FALSE(boulder().hidden);
    const std::vector<Json> pushes = sent("uPush");
    ASSERT_EQ(pushes.size(), ++reported);
    EXPECT_EQ(played("push"), reported);
    EXPECT_EQ(pushes.back(), (Json{{"action", "uPush"}, {"actorId", "61"}, {"mapId", 1}, {"space", "user"}}));
  }
  EXPECT_EQ(played("fallHole"), 1u) << "the drop down the ledge";
}

TEST_F(PushInTheWorld, ABlockedPushEndsAtOnceWithoutMovingAndFreesThePlayer) {
  boulder().sendTo(27, 10);
  player().stop = true;
  std::optional<bool> blocked;
  boulder().push("left", boulder(), false, [&](bool flag) { blocked = flag; });
  // No frame has run since push(), so the callback must have been called from inside it.
  EXPECT_EQ(blocked, true) << "before any frame";
  EXPECT_FALSE(boulder().isMoving);
  // The test set this flag itself. The blocked push clears it even though the boulder, not the
  // player, is the pusher.
  EXPECT_FALSE(player().stop);
  EXPECT_EQ(sent("uPush").size(), 1u);
  EXPECT_EQ(played("push"), 1u);
}

TEST_F(PushInTheWorld, AnObjectWithoutACollisionBoxOrAWayIsBlocked) {
  boulder().collisionCoordinates = {};
  EXPECT_EQ(pushFrom({25, 9}, "right", boulder()), true);
  EXPECT_EQ(tileOf(boulder()), (TilePos{25, 9}));
  // Gives the collision box back, so the next push can only fail because of its direction.
  boulder().takeFrameBoxes(1);
  EXPECT_EQ(pushFrom({25, 9}, "sideways", boulder()), true);
  EXPECT_TRUE(h.console().contains("Actor 61: no push direction sideways"));
  // Both pushes are reported to the server although neither moved the boulder.
  EXPECT_EQ(sent("uPush").size(), 2u);
}

TEST_F(PushInTheWorld, IntoTheWaterTwoTilesWithItsFallReportedOnlyForThePlayersPush) {
  for (const bool byPlayer : {false, true}) {
    SCOPED_TRACE(byPlayer ? "the player's push" : "a script's push");
    // The pusher decides who reports the fall. A script's push passes the boulder itself, so only
    // the second pass sends fallWater, while the sound plays in both.
    EXPECT_EQ(pushFrom({25, 9}, "left", byPlayer ? player() : boulder()), false);
    EXPECT_EQ(tileOf(boulder()), (TilePos{23, 9}));
    EXPECT_EQ(boulder().body->sequence(), "fall_water");
    EXPECT_FALSE(boulder().body->isPlaying()) << "played to its end";
  }
  EXPECT_EQ(played("fallWater"), 2u);
  const std::vector<Json> falls = sent("fallWater");
  ASSERT_EQ(falls.size(), 1u);
  EXPECT_EQ(falls[0], (Json{{"action", "fallWater"},
                            {"actorId", "61"},
                            {"stateId", 1},
                            {"mapId", 1},
                            {"space", "actor"},
                            {"lastFrame", 5}}));
}

TEST_F(PushInTheWorld, IntoTheHoleOneTileTheHoleFillsAndTheBoulderIsGone) {
  for (const bool byPlayer : {false, true}) {
    SCOPED_TRACE(byPlayer ? "the player's push" : "a script's push");
    // The fall of the first pass hides the boulder and turns the hole to frame 2. Both are put
    // back so that the second pass starts the same way.
    boulder().show();
    hole().setLayeredFrame(1);
    EXPECT_EQ(pushFrom({25, 9}, "up", byPlayer ? player() : boulder()), false);
    // One tile up, from y 9 to 8, where the path into the water takes two.
    EXPECT_EQ(tileOf(boulder()), (TilePos{25, 8}));
    EXPECT_EQ(boulder().body->sequence(), "fall_hole");
    EXPECT_TRUE(boulder().hidden);
    EXPECT_EQ(hole().body->frame(), 2);
  }
  EXPECT_EQ(played("fallHole"), 2u);
  const std::vector<Json> falls = sent("fallHole");
  // One message for two falls, as only the player's push reports. It names the hole as well as the
  // boulder, since the fall changes both.
  ASSERT_EQ(falls.size(), 1u);
  EXPECT_EQ(falls[0], (Json{{"action", "fallHole"},
                            {"actorId", "61"},
                            {"stateId", 1},
                            {"mapId", 1},
                            {"space", "actor"},
                            {"lastFrame", 5},
                            {"holeActorId", "62"},
                            {"holeStateId", 1}}));
}
