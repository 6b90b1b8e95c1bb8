#pragma once
// The encounter-area catalog as the world's actors read it: the areas of a
// map, numbered from 1, each a set of tiles where wild evos roam.
#include <optional>

#include "data/world_records.h"
#include "platform/json.h"

namespace encounterMap {

// The number of the first area of the map in `catalog` (`encounterMap` of
// the record) that holds the tile, or nothing.
std::optional<long long> areaOf(const Json& catalog, MapId map, int x, int y);
// Whether area `partId` of the map holds the tile.
bool holds(const Json& catalog, MapId map, long long partId, int x, int y);

}  // namespace encounterMap
