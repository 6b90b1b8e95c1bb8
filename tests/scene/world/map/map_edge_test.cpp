// Seamless edges against a game server on loopback: the appends one at a
// time, the entry, the delayed unload and its cancelling, a plane that does
// not grow over many crossings, and a full change that waits for the entry.
#include <gtest/gtest.h>

#include "module/net/client.h"
#include "scene/world/actor/actor_fixture.h"
#include "scene/world/hyperloop.h"
#include "support/link_server.h"

namespace {

// Maps 1, 2 and 4 in a row (1 west of 2, 4 north of 2); the player stands on map 1.
class Edges : public ActorTest {
 protected:
  // The handlers are registered before the client connects, so that its first requests already
  // find an answer. The frames at the end give the connection time to stand.
  void SetUp() override {
    ActorTest::SetUp();
    actor_module::createPlayer();
    server = support::LinkServer::create({.name = "game"});
    ASSERT_NE(server, nullptr);
    // Returns the collision table of the requested map alone, as the appends ask for one map at a
    // time.
    server->on("getMoreGameData", [this](support::Peer& peer, const Json& message) {
      const std::string key = json::asString(message["mapId"]).value_or("");
      peer.send({{"action", "getMoreGameData"},
                 {"collisionMap", {{key, world.extras()["collisionMap"][key]}}},
                 {"duelZones", Json::object()}});
    });
    server->on("uEnterMap", [](support::Peer& peer, const Json&) {
      peer.send({{"action", "uEnterMap"}, {"freshActorData", Json::object()}});
    });
    server->on("leaveMap", [](support::Peer& peer, const Json&) { peer.send({{"action", "leaveMap"}}); });
    client::connect({{"host", "127.0.0.1"}, {"port", server->port()}}, {});
    pump(20);
  }
  // The client lets go of the connection before the base fixture takes the rest down.
  void TearDown() override {
    client::reset();
    ActorTest::TearDown();
  }
  // Steps client and server in turn. Running the client alone would leave its requests unanswered.
  void pump(int count) {
    for (int i = 0; i < count; ++i) {
      rt.step();
      server->poll();
    }
  }
  // Thirty frames are enough for the appends and the entry, yet far below the 3000 ms after which
  // a map is unloaded.
  void cross(MapId into) {
    manager().enterConnectedMap(into);
    pump(30);
  }
  // What went to the server since the last call, as "action" or "action mapId".
  std::vector<std::string> sent() {
    std::vector<std::string> actions;
    const auto& all = server->received();
    for (; seen < all.size(); ++seen) {
      const Json& message = all[seen];
      const std::string action = json::getString(message, "action");
      // Sent by the clock and not by the crossing, so it would make the expected lists depend on
      // timing.
      if (action == "keepAlive") continue;
      const Json* map = json::find(message, "mapId");
      actions.push_back(map != nullptr ? action + " " + json::asString(*map).value_or("") : action);
    }
    return actions;
  }
  Json last(std::string_view action) const {
    // Needs at least one such message, as back() on an empty list is undefined.
    Json message = server->received(action).back();
    message.erase("packCount");
    return message;
  }
  // Counts the direct children of the plane's layers, so groups left behind by a crossing show up
  // as growth.
  size_t planeSize() const {
    size_t count = 0;
    for (const auto& layer : manager().layerList) count += layer->numChildren();
    return count;
  }
  map_manager& manager() const { return *d.mapManager; }

  std::unique_ptr<support::LinkServer> server;
  size_t seen = 0;
};

}  // namespace

TEST_F(Edges, ACrossingAppendsTheMissingNeighboursOneAtATimeAndEntersAfterTheLast) {
  sent();
  manager().enterConnectedMap(2);
  // Checked before any frame runs: the player belongs to the new map at once, and the exchange
  // with the server follows.
  EXPECT_EQ(actor_registry::player()->mapId, 2);
  EXPECT_EQ(d.playerData["localization"]["map_id"], 2);
  EXPECT_TRUE(actor_registry::player()->firstStepMap);
  pump(30);
  // Maps 1 and 2 are already shown, so of map 2's neighbours only 4 is fetched, and the entry
  // waits for it.
  EXPECT_EQ(sent(), (std::vector<std::string>{"getWildEvoPositions 2", "getMoreGameData 4", "uEnterMap"}));
  const Json entry = last("uEnterMap");
  EXPECT_EQ(entry["newMapId"], 2);
  EXPECT_EQ(entry["oldMapId"], 1);
  EXPECT_EQ(entry["mapsToLoad"], Json::array({4}));
  EXPECT_EQ(entry["loadedMaps"], Json::array({1, 2, 4}));
  EXPECT_EQ(entry["follower_x"], entry["x"]);
  EXPECT_EQ(manager().getLoadedMaps(), (std::vector<MapId>{1, 2, 4}));
  pump(200);
  EXPECT_TRUE(sent().empty()) << "every map shown is a neighbour of map 2";
}

