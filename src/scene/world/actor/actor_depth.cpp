/*
 * Decides how deep an actor is drawn by moving its sprite group into the display group of its map
 * row, and adds overlay images on nearby cells whose tile codes ask for them. The actor methods at
 * the end copy the actor's position into a DepthPlace and pass it to the free functions, which
 * find the loaded map and the row group. Overlay images are remembered in the actor's own list,
 * which prevents duplicates and lets them be removed later. Placing and overlaying do nothing
 * while the map is not loaded.
 */
#include "scene/world/actor/actor_depth.h"

#include <algorithm>
#include <string>

#include "data/data.h"
#include "platform/console.h"
#include "platform/display.h"
#include "scene/world/actor/actor.h"
#include "scene/world/map/checker.h"
#include "scene/world/map/map_manager.h"
#include "scene/world/map/tile_codes.h"

namespace actor_depth {
namespace {

using platform::Group;

constexpr int tileSize = 16;

bool drawsOverlay(int code) {
  return code == tile_codes::rail || code == tile_codes::overlayWall || code == tile_codes::lowWall ||
         code == tile_codes::lowWallObject;
}

// The pointer leads into loadedMaps, so use it only while the map's entry stays there.
const MapDisplay* loadedMap(MapId id) {
  const auto& manager = data().mapManager;
  if (!manager) return nullptr;
  const auto found = manager->loadedMaps.find(id);
  return found != manager->loadedMaps.end() ? &found->second : nullptr;
}

// The row group of a level (1 to 3) and row, or nullptr.
Group* rowGroup(const MapDisplay& map, int level, int row) {
  // Levels and rows count from one, the containers from zero: level 2, row 5 is rowGroups[1][4].
  if (level < 1 || level > 3) return nullptr;
  const auto& rows = map.rowGroups[static_cast<size_t>(level) - 1];
  return row >= 1 && static_cast<size_t>(row) <= rows.size() ? rows[static_cast<size_t>(row) - 1].get()
                                                             : nullptr;
}

bool marksOverlay(const GeoMap& geo, const checker::LayerRange& layers, int column, int row) {
  for (int layer = layers.first; layer <= layers.last; ++layer)
    if (drawsOverlay(geo.cell(layer, column, row))) return true;
  return false;
}

// The overlay sheet's frame the map names for a cell, or nothing (console line).
std::optional<int> overlayFrame(MapId id, const MapDisplay& map, int cellIndex) {
  const Json* entry = mapEntry(id);
  const Json stairs = entry != nullptr ? json::getObject(*entry, "stairs") : Json();
  const Json* frame = json::find(stairs, std::to_string(cellIndex));
  const auto number = frame != nullptr ? json::asInteger(*frame) : std::nullopt;
  // The number must also name a frame the sheet really has, so bad map data costs one overlay and
  // a console line.
  if (map.overlaySheet && number && map.overlaySheet->frame(static_cast<int>(*number)) != nullptr)
    return static_cast<int>(*number);
  platform::console::print("No overlay frame for cell " + std::to_string(cellIndex) + " of map " +
                           mapKey(id));
  return std::nullopt;
}

}  // namespace

void handleYLayer(Group& spriteGroup, Group* flowerGroup, const DepthPlace& place, std::optional<int> row) {
  const MapDisplay* map = loadedMap(place.map);
  if (map == nullptr) return;
  // On the level-sorted map the stored level counts; elsewhere it is derived from the layer.
  const int level = place.map == levelSortedMap ? place.layerLevel : levelOfLayer(place.layer);
  const int wanted = row.value_or(place.y) - place.minusYLayer.value_or(0);
  Group* target = rowGroup(*map, level, wanted);
  // A row outside the map, or a sprite exempt from sorting, falls back to the level's first row.
  if (target == nullptr || place.noSortSprite) {
    Group* first = rowGroup(*map, level, 1);
    if (first == nullptr) return;
    first->insert(spriteGroup);
    if (flowerGroup != nullptr) first->insert(*flowerGroup);
    return;
  }
  // The elevation is added only after the plain row proved valid, and is capped at the last row:
  // with 40 rows, row 38 raised by 5 gives 40, not 43.
  const int lastRow = static_cast<int>(map->rowGroups[static_cast<size_t>(level) - 1].size());
  target = rowGroup(*map, level, std::min(wanted + place.elevatedHeight.value_or(0), lastRow));
  // zIndex is a place counted from one, clamped to the group. With three children, 9 becomes 4 and
  // inserts at index 3, while 0 becomes 1 and inserts at index 0.
  const size_t position = std::min(static_cast<size_t>(std::max(place.zIndex, 1)), target->numChildren() + 1);
  target->insert(spriteGroup, position - 1);
  // Index 0 puts the flowers ahead of the sprite group in the child order, whatever the zIndex.
  if (flowerGroup != nullptr) target->insert(*flowerGroup, 0);
}

void checkForOverlay(std::vector<OverlayTile>& overlayTiles, const DepthPlace& place, int x, int y) {
  Data& d = data();
  const auto plane = d.mapPos.find(place.map);
  const MapDisplay* map = loadedMap(place.map);
  const GeoMap* geo = d.geoStore.map(place.map, d.liveVersion);
  if (plane == d.mapPos.end() || map == nullptr || geo == nullptr) return;
  const checker::LayerRange layers = checker::layersOf(levelOfLayer(place.layer));
  const int row = y - place.minusYLayer.value_or(0);
  Group* group = rowGroup(*map, place.layerLevel, row);
  for (int column = x - 1; column <= x + 1 && group != nullptr; ++column) {
    // Cells already in the list are skipped, so repeated calls as the actor moves do not stack
    // images on one cell.
    const bool held = std::ranges::any_of(
        overlayTiles, [&](const OverlayTile& tile) { return tile.column == column && tile.row == row; });
    if (held || !marksOverlay(*geo, layers, column, row)) continue;
    // Cells are numbered row by row from one: at width 30, column 5 of row 3 is 2 * 30 + 5 = 65.
    const auto frame = overlayFrame(place.map, *map, (row - 1) * geo->size().width + column);
    if (!frame) continue;
    platform::SheetFrame* image =
        platform::newImageRect(group, map->overlaySheet, *frame, tileSize, tileSize);
    // The anchor is the bottom right corner, which suits columns counted from one: without a map
    // offset, column 5 ends at x = 80 and covers 64 to 80.
    image->anchorX = 1;
    image->anchorY = 1;
    image->x = (column + plane->second.x) * tileSize;
    image->y = (row + plane->second.y) * tileSize;
    overlayTiles.push_back({.image = image, .column = column, .row = row});
  }
}

void removeOverlayTiles(std::vector<OverlayTile>& overlayTiles) {
  // An image may already be gone, so each handle is checked first. Clearing the list lets
  // checkForOverlay draw these cells again.
  for (OverlayTile& tile : overlayTiles)
    if (platform::SheetFrame* image = tile.image.get()) image->removeSelf();
  overlayTiles.clear();
}

}  // namespace actor_depth

namespace {

// This is a snapshot, so it has to be taken anew for each call; an actor without a map gets map 0.
DepthPlace depthOf(const actor& a) {
  return {.map = a.mapId.value_or(0),
          .layer = a.layer,
          .layerLevel = a.layerLevel,
          .y = a.y,
          .minusYLayer = a.minusYLayer,
          .elevatedHeight = a.elevatedHeight,
          .noSortSprite = a.noSortSprite,
          .zIndex = a.zIndex};
}

}  // namespace

void actor::handleYLayer(std::optional<int> row) {
  platform::Group* flowers = overhead ? overhead->flowerGroup.get() : nullptr;
  if (platform::Group* own = group()) actor_depth::handleYLayer(*own, flowers, depthOf(*this), row);
}

void actor::checkForOverlay(int tileX, int tileY) {
  actor_depth::checkForOverlay(overlayTiles, depthOf(*this), tileX, tileY);
}

void actor::removeOverlayTiles() {
  actor_depth::removeOverlayTiles(overlayTiles);
}
