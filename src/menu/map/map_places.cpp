/*
 * Turns player, door and job records held as JSON into points on the island picture. A constant
 * table gives each outdoor map its rectangle, and the places found here come from adding a tile to
 * that rectangle's corner. A player's marker tries their own tile, then the recorded door, then a
 * door found by search, while a job's pin follows ids from record to record down to a tile. A
 * lookup that fails yields null or an empty optional, which callers pass on as "no place".
 */
#include "menu/map/map_places.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace map_places {

namespace {

constexpr std::string_view cityPin = "menu/map/pin_city.png";
constexpr std::string_view routePin = "menu/map/pin_route.png";
constexpr std::string_view waterPin = "menu/map/pin_water_route.png";

// A map's entry that is neither an array nor an object counts as no transitions, so callers need
// only test for null.
const Json* transitionList(const Json& transitions, MapId map) {
  const Json* list = byMapId(transitions, map);
  return list != nullptr && (list->is_array() || list->is_object()) ? list : nullptr;
}

// The first transition of that map whose field names the wanted value (compared as text).
const Json* transitionWith(const Json& transitions, MapId map, std::string_view field, const Json& wanted) {
  const Json* list = transitionList(transitions, map);
  const auto text = json::asString(wanted);
  // A wanted value without a text form must stop here: two empty optionals compare equal, so it
  // would otherwise match a record whose field has no text form either.
  if (list == nullptr || !text) return nullptr;
  for (const Json* record : json::listed(*list)) {
    const Json* own = json::find(*record, field);
    if (own != nullptr && json::asString(*own) == text) return record;
  }
  return nullptr;
}

bool isOverworld(const Json& mapList, const Json& id) {
  const auto map = mapIdOf(id);
  const Json* entry = map ? byMapId(mapList, *map) : nullptr;
  return entry != nullptr && json::getBool(*entry, "overworld");
}

std::optional<Place> onDoor(MapId map, const Json& door) {
  const long long x = doorMiddle(json::getInt(door, "x1"), json::getInt(door, "x2"));
  const long long y = doorMiddle(json::getInt(door, "y1"), json::getInt(door, "y2"));
  return tilePlace(map, x, y);
}

// The outdoor map a transition of the player's map leads to, with that map's door back.
std::optional<Place> doorBack(MapId current, const Json& transitions, const Json& mapList) {
  const Json* list = transitionList(transitions, current);
  if (list == nullptr) return std::nullopt;
  for (const Json* record : json::listed(*list)) {
    const Json* target = json::find(*record, "to_map_id");
    // Passing this test means mapIdOf gave a value for the target, which is why the next line may
    // dereference it unchecked.
    if (target == nullptr || !isOverworld(mapList, *target)) continue;
    const MapId outside = *mapIdOf(*target);
    const Json* back = transitionWith(transitions, outside, "to_map_id", Json(current));
    // The first overworld target settles the answer. If it has no transition back to the player's
    // map, later targets are not tried.
    return back != nullptr ? onDoor(outside, *back) : std::nullopt;
  }
  return std::nullopt;
}

// The lowest listed row of a part's `position` with its first column.
std::optional<std::pair<long long, long long>> firstTile(const Json& position) {
  if (!position.is_object()) return std::nullopt;
  std::optional<std::pair<long long, long long>> best;
  for (const auto& [row, columns] : position.items()) {
    const auto y = json::asInteger(Json(row));
    const std::vector<Json> listed = json::asList(columns);
    const auto x = listed.empty() ? std::nullopt : json::asInteger(listed.front());
    // Row keys are text, so they are compared as numbers: as text "10" would come before "9". Rows
    // whose key or first column is not an integer are passed over.
    if (y && x && (!best || *y < best->second)) best = std::pair{*x, *y};
  }
  return best;
}

}  // namespace

const std::vector<IslandMap>& islandMaps() {
  // Built once, on the first call, and constant afterwards, so pointers into it stay good. Map 214
  // has no tile rectangle, and tilePlace gives nothing for it.
  static const std::vector<IslandMap> table{
      {154, "city", cityPin, {330, 192}, {{277, 171, 88, 42}, {285, 213, 80, 4}}, Area{274, 172, 93, 44}},
      {157,
       "route",
       routePin,
       {340, 140},
       {{272, 46, 93, 61}, {294, 107, 6, 19}, {300, 107, 65, 64}},
       Area{273, 50, 99, 122}},
      {172, "city", cityPin, {241, 92}, {{208, 51, 64, 56}}, Area{203, 50, 70, 66}},
      {207, "route", routePin, {159, 106}, {{133, 87, 75, 103}, {117, 87, 16, 61}}, Area{118, 85, 100, 115}},
      {214,
       "route",
       routePin,
       {161, 220},
       {{142, 190, 36, 43}, {178, 190, 13, 28}, {133, 190, 9, 37}},
       std::nullopt},
      {217, "city", cityPin, {253, 154}, {{208, 107, 86, 53}, {294, 126, 6, 34}}, Area{204, 113, 100, 68}},
      {230,
       "route",
       routePin,
       {253, 205},
       {{198, 160, 79, 120}, {178, 218, 13, 41}, {191, 190, 17, 69}, {277, 213, 8, 46}, {277, 160, 23, 11}},
       Area{168, 175, 120, 128}},
      {255, "route", waterPin, {88, 136}, {{51, 94, 66, 104}, {117, 148, 16, 50}}, Area{39, 92, 94, 109}},
      {273, "route", waterPin, {125, 280}, {{48, 198, 85, 61}, {133, 233, 45, 26}}, Area{40, 201, 128, 98}},
  };
  return table;
}

