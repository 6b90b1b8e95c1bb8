// The encounter grids: where on each map wild evos may walk, and the path
// grid of level 1 they search on.
#include <memory>
#include <optional>

#include "platform/console.h"
#include "scene/world/startup.h"

namespace startup {
namespace {

constexpr int levelCount = 3;

using Level = std::vector<std::vector<int>>;

// Cells of a table of rows that lie outside width x height.
long long cellsOutside(const Json& rows, int width, int height) {
  long long outside = 0;
  json::forEachIndexed(rows, [&](long long y, const Json& row) {
    json::forEachIndexed(row, [&](long long x, const Json&) {
      // Rows and columns count from 1, so on a map 5 wide x = 5 is inside and x = 6 is outside.
      // With a size of 0 x 0 every cell counts as outside.
      if (y > height || x > width) ++outside;
    });
  });
  return outside;
}

// Writes 0 over the 1s of a level already sized height x width. Indices count from 1 and the
// vectors from 0, so row 3, column 2 opens level[2][1]; the bounds test must come before that
// access.
void openArea(Level& level, const Json& area, int width, int height) {
  json::forEachIndexed(area, [&](long long y, const Json& columns) {
    json::forEachIndexed(columns, [&](long long x, const Json&) {
      if (y <= height && x <= width) level[static_cast<size_t>(y) - 1][static_cast<size_t>(x) - 1] = 0;
    });
  });
}

}  // namespace

EncounterCells encounterCells(const Json& collisionLevels, const Json& encounterAreas, int width, int height,
                              std::string_view mapId) {
  EncounterCells cells;
  long long outside = 0;
  json::forEachIndexed(collisionLevels, [&](long long level, const Json& rows) {
    if (level > levelCount) {
      // A level above 3 gets no grid; the size 0 x 0 makes all its cells count as ignored.
      outside += cellsOutside(rows, 0, 0);
      return;
    }
    // The grid starts fully blocked, whatever the collision rows hold; those rows serve only to
    // count cells outside the map.
    cells.levels[static_cast<int>(level)] =
        Level(static_cast<size_t>(height), std::vector<int>(static_cast<size_t>(width), 1));
    outside += cellsOutside(rows, width, height);
  });
  // Runs after all levels are filled, since filling level 1 later would overwrite the opened
  // cells. Without a level 1 the areas are neither applied nor counted. A cell outside the map
  // that lies in two areas counts twice.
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
    // Maps without encounters drop out before the size lookup, so they cause no console line about
    // a missing size.
    const Json* areas = json::find(d.encounterMap, mapId);
    if (areas == nullptr || json::asList(*areas).empty()) continue;
    const auto id = mapIdOf(Json(mapId));
    const auto size = id ? mapSize(*id) : std::nullopt;
    if (!size) {
      platform::console::print("Encounter grid of map " + mapId + ": no usable size in the map list");
      continue;
    }
    const auto [width, height] = *size;
    // Shared ownership lets the path grid's callback keep the cells alive even if the entry in
    // encounterMapGrid is replaced.
    auto cells = std::make_shared<const EncounterCells>(encounterCells(levels, *areas, width, height, mapId));
    d.encounterMapGrid[mapId] = cells;
    // The path grid reads level 1 only, so a map without it keeps its cells but gets no path grid.
    if (!cells->levels.contains(1)) continue;
    d.encounterGrid.insert_or_assign(
        mapId, platform::PathGrid(width, height, [cells](int x, int y) { return cells->at(1, x, y); }));
  }
}

}  // namespace startup
