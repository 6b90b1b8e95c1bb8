#pragma once
// Who holds a tile for one step: at most one entry of the tile's list in the
// registry wins, by the rules of what blocks, what carries and what starts.
#include <optional>

#include "data/tileList.h"
#include "data/world_records.h"

class actor;

namespace checker {

struct Occupant {
  TileEntryType type = TileEntryType::collision;
  TileReference reference;
  // The occupant as a world actor: nullptr for transitions and triggers.
  actor* figure() const;
};

// The winner of the tile (x, y) of a map's level for `who` stepping in
// `direction` onto a tile of `code`.
std::optional<Occupant> resolveOccupant(MapId map, int level, TilePos tile, const actor& who, int code,
                                        int direction);

// The height of an object's top above the ground, in tiles: 0 when its
// collision box has no height.
int topHeight(const actor& object);
// Whether an object's lift entry is that height.
bool liftEntryIs(const actor& object, int height);

}  // namespace checker
