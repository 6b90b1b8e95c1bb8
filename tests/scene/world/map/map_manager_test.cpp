// The world plane: maps placed by their transition pairs, built into level
// groups, depth rows, animations and lights, and cleared again.
#include "scene/world/map/map_manager.h"

#include <gtest/gtest.h>

#include "map_fixture.h"
#include "module/hooks.h"
#include "module/textbox/textboxClass.h"
#include "scene/world/world_slots.h"

// Checks how maps are placed on one tile plane, built into drawable groups and taken away again.
// The fixture fills the shared data with a small world, and `manager()` creates the map manager
// there at its first use. Loading a map also places and builds its connected neighbours, and the
// tests read the result from the manager, the stage and the data. Placement needs a pair of
// records, one departure and one arrival, so several tests replace both the map sizes and the
// transitions before loading.
TEST_F(MapManager, ANeighbourLiesOneTileBeyondTheDepartureInItsDirection) {
  struct Case {
    Json departure;
    Json arrival;
    TilePos offset;
  };
  const std::vector<Case> cases = {
      {edge(1, 10, 20, 1, 11, 7), edge(7, 4, 1, 3, 10, 1), {6, 20}},  // the worked example
      {edge(1, 30, 8, 4, 11, 7), edge(7, 1, 8, 2, 10, 1), {30, 0}},
      {edge(1, 1, 8, 2, 11, 7), edge(7, 20, 8, 4, 10, 1), {-20, 0}},
      {edge(1, 5, 1, 3, 11, 7), edge(7, 5, 12, 1, 10, 1), {0, -12}},
  };
  d.mapList = {{"10", {{"width", 30}, {"height", 20}}}, {"11", {{"width", 20}, {"height", 12}}}};
  for (const Case& c : cases) {
    // Map 11's first record leads to map 12, so the arrival has to be found by its id 7. Taking
    // the first record instead would place the first case at x 10 - 1 = 9 and not at 10 - 4 = 6.
    d.transitions = {{"10", Json::array({c.departure})},
                     {"11", Json::array({edge(3, 1, 1, 1, 12, 3), c.arrival})}};
    // Each case starts with map 10 alone at the origin, so a position left by the case before
    // cannot pass the check.
    d.mapPos = {{10, MapPos{}}};
    ASSERT_TRUE(manager().positionMap(10, 11, 0));
    // The offset is departure minus arrival plus one step in the direction. In the first case,
    // going down, x is 10 - 4 = 6 and y is 20 - 1 + 1 = 20.
    EXPECT_EQ(d.mapPos[11].x, c.offset.x) << c.departure;
    EXPECT_EQ(d.mapPos[11].y, c.offset.y) << c.departure;
    EXPECT_EQ(d.mapPos[11].width, 20);
  }
  // Without an arrival record there is nothing to align with, and the call reports that by
  // returning false.
  d.transitions["11"] = Json::array();
  EXPECT_FALSE(manager().positionMap(10, 11, 0));
}

TEST_F(MapManager, AFullLoadBuildsTheMapAndItsNeighbourSideBySide) {
  // A second "connect" record to map 2 lower on the edge: gathered once, placed by the first.
  Json second = d.transitions["1"][0];
  // The changed `y1` would shift map 2 vertically if this record placed it, so the check for y 0
  // below tells which record was used.
  second["y1"] = 12;
  d.transitions["1"].push_back(second);
  map_manager& m = manager();
  m.loadMap(1);
  EXPECT_EQ(m.blackFront->alpha, 1);
  ASSERT_EQ(m.loadedMaps.size(), 2u);
  EXPECT_EQ(d.mapPos[2].x, 30);
  EXPECT_EQ(d.mapPos[2].y, 0);
  const MapDisplay& one = m.loadedMaps.at(1);
  const MapDisplay& two = m.loadedMaps.at(2);
  // Map 2 starts 30 tiles to the right, and at 16 pixels a tile that is 480.
  EXPECT_EQ(two.levelGroups[0]->x, 480);
  EXPECT_EQ(two.levelGroups[2]->y, 0);
  EXPECT_EQ(one.images[0]->contentBounds().xMax - one.images[0]->contentBounds().xMin, 480);
  for (int level = 0; level < 3; ++level) {
    // Each level has one group per tile row, 20 for map 1 and 15 for map 2. Both maps share the
    // level's row layer at the odd index of `layerList`, which therefore holds 35 children.
    EXPECT_EQ(one.rowGroups[level].size(), 20u);
    EXPECT_EQ(two.rowGroups[level].size(), 15u);
    EXPECT_EQ(m.layerList[2 * level + 1]->numChildren(), 35u);
  }
  // Map 2 was built later: its first row lies above map 1's last.
  const platform::Group& rows = *m.layerList[1];
  EXPECT_EQ(&rows.child(19), one.rowGroups[0][19].get());
  EXPECT_EQ(&rows.child(20), two.rowGroups[0][0].get());
  // "defaultOutside" is no animation but counts in the sheet's name.
  ASSERT_EQ(one.sprites.size(), 1u);
  EXPECT_TRUE(one.sprites[0]->sheet->path.ends_with("1_sprite2_ver_1.png"));
  EXPECT_TRUE(one.sprites[0]->isPlaying());
  // By day the lights are built hidden; map 2 has none.
  ASSERT_TRUE(one.lightTop);
  EXPECT_FALSE(one.lightTop->isVisible);
  EXPECT_FALSE(one.lightBottom->isVisible);
  EXPECT_FALSE(two.lightTop);
  EXPECT_EQ(m.getLoadedMaps(), (std::vector<MapId>{1, 2}));
  EXPECT_EQ(d.sheets.count(one.overlaySheet->path), 1u);
}

