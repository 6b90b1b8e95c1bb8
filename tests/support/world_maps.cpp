// The fixture world's map builder: maps drawn from ASCII become map entries,
// geo layers, collision matrices, transitions, map parts and duel zones.
#include <set>
#include <stdexcept>

#include "support/world.h"

namespace support {
namespace {

// Turns ASCII drawings into the JSON tables of the fixture world. drawMap() runs a drawing through
// draw(), which looks up each character in the map's legend, then stores the map's entry, its
// collision matrix and the drawing itself. The other builders add to those records, and
// connectMaps() and addStairs() read the kept drawing for its size, so a map is drawn before it is
// extended. Drawing the same id again resets its transitions, parts, stairs and animations.
// Coordinates, levels and directions count from 1, while the stored arrays count from 0.
std::string key(int id) {
  return std::to_string(id);
}

// The first geo layer of each level, and how many it has.
constexpr std::array<int, 3> firstLayer = {1, 5, 8};
// Levels 1, 2 and 3 own geo layers 1-4, 5-7 and 8-10; the ranges must stay disjoint because draw()
// writes a stack upwards from its level's first layer.
constexpr std::array<int, 3> layerCount = {4, 3, 3};

// Takes x and y from 1. Anything past the last row or the end of a short row reads as a space, so
// upper levels may be left out or drawn only in part.
char tileOf(const std::vector<std::string>& rows, int x, int y) {
  if (y > static_cast<int>(rows.size())) return ' ';
  const std::string& row = rows[static_cast<size_t>(y) - 1];
  return x <= static_cast<int>(row.size()) ? row[static_cast<size_t>(x) - 1] : ' ';
}

MapDrawing draw(const DrawnMap& map) {
  MapDrawing drawing{.height = static_cast<int>(map.levels[0].size()), .lights = map.lights};
  // Level 1 alone sets the size: its row count is the height and its longest row the width, so
  // tiles drawn beyond that on upper levels are ignored.
  for (const std::string& row : map.levels[0])
    drawing.width = std::max(drawing.width, static_cast<int>(row.size()));
  const size_t cells = static_cast<size_t>(drawing.width * drawing.height);
  for (auto& layer : drawing.geo) layer.assign(cells, 0);
  for (size_t level = 0; level < 3; ++level) {
    drawing.codes[level].assign(cells, 0);
    for (int y = 1; y <= drawing.height; ++y)
      for (int x = 1; x <= drawing.width; ++x) {
        const char tile = tileOf(map.levels[level], x, y);
        const auto entry = map.legend.find(tile);
        // The space needs an entry too, because tileOf() returns it for every undrawn cell.
        if (entry == map.legend.end())
          throw std::invalid_argument(std::string("no legend entry for ") + tile);
        const LegendEntry& stack = entry->second;
        // Checked before writing, since a stack that is too tall would spill into the layers of
        // the next level.
        if (stack.layers.size() > static_cast<size_t>(layerCount[level]))
          throw std::invalid_argument(std::string("too many layers for ") + tile);
        // Cells run row by row from 0: on a map 30 wide, x 3 and y 2 give 1 * 30 + 3 - 1 = 32.
        const size_t cell = static_cast<size_t>((y - 1) * drawing.width + x - 1);
        for (size_t i = 0; i < stack.layers.size(); ++i)
          drawing.geo[static_cast<size_t>(firstLayer[level]) - 1 + i][cell] = stack.layers[i];
        drawing.codes[level][cell] = stack.code;
      }
  }
  return drawing;
}

// Indexed as [level][y][x] from 0, with 0 for a tile a walker may step on and 1 for a blocked one.
// Undrawn tiles have code 0, which walkerSteps() rejects, so an empty upper level is blocked
// throughout.
Json collisionLevels(const MapDrawing& drawing) {
  Json levels = Json::array();
  for (int level = 1; level <= 3; ++level) {
    Json rows = Json::array();
    for (int y = 1; y <= drawing.height; ++y) {
      Json row = Json::array();
      for (int x = 1; x <= drawing.width; ++x)
        row.push_back(walkerSteps(drawing.codeAt(level, x, y)) ? 0 : 1);
      rows.push_back(std::move(row));
    }
    levels.push_back(std::move(rows));
  }
  return levels;
}

// Describes one end and points at the other. Both records of a pair carry the same id, which is
// why to_transition_id repeats it.
Json transition(const TransitionEnd& end, int id, const TransitionEnd& to) {
  Json record = {{"transition_id", id},
                 {"x1", end.x1},
                 {"y1", end.y1},
                 {"x2", end.x2},
                 {"y2", end.y2},
                 {"layer", end.layer},
                 {"direction", end.direction},
                 {"animation", end.animation},
                 {"to_map_id", to.map},
                 {"to_transition_id", id},
                 {"to_layer", to.layer}};
  // These two keys are written only when set; otherwise the record lacks them.
  if (end.dontUnload) record["dont_unload"] = true;
  if (end.toHouse != 0) record["to_house"] = end.toHouse;
  return record;
}

// The opposite of a direction: 1 down, 2 left, 3 up, 4 right.
int opposite(int direction) {
  return std::array{3, 4, 1, 2}[static_cast<size_t>(direction) - 1];
}

}  // namespace

// Each entry lists its geo layers from the lowest up, then the code that decides collision. '='
// puts 16 on a level's first layer and 27 on its second, and its code 27 makes it walkable.
const Legend& standardLegend() {
  static const Legend legend = {
      {' ', {{}, 0}},        {'.', {{3}, 3}},      {'#', {{1}, 1}},   {'X', {{5}, 5}},
      {',', {{3, 6}, 6}},    {'*', {{3, 7}, 7}},   {'~', {{29}, 29}}, {'W', {{16}, 16}},
      {'=', {{16, 27}, 27}}, {'H', {{1, 27}, 27}}, {'v', {{24}, 24}}, {'j', {{9}, 9}},
      {'<', {{10}, 10}},     {'>', {{11}, 11}},    {'^', {{28}, 28}}, {'S', {{4}, 4}},
      {'h', {{3, 19}, 3}},   {'b', {{3, 33}, 3}},  {'n', {{25}, 25}}, {'r', {{2}, 2}},
      {'|', {{1, 35}, 35}},  {'e', {{17}, 17}},    {'+', {{18}, 18}}, {'l', {{12}, 12}},
  };
  return legend;
}

// Codes outside this set count as blocked in the collision matrix, including 9, 10, 11, 24 and 28,
// which the legend gives to 'j', '<', '>', 'v' and '^'.
bool walkerSteps(int code) {
  static const std::set<int> plain = {2, 3, 6, 7, 12, 18, 27, 29, 35};
  return plain.contains(code);
}

World& World::drawMap(const DrawnMap& map) {
  const MapDrawing drawing = draw(map);
  table("mapList")[key(map.id)] = {{"map_id", map.id},           {"display_name", map.name},
                                   {"width", drawing.width},     {"height", drawing.height},
                                   {"image_version", 1},         {"inside", !map.overworld},
                                   {"overworld", map.overworld}, {"music", map.music},
                                   {"stairs", Json::object()},   {"animation_data", Json::array()}};
  table("transitions")[key(map.id)] = Json::array();
  table("mapParts")[key(map.id)] = {{"coordinates", Json::object()}, {"parts", Json::object()}};
  gameExtras["collisionMap"][key(map.id)] = collisionLevels(drawing);
  drawings[map.id] = drawing;
  return *this;
}

World& World::pairTransitions(const TransitionEnd& a, const TransitionEnd& b) {
  const int id = ++lastTransitionId;
  table("transitions")[key(a.map)].push_back(transition(a, id, b));
  table("transitions")[key(b.map)].push_back(transition(b, id, a));
  return *this;
}

// Joins two facing edges over the same span, first to last, on both maps. With direction 4, a map
// 30 wide gets x 30 and its neighbour, facing 2, gets x 1, both with y from first to last.
World& World::connectMaps(int from, int to, int direction, int first, int last) {
  const MapDrawing* a = drawing(from);
  const MapDrawing* b = drawing(to);
  if (a == nullptr || b == nullptr) throw std::invalid_argument("connectMaps needs two drawn maps");
  // The edge of a map that faces a direction: its column or row.
  const auto edge = [&](int map, const MapDrawing& m, int side) {
    TransitionEnd end{.map = map, .direction = side, .animation = "connect"};
    const bool vertical = side == 1 || side == 3;
    const int line = side == 1 ? m.height : side == 4 ? m.width : 1;
    end.x1 = vertical ? first : line;
    end.x2 = vertical ? last : line;
    end.y1 = vertical ? line : first;
    end.y2 = vertical ? line : last;
    return end;
  };
  return pairTransitions(edge(from, *a, direction), edge(to, *b, opposite(direction)));
}

// Every call appends a separate area to the map's list, with both corners included, whereas
// addDuelZone() merges its tiles into one object per map.
World& World::addEncounterArea(int mapId, int x1, int y1, int x2, int y2) {
  Json area = Json::object();
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) area[key(y)][key(x)] = 1;
  Json& areas = table("encounterMap")[key(mapId)];
  if (!areas.is_array()) areas = Json::array();
  areas.push_back(std::move(area));
  return *this;
}

