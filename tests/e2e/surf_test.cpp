// The surf game's pushes on the real client against the test servers: other
// players' boards and boosts, the own boost ended by the lap clock's push,
// the new record, and a rescue in the middle of a round that leaves nothing
// of the game behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "data/data.h"
#include "module/follower_swap_box.h"
#include "module/sound/music.h"
#include "platform/null/null_audio.h"
#include "platform/runtime.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/actor_surf.h"
#include "scene/world/hud/hud.h"
#include "scene/world/map/map_manager.h"
#include "scene/world/surf_clock.h"
#include "scene/world/surf_game.h"
#include "support/display_tree.h"
#include "support/entered_world.h"

namespace {

// Pushes carry this id as a number or as text, while the table of other players is keyed by its
// text form.
constexpr long long otherId = 44;

// Adds to the entered world what a surf round needs: music, the game, its clock, the follower swap
// box and a HUD. The tests then play the server, pushing messages and watching both the client's
// state and what it sends back.
class SurfEndToEnd : public EnteredWorld {
 protected:
  void SetUp() override {
    EnteredWorld::SetUp();
    // A fatal failure in the base only leaves the base's own function. Going on would use a map
    // manager that may not be there.
    if (HasFatalFailure()) return;
    loaded = music::load(audio);
    surf_game::load();
    surf_clock::load();
    follower_swap_box_module::install();
    shown = hud::create({}, data().mapManager->hudGroup.get());
    data().headUpDisplay = shown;
    shown->fade("in");
  }
  // The round's clock and buttons go first, then the HUD and the music, and the world they live in
  // last. The first test never starts a round, so both removals must also cope with nothing to
  // remove.
  void TearDown() override {
    surf_clock::remove();
    surf_game::removeSurfButtons();
    shown.reset();
    loaded = {};
    EnteredWorld::TearDown();
  }
  void push(const Json& message) { h.servers().game().pushAll(message); }
  size_t received(std::string_view action) { return h.servers().game().received(action).size(); }
  static actor& player() { return *actor_registry::player(); }
  // Null until the join has been handled. It is looked up anew on each call, so no test keeps a
  // pointer to an actor that has gone.
  static actor* other() {
    const auto& players = data().actors.multiplayer;
    const auto found = players.find(std::to_string(otherId));
    return found != players.end() ? actor_registry::of(found->second.player) : nullptr;
  }
  // What the script's round start puts up: the board, the controls and the clock.
  void startRound() {
    actor_surf::callSurfBoard(player(), 2);
    surf_game::surfMove(player(), "start");
    // The record is in milliseconds: 75123 is one minute, 15 seconds and 123, shown as "1 : 15 .
    // 123".
    surf_clock::create(75123);
    // Once the server has the board call, every later push is known to follow the start of the
    // round.
    ASSERT_TRUE(h.runUntil([&] { return received("callSurfBoard") == 1; }));
  }

  // Declared before the loaded music so that it is destroyed after it.
  platform::NullAudio audio{[](const std::string&) { return std::optional<double>(5000); }};
  music::Loaded loaded;
  std::shared_ptr<hud> shown;
};

}  // namespace

