#include "platform/path_finder.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/console.h"

namespace platform {
namespace {

struct Step {
  int dx = 0;
  int dy = 0;
  friend bool operator==(const Step&, const Step&) = default;
};

constexpr Step steps[] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};

int sign(int value) {
  return (value > 0) - (value < 0);
}

int distance(Tile a, Tile b) {
  return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

// The tiles after `from` up to and including `to`, which share a row or a column.
void appendLine(Path& path, Tile from, Tile to) {
  const Step step{sign(to.x - from.x), sign(to.y - from.y)};
  while (from != to) {
    from = {from.x + step.dx, from.y + step.dy};
    path.push_back(from);
  }
}

}  // namespace

// The state of the searches. An entry belongs to the current search only
// when it carries the search's generation, so a search starts without
// clearing anything.
struct PathFinder::Buffers {
  struct Node {
    std::uint32_t mark = 0;  // the generation that set the fields below
    bool closed = false;
    int cost = 0;
    int parent = -1;
  };
  // An open list entry; stale ones (a cheaper cost was found later) are skipped.
  struct Entry {
    int estimate = 0;
    int remaining = 0;
    int node = 0;
  };
  static constexpr std::uint32_t lastGeneration = (1u << 31) - 1;

  // Each tile's reading in the search of that generation: generation * 2,
  // plus 1 when walkable. Kept apart from the nodes so scans stay in cache.
  std::vector<std::uint32_t> readings;
  // The generation whose flood from the goal reached the tile, and that
  // flood's queue.
  std::vector<std::uint32_t> flooded;
  std::vector<int> floodQueue;
  std::vector<Node> nodes;
  std::vector<Entry> open;
  std::uint32_t generation = 0;

  void begin(std::size_t size) {
    if (nodes.size() < size) {
      nodes.resize(size);
      readings.resize(size);
      flooded.resize(size);
    }
    open.clear();
    floodQueue.clear();
    if (++generation > lastGeneration) {
      std::fill(nodes.begin(), nodes.end(), Node{});
      std::fill(readings.begin(), readings.end(), 0);
      std::fill(flooded.begin(), flooded.end(), 0);
      generation = 1;
    }
  }
};

// One search. Jump points of a 4-neighbour grid: a run along a row stops at
// the goal or where the row above or below opens up beside a blocked tile; a
// run along a column also stops where a run along the row from it would
// stop (which covers the openings beside the column).
class PathFinder::Search {
 public:
  Search(const PathGrid& grid, Tile goal, Buffers& buffers) : grid(grid), goal(goal), buffers(buffers) {}

  std::optional<Path> run(Tile start) {
    open(indexOf(start), 0, -1);
    flood(goal);
    while (!buffers.open.empty()) {
      if (goalWalledIn(start)) return std::nullopt;
      std::pop_heap(buffers.open.begin(), buffers.open.end(), worse);
      const Buffers::Entry entry = buffers.open.back();
      buffers.open.pop_back();
      Buffers::Node& node = buffers.nodes[entry.node];
      if (node.closed || entry.estimate != node.cost + entry.remaining) continue;
      if (tileOf(entry.node) == goal) return pathTo(entry.node);
      node.closed = true;
      expand(entry.node);
    }
    return std::nullopt;
  }

 private:
  const PathGrid& grid;
  const Tile goal;
  Buffers& buffers;
  std::size_t floodHead = 0;
  bool floodMetStart = false;

  static bool worse(const Buffers::Entry& a, const Buffers::Entry& b) {
    if (a.estimate != b.estimate) return a.estimate > b.estimate;
    if (a.remaining != b.remaining) return a.remaining > b.remaining;
    return a.node > b.node;
  }

  int indexOf(Tile tile) const { return (tile.y - 1) * grid.width() + (tile.x - 1); }
  Tile tileOf(int index) const { return {index % grid.width() + 1, index / grid.width() + 1}; }

  // Each tile is read from the grid at most once per search.
  bool walkable(Tile tile) {
    if (!grid.contains(tile)) return false;
    std::uint32_t& reading = buffers.readings[indexOf(tile)];
    if (reading >> 1 != buffers.generation) {
      reading = buffers.generation << 1 | (grid.isWalkable(tile) ? 1 : 0);
    }
    return reading & 1;
  }

  // A tile beside the run opens up next to a blocked one behind it.
  bool opensBeside(Tile at, int dx, int dy) {
    const Tile beside{at.x, at.y + dy};
    return walkable(beside) && !walkable({beside.x - dx, beside.y});
  }

  std::optional<Tile> runAlongRow(Tile from, int dx) {
    for (Tile at{from.x + dx, from.y}; walkable(at); at.x += dx) {
      if (at == goal || opensBeside(at, dx, -1) || opensBeside(at, dx, 1)) return at;
    }
    return std::nullopt;
  }