World& World::addDuelZone(int mapId, int x1, int y1, int x2, int y2) {
  Json& zones = gameExtras["duelZones"][key(mapId)];
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) zones[key(y)][key(x)] = true;
  return *this;
}

World& World::addStairs(int mapId, int x, int y1, int y2, int down, int up) {
  Json& parts = table("mapParts")[key(mapId)];
  // Parts are numbered from 1 in the order they are added, so the next id is the current count
  // plus one.
  const std::string part = key(static_cast<int>(parts["parts"].size()) + 1);
  parts["parts"][part] = {{"custom_data", {{"type", "stairs"}, {"stairsDown", down}, {"stairsUp", up}}}};
  Json& frames = mapEntry(mapId)["stairs"];
  const int width = drawing(mapId) != nullptr ? drawing(mapId)->width : 0;
  for (int y = y1; y <= y2; ++y) {
    // The rail keys count cells from 1, unlike draw(): with width 30, x 25 and y 5 they are 144
    // and 146, columns 24 and 26, holding frames 1 and 2. Row 6 holds 3 and 4. The width must come
    // from a drawn map, or the rows would share keys.
    parts["coordinates"][key(y)][key(x)] = Json::array({std::stoi(part)});
    // The rails beside the stairs draw over an actor there: frames 1, 2, ... left, then right.
    for (const int side : {0, 1}) frames[key((y - 1) * width + x - 1 + 2 * side)] = 2 * (y - y1) + side + 1;
  }
  return *this;
}

World& World::addAnimation(int mapId, const Json& animation) {
  mapEntry(mapId)["animation_data"].push_back(animation);
  return *this;
}

// Overrides one tile of the matrix after drawMap(); the codes in the stored drawing stay as they
// were.
World& World::setCollision(int mapId, int level, int x, int y, int value) {
  gameExtras["collisionMap"][key(mapId)][level - 1][y - 1][x - 1] = value;
  return *this;
}

// Null for a map that was not drawn. The pointer refers to the stored drawing, so drawing that map
// again changes what it shows.
const MapDrawing* World::drawing(int mapId) const {
  const auto found = drawings.find(mapId);
  return found != drawings.end() ? &found->second : nullptr;
}

Json& World::mapEntry(int mapId) {
  return table("mapList")[key(mapId)];
}

}  // namespace support
