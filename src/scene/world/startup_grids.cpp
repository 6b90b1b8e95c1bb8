// The encounter grids: where on each map wild evos may walk, and the path
// grid of level 1 they search on.
#include <memory>
#include <optional>
#include <utility>

#include "platform/console.h"
#include "scene/world/startup.h"

namespace startup {
namespace {

// Calls `visit` with the 1-based index and the value of every entry of a
// table that arrives as an array or as an object keyed by whole numbers.
template <class Visit>
void forEachIndexed(const Json& table, Visit&& visit) {
  if (table.is_array()) {
    for (size_t i = 0; i < table.size(); ++i) visit(static_cast<long long>(i) + 1, table[i]);
    return;
  }
  if (!table.is_object()) return;
  for (const auto& [key, value] : table.items()) {
    const auto index = json::asInteger(Json(key));
    if (index && *index >= 1) visit(*index, value);
  }
}

// A map of this many tiles a side is 16,384 pixels across, larger than any
// map; a hostile size cannot make a huge grid.
constexpr long long maxSide = 1024;
constexpr int levelCount = 3;

using Level = std::vector<std::vector<int>>;

// Cells of a table of rows that lie outside width x height.
long long cellsOutside(const Json& rows, int width, int height) {
  long long outside = 0;
  forEachIndexed(rows, [&](long long y, const Json& row) {
    forEachIndexed(row, [&](long long x, const Json&) {
      if (y > height || x > width) ++outside;
    });
  });
  return outside;
}

void openArea(Level& level, const Json& area, int width, int height) {
  forEachIndexed(area, [&](long long y, const Json& columns) {
    forEachIndexed(columns, [&](long long x, const Json&) {
      if (y <= height && x <= width) level[static_cast<size_t>(y) - 1][static_cast<size_t>(x) - 1] = 0;
    });
  });
}

// The map's size in tiles from its map list entry, when it has a usable one.
std::optional<std::pair<int, int>> mapSize(const std::string& mapId) {
  const Json* entry = json::find(data().mapList, mapId);
  if (entry == nullptr) return std::nullopt;
  const long long width = json::getInt(*entry, "width");
  const long long height = json::getInt(*entry, "height");
  if (width < 1 || height < 1 || width > maxSide || height > maxSide) return std::nullopt;
  return std::pair{static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace

EncounterCells encounterCells(const Json& collisionLevels, const Json& encounterAreas, int width, int height,
                              std::string_view mapId) {
  EncounterCells cells;
  long long outside = 0;
  forEachIndexed(collisionLevels, [&](long long level, const Json& rows) {
    if (level > levelCount) {
      outside += cellsOutside(rows, 0, 0);
      return;
    }
    cells.levels[static_cast<int>(level)] =
        Level(static_cast<size_t>(height), std::vector<int>(static_cast<size_t>(width), 1));
    outside += cellsOutside(rows, width, height);
  });
  if (auto level1 = cells.levels.find(1); level1 != cells.levels.end())
    for (const Json& area : json::asList(encounterAreas)) {
      openArea(level1->second, area, width, height);
      outside += cellsOutside(area, width, height);
    }
  if (outside > 0)
    platform::console::print("Encounter grid of map " + std::string(mapId) + ": " + std::to_string(outside) +
                             " cells outside its " + std::to_string(width) + " x " + std::to_string(height) +
                             " tiles ignored");
  return cells;
}

void buildEncounterGrids(const Json& collisionMap) {
  Data& d = data();
  if (!collisionMap.is_object()) return;
  for (const auto& [mapId, levels] : collisionMap.items()) {
    const Json* areas = json::find(d.encounterMap, mapId);
    if (areas == nullptr || json::asList(*areas).empty()) continue;
    const auto size = mapSize(mapId);
    if (!size) {
      platform::console::print("Encounter grid of map " + mapId + ": no usable size in the map list");
      continue;
    }
    const auto [width, height] = *size;
    auto cells = std::make_shared<const EncounterCells>(encounterCells(levels, *areas, width, height, mapId));
    d.encounterMapGrid[mapId] = cells;
    if (!cells->levels.contains(1)) continue;
    d.encounterGrid.insert_or_assign(
        mapId, platform::PathGrid(width, height, [cells](int x, int y) { return cells->at(1, x, y); }));
  }
}

}  // namespace startup
