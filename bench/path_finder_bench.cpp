/*
 * Times path searches on a generated 200 x 200 map. Each benchmark picks a layout, a start and a
 * goal, and a shared routine builds the map and its grid once, outside the timed loop. One finder
 * then serves every iteration, and the length of the last path is reported as a counter. The
 * random seed is fixed, so runs of one build search the same tiles.
 */
#include <benchmark/benchmark.h>

#include <random>

#include "platform/path_finder.h"

using platform::PathFinder;
using platform::PathGrid;
using platform::Tile;

namespace {

constexpr int side = 200;

enum class Layout {
  town,   // houses, fences with gates and scattered trees on open ground
  noise,  // a quarter of the tiles blocked at random: the hardest case for jump points
};

// A 200 x 200 map with free 3 x 3 corners for the start and the goal.
class Map {
 public:
  Map(Layout layout, bool goalWalledIn) {
    std::mt19937 random(1);
    std::uniform_int_distribution<int> percent(0, 99);
    for (int& cell : cells) cell = percent(random) < (layout == Layout::noise ? 25 : 6);
    if (layout == Layout::town) buildTown(random);
    clear(1, 1);
    clear(side - 2, side - 2);
    if (goalWalledIn) {
      // Row 197 and column 197, from 197 to 200, close the goal's cleared corner off against the
      // map's edges.
      for (int i = side - 3; i <= side; ++i) at(i, side - 3) = at(side - 3, i) = 1;
    }
  }

  PathGrid grid() {
    // The callback captures this, so the map must outlive any call to it.
    return PathGrid(side, side, [this](int x, int y) { return at(x, y); });
  }

 private:
  std::vector<int> cells = std::vector<int>(side * side, 0);

  // Tiles count from 1: (1, 1) is index 0 and (200, 200) is 39999. Nothing checks the range.
  int& at(int x, int y) { return cells[static_cast<size_t>((y - 1) * side + x - 1)]; }

  void fill(int left, int top, int width, int height, int value) {
    // Clips only at the right and bottom edges; left and top must be at least 1.
    for (int y = top; y < top + height && y <= side; ++y) {
      for (int x = left; x < left + width && x <= side; ++x) at(x, y) = value;
    }
  }

  void clear(int left, int top) { fill(left, top, 3, 3, 0); }

  void buildTown(std::mt19937& random) {
    std::uniform_int_distribution<int> offset(1, 8);
    for (int top = 4; top < side; top += 16) {
      for (int left = 4; left < side; left += 16) fill(left + offset(random), top + offset(random), 6, 4, 1);
    }
    for (int row = 50; row < side; row += 50) {
      // Leaves gates three tiles wide, such as x = 25 to 27, and overwrites any house on the row.
      for (int x = 1; x <= side; ++x) at(x, row) = x % 25 >= 3;
    }
  }
};

void search(benchmark::State& state, Layout layout, bool goalWalledIn, Tile start, Tile goal) {
  Map map(layout, goalWalledIn);
  const PathGrid grid = map.grid();
  PathFinder finder;
  size_t length = 0;
  for (auto _ : state) {
    auto path = finder.findPath(grid, start, goal);
    // No path counts as 0 tiles.
    length = path ? path->size() : 0;
    benchmark::DoNotOptimize(path);
  }
  state.counters["pathTiles"] = static_cast<double>(length);
}

void BM_PathAcrossTown(benchmark::State& state) {
  search(state, Layout::town, false, {1, 1}, {side, side});
}
BENCHMARK(BM_PathAcrossTown)->Unit(benchmark::kMicrosecond);

void BM_PathAFewTilesAwayInTown(benchmark::State& state) {
  search(state, Layout::town, false, {100, 105}, {108, 111});
}
BENCHMARK(BM_PathAFewTilesAwayInTown)->Unit(benchmark::kMicrosecond);

void BM_PathToAWalledInGoalInTown(benchmark::State& state) {
  search(state, Layout::town, true, {1, 1}, {side, side});
}
BENCHMARK(BM_PathToAWalledInGoalInTown)->Unit(benchmark::kMicrosecond);

void BM_PathAcrossNoise(benchmark::State& state) {
  search(state, Layout::noise, false, {1, 1}, {side, side});
}
BENCHMARK(BM_PathAcrossNoise)->Unit(benchmark::kMicrosecond);

}  // namespace