TEST_F(SurfEndToEnd, AnotherPlayersBoardAndBoostComeAndGoAndLeaveItsAvatarAsItWas) {
  push({{"action", "userJoin"},
        {"user",
         {{"userId", otherId},
          {"onlineName", "Ann"},
          {"x", 12},
          {"y", 8},
          {"mapId", 1},
          {"direction", 2},
          {"customization", h.servers().world().player()["customization"]}}}});
  ASSERT_TRUE(h.runUntil([] { return other() != nullptr; }));
  // Measured after the join but before the board, so the same size at the end means that board and
  // boost left nothing in the avatar's group.
  const size_t before = support::treeSize(*other()->group());

  push({{"action", "callSurfBoard"}, {"userId", otherId}, {"color", 4}});
  ASSERT_TRUE(h.runUntil([] { return other()->surfBoard.get() != nullptr; }));
  // The first child of a group is drawn first, which puts it behind the others.
  EXPECT_EQ(&other()->group()->child(0), other()->surfBoard.get()) << "the board under the avatar";
  EXPECT_EQ(std::filesystem::path(other()->surfBoard->sheet->path).stem(), "951_ver_1");
  // The id comes as text here and as a number in the other pushes; both must find the same actor.
  push({{"action", "surfBoost"}, {"userId", std::to_string(otherId)}, {"fishCollected", 3}});
  ASSERT_TRUE(h.runUntil([] { return other()->surfBoostSprite.get() != nullptr; }));
  // This flag belongs to the own player, so another player's boost must not set it.
  EXPECT_FALSE(data().inSurfBoost);
  push({{"action", "stopSurfBoost"}, {"userId", otherId}});
  ASSERT_TRUE(h.runUntil([] { return other()->surfBoostSprite.get() == nullptr; }));
  push({{"action", "removeSurfBoard"}, {"userId", otherId}});
  ASSERT_TRUE(h.runUntil([] { return other()->surfBoard.get() == nullptr; }));
  EXPECT_FALSE(other()->surfMiniGame);
  EXPECT_EQ(support::treeSize(*other()->group()), before);
  EXPECT_EQ(received("stopSurfBoost") + received("removeSurfBoard"), 0u) << "nothing of it is the own";
}

TEST_F(SurfEndToEnd, TheLapClockRunsEndsTheOwnBoostTakesTheRecordAndARescueEndsTheRound) {
  platform::Group& stage = platform::runtime().stage();
  h.runFrames(10);  // the HUD settles: its lists make their scroll bars
  const size_t before = support::treeSize(stage);
  ASSERT_NO_FATAL_FAILURE(startRound());
  EXPECT_EQ(surf_clock::bestText(), "1 : 15 . 123");

  // The same push as for another player, but with the own id, so this time the own flag has to
  // change.
  push({{"action", "surfBoost"}, {"userId", player().userId}, {"fishCollected", 6}});
  ASSERT_TRUE(h.runUntil([] { return data().inSurfBoost; }));
  EXPECT_TRUE(player().surfBoostSprite);
  // The lap is the difference of the two times: 4250 - 1000 = 3250 ms, three seconds and 250. The
  // flag is still true, so the boost has to stay.
  push({{"action", "surfTime"}, {"startTime", 1000}, {"currentTime", 4250}, {"inSurfBoost", true}});
  ASSERT_TRUE(h.runUntil([] { return surf_clock::lapText() == "0 : 03 . 250"; }));
  EXPECT_TRUE(player().surfBoostSprite);
  // 66001 - 1000 = 65001 ms gives one minute, five seconds and 001. The flag is now false, which
  // ends the boost and makes the client report it once.
  push({{"action", "surfTime"}, {"startTime", 1000}, {"currentTime", 66001}, {"inSurfBoost", false}});
  ASSERT_TRUE(h.runUntil([&] { return received("stopSurfBoost") == 1; }));
  EXPECT_EQ(surf_clock::lapText(), "1 : 05 . 001");
  EXPECT_FALSE(player().surfBoostSprite);
  EXPECT_FALSE(data().inSurfBoost);

  push({{"action", "newSurfRecord"}, {"newTime", 65001}});
  ASSERT_TRUE(h.runUntil([] { return surf_clock::bestText() == "1 : 05 . 001"; }));

  // The rescue comes while board, controls and clock are still up, so it alone has to clear all of
  // them and tell the server that the board is gone.
  push({{"action", "useRescueService"},
        {"backToCheckpoint", {{"map_id", 1}, {"x", 10}, {"y", 8}, {"layer", 1}, {"direction", 3}}},
        {"paid", false}});
  ASSERT_TRUE(h.runUntil([] { return !player().surfMiniGame; }));
  EXPECT_FALSE(surf_clock::isShown());
  EXPECT_FALSE(player().surfBoard);
  EXPECT_FALSE(data().surfBoostButton.has_value());
  ASSERT_TRUE(h.runUntil([&] { return received("removeSurfBoard") == 1; }));
  h.runFrames(150);  // the record's toast runs its course
  EXPECT_EQ(support::treeSize(stage), before) << "nothing of the round is left on the screen";
}
