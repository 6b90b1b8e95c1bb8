/*
 * Checks the path finder against an independent breadth-first search, then pins the edge cases by
 * hand. Matrix holds the cells and hands out a grid that reads them through a callback, so a test
 * can change a cell and search again. Where both searches find a route, only the lengths are
 * compared, since several shortest routes can exist; the returned path is then checked step by
 * step. Tiles count from 1, and a cell of 0 is walkable.
 */
#include "platform/path_finder.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>

#include "platform/console.h"

using platform::Path;
using platform::PathFinder;
using platform::PathGrid;
using platform::Tile;

namespace platform {
// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// Tile.
void PrintTo(const Tile& tile, std::ostream* out) {
  *out << "(" << tile.x << "," << tile.y << ")";
}
}  // namespace platform

namespace {

// A row-major matrix of cells with a grid reading it live.
struct Matrix {
  int width = 0;
  int height = 0;
  std::vector<int> cells;

  Matrix(int width, int height)
      : width(width), height(height), cells(static_cast<size_t>(width * height), 0) {}

  // Rows of '.' (walkable) and '#' (blocked).
  explicit Matrix(const std::vector<std::string>& rows)
      : Matrix(static_cast<int>(rows[0].size()), static_cast<int>(rows.size())) {
    // There must be at least one row, and each must be at least as long as the first, which sets
    // the width.
    for (int y = 1; y <= height; ++y) {
      for (int x = 1; x <= width; ++x)
        at({x, y}) = rows[static_cast<size_t>(y - 1)][static_cast<size_t>(x - 1)] == '#';
    }
  }

  // Turns a tile counted from 1 into a row-major index: at width 5, (3, 2) gives (2 - 1) * 5 + 3 -
  // 1 = 7. The tile must lie inside the matrix.
  int& at(Tile tile) { return cells[static_cast<size_t>((tile.y - 1) * width + tile.x - 1)]; }
  PathGrid grid() {
    // The callback holds a pointer to this matrix, which must therefore outlive the grid and stay
    // where it is.
    return PathGrid(width, height, [this](int x, int y) { return at({x, y}); });
  }
};

// The length in steps of a shortest path, by breadth-first search.
std::optional<int> shortestSteps(Matrix& matrix, Tile start, Tile goal) {
  const PathGrid grid = matrix.grid();
  // The start only has to lie inside the grid, while the goal must be walkable; the finder is held
  // to the same rule.
  if (!grid.contains(start) || !grid.isWalkable(goal)) return std::nullopt;
  // A count of -1 marks a tile not reached yet, so the counts also keep a tile from being queued
  // twice.
  std::vector<int> steps(matrix.cells.size(), -1);
  const auto index = [&](Tile t) { return static_cast<size_t>((t.y - 1) * matrix.width + t.x - 1); };
  std::deque<Tile> queue{start};
  steps[index(start)] = 0;
  while (!queue.empty()) {
    const Tile at = queue.front();
    queue.pop_front();
    // Tiles leave the queue in order of distance, so the first time the goal comes out its count
    // is the smallest possible.
    if (at == goal) return steps[index(at)];
    for (const Tile next :
         {Tile{at.x + 1, at.y}, Tile{at.x - 1, at.y}, Tile{at.x, at.y + 1}, Tile{at.x, at.y - 1}}) {
      // The walkable check comes first because next may lie outside the grid, where its index
      // would name another cell or none.
      if (grid.isWalkable(next) && steps[index(next)] < 0) {
        steps[index(next)] = steps[index(at)] + 1;
        queue.push_back(next);
      }
    }
  }
  return std::nullopt;
}

void expectWalkableChain(Matrix& matrix, const Path& path, Tile start, Tile goal) {
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), start);
  EXPECT_EQ(path.back(), goal);
  const PathGrid grid = matrix.grid();
  // A sum of exactly 1 rules out diagonal steps, which give 2, and standing still, which gives 0.
  // The loop starts at the second tile because the start itself may be blocked.
  for (size_t i = 1; i < path.size(); ++i) {
    EXPECT_EQ(std::abs(path[i].x - path[i - 1].x) + std::abs(path[i].y - path[i - 1].y), 1) << "step " << i;
    EXPECT_TRUE(grid.isWalkable(path[i])) << "step " << i;
  }
}

}  // namespace