  std::optional<Tile> runAlongColumn(Tile from, int dy) {
    for (Tile at{from.x, from.y + dy}; walkable(at); at.y += dy) {
      if (at == goal || runAlongRow(at, 1) || runAlongRow(at, -1)) return at;
    }
    return std::nullopt;
  }

  // A flood from the goal runs beside the search, a few tiles per expansion.
  // When it runs out of tiles before it meets the start, the goal is walled
  // in: the search stops there rather than first visiting everything the
  // start can reach.
  bool goalWalledIn(Tile start) {
    constexpr int tilesPerExpansion = 2;
    auto& queue = buffers.floodQueue;
    for (int n = 0; n < tilesPerExpansion && !floodMetStart; ++n) {
      if (floodHead == queue.size()) return true;
      const Tile at = tileOf(queue[floodHead++]);
      for (const Step step : steps) {
        const Tile next{at.x + step.dx, at.y + step.dy};
        floodMetStart = floodMetStart || next == start;
        if (walkable(next) && buffers.flooded[indexOf(next)] != buffers.generation) flood(next);
      }
    }
    return false;
  }

  void flood(Tile tile) {
    buffers.flooded[indexOf(tile)] = buffers.generation;
    buffers.floodQueue.push_back(indexOf(tile));
  }

  // The next jump point from `from` in the step's direction.
  std::optional<Tile> jump(Tile from, Step step) {
    return step.dx != 0 ? runAlongRow(from, step.dx) : runAlongColumn(from, step.dy);
  }

  void open(int index, int cost, int parent) {
    Buffers::Node& node = buffers.nodes[index];
    if (node.mark == buffers.generation && (node.closed || node.cost <= cost)) return;
    node = {buffers.generation, false, cost, parent};
    const int remaining = distance(tileOf(index), goal);
    buffers.open.push_back({cost + remaining, remaining, index});
    std::push_heap(buffers.open.begin(), buffers.open.end(), worse);
  }

  // Every direction from the start; from a jump point, all but the way back.
  void expand(int index) {
    const Tile at = tileOf(index);
    const Buffers::Node& node = buffers.nodes[index];
    Step back{};
    if (node.parent >= 0) {
      const Tile parent = tileOf(node.parent);
      back = {sign(parent.x - at.x), sign(parent.y - at.y)};
    }
    for (const Step step : steps) {
      if (step == back) continue;
      if (const auto next = jump(at, step)) open(indexOf(*next), node.cost + distance(at, *next), index);
    }
  }

  Path pathTo(int index) const {
    std::vector<Tile> jumpPoints;
    for (int at = index; at >= 0; at = buffers.nodes[at].parent) jumpPoints.push_back(tileOf(at));
    std::reverse(jumpPoints.begin(), jumpPoints.end());
    Path path{jumpPoints.front()};
    path.reserve(static_cast<std::size_t>(buffers.nodes[index].cost) + 1);
    for (std::size_t i = 1; i < jumpPoints.size(); ++i) appendLine(path, jumpPoints[i - 1], jumpPoints[i]);
    return path;
  }
};

PathGrid::PathGrid(int width, int height, CellReader cell)
    : columns(std::max(width, 0)), rows(std::max(height, 0)), cell(std::move(cell)) {}

PathFinder::PathFinder() : buffers(std::make_unique<Buffers>()) {}
PathFinder::~PathFinder() = default;
PathFinder::PathFinder(PathFinder&&) noexcept = default;
PathFinder& PathFinder::operator=(PathFinder&&) noexcept = default;

std::optional<Path> PathFinder::findPath(const PathGrid& grid, Tile start, Tile goal) {
  const auto tiles = static_cast<std::size_t>(grid.width()) * static_cast<std::size_t>(grid.height());
  if (tiles > maxTiles) {
    console::print("pathFinder: a grid of " + std::to_string(grid.width()) + " x " +
                   std::to_string(grid.height()) + " tiles is too large to search");
    return std::nullopt;
  }
  if (!grid.contains(start) || !grid.isWalkable(goal)) return std::nullopt;
  if (start == goal) return Path{start};
  if (!buffers) buffers = std::make_unique<Buffers>();
  buffers->begin(tiles);
  return Search(grid, goal, *buffers).run(start);
}

Path turningPoints(const Path& path) {
  if (path.size() < 3) return path;
  Path points{path.front()};
  for (std::size_t i = 1; i + 1 < path.size(); ++i) {
    const Step in{path[i].x - path[i - 1].x, path[i].y - path[i - 1].y};
    const Step out{path[i + 1].x - path[i].x, path[i + 1].y - path[i].y};
    if (in != out) points.push_back(path[i]);
  }
  points.push_back(path.back());
  return points;
}

}  // namespace platform
