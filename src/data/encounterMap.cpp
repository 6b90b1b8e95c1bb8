/*
 * Finds which encounter area of a map covers a tile. Both lookups walk the same list in the same
 * order, so a number from areaOf fits holds as long as the catalog and map are the same.
 */
#include "data/encounterMap.h"

#include <string>

namespace encounterMap {
namespace {

// Rows are keyed by y first, then x; a tile set to null or false lies outside the area.
bool areaHolds(const Json& area, int x, int y) {
  const Json row = json::getObject(area, std::to_string(y));
  const Json* value = json::find(row, std::to_string(x));
  return value != nullptr && !value->is_null() && *value != false;
}

std::vector<Json> areas(const Json& catalog, MapId map) {
  const Json* list = byMapId(catalog, map);
  return list != nullptr ? json::asList(*list) : std::vector<Json>{};
}

}  // namespace

std::optional<long long> areaOf(const Json& catalog, MapId map, int x, int y) {
  long long number = 0;
  for (const Json& area : areas(catalog, map)) {
    ++number;
    if (areaHolds(area, x, y)) return number;
  }
  return std::nullopt;
}

bool holds(const Json& catalog, MapId map, long long partId, int x, int y) {
  const std::vector<Json> list = areas(catalog, map);
  // Part 1 is list[0], so 0 must be refused before the subtraction below.
  if (partId < 1 || static_cast<size_t>(partId) > list.size()) return false;
  return areaHolds(list[static_cast<size_t>(partId) - 1], x, y);
}

}  // namespace encounterMap
