#pragma once
// Where things stand on the island picture: the nine outdoor maps with their
// pins, hit boxes and tile rectangles, and the rules that put a player or a
// job on them. Island points are the picture's own coordinates; nothing here
// draws.
#include <optional>
#include <string_view>
#include <vector>

#include "data/world_records.h"
#include "platform/geometry.h"
#include "platform/json.h"

namespace map_places {

struct Area {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

struct IslandMap {
  MapId id = 0;
  std::string_view pinType;  // "city" or "route"
  std::string_view pinImage;
  platform::Point pin;
  std::vector<Area> hitBoxes;
  std::optional<Area> posRect;  // the origin of the map's tiles on the island
};

const std::vector<IslandMap>& islandMaps();
const IslandMap* islandMap(MapId id);

struct Place {
  MapId map = 0;
  platform::Point island;
};

// Tile (x, y) of that map on the island; nothing for a map without a position rectangle.
std::optional<Place> tilePlace(MapId map, long long x, long long y);
// The tile a marker takes on a door's span of tiles.
long long doorMiddle(long long from, long long to);

// Where a player was seen, as the server records it.
struct Whereabouts {
  Json mapId{};
  Json x{};
  Json y{};
  Json lastOutsideMap{};
  Json lastOutsideTransition{};
};
// The player's place on the island: the tile itself on an outdoor map, else
// the door recorded with the last outdoor map, else the door of an outdoor map
// that leads back to the player's map. Nothing when none of them is known.
std::optional<Place> markerPlace(const Whereabouts& where, const Json& transitions, const Json& mapList);

// A job's pin: its state's `map_pin_id` part on the lowest row it lists, at
// that row's first column. Nothing when any link is missing.
std::optional<Place> jobPinPlace(const Json& job, const Json& stateCatalog, const Json& mapParts);

// The layer's origin in island points for a picture of that size.
platform::Point layerOrigin(double pictureWidth, double pictureHeight);

// The offset range along one axis for an extent [low, high] of layer points
// shown through a window of that size; the offset is pushed into it.
double clampOffset(double offset, double low, double high, double window);

}  // namespace map_places
