#pragma once
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "data/world_records.h"
#include "platform/json.h"
#include "platform/path_finder.h"

// Typed copies of the map data every step reads: the geo layers, the
// collision matrices, the duel zones and the map offsets in the plane. Each
// is made once from the server's JSON at its edge, and every read of a cell
// is checked there.

// The ten geo layers of one map; cell (y - 1) * width + x counts from 1.
class GeoMap {
 public:
  static constexpr int layerCount = 10;

  // Missing or short layers read as 0; says so on the console once.
  GeoMap(MapId id, MapSize size, const Json& layers);

  MapSize size() const { return mapSize; }
  // The code of a layer's cell; 0 off the map or where the layer has none.
  int cell(int layer, int x, int y) const {
    if (layer < 1 || layer > layerCount || x < 1 || y < 1 || x > mapSize.width || y > mapSize.height)
      return 0;
    const std::vector<int>& cells = layers[static_cast<std::size_t>(layer) - 1];
    const auto index = static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(mapSize.width) +
                       static_cast<std::size_t>(x - 1);
    return index < cells.size() ? cells[index] : 0;
  }

 private:
  MapSize mapSize;
  std::array<std::vector<int>, layerCount> layers;
};

// The geo of every map, built from `geo` or `geoLive` of the record when a
// map is first read.
class GeoStore {
 public:
  // Nothing for a map without a placeable entry in `mapList`.
  const GeoMap* map(MapId id, bool live);
  // Forgets every built map (the start-up and new downloads).
  void clear() { built = {}; }

 private:
  std::array<std::map<MapId, std::optional<GeoMap>>, 2> built;
};

// One level of a map's collision data: row y, column x (1-based); 0 free.
class CollisionMatrix {
 public:
  CollisionMatrix() = default;
  CollisionMatrix(MapSize size, int fill) : mapSize(size), cells(cellCount(size), fill) {}

  MapSize size() const { return mapSize; }
  // Blocked (1) off the matrix.
  int at(int x, int y) const { return inside(x, y) ? cells[indexOf(x, y)] : 1; }
  // Dropped off the matrix.
  void set(int x, int y, int value) {
    if (inside(x, y)) cells[indexOf(x, y)] = value;
  }
  // Takes the values of a level as the server sends it (rows of cells, as
  // arrays or "1"-keyed objects); a missing or unreadable cell is blocked.
  // False when cells were missing.
  bool fill(const Json& rows);

 private:
  static std::size_t cellCount(MapSize size) {
    return static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height);
  }
  bool inside(int x, int y) const { return x >= 1 && y >= 1 && x <= mapSize.width && y <= mapSize.height; }
  std::size_t indexOf(int x, int y) const {
    return static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(mapSize.width) +
           static_cast<std::size_t>(x - 1);
  }

  MapSize mapSize;
  std::vector<int> cells;
};

// A path grid that reads the matrix at each search.
platform::PathGrid gridOver(std::shared_ptr<const CollisionMatrix> matrix);

// The collision data of every map and level 1 to 3: the matrix that actors
// mark, and a copy of it as received, without marks.
class CollisionStore {
 public:
  // Takes every map of a "collisionMap" record (map key -> levels -> rows ->
  // cells). A map already held keeps its matrix objects and gets the new values.
  void refresh(const Json& collisionMap);
  // The matrix actors mark, or nullptr.
  std::shared_ptr<CollisionMatrix> matrix(MapId id, int level) const;
  // The matrix as received, or nullptr.
  const CollisionMatrix* raw(MapId id, int level) const;
  bool holds(MapId id) const { return maps.contains(id); }
  void clear() { maps.clear(); }

 private:
  struct Levels {
    std::array<std::shared_ptr<CollisionMatrix>, 3> marked;
    std::array<CollisionMatrix, 3> raw;
  };
  void refreshMap(MapId id, const Json& levels);

  std::map<MapId, Levels> maps;
};

// One grid of object tops: a map, a level (1 to 3) and an elevation in tiles.
struct PlaceKey {
  MapId map = 0;
  int level = 1;
  int elevation = 1;
  auto operator<=>(const PlaceKey&) const = default;
};

// The top tile an object marked in a grid of object tops.
struct PlaceTile {
  PlaceKey key{};
  TilePos tile{};
};

// The tiles of the duel zones, per map.
class DuelZones {
 public:
  // Merges a "duelZones" record (map key -> row -> column -> a mark) key by
  // key: the zones of a map in it replace the map's earlier ones.
  void merge(const Json& zones);
  bool contains(MapId id, int x, int y) const;
  bool hasZones(MapId id) const { return maps.contains(id); }
  void clear() { maps.clear(); }

 private:
  std::map<MapId, std::set<TilePos>> maps;
};

// A placed map's tile offset in the shared plane and its size.
struct MapPos {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The all-free matrices of a map's three levels, for moves that ignore collisions.
using CollisionFreeLevels = std::array<std::shared_ptr<const CollisionMatrix>, 3>;
