#pragma once
// An actor's entries in the tile registry and its mark in the collision grid.
#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "data/tileList.h"
#include "data/world_records.h"
#include "data/world_stores.h"

// How a registration changes: enter the actor's tiles; leave every tile; or
// free, which drops the entries of the registration before the last (a wild
// evo's cells stay one step longer) and gives back the grid cell it marked.
enum class TileMode { set, remove, free };
// "set" and "remove"; any other text frees.
TileMode tileModeOf(std::string_view mode);

// The collision-grid cell an actor marked.
struct PathMark {
  std::weak_ptr<CollisionMatrix> matrix{};
  MapId map = 0;
  int level = 1;
  int x = 0;
  int y = 0;
};

// What the registration reads of an actor.
struct TileOccupant {
  TileActor* reference = nullptr;
  MapId map = 0;
  int layer = 5;
  TilePos tile{};
  int width = 0;  // of a sprite frame, pixels
  // Collision, action, size and place, in the order they are entered; x1 0: no box.
  std::array<ActorBox, 4> boxes{};
  bool actionOnly = false;  // other players, their followers and actors placed on another
  bool hidden = false;
  double opacity = 1;  // of the sprite group
};

// The registration fields of an actor.
class ActorTiles {
 public:
  // The cells of the current registration, in writing order.
  std::vector<TileCell> currentTile;
  // Cells of an earlier registration whose entries are still in the registry.
  std::vector<TileCell> lastTiles;
  // Rows between the actor's row and its grid mark, from a collision box taller than one row.
  std::optional<int> minusYLayer;
  std::optional<PathMark> currentPathTile;
};

namespace actor_tiles {

// Enters the occupant into `tileList` and marks its grid cell, or takes it
// out. Hidden and translucent occupants are not entered, but are taken out.
// A cell the occupant gives back stays blocked where the map blocks it (geo
// codes 0, 1 and 5, or the matrix as received).
void manageCollisionMap(ActorTiles& tiles, const TileOccupant& who, TileMode mode);

}  // namespace actor_tiles
