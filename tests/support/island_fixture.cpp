// The island's town and route in the fixture world, with the house and the job pin parts.
#include "support/island_fixture.h"

#include <string>
#include <vector>

namespace support {
namespace {

using I = FixtureIsland;

// A walled field of ground, with tiles set after.
struct Field {
  // Row y, column x of the map is rows[y - 1][x - 1], since map coordinates start at 1.
  std::vector<std::string> rows;
  Field(int width, int height) {
    for (int y = 1; y <= height; ++y)
      rows.push_back(y == 1 || y == height ? std::string(static_cast<size_t>(width), '#')
                                           : "#" + std::string(static_cast<size_t>(width) - 2, '.') + "#");
  }
  // Both corners are included and must lie inside the field, as nothing checks them. A later fill
  // overwrites an earlier one, so the order of chained calls matters.
  Field& fill(int x1, int y1, int x2, int y2, char tile) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) rows[static_cast<size_t>(y) - 1][static_cast<size_t>(x) - 1] = tile;
    return *this;
  }
};

// The position maps a row to its columns: {"12", {14, 15}} covers (14, 12) and (15, 12).
void addPinPart(World& world, int mapId, long long part, const Json& position) {
  world.table("mapParts")[std::to_string(mapId)]["parts"][std::to_string(part)] = {{"position", position}};
}

void drawIsland(World& world) {
  constexpr int townSize = 24, routeWidth = 46, routeHeight = 34;
  // The town's east edge opens on rows 10 to 12 onto the route's west edge.
  Field town(townSize, townSize);
  town.fill(townSize, 10, townSize, 12, '.').fill(4, 4, 8, 6, '*');
  world.drawMap({.id = I::town, .name = "Lumen_City", .levels = {{town.rows}}});
  Field route(routeWidth, routeHeight);
  // The house block covers x 38 to 44 and y 27 to 30, then the door reopens 40 to 42 in its bottom
  // row. In the other order the block would wall the door up.
  route.fill(1, 10, 1, 12, '.')
      .fill(38, 27, 44, I::doorY, 'X')
      .fill(I::doorX1, I::doorY, I::doorX2, I::doorY, '.');
  world.drawMap({.id = I::route, .name = "Route_3", .music = "route", .levels = {{route.rows}}});
  Field house(10, 8);
  // Opens the way out in the bottom wall, on the same tiles as the indoor transition below.
  house.fill(4, 8, 6, 8, '.').fill(2, 2, 3, 2, 'X');
  world.drawMap({.id = I::house, .name = "Lumen_House", .overworld = false, .levels = {{house.rows}}});
  world.connectMaps(I::town, I::route, 4, 10, 12);
  world.pairTransitions(
      {.map = I::route, .x1 = I::doorX1, .y1 = I::doorY, .x2 = I::doorX2, .y2 = I::doorY, .direction = 3},
      {.map = I::house, .x1 = 4, .y1 = 8, .x2 = 6, .y2 = 8, .direction = 1});
  addPinPart(world, I::town, I::townPin, {{"16", {3}}, {"12", {14, 15}}});
  addPinPart(world, I::route, I::routePin, {{"20", {30}}});
}

}  // namespace

// Searches the route's transitions for the one into the house. The island must be drawn first;
// without a match the result is null.
Json islandDoor(World& world) {
  for (const Json& door : world.table("transitions")[std::to_string(I::route)])
    if (door.value("to_map_id", 0) == I::house) return door["transition_id"];
  return Json();
}

World& withIsland(World& world, IslandStart start) {
  // Comes before the player is placed, because the house start looks up the door's id in the
  // finished world.
  drawIsland(world);
  Json& place = world.player()["localization"];
  const bool inside = start == IslandStart::house;
  // Merges into the existing record, so keys not named here keep their values. Outdoors the last
  // outside map is the town itself with transition 0; indoors it is the route with its door.
  place.update({{"map_id", inside ? I::house : I::town},
                {"x", inside ? I::houseX : I::startX},
                {"y", inside ? I::houseY : I::startY},
                {"direction", 1},
                {"layer", 1},
                {"last_outside_map", inside ? I::route : I::town},
                {"last_outside_transition", inside ? islandDoor(world) : Json(0)}});
  return world;
}

}  // namespace support
