/*
 * Keeps the shared tile list and the path matrices in step with where an actor stands. The actor's
 * method gathers its position, boxes and visibility into a TileOccupant, and the mode decides what
 * happens with it. "set" enters the new cells and keeps the previous ones on record, "free" drops
 * those previous ones, and "remove" drops the current ones as well. Beside the list, one path cell
 * per actor is blocked by "set" and given back by the other modes.
 */
#include "scene/world/actor/actor_tiles.h"

#include "data/data.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/place_map.h"
#include "scene/world/map/checker.h"
#include "scene/world/map/tile_codes.h"

namespace actor_tiles {
namespace {

// The index into this array is also the index into TileOccupant::boxes, so both orders must change
// together.
constexpr std::array<TileEntryType, 4> kinds = {TileEntryType::collision, TileEntryType::action,
                                                TileEntryType::size, TileEntryType::place};

// An x1 of 0 stands for no box at all.
bool hasBox(const ActorBox& box) {
  return box.x1 != 0;
}

// The cell goes into both lists, since leave() can take out of the shared list only what the actor
// has recorded.
void enterCell(ActorTiles& tiles, const TileCell& cell, TileEntryType type, TileActor* reference) {
  data().tileList.append(cell, {type, reference});
  tiles.currentTile.push_back(cell);
}

void enterBox(ActorTiles& tiles, const TileOccupant& who, std::size_t kind) {
  const BoxTiles box = boxTiles(who.boxes[kind], who.tile, who.width, who.layer);
  if (!box.tiles) return;
  // Both ends are inclusive: columns 3 to 4 and rows 7 to 8 enter four cells.
  for (int row = box.tiles->y1; row <= box.tiles->y2; ++row)
    for (int column = box.tiles->x1; column <= box.tiles->x2; ++column)
      enterCell(tiles, {.map = who.map, .level = box.level, .row = row, .column = column}, kinds[kind],
                who.reference);
  // Only a collision box with a positive shift updates this; otherwise the earlier value stays and
  // mark() goes on using it.
  if (kinds[kind] == TileEntryType::collision && box.minusYLayer > 0) tiles.minusYLayer = box.minusYLayer;
}

void enter(ActorTiles& tiles, const TileOccupant& who) {
  // Appended, not replaced: several "set" calls without a "free" pile up their old cells here
  // until they are released.
  tiles.lastTiles.insert(tiles.lastTiles.end(), tiles.currentTile.begin(), tiles.currentTile.end());
  tiles.currentTile.clear();
  // Without a collision or an action box the actor takes just the cell it stands on, as a
  // collision, even when it is actionOnly.
  if (!hasBox(who.boxes[0]) || !hasBox(who.boxes[1])) {
    enterCell(tiles,
              {.map = who.map, .level = levelOfLayer(who.layer), .row = who.tile.y, .column = who.tile.x},
              TileEntryType::collision, who.reference);
    return;
  }
  for (std::size_t kind = 0; kind < kinds.size(); ++kind)
    if (!who.actionOnly || kinds[kind] == TileEntryType::action) enterBox(tiles, who, kind);
}

void leave(std::vector<TileCell>& cells, TileActor* reference) {
  for (const TileCell& cell : cells) data().tileList.remove(cell, reference);
  cells.clear();
}

// Whether the map itself blocks a cell: no ground or a wall, or blocked as received.
bool mapBlocks(const PathMark& mark) {
  const int code = checker::getDirectional(mark.x, mark.y, mark.level, mark.map).code;
  if (code == tile_codes::none || code == tile_codes::wall || code == tile_codes::overlayWall) return true;
  // The received data is asked, not the path matrix, because the matrix holds the actor's own mark
  // and would report the cell as blocked.
  const CollisionMatrix* raw = data().collisionStore.raw(mark.map, mark.level);
  return raw != nullptr && raw->size().width > 0 && raw->at(mark.x, mark.y) != 0;
}

void release(ActorTiles& tiles) {
  if (!tiles.currentPathTile) return;
  const PathMark mark = *tiles.currentPathTile;
  tiles.currentPathTile.reset();
  // The cell gets the map's own value back, not a plain 0, so a wall under the mark stays blocked.
  // If the matrix no longer exists there is nothing to restore.
  if (const auto matrix = mark.matrix.lock()) matrix->set(mark.x, mark.y, mapBlocks(mark) ? 1 : 0);
}

// Must follow enter(), which may change minusYLayer: a tile at y 10 with a shift of 1 marks y 9.
void mark(ActorTiles& tiles, const TileOccupant& who) {
  const int level = levelOfLayer(who.layer);
  const PathMark next{
      .map = who.map, .level = level, .x = who.tile.x, .y = who.tile.y - tiles.minusYLayer.value_or(0)};
  const std::shared_ptr<CollisionMatrix> matrix = data().collisionStore.matrix(who.map, level);
  // Matrix cells count from 1 up to and including the size.
  const bool inside = matrix && next.x >= 1 && next.y >= 1 && next.x <= matrix->size().width &&
                      next.y <= matrix->size().height;
  const PathMark* held = tiles.currentPathTile ? &*tiles.currentPathTile : nullptr;
  // The matrix is compared too, so the same coordinates on another map or level count as a move.
  const bool same =
      held != nullptr && held->matrix.lock() == matrix && held->x == next.x && held->y == next.y;
  if (!same) release(tiles);  // a "set" alone after a move gives the old cell back
  if (!inside) return;
  matrix->set(next.x, next.y, 1);
  tiles.currentPathTile = next;
  tiles.currentPathTile->matrix = matrix;
}

}  // namespace

void manageCollisionMap(ActorTiles& tiles, const TileOccupant& who, TileMode mode) {
  // A faded actor neither enters nor frees cells, but "remove" still works, so its entries can be
  // cleared.
  if (who.opacity != 1 && mode != TileMode::remove) return;
  if (mode == TileMode::set) {
    if (who.hidden) return;
    enter(tiles, who);
    mark(tiles, who);
    return;
  }
  leave(tiles.lastTiles, who.reference);
  if (mode == TileMode::remove) leave(tiles.currentTile, who.reference);
  release(tiles);
}

}  // namespace actor_tiles

// Any other word, misspelt ones included, means free.
TileMode tileModeOf(std::string_view mode) {
  if (mode == "set") return TileMode::set;
  if (mode == "remove") return TileMode::remove;
  return TileMode::free;
}

namespace {

ActorBox boxOf(const FrameBox& box) {
  return {.x1 = box.x1, .x2 = box.x2, .y1 = box.y1, .y2 = box.y2};
}

}  // namespace

void actor::manageCollisionMap(std::string_view mode) {
  const platform::Group* own = group();
  // The boxes are listed in the order of `kinds`. An actor without a group counts as fully opaque,
  // one without a map as on map 0.
  const TileOccupant who{
      .reference = this,
      .map = mapId.value_or(0),
      .layer = layer,
      .tile = {x, y},
      .width = width,
      .boxes = {boxOf(collisionCoordinates), boxOf(actionCoordinates), boxOf(sizeCoordinates),
                boxOf(placeCoordinates)},
      .actionOnly = static_cast<bool>(placeActor) || actorType == "human" || npcNum == "onlineFollower",
      .hidden = hidden,
      .opacity = own != nullptr ? own->alpha : 1};
  actor_tiles::manageCollisionMap(*this, who, tileModeOf(mode));
  // Runs even when the call above returned early for a hidden or faded actor.
  place_map::updatePlaceMap(*this, mode);
}
