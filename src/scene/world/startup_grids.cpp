// The encounter grids: where on each map wild evos may walk, and the path
// grid of level 1 they search on.
#include <memory>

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
    const auto index = json::asNumber(Json(key));
    if (index && *index >= 1 && *index == static_cast<long long>(*index))
      visit(static_cast<long long>(*index), value);
  }
}

// Large enough for any map; keeps a hostile index from sizing a huge matrix.
constexpr long long maxCells = 4096;

std::vector<std::vector<int>> blockedLike(const Json& levelMatrix) {
  std::vector<std::vector<int>> rows;
  forEachIndexed(levelMatrix, [&](long long y, const Json& row) {
    if (y > maxCells) return;
    if (rows.size() < static_cast<size_t>(y)) rows.resize(static_cast<size_t>(y));
    long long width = 0;
    forEachIndexed(row, [&](long long x, const Json&) { width = std::max(width, std::min(x, maxCells)); });
    rows[static_cast<size_t>(y) - 1].assign(static_cast<size_t>(width), 1);
  });
  return rows;
}

void openArea(std::vector<std::vector<int>>& level, const Json& area) {
  forEachIndexed(area, [&](long long y, const Json& columns) {
    if (y > static_cast<long long>(level.size())) return;
    std::vector<int>& row = level[static_cast<size_t>(y) - 1];
    forEachIndexed(columns, [&](long long x, const Json&) {
      if (x <= static_cast<long long>(row.size())) row[static_cast<size_t>(x) - 1] = 0;
    });
  });
}

int widest(const std::vector<std::vector<int>>& rows) {
  size_t width = 0;
  for (const auto& row : rows) width = std::max(width, row.size());
  return static_cast<int>(width);
}

}  // namespace

EncounterCells encounterCells(const Json& collisionLevels, const Json& encounterAreas) {
  EncounterCells cells;
  forEachIndexed(collisionLevels, [&](long long level, const Json& matrix) {
    cells.levels[static_cast<int>(level)] = blockedLike(matrix);
  });
  if (auto level1 = cells.levels.find(1); level1 != cells.levels.end())
    for (const Json& area : json::asList(encounterAreas)) openArea(level1->second, area);
  return cells;
}

void buildEncounterGrids(const Json& collisionMap) {
  Data& d = data();
  if (!collisionMap.is_object()) return;
  for (const auto& [mapId, levels] : collisionMap.items()) {
    const Json* areas = json::find(d.encounterMap, mapId);
    if (areas == nullptr || json::asList(*areas).empty()) continue;
    auto cells = std::make_shared<const EncounterCells>(encounterCells(levels, *areas));
    d.encounterMapGrid[mapId] = cells;
    const auto level1 = cells->levels.find(1);
    if (level1 == cells->levels.end() || level1->second.empty() || level1->second.front().empty()) continue;
    const int width = widest(level1->second);
    const int height = static_cast<int>(level1->second.size());
    d.encounterGrid.insert_or_assign(
        mapId, platform::PathGrid(width, height, [cells](int x, int y) { return cells->at(1, x, y); }));
  }
}

}  // namespace startup
