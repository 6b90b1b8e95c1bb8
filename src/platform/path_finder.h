#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Shortest paths over tile grids: jump point search restricted to
// 4-neighbour moves, with the Manhattan heuristic. Tiles are 1-based: column
// x from 1 to the grid's width, row y from 1 to its height.
namespace platform {

struct Tile {
  int x = 0;
  int y = 0;
  friend bool operator==(const Tile&, const Tile&) = default;
};

using Path = std::vector<Tile>;

// A grid whose cells are read through `cell` at each search, so a change of
// the matrix behind it shows in the next search without a rebuild. A cell of
// value 0 is walkable. The reader is only called for tiles inside the grid,
// and whatever it reads must outlive the grid.
class PathGrid {
 public:
  using CellReader = std::function<int(int x, int y)>;

  PathGrid(int width, int height, CellReader cell);

  int width() const { return columns; }
  int height() const { return rows; }
  bool contains(Tile tile) const { return tile.x >= 1 && tile.x <= columns && tile.y >= 1 && tile.y <= rows; }
  bool isWalkable(Tile tile) const { return contains(tile) && cell(tile.x, tile.y) == 0; }

 private:
  int columns = 0;
  int rows = 0;
  CellReader cell;
};

// Runs searches on any number of grids. It keeps its work buffers between
// searches, so once it has seen the largest grid a search allocates only
// the path it returns.
class PathFinder {
 public:
  // The largest grid searched (1024 x 1024); a larger one finds nothing and
  // says so on the console.
  static constexpr std::size_t maxTiles = std::size_t{1} << 20;

  PathFinder();
  ~PathFinder();
  PathFinder(PathFinder&&) noexcept;
  PathFinder& operator=(PathFinder&&) noexcept;

  // A shortest path: the start, then every tile to the goal, each a
  // 4-neighbour of the one before. Nothing when the start or the goal lies
  // outside the grid, the goal is not walkable or cannot be reached. The
  // start need not be walkable (the one searching stands on it).
  std::optional<Path> findPath(const PathGrid& grid, Tile start, Tile goal);

 private:
  class Search;
  struct Buffers;
  std::unique_ptr<Buffers> buffers;
};

// The start, every tile where the path changes direction, and the goal.
Path turningPoints(const Path& path);

}  // namespace platform
