// The grids of object tops: one per map, level and elevation, all blocked
// but where an object of that height has its top.
#include "scene/world/actor/place_map.h"

#include <memory>

#include "data/data.h"
#include "scene/world/actor/actor.h"

namespace {

// The grid of tops, made on first need from the map's size.
CollisionMatrix* placeMapOf(const PlaceKey& key) {
  Data& d = data();
  if (const auto found = d.placeMap.find(key); found != d.placeMap.end()) return found->second.get();
  const auto pos = d.mapPos.find(key.map);
  // Nothing is stored for a map without a position, so a later call can still make the grid.
  if (pos == d.mapPos.end()) return nullptr;
  // The fill value 1 blocks every cell; updatePlaceMap opens single tiles with 0.
  auto cells = std::make_shared<CollisionMatrix>(MapSize{pos->second.width, pos->second.height}, 1);
  // The lambda takes its own share of the cells, which must happen before they are moved into
  // placeMap below. Both maps then refer to one matrix.
  d.gridPlace.insert_or_assign(key, platform::PathGrid(pos->second.width, pos->second.height,
                                                       [cells](int x, int y) { return cells->at(x, y); }));
  return d.placeMap.emplace(key, std::move(cells)).first->second.get();
}

// The mark carries its own key, so the right grid is cleared even after the object has changed
// map, level or height.
void release(actor& object) {
  if (!object.lastPlaceTile) return;
  // Copied first, because the reset destroys the stored value.
  const PlaceTile marked = *object.lastPlaceTile;
  object.lastPlaceTile.reset();
  const auto found = data().placeMap.find(marked.key);
  if (found != data().placeMap.end()) found->second->set(marked.tile.x, marked.tile.y, 1);
}

}  // namespace

void place_map::updatePlaceMap(actor& object, std::string_view mode) {
  if (object.placeCoordinates.y2 <= 0 || !object.mapId) return;
  const int elevation = object.placeCoordinates.y2 - object.collisionCoordinates.y2;
  if (elevation < 1) return;
  // Done for each mode, so "set" on a moved object shifts its mark instead of leaving a second one
  // behind.
  release(object);
  if (mode != "set") return;
  const PlaceKey key{.map = *object.mapId, .level = levelOfLayer(object.layer), .elevation = elevation};
  CollisionMatrix* cells = placeMapOf(key);
  if (cells == nullptr) return;
  // The top lies above the object's tile: at (10,20) with elevation 2 and minusYLayer 1 it is
  // (10,17).
  const TilePos top{object.x, object.y - elevation - object.minusYLayer.value_or(0)};
  cells->set(top.x, top.y, 0);
  // Remembered only once the cell is open, so release() has nothing to undo when no grid could be
  // made.
  object.lastPlaceTile = PlaceTile{.key = key, .tile = top};
}

const platform::PathGrid* place_map::gridPlace(MapId map, int level, int elevation) {
  const auto& grids = data().gridPlace;
  const auto found = grids.find({.map = map, .level = level, .elevation = elevation});
  return found != grids.end() ? &found->second : nullptr;
}
