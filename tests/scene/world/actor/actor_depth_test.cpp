// Depth by map rows and the overlay tiles drawn in front of actors.
#include "scene/world/actor/actor_depth.h"

#include <gtest/gtest.h>

#include "data/data.h"
#include "platform/display.h"
#include "platform/runtime_fixture.h"
#include "scene/world/map/map_manager.h"

namespace {

using platform::Group;

// Shared by the row groups, the map's height and the geo layers of 5 * rows = 30 cells, so the
// three stay in step.
constexpr int rows = 6;

// Maps 1 and 230, six rows on each level, with bare row groups; map 1 lies
// at plane tile (2, 3) with an overlay sheet of eight frames.
class Depth : public RuntimeTest {
 protected:
  void SetUp() override {
    resetData();
    data().mapManager = map_manager::create();
    for (const MapId id : {MapId{1}, actor_depth::levelSortedMap}) {
      MapDisplay& map = data().mapManager->loadedMaps[id];
      // Pushed in order, so row 1 is at index 0. The row helper below subtracts one from both
      // level and row.
      for (auto& level : map.rowGroups)
        for (int row = 1; row <= rows; ++row) level.push_back(platform::newGroup(&stage));
    }
    data().mapManager->loadedMaps[1].overlaySheet = platform::ImageSheet::grid("overlay.png", 16, 16, 8, 64);
    data().mapPos[1] = {.x = 2, .y = 3, .width = 5, .height = rows};
    // The stairs table gives a cell index its frame on the overlay sheet: cell 8 shows frame 4. A
    // cell that is not listed has no overlay image.
    data().mapList = {{"1", {{"width", 5}, {"height", rows}, {"stairs", {{"8", 4}, {"9", 5}, {"13", 6}}}}}};
  }
  void TearDown() override { resetData(); }
  Group& row(int level, int number, MapId id = 1) const {
    return *data().mapManager->loadedMaps[id].rowGroups[static_cast<size_t>(level) - 1]
                                                       [static_cast<size_t>(number) - 1];
  }
  // A new actor hangs on the stage, so a test can tell by the parent whether it was sorted into a
  // row.
  Group& newActor() { return *platform::newGroup(&stage); }
  // Geo layers of map 1 (5 x 6): each entry a layer with one cell set.
  static void layGeo(const std::vector<std::tuple<int, int, int>>& cells, bool live = false) {
    Json layers = Json::object();
    for (const auto& [layer, index, code] : cells) {
      Json& list = layers[std::to_string(layer)];
      if (list.is_null()) list = Json(std::vector<int>(5 * rows, 0));
      list[static_cast<size_t>(index) - 1] = code;
    }
    (live ? data().geoLive : data().geo) = {{"1", layers}};
    // The flag chooses which of the two sources is read. The store is emptied with it so that
    // layers of an earlier case do not remain.
    data().liveVersion = live;
    data().geoStore.clear();
  }
};

DepthPlace at(int y) {
  return {.map = 1, .y = y};
}

}  // namespace

TEST_F(Depth, AnActorArrivingInARowGoesBelowThoseAlreadyThere) {
  Group& first = newActor();
  Group& second = newActor();
  actor_depth::handleYLayer(first, nullptr, at(4));
  actor_depth::handleYLayer(second, nullptr, at(4));
  ASSERT_EQ(row(1, 4).numChildren(), 2u);
  // Children are drawn in order, so index 0 lies below the others.
  EXPECT_EQ(&row(1, 4).child(0), &second);
  EXPECT_EQ(&row(1, 4).child(1), &first);
}

TEST_F(Depth, AZIndexPastTheRowsChildrenPutsTheActorOnTop) {
  Group& flower = newActor();
  actor_depth::handleYLayer(newActor(), nullptr, at(2));
  actor_depth::handleYLayer(newActor(), nullptr, at(2));
  Group& tall = newActor();
  DepthPlace place = at(2);
  // The row holds two actors, so 5 is past its end and the tall one goes on top. Its flower does
  // not go with it but lands at the bottom.
  place.zIndex = 5;
  actor_depth::handleYLayer(tall, &flower, place);
  ASSERT_EQ(row(1, 2).numChildren(), 4u);
  EXPECT_EQ(&row(1, 2).child(3), &tall);
  EXPECT_EQ(&row(1, 2).child(0), &flower);
}

