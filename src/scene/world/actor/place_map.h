#pragma once
// The grids of object tops that let the follower walk on raised objects.
#include <string_view>

#include "data/world_records.h"
#include "platform/path_finder.h"

class actor;

namespace place_map {

// Marks a raised object's top in its grid ("set") or frees the tile it
// marked last (any other mode); objects without a raised top change nothing.
void updatePlaceMap(actor& object, std::string_view mode);
// The grid of tops at an elevation, or nullptr while no object made it.
const platform::PathGrid* gridPlace(MapId map, int level, int elevation);

}  // namespace place_map
