// The developer's view window: the tiles around the player on the shown
// maps, with the window's border marked where it meets a map's edge.
#include <algorithm>

#include "data/data.h"
#include "scene/world/map/map_manager.h"

namespace {

// Cuts a fixed rectangle around the player's tile to the player's map and, where it passes the top
// edge, carries the overhang into shown maps above. Offsets and sizes come from mapPos and the
// shown maps from getLoadedMaps, so both must be current before the call. Old test squares are
// cleared before new borders are drawn.
constexpr int reachX = 30;
constexpr int reachY = 20;
constexpr int green = 2;
constexpr int red = 0;

void markBorder(const ViewWindow& window, MapId map, int kind) {
  Data& d = data();
  for (int y = window.y1; y <= window.y2; ++y)
    for (int x = window.x1; x <= window.x2; ++x)
      if (x == window.x1 || x == window.x2 || y == window.y1 || y == window.y2)
        d.addTestSprite(x, y, kind, map);
}

}  // namespace

std::map<MapId, ViewWindow> map_manager::getViewArea() {
  Data& d = data();
  const Json place = json::getObject(d.playerData, "localization");
  const Json* mapId = json::find(place, "map_id");
  const auto map = mapId != nullptr ? mapIdOf(*mapId) : std::nullopt;
  const auto own = map ? d.mapPos.find(*map) : d.mapPos.end();
  if (own == d.mapPos.end()) return {};
  const std::vector<MapId> shown = getLoadedMaps();
  // With one shown map the coordinates stay 0, so a caller has to test whole before reading them.
  if (shown.size() == 1) return {{*map, ViewWindow{.whole = true}}};
  d.removeTestSprite();
  const int x = static_cast<int>(json::getInt(place, "x", 1));
  const int y = static_cast<int>(json::getInt(place, "y", 1));
  const ViewWindow window{.x1 = x - reachX, .x2 = x + reachX, .y1 = y - reachY, .y2 = y + reachY};
  const MapPos& at = own->second;
  if (window.x1 >= 1 && window.x2 <= at.width && window.y1 >= 1 && window.y2 <= at.height)
    return {{*map, window}};
  const ViewWindow clamped{.x1 = std::max(1, window.x1),
                           .x2 = std::min(at.width, window.x2),
                           .y1 = std::max(1, window.y1),
                           .y2 = std::min(at.height, window.y2)};
  markBorder(clamped, *map, green);
  std::map<MapId, ViewWindow> area{{*map, clamped}};
  // The maps above the player's that the window reaches into.
  const int topRow = at.y + window.y1 - 1;
  for (const MapId other : shown) {
    const auto placed = d.mapPos.find(other);
    // Only an overhang above row 1 is followed into other maps; one to the left, right or bottom
    // is just clamped.
    if (other == *map || placed == d.mapPos.end() || window.y1 >= 1) continue;
    const MapPos& above = placed->second;
    if (topRow < above.y || topRow > above.y + above.height) continue;
    // Window row 0 is the last row of the map above: with window.y1 = -15 and 30 rows there, rows
    // 15 to 30 are taken. Columns shift by the difference between the two maps' plane offsets.
    const ViewWindow part{.x1 = clamped.x1 + at.x - above.x,
                          .x2 = clamped.x2 + at.x - above.x,
                          .y1 = above.height + window.y1,
                          .y2 = above.height};
    markBorder(part, other, red);
    area[other] = part;
  }
  return area;
}
