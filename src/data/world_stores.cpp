/*
 * Converts the server's JSON for geo, collisions and duel zones into typed stores with bounded
 * sizes. Geo is built on first read and cached, while collisions and zones are pushed in by
 * `refresh` and `merge`. The map list must be loaded before geo is read, since sizes come from it
 * and a failed build is cached too. Gaps are filled by kind: absent geo reads as 0, absent
 * collision cells as blocked.
 */
#include "data/world_stores.h"

#include <algorithm>
#include <climits>
#include <string>

#include "data/data.h"
#include "platform/console.h"

namespace {

namespace console = platform::console;

// A cell code as a whole number; `fallback` for anything else.
int codeOf(const Json& value, int fallback) {
  const auto code = json::asInteger(value);
  // The range is tested before narrowing, so a number too large for int becomes the fallback
  // instead of a wrapped code.
  return code && *code >= INT_MIN && *code <= INT_MAX ? static_cast<int>(*code) : fallback;
}

std::string joined(const std::vector<int>& numbers) {
  std::string text;
  for (const int n : numbers) text += (text.empty() ? "" : ", ") + std::to_string(n);
  return text;
}

// The rows and widest row of the levels of a collision record, within the client's bounds.
std::optional<MapSize> extentOf(const Json& levels) {
  // Takes the highest index seen on any level, not a count: a level holding only row 40 still
  // gives height 40. An empty record gives 0 by 0, which sizeOf rejects.
  long long width = 0;
  long long height = 0;
  json::forEachIndexed(levels, [&](long long, const Json& rows) {
    json::forEachIndexed(rows, [&](long long y, const Json& row) {
      height = std::max(height, y);
      json::forEachIndexed(row, [&](long long x, const Json&) { width = std::max(width, x); });
    });
  });
  return sizeOf(Json{{"width", width}, {"height", height}});
}

// The levels 1 to 3 of a collision record; nullptr where one is missing.
std::array<const Json*, 3> levelsOf(const Json& levels) {
  std::array<const Json*, 3> found{};
  json::forEachIndexed(levels, [&](long long level, const Json& rows) {
    if (level <= 3) found[static_cast<std::size_t>(level) - 1] = &rows;
  });
  return found;
}

bool isMark(const Json& value) {
  if (value.is_boolean()) return value.get<bool>();
  const auto number = json::asNumber(value);
  return number && *number != 0;
}

}  // namespace

GeoMap::GeoMap(MapId id, MapSize size, const Json& source) : mapSize(size) {
  const std::size_t count = static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height);
  std::array<std::size_t, layerCount> read{};
  json::forEachIndexed(source, [&](long long layer, const Json& codes) {
    if (layer > layerCount) return;
    std::vector<int>& cells = layers[static_cast<std::size_t>(layer) - 1];
    // Sizing the layer marks it as sent, even if no cell follows; a layer left empty is reported
    // as missing below.
    cells.assign(count, 0);
    std::size_t& cellsRead = read[static_cast<std::size_t>(layer) - 1];
    cellsRead = 0;
    json::forEachIndexed(codes, [&](long long index, const Json& code) {
      if (static_cast<unsigned long long>(index) > count) return;
      cells[static_cast<std::size_t>(index) - 1] = codeOf(code, 0);
      // Counts cells present, so an unreadable code reads as 0 without making the layer short.
      ++cellsRead;
    });
  });
  std::vector<int> missing;
  std::vector<int> short_;
  for (int layer = 1; layer <= layerCount; ++layer) {
    const auto i = static_cast<std::size_t>(layer) - 1;
    if (layers[i].empty())
      missing.push_back(layer);
    else if (read[i] < count)
      short_.push_back(layer);
  }
  if (!missing.empty())
    console::print("Geo data of map " + mapKey(id) + " lacks layers " + joined(missing) + ": they read as 0");
  if (!short_.empty())
    console::print("Geo data of map " + mapKey(id) + " is short in layers " + joined(short_) +
                   ": the missing cells read as 0");
}

const GeoMap* GeoStore::map(MapId id, bool live) {
  auto& maps = built[live ? 1 : 0];
  auto found = maps.find(id);
  // A map without a usable size is stored as an empty optional, so its console line appears once
  // and the build is not tried again until `clear`.
  if (found == maps.end()) {
    const auto size = mapSize(id);
    if (!size)
      console::print("Geo data of map " + mapKey(id) + ": the map has no usable size in the map list");
    // A map with a size but no geo still gets a GeoMap, one that reads 0 everywhere.
    const Json* source = byMapId(live ? data().geoLive : data().geo, id);
    found = maps.emplace(id, size ? std::optional<GeoMap>(std::in_place, id, *size, source ? *source : Json())
                                  : std::nullopt)
                .first;
  }
  // Points into a map node, which later insertions do not move; `clear` ends it.
  return found->second ? &*found->second : nullptr;
}

