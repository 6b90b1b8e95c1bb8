// The path check and the path search of one actor.
#include "scene/world/actor/pathFinder.h"

#include <memory>
#include <string>
#include <utility>

#include "data/data.h"
#include "platform/console.h"
#include "platform/path_finder.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/place_map.h"
#include "scene/world/map/map_manager.h"

namespace {

// 1 down, 2 left, 3 up, 4 right; 0 on the spot.
int stepDirection(TilePos from, const PathNode& to) {
  // The vertical difference is tested first, so a node that differs on both axes counts as up or
  // down. From (4,7) to (4,8) the answer is 1, because y grows downward.
  if (to.y > from.y) return 1;
  if (to.y < from.y) return 3;
  if (to.x < from.x) return 2;
  if (to.x > from.x) return 4;
  return 0;
}

PathCheck refusedAt(const PathNode& node) {
  return {.pathValid = false, .toBlockTile = TilePos{node.x, node.y}};
}

// Levels count from 1 and the vector from 0, so level 2 reads grids[1]. Level 0 wraps to a huge
// index, which the test of level throws out before the index is used.
const platform::PathGrid* levelGrid(const std::vector<platform::PathGrid>& grids, int level) {
  const auto index = static_cast<std::size_t>(level - 1);
  return level >= 1 && index < grids.size() ? &grids[index] : nullptr;
}

// The follower on raised objects walks their tops, while a grid of them exists.
const platform::PathGrid* placeGridFor(actor& follower, MapId mapId, int level) {
  // A follower without a height asks for elevation 0, for which updatePlaceMap never makes a grid.
  const platform::PathGrid* tops = place_map::gridPlace(mapId, level, follower.elevatedHeight.value_or(0));
  if (tops == nullptr) follower.usePlaceMap = false;
  return tops;
}

// The order of the cases decides: a wildMon gets its map's encounter grid whatever the level and
// the ignore options say, then come the tops, then the grid without collision, and last the loaded
// map's own grids. A null result ends the search as if no route existed.
const platform::PathGrid* gridFor(MapId mapId, int level, const PathSearch& options) {
  Data& d = data();
  actor* mover = options.movingActor;
  if (mover != nullptr && mover->actorType == "wildMon") {
    const auto found = d.encounterGrid.find(mapKey(mapId));
    return found != d.encounterGrid.end() ? &found->second : nullptr;
  }
  // Kept in a local because placeGridFor may clear usePlaceMap. The search under way then still
  // falls back to gridLess, and only the next one uses the ordinary grids.
  const bool onTops = mover != nullptr && mover->npcNum == "follower" && mover->usePlaceMap;
  if (onTops)
    if (const platform::PathGrid* tops = placeGridFor(*mover, mapId, level)) return tops;
  if (onTops || options.ignoreAllCollision) {
    const auto found = d.gridLess.find(mapId);
    return found != d.gridLess.end() ? levelGrid(found->second, level) : nullptr;
  }
  if (!d.mapManager) return nullptr;
  const auto found = d.mapManager->loadedMaps.find(mapId);
  if (found == d.mapManager->loadedMaps.end()) return nullptr;
  const MapDisplay& map = found->second;
  return levelGrid(options.ignoreActorCollision ? map.gridActorLess : map.grid, level);
}

// The tiles a search blocked in the collision map, with their earlier values.
class BlockMarks {
 public:
  // The matrix may be null; block() then records nothing, which also leaves restore() without an
  // entry to write through it.
  BlockMarks(MapId mapId, int level) : matrix(data().collisionStore.matrix(mapId, level)) {}
  // A copy would write the earlier values back a second time, perhaps over newer ones.
  BlockMarks(const BlockMarks&) = delete;
  BlockMarks& operator=(const BlockMarks&) = delete;
  ~BlockMarks() { restore(); }

  void block(TilePos tile) {
    if (!matrix) return;
    // The old value must be read before the 1 is written, or restore() would leave the tile
    // blocked.
    earlier.emplace_back(tile, matrix->at(tile.x, tile.y));
    matrix->set(tile.x, tile.y, 1);
  }
  // Last marked first, so a tile marked twice gets its first value back.
  void restore() {
    // For a free tile marked twice the list holds 0, then 1; going backwards writes 1, then 0.
    for (auto mark = earlier.rbegin(); mark != earlier.rend(); ++mark)
      matrix->set(mark->first.x, mark->first.y, mark->second);
    earlier.clear();
  }

