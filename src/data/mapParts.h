#pragma once
// The map-part catalog as the world's steps read it: the parts laid under a
// tile, with the stairs' levels and the follower spawn blocks.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/world_records.h"
#include "platform/json.h"

// Levels (1 to 3) a stair sends the player to when it steps off this tile
// one way or the other; a level missing or out of range changes nothing.
struct StairLevels {
  std::optional<int> first;   // down, or left
  std::optional<int> second;  // up, or right
};

struct mapPartRecord {
  std::string type;                     // "stairs", "followerSpawnBlock", "noItems", "blockHealStation"
  std::optional<StairLevels> upDown;    // only when `stairsDown` is present and not ""
  std::optional<StairLevels> sideways;  // only when `stairsLeft` is present and not ""
};

namespace mapParts {

// The parts listed at a tile of a map in `catalog` (`mapParts` of the
// record), in listing order; ids without a record, and records without
// `custom_data`, are skipped.
std::vector<mapPartRecord> at(const Json& catalog, MapId map, int x, int y);
// Whether a part of that `custom_data.type` lies under the tile; a map or a
// tile without an entry has none.
bool tileHasPartType(const Json& catalog, MapId map, int x, int y, std::string_view type);

}  // namespace mapParts