bool CollisionMatrix::fill(const Json& rows) {
  constexpr int unset = INT_MIN;
  // The marker tells cells the server left out from those it sent. An unreadable cell is set to 1
  // in the loop and does not count as missing.
  std::fill(cells.begin(), cells.end(), unset);
  json::forEachIndexed(rows, [&](long long y, const Json& row) {
    if (y > mapSize.height) return;
    json::forEachIndexed(row, [&](long long x, const Json& value) {
      if (x <= mapSize.width) set(static_cast<int>(x), static_cast<int>(y), codeOf(value, 1));
    });
  });
  bool complete = true;
  for (int& cell : cells)
    if (cell == unset) {
      cell = 1;
      complete = false;
    }
  return complete;
}

platform::PathGrid gridOver(std::shared_ptr<const CollisionMatrix> matrix) {
  // The size is fixed now, before the matrix is moved into the callback, while cells are read from
  // the shared matrix at call time. A null matrix gives a 0 by 0 grid.
  const MapSize size = matrix ? matrix->size() : MapSize{};
  return platform::PathGrid(size.width, size.height,
                            [matrix = std::move(matrix)](int x, int y) { return matrix->at(x, y); });
}

void CollisionStore::refresh(const Json& collisionMap) {
  if (!collisionMap.is_object()) return;
  for (const auto& [key, levels] : collisionMap.items()) {
    if (const auto id = mapIdOf(Json(key)))
      refreshMap(*id, levels);
    else
      console::print("Collision map: skipped the key " + key);
  }
}

void CollisionStore::refreshMap(MapId id, const Json& levels) {
  // A map in the map list takes its size from there, and is skipped if that size is unusable; only
  // an unlisted map is measured from the data.
  const std::optional<MapSize> size = mapEntry(id) != nullptr ? mapSize(id) : extentOf(levels);
  if (!size) return console::print("Collision map of map " + mapKey(id) + " has no usable size: skipped");
  // Comes after the size check, so a skipped map gets no entry and `holds` stays false for it.
  Levels& held = maps[id];
  const std::array<const Json*, 3> sent = levelsOf(levels);
  bool complete = true;
  for (std::size_t level = 0; level < 3; ++level) {
    if (!held.marked[level]) held.marked[level] = std::make_shared<CollisionMatrix>();
    CollisionMatrix& matrix = *held.marked[level];
    // Assigns into the existing object, so everyone sharing the pointer sees the new size and
    // cells.
    if (matrix.size() != *size) matrix = CollisionMatrix(*size, 1);
    // `fill` stands first so that it runs even after an incomplete level; the other way round,
    // `&&` would skip it.
    complete = matrix.fill(sent[level] != nullptr ? *sent[level] : Json()) && complete;
    // Copied right after the fill, which has overwritten any marks in the shared matrix.
    held.raw[level] = matrix;
  }
  if (!complete)
    console::print("Collision map of map " + mapKey(id) +
                   " is short or ragged: its missing cells are blocked");
}

std::shared_ptr<CollisionMatrix> CollisionStore::matrix(MapId id, int level) const {
  const auto found = maps.find(id);
  if (found == maps.end() || level < 1 || level > 3) return nullptr;
  // The caller shares ownership, so the matrix outlives a `clear` of the store.
  return found->second.marked[static_cast<std::size_t>(level) - 1];
}

const CollisionMatrix* CollisionStore::raw(MapId id, int level) const {
  const auto found = maps.find(id);
  if (found == maps.end() || level < 1 || level > 3) return nullptr;
  return &found->second.raw[static_cast<std::size_t>(level) - 1];
}

void DuelZones::merge(const Json& zones) {
  if (!zones.is_object()) return;
  for (const auto& [key, rows] : zones.items()) {
    const auto id = mapIdOf(Json(key));
    if (!id) continue;
    // Collected afresh, so tiles missing from the new rows drop out; maps the record does not name
    // keep their zones.
    std::set<TilePos> tiles;
    json::forEachIndexed(rows, [&](long long y, const Json& columns) {
      json::forEachIndexed(columns, [&](long long x, const Json& mark) {
        if (x <= maxMapSide && y <= maxMapSide && isMark(mark))
          tiles.insert({static_cast<int>(x), static_cast<int>(y)});
      });
    });
    // A map sent without a single mark loses its entry, which keeps `hasZones` false for it.
    if (tiles.empty())
      maps.erase(*id);
    else
      maps[*id] = std::move(tiles);
  }
}

bool DuelZones::contains(MapId id, int x, int y) const {
  const auto found = maps.find(id);
  return found != maps.end() && found->second.contains({x, y});
}
