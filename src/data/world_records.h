#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/json.h"

// The server's map records as the world reads them: one integer map id,
// converted where JSON names a map, the lookups by map id in the tables the
// server keys by text, the size of a map entry and the transition lookups.

// A map id. Records carry it as a number or as text ("7" and 7 name one map).
using MapId = long long;

// A tile of the world grid.
struct TilePos {
  int x = 0;
  int y = 0;
  bool operator==(const TilePos&) const = default;
  auto operator<=>(const TilePos&) const = default;
};

// A map's size in tiles.
struct MapSize {
  int width = 0;
  int height = 0;
  bool operator==(const MapSize&) const = default;
};

// The largest map side and area the client places: what the path finder searches.
inline constexpr int maxMapSide = 1024;
inline constexpr long long maxMapCells = 1LL << 20;

// A whole-number id given as a number or as its text; nothing otherwise.
std::optional<MapId> mapIdOf(const Json& value);
// The key under which text-keyed tables hold the map.
std::string mapKey(MapId id);
// The entry of a table keyed by map id text ("transitions", "encounterMap",
// "geo", ...): the key in its plain form, else any key naming the same number.
const Json* byMapId(const Json& table, MapId id);
Json* byMapId(Json& table, MapId id);

// The map's entry of `mapList`, or nullptr.
const Json* mapEntry(MapId id);
// The size of a map entry; nothing when the entry is missing, its size is not
// positive or larger than the client places.
std::optional<MapSize> sizeOf(const Json& entry);
std::optional<MapSize> mapSize(MapId id);

// The map's transition records in the server's order (empty when it has none).
std::vector<const Json*> transitionList(MapId id);
// Record `index` (0-based) of the map's list, or nullptr.
const Json* transitionAt(MapId id, std::size_t index);

// The three lookups that pair a transition with its arrival record in the
// target map; the map data must make them agree.
// Placing a neighbour: the target's first record whose `transition_id` is
// the source's `to_transition_id`.
const Json* placementTarget(MapId target, const Json& source);
// The map change: the record whose `transition_id` equals the stored arrival id.
const Json* changeArrival(MapId target, const Json& arrivalId);
// The arrival walk: the record whose `to_transition_id` equals the arrival id.
const Json* walkArrival(MapId target, const Json& arrivalId);

// One console line for every transition of `transitions` whose lookups name
// different arrival records (or none).
void checkTransitionPairs();