TEST_F(Depth, TheRowAndLevelComeFromThePlaceRowAndLayer) {
  struct Case {
    std::string name;
    DepthPlace place;
    std::optional<int> given;
    MapId map;
    int level;
    int row;
  };
  // The mark is subtracted, 5 - 2 = 3, and the raised height is added, 2 + 2 = 4. Raised past the
  // end, 5 + 3 = 8 is cut to row 6, whereas a plain row 0 or 7 falls back to row 1. Layer 13 means
  // level 3 even with layerLevel 1; on map 230 layerLevel decides instead.
  const std::vector<Case> cases = {
      {"the actor's row", at(3), std::nullopt, 1, 1, 3},
      {"a given row", at(3), 5, 1, 1, 5},
      {"level 2", {.map = 1, .layer = 9, .y = 3}, std::nullopt, 1, 2, 3},
      {"level 3", {.map = 1, .layer = 13, .layerLevel = 1, .y = 3}, std::nullopt, 1, 3, 3},
      {"rows above the collision mark", {.map = 1, .y = 5, .minusYLayer = 2}, std::nullopt, 1, 1, 3},
      {"standing on a raised object", {.map = 1, .y = 2, .elevatedHeight = 2}, std::nullopt, 1, 1, 4},
      {"raised past the last row", {.map = 1, .y = 5, .elevatedHeight = 3}, std::nullopt, 1, 1, rows},
      {"map 230 sorts by layerLevel",
       {.map = 230, .layer = 5, .layerLevel = 2, .y = 3},
       std::nullopt,
       230,
       2,
       3},
      {"lying on the ground", {.map = 1, .y = 5, .noSortSprite = true}, std::nullopt, 1, 1, 1},
      {"a row above the map", at(0), std::nullopt, 1, 1, 1},
      {"a row below the map", at(rows + 1), std::nullopt, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Group& sprite = newActor();
    // Puts another actor into the expected row first, so the sorting is not only tried on empty
    // rows.
    actor_depth::handleYLayer(
        newActor(), nullptr,
        {.map = c.map, .layer = c.place.layer, .layerLevel = c.place.layerLevel, .y = c.row});
    actor_depth::handleYLayer(sprite, nullptr, c.place, c.given);
    EXPECT_EQ(sprite.parent(), &row(c.level, c.row, c.map));
  }
}

TEST_F(Depth, TheGroundAndTheFallbackGoOnTopOfRowOneWithTheFlowerAfter) {
  actor_depth::handleYLayer(newActor(), nullptr, at(1));
  Group& ground = newActor();
  Group& flower = newActor();
  // The order is the reverse of an ordinary arrival: the new sprite goes above the one already
  // there, and its flower above both.
  actor_depth::handleYLayer(ground, &flower, {.map = 1, .y = 4, .noSortSprite = true});
  ASSERT_EQ(row(1, 1).numChildren(), 3u);
  EXPECT_EQ(&row(1, 1).child(1), &ground);
  EXPECT_EQ(&row(1, 1).child(2), &flower);
}

TEST_F(Depth, AnActorOfAMapNotLoadedStaysWhereItIs) {
  Group& sprite = newActor();
  // Map 9 has no entry among the loaded maps, so there is no row to move to and the sprite keeps
  // the stage as parent.
  actor_depth::handleYLayer(sprite, nullptr, {.map = 9, .y = 2});
  EXPECT_EQ(sprite.parent(), &stage);
}

TEST_F(Depth, TheFirstOverlayCodeOfAColumnMakesOneTileAndASecondCallNone) {
  // Cell (3, 2) = index 8: low wall in geo layer 2 under an overlay wall in layer 3.
  layGeo({{2, 8, 25}, {3, 8, 5}});
  std::vector<OverlayTile> tiles;
  // The actor is on column 4 and the cell on column 3, so the neighbouring column is searched too.
  // Both layers hold an overlay code, but the column gets a single tile.
  actor_depth::checkForOverlay(tiles, at(2), 4, 2);
  ASSERT_EQ(tiles.size(), 1u);
  EXPECT_EQ(tiles[0].column, 3);
  EXPECT_EQ(tiles[0].row, 2);
  const platform::SheetFrame& image = *tiles[0].image;
  EXPECT_EQ(image.frame, 4);
  EXPECT_EQ(image.parent(), &row(1, 2));
  // The plane position of the map is added to the cell before scaling: (3 + 2) * 16 = 80 across
  // and (2 + 3) * 16 = 80 down.
  EXPECT_EQ(image.x, (3 + 2) * 16);  // the bottom-right corner in the plane
  EXPECT_EQ(image.y, (2 + 3) * 16);
  EXPECT_EQ(image.anchorX, 1);
  EXPECT_EQ(image.anchorY, 1);

  // Called from the next column with the same list, where column 3 already has its tile. The list
  // and the row group must both stay at one.
  actor_depth::checkForOverlay(tiles, at(2), 3, 2);
  EXPECT_EQ(tiles.size(), 1u);
  EXPECT_EQ(row(1, 2).numChildren(), 1u);

  // Has to empty the list and also take the images out of the row group, or they would stay on the
  // map.
  actor_depth::removeOverlayTiles(tiles);
  EXPECT_TRUE(tiles.empty());
  EXPECT_EQ(row(1, 2).numChildren(), 0u);
}

TEST_F(Depth, OverlaysReadTheLevelsOwnLayersAndTheRowAboveTheMark) {
  struct Case {
    std::string name;
    std::vector<std::tuple<int, int, int>> geo;
    DepthPlace place;
    bool live;
    size_t tiles;
  };
  // Cell 9 is column 4 of row 2. The case with the mark reaches it from y 4, as 4 - 2 = 2. Cell 15
  // has an overlay code but is not in the stairs table, and map 7 has no plane position, so
  // neither makes a tile.
  const std::vector<Case> cases = {
      {"a rail beside the actor", {{1, 9, 2}}, at(2), false, 1},
      {"two columns", {{1, 8, 2}, {4, 9, 26}}, at(2), false, 2},
      {"a wall is no overlay", {{1, 9, 1}}, at(2), false, 0},
      {"two columns away", {{1, 6, 2}}, at(2), false, 0},
      {"level 2 reads layers 5 to 7", {{5, 9, 2}}, {.map = 1, .layer = 9, .layerLevel = 2, .y = 2}, false, 1},
      {"level 1 ignores layer 5", {{5, 9, 2}}, at(2), false, 0},
      {"the row of the mark", {{1, 9, 2}}, {.map = 1, .y = 4, .minusYLayer = 2}, false, 1},
      {"live geo on a live server", {{1, 9, 2}}, at(2), true, 1},
      {"a cell without a frame", {{1, 15, 2}}, at(3), false, 0},
      {"no plane position", {{1, 9, 2}}, {.map = 7, .y = 2}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    layGeo(c.geo, c.live);
    std::vector<OverlayTile> tiles;
    actor_depth::checkForOverlay(tiles, c.place, 4, c.place.y);
    EXPECT_EQ(tiles.size(), c.tiles);
    // The row groups last through all the cases, so each case clears the images it made.
    actor_depth::removeOverlayTiles(tiles);
  }
}
