#pragma once
// The four directions of the world: 1 down, 2 left, 3 up, 4 right.
#include "data/world_records.h"

namespace directions {

// The direction turned around; anything else stays as it is.
constexpr int opposite(int direction) {
  return direction >= 1 && direction <= 4 ? (direction + 1) % 4 + 1 : direction;
}

// The tile one step away in a direction (right for anything else).
constexpr TilePos ahead(TilePos from, int direction) {
  switch (direction) {
    case 1:
      return {from.x, from.y + 1};
    case 2:
      return {from.x - 1, from.y};
    case 3:
      return {from.x, from.y - 1};
    default:
      return {from.x + 1, from.y};
  }
}

}  // namespace directions
