// The map manager's collision requests and neighbour appends in a world
// entered by the real client against the test servers: what is asked,
// stored and searched, and a neighbour placed by its transition pair.
#include <gtest/gtest.h>

#include "data/data.h"
#include "scene/world/map/map_manager.h"
#include "support/harness.h"
#include "support/world_entry.h"

namespace {

using support::Peer;

class CollisionData : public testing::Test {
 protected:
  // A failed ASSERT in SetUp keeps the test body from running, so each test can rely on a world
  // that has been entered once.
  void SetUp() override {
    ASSERT_TRUE(h.ready());
    ASSERT_TRUE(h.boot());
    ASSERT_TRUE(h.runUntil([&] { return entry.entries() == 1; }, 3000));
  }
  map_manager& manager() { return *data().mapManager; }
  std::vector<Json> requests() { return h.servers().game().received("getMoreGameData"); }

  support::Harness h;
  support::WorldEntryStandIn entry;
  bool continued = false;
  std::function<void()> proceed = [this] { continued = true; };
};

}  // namespace

TEST_F(CollisionData, ANumericRequestAlwaysAsksAndTheNextSearchSeesTheReplysMatrix) {
  Data& d = data();
  const MapDisplay& one = manager().loadedMaps.at(1);
  // Level 1 is grid[0]. The mark set in the store shows in the grid at once, so the grid searches
  // the store's matrix and not a copy; gridActorLess keeps its own.
  d.collisionStore.matrix(1, 1)->set(10, 8, 1);  // an actor's mark
  EXPECT_FALSE(one.grid[0].isWalkable({10, 8}));
  EXPECT_TRUE(one.gridActorLess[0].isWalkable({10, 8})) << "the copy as received carries no marks";

  manager().getMoreGameData(1, 3, Refresh::always, proceed);
  // The caller goes on only when the reply has been handled, not when the request is sent.
  EXPECT_FALSE(continued);
  ASSERT_TRUE(h.runUntil([&] { return continued; }));
  ASSERT_EQ(requests().size(), 1u);
  EXPECT_EQ(requests()[0]["mapId"], 1);
  EXPECT_EQ(requests()[0]["comeFromMapId"], 3);
  EXPECT_TRUE(one.grid[0].isWalkable({10, 8})) << "the refreshed matrix, without the old mark";
  EXPECT_TRUE(d.duelZones.contains(1, 21, 17));

  continued = false;
  manager().getMoreGameData(1, 3, Refresh::whenMissing, proceed);
  EXPECT_TRUE(continued) << "held: at once";
  // The frames give a request sent by mistake time to reach the server before the count is read.
  h.runFrames(5);
  EXPECT_EQ(requests().size(), 1u);
}

TEST_F(CollisionData, AReplyMissingAFieldKeepsWhatIsHeldAndGoesOn) {
  // This reply has duelZones but no collisionMap. Nothing of it is taken over, not even the empty
  // zones, and the caller still goes on instead of waiting forever.
  h.servers().game().on("getMoreGameData", [](Peer& peer, const Json&) {
    peer.send({{"action", "getMoreGameData"}, {"duelZones", Json::object()}});
  });
  data().collisionStore.matrix(1, 1)->set(10, 8, 1);
  // The zones are nested as map, row, column, while contains takes map, column, row: row 17,
  // column 21 is asked for as (1, 21, 17).
  data().duelZones.merge({{"1", {{"17", {{"21", true}}}}}});
  manager().getMoreGameData(1, 3, Refresh::always, proceed);
  ASSERT_TRUE(h.runUntil([&] { return continued; }));
  EXPECT_TRUE(h.console().contains("getMoreGameData reply without duelZones or collisionMap"));
  EXPECT_EQ(data().collisionStore.matrix(1, 1)->at(10, 8), 1);
  EXPECT_TRUE(data().duelZones.contains(1, 21, 17));
}

TEST_F(CollisionData, AnAppendedNeighbourIsAskedForPlacedByItsPairAndBuilt) {
  const auto four = mapSize(4);
  ASSERT_TRUE(four);
  manager().appendMap(4, 2, proceed);
  ASSERT_TRUE(h.runUntil([&] { return continued; }));
  ASSERT_EQ(requests().size(), 1u);
  EXPECT_EQ(requests()[0]["mapId"], 4);
  EXPECT_EQ(requests()[0]["comeFromMapId"], 2);
  // Map 2 lies at (30, 0); map 4 leaves it downwards, so it lies above map 2, columns lined up.
  EXPECT_EQ(data().mapPos.at(4).x, 30);
  // Map 2 starts at y 0, so the neighbour's top is its own height above that. A height of 20 would
  // give tile row -20 and, at 16 pixels a tile, a group at y -320.
  EXPECT_EQ(data().mapPos.at(4).y, -four->height);
  ASSERT_TRUE(manager().loadedMaps.contains(4));
  EXPECT_EQ(manager().loadedMaps.at(4).levelGroups[0]->y, -four->height * 16);
  EXPECT_EQ(manager().getLoadedMaps(), (std::vector<MapId>{1, 2, 4}));
}