TEST(PathFinder, MatchesBreadthFirstSearchOnRandomGrids) {
  // The fixed seed repeats the same grids on each run with a given standard library, so a failing
  // round can be reproduced.
  std::mt19937 random(4113);
  std::uniform_int_distribution<int> side(1, 40);
  std::uniform_int_distribution<int> percent(0, 99);
  PathFinder finder;  // one finder across grids of every size
  int found = 0;
  int unreachable = 0;
  for (int round = 0; round < 400; ++round) {
    Matrix matrix(side(random), side(random));
    // The share of blocked cells cycles through 0, 10, 20, 30, 40 and 50 percent.
    const int density = (round % 6) * 10;
    // Blocked cells get 1, 2 or 3, so the finder must take each of these values as blocked and not
    // 1 alone.
    for (int& cell : matrix.cells) cell = percent(random) < density ? 1 + percent(random) % 3 : 0;
    std::uniform_int_distribution<int> column(1, matrix.width);
    std::uniform_int_distribution<int> row(1, matrix.height);
    for (int pair = 0; pair < 4; ++pair) {
      const Tile start{column(random), row(random)};
      const Tile goal{column(random), row(random)};
      const auto expected = shortestSteps(matrix, start, goal);
      const auto path = finder.findPath(matrix.grid(), start, goal);
      SCOPED_TRACE("round " + std::to_string(round) + " pair " + std::to_string(pair));
      ASSERT_EQ(path.has_value(), expected.has_value());
      if (!path) {
        ++unreachable;
        continue;
      }
      ++found;
      // A path holds both of its ends and so has one tile more than it has steps; a start equal to
      // the goal gives one tile and 0 steps.
      EXPECT_EQ(static_cast<int>(path->size()) - 1, *expected);
      expectWalkableChain(matrix, *path, start, goal);
    }
  }
  // Both outcomes must be well represented for the comparison to mean anything.
  EXPECT_GT(found, 600);
  EXPECT_GT(unreachable, 200);
}

TEST(PathFinder, LargeGridMatchesBreadthFirstSearch) {
  std::mt19937 random(200);
  std::uniform_int_distribution<int> percent(0, 99);
  Matrix matrix(300, 240);
  for (int& cell : matrix.cells) cell = percent(random) < 30;
  // These two corners are cleared so that the longest search is not refused merely because its
  // goal happens to be blocked.
  matrix.at({1, 1}) = 0;
  matrix.at({300, 240}) = 0;
  PathFinder finder;
  for (const auto& [start, goal] :
       {std::pair{Tile{1, 1}, Tile{300, 240}}, std::pair{Tile{300, 1}, Tile{1, 240}},
        std::pair{Tile{150, 120}, Tile{7, 3}}}) {
    const auto expected = shortestSteps(matrix, start, goal);
    const auto path = finder.findPath(matrix.grid(), start, goal);
    ASSERT_EQ(path.has_value(), expected.has_value());
    if (path) {
      EXPECT_EQ(static_cast<int>(path->size()) - 1, *expected);
      expectWalkableChain(matrix, *path, start, goal);
    }
  }
}

