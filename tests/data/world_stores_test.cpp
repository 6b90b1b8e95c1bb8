// The typed geo, collision and duel-zone stores read what the server sends
// and read every cell checked.
#include "data/world_stores.h"

#include <gtest/gtest.h>

#include "data/data.h"
#include "platform/console.h"

namespace {

// Feeds server-shaped JSON to the collision, geo and duel-zone stores and reads single cells back.
// Maps 1 and 2 are listed as 3 by 2 before any store is filled, because a listed map's size
// decides which cells exist. Coordinates start at 1. A collision cell that is absent or out of
// range reads as 1, blocked, whereas a geo cell in that state reads as 0. The console capture
// shows how often the gaps are reported.
class WorldStores : public ::testing::Test {
 protected:
  void SetUp() override {
    resetData();
    d.mapList = {{"1", {{"width", 3}, {"height", 2}}}, {"2", {{"width", 3}, {"height", 2}}}};
  }
  // Every cell of a level, row by row.
  std::vector<int> cells(MapId id, int level) const {
    std::vector<int> all;
    const auto matrix = d.collisionStore.matrix(id, level);
    // The loops go one cell past the 3 by 2 map on each side, giving 4 rows of 5, or 20 values, so
    // the blocked border is compared too.
    for (int y = 0; y <= 3; ++y)
      for (int x = 0; x <= 4; ++x) all.push_back(matrix->at(x, y));
    return all;
  }
  Data& d = data();
  platform::console::Capture console;
};

}  // namespace

TEST_F(WorldStores, AMatrixAsArraysAndAsKeyedObjectsWithAGapReadsTheSameCells) {
  // The gap is a null in the array form and an absent key in the keyed form; the text "0" must
  // count as the number 0.
  const Json arrays = Json::array({Json::array({Json::array({0, 1, 0}), Json::array({0, 0, nullptr})})});
  const Json keyed = {{"1", {{"1", {{"1", 0}, {"2", 1}, {"3", 0}}}, {"2", {{"1", "0"}, {"2", 0}}}}}};
  d.collisionStore.refresh({{"1", arrays}, {"2", keyed}});
  EXPECT_EQ(cells(1, 1), cells(2, 1));
  const std::vector<int> expected = {1, 1, 1, 1, 1,  //
                                     1, 0, 1, 0, 1,  //
                                     1, 0, 0, 1, 1,  // the missing cell (3, 2) is blocked
                                     1, 1, 1, 1, 1};
  EXPECT_EQ(cells(1, 1), expected);
  // Levels 2 and 3 were not sent: blocked throughout; one line per map.
  EXPECT_EQ(cells(1, 3), std::vector<int>(20, 1));
  EXPECT_EQ(console.count("is short or ragged: its missing cells are blocked"), 2u);
}

TEST_F(WorldStores, ARaggedOrShortMatrixReadsItsMissingCellsAsBlocked) {
  // All three levels are sent in full here, which is what it takes for a refresh to stay silent.
  const Json full = Json::array({Json::array({0, 0, 0}), Json::array({0, 0, 0})});
  d.collisionStore.refresh({{"1", Json::array({full, full, full})}});
  EXPECT_TRUE(console.lines().empty());
  // Row 1 has one cell, so (2, 1) is blocked; row 2 has five, of which the last two are ignored.
  // Level 2 lacks its second row and level 3 is no list at all, yet the map gets a single line.
  const Json ragged = Json::array({Json::array({0}), Json::array({0, 0, 0, 0, 0})});
  d.collisionStore.refresh({{"2", Json::array({ragged, Json::array({Json::array({0, 0, 0})}), "junk"})}});
  const auto matrix = d.collisionStore.matrix(2, 1);
  EXPECT_EQ(matrix->at(1, 1), 0);
  EXPECT_EQ(matrix->at(2, 1), 1);
  EXPECT_EQ(matrix->at(3, 2), 0);
  EXPECT_EQ(matrix->at(4, 2), 1);  // beyond the map's width
  EXPECT_EQ(d.collisionStore.matrix(2, 2)->at(1, 2), 1);
  EXPECT_EQ(console.count("Collision map of map 2 is short or ragged"), 1u);
  matrix->set(9, 9, 0);  // dropped
  EXPECT_EQ(matrix->at(9, 9), 1);
}

