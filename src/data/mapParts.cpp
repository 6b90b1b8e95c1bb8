/*
 * Turns the part ids listed at a map tile into typed records with their stair levels. A map entry
 * holds the ids by tile under coordinates and the part records under parts; at joins the two, and
 * tileHasPartType searches its result. Everything is read anew from the catalog on each call, and
 * nothing is kept between calls.
 */
#include "data/mapParts.h"

#include <algorithm>

namespace mapParts {
namespace {

std::optional<int> level(const Json& custom, std::string_view key) {
  const Json* value = json::find(custom, key);
  const auto number = value != nullptr ? json::asInteger(*value) : std::nullopt;
  // Levels 1 to 3 pass; 0, 4 or text that is no whole number gives nothing.
  if (!number || *number < 1 || *number > 3) return std::nullopt;
  return static_cast<int>(*number);
}

// A pair counts only when its first key is present and not "".
std::optional<StairLevels> stairs(const Json& custom, std::string_view first, std::string_view second) {
  const Json* key = json::find(custom, first);
  // The first key decides alone: stairsUp without stairsDown gives no pair, while stairsDown at 5
  // with stairsUp at 2 gives a pair whose first level is empty.
  if (key == nullptr || key->is_null() || *key == "") return std::nullopt;
  return StairLevels{.first = level(custom, first), .second = level(custom, second)};
}

std::optional<mapPartRecord> record(const Json& parts, const Json& id) {
  const auto text = json::asString(id);
  const Json* part = text ? json::find(parts, *text) : nullptr;
  const Json* custom = part != nullptr ? json::find(*part, "custom_data") : nullptr;
  if (custom == nullptr || !custom->is_object()) return std::nullopt;
  return mapPartRecord{.type = json::getString(*custom, "type"),
                       .upDown = stairs(*custom, "stairsDown", "stairsUp"),
                       .sideways = stairs(*custom, "stairsLeft", "stairsRight")};
}

}  // namespace

std::vector<mapPartRecord> at(const Json& catalog, MapId map, int x, int y) {
  std::vector<mapPartRecord> found;
  const Json* entry = byMapId(catalog, map);
  if (entry == nullptr) return found;
  // Coordinates are keyed by y, then x. A missing row or tile ends as an empty list, so the loop
  // finds nothing.
  const Json row = json::getObject(json::getObject(*entry, "coordinates"), std::to_string(y));
  const Json parts = json::getObject(*entry, "parts");
  for (const Json& id : json::asList(json::getArray(row, std::to_string(x))))
    if (auto part = record(parts, id)) found.push_back(std::move(*part));
  return found;
}

bool tileHasPartType(const Json& catalog, MapId map, int x, int y, std::string_view type) {
  const std::vector<mapPartRecord> parts = at(catalog, map, x, y);
  return std::any_of(parts.begin(), parts.end(),
                     [type](const mapPartRecord& part) { return part.type == type; });
}

}  // namespace mapParts