TEST_F(Edges, BackWithinTheDelayCancelsTheUnloadAndTheNextSetComesFromTheMapsShownThen) {
  cross(2);
  cross(1);  // map 4 is no neighbour of map 1: it goes in 3000 ms
  sent();
  pump(60);
  // About 90 frames or 1500 ms after the crossing back, so the unload is still pending.
  cross(2);  // back before that: map 4 stays
  EXPECT_EQ(sent(), (std::vector<std::string>{"getWildEvoPositions 2", "uEnterMap"}));
  EXPECT_EQ(last("uEnterMap")["mapsToLoad"], Json::array()) << "every neighbour shown";
  // Well over 3000 ms, so a timer that had survived would have fired by now.
  pump(200);
  EXPECT_TRUE(sent().empty());
  EXPECT_TRUE(manager().loadedMaps.contains(4));
  cross(1);
  sent();
  pump(140);  // 170 frames after the crossing: not yet 3000 ms
  EXPECT_TRUE(sent().empty());
  // Now 190 frames, about 3167 ms at sixty a second, so the delay has just run out.
  pump(20);
  EXPECT_EQ(sent(), std::vector<std::string>{"leaveMap"});
  EXPECT_EQ(
      last("leaveMap"),
      (Json{{"action", "leaveMap"}, {"space", "world"}, {"unloadedMaps", {4}}, {"loadedMaps", {1, 2}}}));
  EXPECT_FALSE(manager().loadedMaps.contains(4));
  EXPECT_FALSE(d.mapPos.contains(4));
}

TEST_F(Edges, TwentyRoundTripsLeaveThePlaneAsTheFirstDid) {
  cross(2);
  cross(1);
  pump(200);
  // The baseline is taken after one full round trip, because the first visit to map 4 builds
  // groups that later trips can use again.
  const size_t first = planeSize();
  for (int trip = 0; trip < 20; ++trip) {
    cross(2);
    cross(1);
    // Lets the unload happen on each trip; without the wait the next crossing would cancel it.
    pump(200);
  }
  EXPECT_EQ(planeSize(), first);
  EXPECT_EQ(manager().getLoadedMaps(), (std::vector<MapId>{1, 2}));
}

TEST_F(Edges, AnUnloadedMapBuiltAgainTakesBackItsGroupsInTheirPlace) {
  cross(2);
  const platform::Group* rowOne = manager().loadedMaps.at(4).rowGroups[0][0].get();
  cross(1);
  pump(200);
  ASSERT_FALSE(manager().loadedMaps.contains(4));
  cross(2);
  ASSERT_TRUE(manager().loadedMaps.contains(4));
  // The same address means that the group outlived the unload and was handed back, not built anew.
  EXPECT_EQ(manager().loadedMaps.at(4).rowGroups[0][0].get(), rowOne);
  // The position is set again from the map's place in tiles, at 16 pixels a tile.
  EXPECT_EQ(manager().loadedMaps.at(4).levelGroups[0]->y, d.mapPos[4].y * 16);
}

TEST_F(Edges, HiddenMapsKeepTheirPlaceAndShowAgain) {
  manager().hideImages(2);
  EXPECT_EQ(manager().getLoadedMaps(), std::vector<MapId>{1});
  // Hiding keeps the map's place, unlike an unload, which erases it.
  EXPECT_TRUE(d.mapPos.contains(2));
  manager().showImages(2);
  EXPECT_EQ(manager().getLoadedMaps(), (std::vector<MapId>{1, 2}));
}

TEST_F(Edges, TheUnloadOfARunningRidesMapEndsTheRide) {
  cross(2);
  // The ride belongs to map 4, the map that goes when the player returns to map 1.
  d.hyperloopInMovement = 4;
  d.hyperLoopAccelerating = true;
  int frames = 0;
  d.accelerateHyperloop =
      platform::runtime().addFrameListener([&frames](const platform::FrameEvent&) { ++frames; });
  cross(1);
  pump(200);
  EXPECT_FALSE(d.hyperloopInMovement);
  EXPECT_FALSE(d.hyperLoopAccelerating);
  // A local snapshot, not the fixture's message cursor of the same name.
  const int seen = frames;
  pump(5);
  EXPECT_EQ(frames, seen) << "its per-frame animation is gone";
}

TEST_F(Edges, AFullChangeBegunWhileTheEntryIsAwaitedWaitsForItsAnswer) {
  sent();
  manager().enterConnectedMap(2);
  // No frame runs between the two calls, so the change begins with the crossing's exchange still
  // open. Map 3 must not be asked for before the entry has gone out.
  manager().changeMap(3);
  pump(40);
  const std::vector<std::string> order = sent();
  // Guards the iterators below; messages after the fifth are not compared.
  ASSERT_GE(order.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 5),
            (std::vector<std::string>{"getWildEvoPositions 2", "getMoreGameData 4", "uEnterMap",
                                      "getMoreGameData 3", "leaveMap"}));
}

TEST_F(Edges, AnEdgeUnloadUnloadsEvenAfterADoorThatKeepsMaps) {
  // Leaves the state a full change through that door would have set, which the edge unload must
  // not take as its own.
  d.oldMapId = 1;
  d.transitionNum = 2;  // map 1's walk-in, whose record keeps the maps of a full change
  // Makes sure the fixture's door really keeps maps, as the test would prove nothing otherwise.
  ASSERT_TRUE(json::getBool(d.transitions["1"][2], "dont_unload"));
  cross(2);
  cross(1);
  pump(200);
  EXPECT_FALSE(manager().loadedMaps.contains(4));
  EXPECT_FALSE(d.mapPos.contains(4));
}