const IslandMap* islandMap(MapId id) {
  const auto& maps = islandMaps();
  const auto found =
      std::find_if(maps.begin(), maps.end(), [id](const IslandMap& map) { return map.id == id; });
  return found != maps.end() ? &*found : nullptr;
}

std::optional<Place> tilePlace(MapId map, long long x, long long y) {
  const IslandMap* entry = islandMap(map);
  if (entry == nullptr || !entry->posRect) return std::nullopt;
  const Area& rect = *entry->posRect;
  // Tile (1, 7) falls on the rectangle's corner. On map 154, tile (10, 20) gives 274 + 10 - 1 =
  // 283 and 172 + 20 - 7 = 185.
  return Place{map, {rect.x + static_cast<double>(x) - 1, rect.y + static_cast<double>(y) - 7}};
}

long long doorMiddle(long long from, long long to) {
  // Rounds towards the start: a door from 4 to 7 gives 4 + 3 / 2 = 5. A span of one tile, or one
  // whose end lies before its start, gives the start.
  return to > from ? from + (to - from) / 2 : from;
}

std::optional<Place> markerPlace(const Whereabouts& where, const Json& transitions, const Json& mapList) {
  const auto current = mapIdOf(where.mapId);
  if (!current) return std::nullopt;
  // A map with a rectangle is decided here, and an unreadable coordinate gives nothing rather than
  // falling back to a door. A listed map without a rectangle goes on to the door rules.
  if (islandMap(*current) != nullptr && islandMap(*current)->posRect) {
    const auto x = json::asInteger(where.x);
    const auto y = json::asInteger(where.y);
    return x && y ? tilePlace(*current, *x, *y) : std::nullopt;
  }
  // Once the recorded door is found its result is final, even when it is empty because that
  // outdoor map has no rectangle.
  if (const auto outside = mapIdOf(where.lastOutsideMap)) {
    if (const Json* door =
            transitionWith(transitions, *outside, "transition_id", where.lastOutsideTransition))
      return onDoor(*outside, *door);
  }
  return doorBack(*current, transitions, mapList);
}

std::optional<Place> jobPinPlace(const Json& job, const Json& stateCatalog, const Json& mapParts) {
  const Json* state = json::find(job, "state_id");
  const auto stateKey = state != nullptr ? json::asString(*state) : std::nullopt;
  const Json* record = stateKey ? json::find(stateCatalog, *stateKey) : nullptr;
  const Json* pin = record != nullptr ? json::find(*record, "map_pin_id") : nullptr;
  const auto partId = pin != nullptr ? json::asInteger(*pin) : std::nullopt;
  if (!partId || !mapParts.is_object()) return std::nullopt;
  // Parts are keyed by text, so the id is read as an integer and written out again to get one
  // plain spelling.
  const std::string key = std::to_string(*partId);
  for (const auto& [mapKeyText, entry] : mapParts.items()) {
    const auto map = mapIdOf(Json(mapKeyText));
    // Held in a local because `part` points into it.
    const Json parts = json::getObject(entry, "parts");
    const Json* part = json::find(parts, key);
    if (!map || part == nullptr) continue;
    const auto tile = firstTile(json::getObject(*part, "position"));
    // The first map with a readable tile for the part ends the search, whether or not that map has
    // a rectangle to place it on.
    if (tile) return tilePlace(*map, tile->first, tile->second);
  }
  return std::nullopt;
}

platform::Point layerOrigin(double pictureWidth, double pictureHeight) {
  // A picture of 400 by 300 gives x = round(100.4) = 100 and y = round(72.9) + 6 = 79.
  return {std::round(0.251 * pictureWidth), std::round(0.243 * pictureHeight) + 6};
}

double clampOffset(double offset, double low, double high, double window) {
  // The window is centred on zero, so the extent must reach from -window / 2 to window / 2 once
  // shifted. With [-200, 200] and a window of 100 the offset may run from -150 to 150.
  const double least = window / 2 - high;
  const double most = -window / 2 - low;
  // An extent smaller than the window leaves the limits crossed, which std::clamp does not allow.
  // Its low edge is then put at the window's start: [0, 40] in a window of 100 gives -50.
  return least > most ? most : std::clamp(offset, least, most);
}

}  // namespace map_places