TEST(PathFinder, EdgeCases) {
  Matrix matrix({
      "..#..",
      "..#..",
      "..#..",
      ".....",
  });
  PathFinder finder;
  const PathGrid grid = matrix.grid();
  EXPECT_EQ(finder.findPath(grid, {2, 2}, {2, 2}), (Path{{2, 2}}));
  EXPECT_EQ(finder.findPath(grid, {1, 1}, {1, 3}), (Path{{1, 1}, {1, 2}, {1, 3}}));
  EXPECT_FALSE(finder.findPath(grid, {1, 1}, {3, 1}));  // goal blocked
  EXPECT_FALSE(finder.findPath(grid, {0, 1}, {1, 1}));  // start outside
  EXPECT_FALSE(finder.findPath(grid, {1, 1}, {6, 1}));  // goal outside
  EXPECT_FALSE(finder.findPath(grid, {3, 2}, {3, 2}));  // goal blocked, even as the start

  // The start is where the one searching stands: it need not be walkable.
  const auto fromWall = finder.findPath(grid, {3, 1}, {4, 1});
  EXPECT_EQ(fromWall, (Path{{3, 1}, {4, 1}}));

  // Around the wall: 3 down, 4 across, 3 up.
  const auto around = finder.findPath(grid, {1, 1}, {5, 1});
  ASSERT_TRUE(around);
  // The 3 + 4 + 3 = 10 steps touch 11 tiles, the start included.
  EXPECT_EQ(around->size(), 11u);

  // The cells are read at each search: closing the gap changes the next one.
  matrix.at({3, 4}) = 1;
  EXPECT_FALSE(finder.findPath(grid, {1, 1}, {5, 1}));
  matrix.at({3, 4}) = 0;
  EXPECT_TRUE(finder.findPath(grid, {1, 1}, {5, 1}));

  const PathGrid empty(0, 0, [](int, int) { return 0; });
  EXPECT_FALSE(finder.findPath(empty, {1, 1}, {1, 1}));
}

TEST(PathFinder, WalledInEnds) {
  Matrix matrix(120, 90);
  for (int i = 1; i <= 3; ++i)
    matrix.at({i, 3}) = matrix.at({3, i}) = 1;  // the corner (1..2, 1..2) is closed
  PathFinder finder;
  const PathGrid grid = matrix.grid();
  // The closed corner is tried first around the goal and then around the start, as a search can
  // run dry from either end.
  EXPECT_FALSE(finder.findPath(grid, {60, 45}, {1, 1}));
  EXPECT_FALSE(finder.findPath(grid, {2, 2}, {120, 90}));
  const auto inside = finder.findPath(grid, {2, 1}, {1, 2});
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside->size(), 3u);

  // The only way out of the goal's corner is the tile the searcher stands on.
  EXPECT_EQ(finder.findPath(grid, {3, 1}, {2, 1}), (Path{{3, 1}, {2, 1}}));
  // From (4, 1) the way leads through (3, 1), which is blocked; only the start is exempt from
  // being walkable.
  EXPECT_EQ(finder.findPath(grid, {4, 1}, {2, 1}), std::nullopt);
}

TEST(PathFinder, RefusesGridsTooLargeToSearch) {
  platform::console::Capture console;
  PathFinder finder;
  // The goal is one step away, so the refusal comes from the size alone: 10^10 tiles, more than a
  // 32-bit int can count.
  const PathGrid huge(100000, 100000, [](int, int) { return 0; });
  EXPECT_FALSE(finder.findPath(huge, {1, 1}, {2, 1}));
  EXPECT_TRUE(console.contains("pathFinder: a grid of 100000 x 100000 tiles is too large to search"));
}

TEST(PathFinder, TurningPoints) {
  EXPECT_EQ(platform::turningPoints({}), Path{});
  EXPECT_EQ(platform::turningPoints({{1, 1}}), (Path{{1, 1}}));
  EXPECT_EQ(platform::turningPoints({{1, 1}, {2, 1}, {3, 1}}), (Path{{1, 1}, {3, 1}}));
  // Both ends and the tiles where the direction changes are kept; (2, 2) lies on the straight run
  // from (1, 2) to (3, 2) and is dropped.
  EXPECT_EQ(platform::turningPoints({{1, 1}, {1, 2}, {2, 2}, {3, 2}, {3, 3}}),
            (Path{{1, 1}, {1, 2}, {3, 2}, {3, 3}}));
}