 private:
  std::shared_ptr<CollisionMatrix> matrix;
  std::vector<std::pair<TilePos, int>> earlier;
};

// Sets the two in the reverse order of their removal in searchOnce.
void registerAgain(const PathSearch& options) {
  if (options.actorToMove != nullptr) options.actorToMove->manageCollisionMap("set");
  if (options.movingActor != nullptr) options.movingActor->manageCollisionMap("set");
}

// With both fields empty there was no grid or no route, and findActorPath gives up; only a refused
// tile leads to another search.
struct Attempt {
  std::optional<ActorPath> path{};
  std::optional<TilePos> refused{};  // found, but the check refused this tile
};

// One search and check; the registrations it drops are set again.
Attempt searchOnce(TilePos start, TilePos target, MapId mapId, int level, const PathSearch& options) {
  static platform::PathFinder finder;
  // Both actors leave the collision map first, so that their own entries do not block the start or
  // the target tile.
  if (options.movingActor != nullptr) options.movingActor->manageCollisionMap("remove");
  if (options.actorToMove != nullptr) options.actorToMove->manageCollisionMap("remove");
  const platform::PathGrid* grid = gridFor(mapId, level, options);
  const auto found =
      grid != nullptr ? finder.findPath(*grid, {start.x, start.y}, {target.x, target.y}) : std::nullopt;
  // This has to come before the early return, or a failed search would leave both actors
  // unregistered. The step check below therefore runs with them in place.
  registerAgain(options);
  if (!found) return {};
  ActorPath path;
  path.reserve(found->size());
  for (const platform::Tile& tile : *found) path.push_back({.x = tile.x, .y = tile.y});
  // The last tile is the one actorToMove stands on. From (2,2) to an actor at (4,2) the path
  // (2,2), (3,2), (4,2) loses its end and stops at (3,2).
  if (options.actorToMove != nullptr) path.pop_back();
  // Without a mover there is nobody to check the steps for, so the nodes keep their default info.
  if (options.movingActor == nullptr) return {.path = std::move(path)};
  const PathCheck check = pathFinder::checkPath(path, mapId, *options.movingActor,
                                                options.ignoreActorCollision, options.ignoreAllCollision);
  if (!check.pathValid) return {.refused = check.toBlockTile};
  return {.path = std::move(path)};
}

}  // namespace

PathCheck pathFinder::checkPath(ActorPath& path, MapId mapId, actor& who, bool ignoreActorCollision,
                                bool skipCheck) {
  // Directions are taken from where the actor stands now, so a path that begins on its own tile
  // gives direction 0 for the first node.
  TilePos previous{who.x, who.y};
  for (PathNode& node : path) {
    const int direction = stepDirection(previous, node);
    previous = {node.x, node.y};
    // Read before the check, which lifts the block on a free step.
    const bool blockedDown = direction == 1 && who.downBlock;
    checker::stepResultRecord info =
        skipCheck ? checker::stepResultRecord{.collision = false}
                  : checker::checkTile(node.x, node.y, who, mapId, checker::Mode::plain, direction);
    // This clears a refusal by checkTile whatever its cause, but not the down block, which also
    // holds under skipCheck. An answer without a collision value is not equal to true and passes.
    if (ignoreActorCollision && info.collision == true) info.collision = false;
    if (blockedDown || info.collision == true) return refusedAt(node);
    // Nodes before a refused one already have their answers; the refused node and those after it
    // keep their old info.
    node.info = std::move(info);
  }
  return {};
}

// The areas are nested by row, then column, with text keys: node (5,12) needs "12" and inside it
// "5". A map without areas refuses the first node, while an empty path passes.
PathCheck pathFinder::checkWildPath(const ActorPath& path, MapId mapId) {
  const Json* areas = json::find(data().encounterMap, mapKey(mapId));
  for (const PathNode& node : path) {
    const Json* row = areas != nullptr ? json::find(*areas, std::to_string(node.y)) : nullptr;
    if (row == nullptr || json::find(*row, std::to_string(node.x)) == nullptr) return refusedAt(node);
  }
  return {};
}

std::optional<ActorPath> findActorPath(TilePos start, TilePos target, MapId mapId, int level,
                                       const PathSearch& options) {
  const actor* toReach = options.actorToMove;
  if (toReach != nullptr) target = {toReach->x, toReach->y};
  // Tested after actorToMove has replaced the target, so its tile is covered too. A 0 counts as a
  // missing position, which means row 0 and column 0 can be neither start nor target.
  if (start.x == 0 || start.y == 0 || target.x == 0 || target.y == 0) {
    platform::console::print("ERROR: Wrong coordinates given to pathFinder: " + std::to_string(start.x) +
                             "," + std::to_string(start.y) + " -> " + std::to_string(target.x) + "," +
                             std::to_string(target.y));
    return std::nullopt;
  }
  // Declared outside the loop so the refused tile stays blocked during the second search; the
  // destructor lifts the marks on each return.
  BlockMarks marks(mapId, level);
  for (int retryCount = 0; retryCount < 2; ++retryCount) {
    Attempt attempt = searchOnce(start, target, mapId, level, options);
    // When no route was found nothing would be different for a second try, so only a refusal goes
    // on to mark a tile.
    if (attempt.path || !attempt.refused) return std::move(attempt.path);
    marks.block(*attempt.refused);
  }
  return std::nullopt;
}
