// The world's object and server pushes on the real client against the test
// servers: the rescue into another map, the restart banner until the lost
// link is made again, and the developer console the server switches on.
#include <gtest/gtest.h>

#include "app/app.h"
#include "data/data.h"
#include "module/developer_console.h"
#include "module/gui/scrollView.h"
#include "module/net/server_restart.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/hud/hud_slots.h"
#include "scene/world/jail.h"
#include "scene/world/map/map_manager.h"
#include "scene/world/startup_roads.h"
#include "scene/world/startup_world.h"
#include "support/entered_world.h"

namespace {

// Drives a booted client with JSON messages pushed from the test game server, then checks the
// client's state and what the server received in return. The fixture enters the world through its
// base class before it installs the restart banner, and teardown undoes the two in reverse order.
// Each step after a push waits with runUntil on a condition, because the message needs some frames
// to reach the client. The console test stands outside the fixture: its switch has to be in the
// player record before boot, so it builds its own harness and clears the shared slots itself.
class WorldObjectsEndToEnd : public EnteredWorld {
 protected:
  void SetUp() override {
    EnteredWorld::SetUp();
    server_restart::install();
  }
  void TearDown() override {
    server_restart::remove();
    EnteredWorld::TearDown();
  }
  void push(const Json& message) { h.servers().game().pushAll(message); }
  // Returns an empty value while no player actor is registered, so a condition can be polled in
  // the middle of a map change.
  static std::optional<MapId> playerMap() {
    const actor* player = actor_registry::player();
    return player != nullptr ? player->mapId : std::nullopt;
  }
};

}  // namespace

TEST_F(WorldObjectsEndToEnd, ARescueIntoAnotherMapChangesTheMapAndPutsThePlayerOnTheCheckpoint) {
  ASSERT_EQ(playerMap(), 1);
  push({{"action", "useRescueService"},
        {"backToCheckpoint",
         {{"map_id", 4}, {"x", 10}, {"y", 8}, {"layer", 1}, {"direction", 3}, {"last_outside_map", 1}}},
        {"playerParty", data().playerParty},
        {"paid", false}});
  // The order of the two conditions matters: playerMap() equals 4 only when a player is
  // registered, so the dereference after it never meets a null pointer.
  ASSERT_TRUE(h.runUntil([] { return playerMap() == 4 && !actor_registry::player()->stop; }, 1200));
  EXPECT_EQ(h.servers().game().received("leaveMap").size(), 1u);
  const Json entered = h.servers().game().received("uEnterMap").back();
  EXPECT_EQ(entered["newMapId"], 4);
  EXPECT_EQ(entered["dontSaveLastOutside"], true);
  const actor& player = *actor_registry::player();
  EXPECT_EQ((TilePos{player.x, player.y}), (TilePos{10, 8}));
  EXPECT_EQ(player.layer, 5);
  EXPECT_TRUE(data().mapManager->loadedMaps.contains(4));
}

TEST_F(WorldObjectsEndToEnd, TheRestartBannerKeepsTheNewestTimeUntilTheLostLinkIsMadeAgain) {
  push({{"action", "serverRestart"}, {"timeLeft", "5:00"}});
  push({{"action", "serverRestart"}, {"timeLeft", "4:59"}});
  // value_or covers the frames before any banner exists. A banner still at 5:00 does not end the
  // wait.
  ASSERT_TRUE(
      h.runUntil([] { return server_restart::shownText().value_or("").find("4:59") != std::string::npos; }));
  // Closing the server's end is the lost link. The first loginUser came from entering the world,
  // so a second one shows that the client logged in again.
  h.servers().game().lastPeer()->close();
  ASSERT_TRUE(h.runUntil([] { return !server_restart::shownText(); }, 600));
  ASSERT_TRUE(h.runUntil([&] { return h.servers().game().received("loginUser").size() == 2; }, 600));
}

TEST_F(WorldObjectsEndToEnd, TheDeviceReportGoesOutWhenTheServerAsks) {
  push({{"action", "getDeviceInfo"}});
  ASSERT_TRUE(h.runUntil([&] { return !h.servers().game().received("updateDeviceInfo").empty(); }));
  const Json report = h.servers().game().received("updateDeviceInfo")[0];
  EXPECT_EQ(report["deviceId"], data().deviceName());
  // The axes are crossed: the reported width is the rounded content height, and the reported
  // height is the rounded content width.
  EXPECT_EQ(report["screenWidth"], std::lround(data().contentHeight));
  EXPECT_EQ(report["screenHeight"], std::lround(data().contentWidth));
}

// The real world entry with the server's "showConsole": every line from then on
// is in the console's view.
TEST(DeveloperConsoleEndToEnd, TheServerSwitchesTheConsoleOnAndItShowsEveryLineAfterwards) {
  support::World world = support::World::standard();
  // Has to be written before the world is moved into the harness.
  world.player()["misc"]["other_data"] = "showConsole";
  support::Harness h({.world = std::move(world)});
  ASSERT_TRUE(h.ready());
  installSessionSlots();
  ASSERT_TRUE(h.boot());
  ASSERT_TRUE(h.runUntil([] { return data().startOver && !data().isStartingUp; }, 4000));
  ASSERT_TRUE(data().console);
  // An action the client does not know makes it print a predictable line, which serves as the text
  // to look for.
  h.servers().game().pushAll({{"action", "noSuchPush"}});
  ASSERT_TRUE(h.runUntil([] {
    const auto& lines = data().printMessages;
    return !lines.empty() && lines.back() == "Unknown action: noSuchPush";
  }));
  EXPECT_TRUE(h.console().contains("Unknown action: noSuchPush")) << "the output still gets it";
  closeScreens();
  developer_console::unload();
  // The slots are reached through references that outlive this test, so they are emptied by hand
  // before the session is reset.
  startup::roadSlots() = {};
  startup::worldEntrySlots() = {};
  jail::jailSlots() = {};
  hudSlots() = {};
  mapManagerSlots() = {};
  support::resetSession();
}