TEST_F(MapManager, AnIndoorMapHasNoLightsAndTransitionsEnterTheRegistry) {
  map_manager& m = manager();
  // At night the lights would not be hidden by the hour, so their absence comes from the map
  // itself.
  d.currentTime = {{"h", 22}, {"hours", "22"}};
  m.loadMap(3);
  ASSERT_EQ(m.loadedMaps.size(), 1u);
  EXPECT_FALSE(m.loadedMaps.at(3).lightTop);
  const auto* entries = d.tileList.entries({.map = 3, .level = 1, .row = 8, .column = 5});
  ASSERT_NE(entries, nullptr);
  ASSERT_EQ(entries->size(), 1u);
  const Json* door = entries->front().reference.transition();
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(json::getString(*door, "animation"), "inside");
  // `num` is the record's zero-based place in the map's list, so the first record gets 0 and the
  // third gets 2.
  EXPECT_EQ(json::getInt(*door, "num", -1), 0);
  EXPECT_EQ(json::getInt(d.transitions["3"][2], "num", -1), 2);
  // Building again does not register the rectangles twice.
  m.setTransitions(3);
  EXPECT_EQ(d.tileList.entries({.map = 3, .level = 1, .row = 8, .column = 5})->size(), 1u);
}

TEST_F(MapManager, GridsSeeMarksAndRefreshesAndTheFreeGridIsFree) {
  map_manager& m = manager();
  m.loadMap(1);
  const MapDisplay& one = m.loadedMaps.at(1);
  EXPECT_TRUE(one.grid[0].isWalkable({10, 8}));
  // The mark goes into the store after the map was built, and the grid sees it without a rebuild.
  // The store counts levels from 1 while `grid` counts from 0, so level 1 is `grid[0]`.
  d.collisionStore.matrix(1, 1)->set(10, 8, 1);  // an actor's mark
  EXPECT_FALSE(one.grid[0].isWalkable({10, 8}));
  EXPECT_TRUE(one.gridActorLess[0].isWalkable({10, 8}));
  EXPECT_FALSE(one.grid[0].isWalkable({1, 1}));
  ASSERT_EQ(d.gridLess[1].size(), 3u);
  // Tile (1, 1) is blocked in the normal grid above, but the free grid ignores the collisions.
  EXPECT_TRUE(d.gridLess[1][0].isWalkable({1, 1}));
}

TEST_F(MapManager, ClearingTakesAwayEverythingTheManagerMade) {
  // Counted before `manager()` is called, so that groups added while creating the manager are
  // included in the comparison.
  const size_t before = stage.numChildren();
  map_manager& m = manager();
  m.loadMap(1);
  EXPECT_GT(stage.numChildren(), before);
  // This call also empties the manager's slot in the data, so `m` must not be used after it.
  m.clearAllMaps();
  EXPECT_EQ(stage.numChildren(), before);
  EXPECT_TRUE(d.mapPos.empty());
  EXPECT_EQ(d.mapManager, nullptr);
}

TEST_F(MapManager, TheSessionSlotsReachTheManagerWhileThereIsOne) {
  world_slots::install();
  const size_t before = stage.numChildren();
  EXPECT_FALSE(hooks::slots().tick.hasMapManager());
  EXPECT_EQ(bubbleWorld().getCameraPosition(), std::nullopt);
  manager().loadMap(1);
  manager().eventControlled = true;
  EXPECT_TRUE(hooks::slots().tick.hasMapManager());
  manager().innerGroup->x = -40;
  // The camera point is half the screen minus the plane's shift: 120 + 40 = 160 across and 80 - 0
  // = 80 down.
  EXPECT_EQ(bubbleWorld().getCameraPosition(), (platform::Point{160, 80}));
  hooks::slots().world.clearAllMaps();
  EXPECT_EQ(d.mapManager, nullptr);
  EXPECT_EQ(stage.numChildren(), before);
  hooks::slots().world.clearAllMaps();  // nothing to clear
  // These slots are reached through free functions and the fixture's `TearDown` does not reset
  // them, so the test empties them itself.
  hooks::slots() = {};
  bubbleWorld() = {};
}