TEST_F(WorldStores, ARefreshReplacesTheValuesThatGridsAndMarksRead) {
  const Json open = Json::array({Json::array({0, 0, 0}), Json::array({0, 0, 0})});
  d.collisionStore.refresh({{"1", Json::array({open, open, open})}});
  const auto matrix = d.collisionStore.matrix(1, 1);
  // The grid reads through the shared matrix and keeps no copy, so the mark set next shows up in
  // it at once.
  const platform::PathGrid grid = gridOver(matrix);
  matrix->set(2, 1, 1);  // an actor's mark: the grid sees it, the raw copy does not
  EXPECT_FALSE(grid.isWalkable({2, 1}));
  EXPECT_EQ(d.collisionStore.raw(1, 1)->at(2, 1), 0);

  const Json walled = Json::array({Json::array({1, 1, 1}), Json::array({0, 0, 0})});
  d.collisionStore.refresh({{"1", Json::array({walled, open, open})}});
  // The refresh refills the existing matrix instead of making a new one. A replacement would leave
  // grids built earlier reading old values.
  EXPECT_EQ(d.collisionStore.matrix(1, 1), matrix);
  EXPECT_FALSE(grid.isWalkable({1, 1}));
  EXPECT_TRUE(grid.isWalkable({1, 2}));
  EXPECT_EQ(d.collisionStore.raw(1, 1)->at(1, 1), 1);
  // A level above 3 or a map that was never sent gives nullptr and not a blocked matrix, so
  // callers must check before reading.
  EXPECT_EQ(d.collisionStore.matrix(1, 4), nullptr);
  EXPECT_EQ(d.collisionStore.matrix(5, 1), nullptr);
}

TEST_F(WorldStores, AMapOutsideTheMapListIsSizedByItsMatrixWithinBounds) {
  // Map 9 comes out as 2 by 2 even though its second row holds one cell. An empty list offers no
  // size to fall back on, and a key that is no map id is skipped with its own line.
  d.collisionStore.refresh({{"9", Json::array({Json::array({Json::array({0, 0}), Json::array({0})})})},
                            {"x", Json::array()},
                            {"10", Json::array()}});
  EXPECT_EQ(d.collisionStore.matrix(9, 1)->size(), (MapSize{2, 2}));
  EXPECT_FALSE(d.collisionStore.holds(10));
  EXPECT_TRUE(console.contains("Collision map: skipped the key x"));
  EXPECT_TRUE(console.contains("Collision map of map 10 has no usable size: skipped"));
}

TEST_F(WorldStores, GeoReadsEveryLayerCheckedAndMissingLayersAsZero) {
  // A layer is a flat run of cells, row after row: on a map 3 wide, cell (x, y) is number (y - 1)
  // * 3 + x, so (1, 2) is the 4th. The keyed form uses the same numbers, which puts "6" at (3, 2).
  // Layer 11 is beyond the ten layers and is ignored.
  d.geo = {{"1", {{"1", {1, 2, 3, 4, 5, 6}}, {"2", {{"2", 27}, {"6", "29"}}}, {"11", {9}}}}};
  const GeoMap* geo = d.geoStore.map(1, false);
  ASSERT_NE(geo, nullptr);
  EXPECT_EQ(geo->cell(1, 3, 1), 3);
  EXPECT_EQ(geo->cell(1, 1, 2), 4);
  EXPECT_EQ(geo->cell(2, 2, 1), 27);
  EXPECT_EQ(geo->cell(2, 3, 2), 29);
  // One step outside each edge: left, right, above and below.
  for (const auto& [x, y] : {std::pair{0, 1}, {4, 1}, {1, 0}, {1, 3}}) EXPECT_EQ(geo->cell(1, x, y), 0);
  EXPECT_EQ(geo->cell(5, 1, 1), 0);
  EXPECT_EQ(geo->cell(11, 1, 1), 0);
  EXPECT_EQ(console.lines(), (std::vector<std::string>{
                                 "Geo data of map 1 lacks layers 3, 4, 5, 6, 7, 8, 9, 10: they read as 0",
                                 "Geo data of map 1 is short in layers 2: the missing cells read as 0"}));
  EXPECT_EQ(d.geoStore.map(1, false), geo);  // built once
  EXPECT_EQ(d.geoStore.map(3, false), nullptr);
  // Passing true yields a map of zeros where no geo was sent; the call above, passing false for
  // map 3, yields nullptr.
  EXPECT_NE(d.geoStore.map(2, true), nullptr);  // no geo: every cell 0
  EXPECT_EQ(d.geoStore.map(2, true)->cell(1, 1, 1), 0);
}

TEST_F(WorldStores, DuelZonesMergeMapByMap) {
  // The outer key is y and the inner one x, while contains takes x first. A value of 0 lists the
  // tile without making it a zone.
  d.duelZones.merge({{"1", {{"2", {{"3", true}, {"1", 0}}}}}, {"2", {{"1", {{"1", 1}}}}}});
  // A merge replaces a map's zones as a whole, so the empty object clears map 2, while map 1, not
  // named here, keeps its own.
  d.duelZones.merge({{"2", Json::object()}, {"x", {{"1", {{"1", 1}}}}}});
  EXPECT_TRUE(d.duelZones.contains(1, 3, 2));
  EXPECT_FALSE(d.duelZones.contains(1, 1, 2));
  EXPECT_FALSE(d.duelZones.hasZones(2));
}