TEST_F(MapManager, TheViewAreaIsTheMapAloneTheWindowOrItsPartsMarkedWhereItMeetsAnEdge) {
  // Map 10 with map 11 above it, its columns lined up.
  d.mapList = {{"10", {{"width", 80}, {"height", 60}}}, {"11", {{"width", 20}, {"height", 12}}}};
  d.transitions = {{"10", Json::array({edge(1, 5, 1, 3, 11, 7)})},
                   {"11", Json::array({edge(7, 5, 12, 1, 10, 1)})}};
  map_manager& m = manager();
  m.loadMap(10);
  ASSERT_EQ(d.mapPos[11].y, -12);
  const auto standAt = [&](int x, int y) {
    d.playerData["localization"] = {{"map_id", 10}, {"x", x}, {"y", y}};
  };
  standAt(40, 30);
  // The window reaches 30 columns and 20 rows to each side of the player. Here it stays inside the
  // 80 x 60 map, so map 11 is not listed and no edge is marked.
  EXPECT_EQ(m.getViewArea(), (std::map<MapId, ViewWindow>{{10, {.x1 = 10, .x2 = 70, .y1 = 10, .y2 = 50}}}));
  EXPECT_TRUE(d.testSprite[10].empty());

  standAt(10, 15);
  // Rows run from 15 - 20 = -5 to 35 and columns from -20 to 40, and both are cut at 1. Map 11
  // lies 12 rows higher, so plane row -5 is its row 7. Its columns still run to 40 although it is
  // only 20 wide.
  EXPECT_EQ(m.getViewArea(), (std::map<MapId, ViewWindow>{{10, {.x1 = 1, .x2 = 40, .y1 = 1, .y2 = 35}},
                                                          {11, {.x1 = 1, .x2 = 40, .y1 = 7, .y2 = 12}}}));
  // Only the border of each part is marked, and the four corners are counted once, which gives 146
  // marks here and 88 for map 11.
  EXPECT_EQ(d.testSprite[10].size(), 2u * 40 + 2 * 35 - 4);
  EXPECT_EQ(d.testSprite[11].size(), 2u * 40 + 2 * 6 - 4);
  const platform::Group& corner = *d.testSprite[11].front();
  EXPECT_EQ(corner.x, 0);
  // Tile coordinates start at 1 and pixels at 0, so row 7 of a map placed at -12 lies at -6 tiles,
  // or -96 pixels.
  EXPECT_EQ(corner.y, (7 - 1 - 12) * 16);
  EXPECT_EQ(static_cast<const platform::Rect&>(corner.child(0)).fill.r, 1);  // red above, green below
  EXPECT_EQ(static_cast<const platform::Rect&>(d.testSprite[10].front()->child(0)).fill.g, 1);

  d.addTestSprite(3, 4, 1, 10, "A");
  EXPECT_EQ(d.testSprite[10].back()->numChildren(), 2u);
  d.addTestSprite(3, 4, 1, 12);  // not placed: nothing
  EXPECT_FALSE(d.testSprite.contains(12));
  d.removeTestSprite(11);
  EXPECT_TRUE(d.testSprite[11].empty());
  EXPECT_FALSE(d.testSprite[10].empty());
  const size_t plane = m.innerGroup->numChildren();
  d.removeTestSprite();
  EXPECT_TRUE(d.testSprite[10].empty());
  // Map 11's marks were removed before `plane` was counted, so what goes now is map 10's border
  // and the one labelled mark.
  EXPECT_EQ(m.innerGroup->numChildren(), plane - (2 * 40 + 2 * 35 - 4) - 1);

  m.clearAllMaps();
  // The world's tables replace the ones made for maps 10 and 11. The old manager is gone, so a new
  // one is created.
  useWorld();
  d.mapManager = map_manager::create();
  d.mapManager->loadMap(3);
  d.playerData["localization"] = {{"map_id", 3}, {"x", 2}, {"y", 2}};
  // A map without neighbours is reported as a whole, with no window worked out, even with the
  // player near its corner.
  EXPECT_EQ(d.mapManager->getViewArea(), (std::map<MapId, ViewWindow>{{3, {.whole = true}}}));
}

TEST_F(MapManager, AConnectRecordWithoutItsPartnerLeavesThatNeighbourUnplacedAndTheMapBuilt) {
  platform::console::Capture console;
  // Map 1 still names map 2 as its neighbour, but no record is left there to arrive at.
  d.transitions["2"] = Json::array();
  map_manager& m = manager();
  m.loadMap(1);
  EXPECT_EQ(m.getLoadedMaps(), (std::vector<MapId>{1}));
  EXPECT_FALSE(d.mapPos.contains(2));
  EXPECT_TRUE(console.contains("Map 2 cannot be placed next to map 1: no arrival record or size"));
}
