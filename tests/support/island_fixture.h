#pragma once
// Two of the island's outdoor maps in the fixture world: the town 172 and
// the route 157 east of it, whose house (map 5520) opens by a door three
// tiles wide, and the map parts the fixture's job pins stand on.
#include "platform/json.h"
#include "support/world.h"

namespace support {

struct FixtureIsland {
  static constexpr int town = 172, route = 157, house = 5520;
  // The player's tile on the town.
  static constexpr int startX = 10, startY = 20;
  // The house door on the route: x 40 to 42 at y 30; indoors the way out
  // spans x 4 to 6 of the bottom row.
  static constexpr int doorX1 = 40, doorX2 = 42, doorY = 30;
  static constexpr int houseX = 5, houseY = 5;
  // The job pin parts: rows 12 (columns 14, 15) and 16 of the town; row
  // 20, column 30 of the route.
  static constexpr long long townPin = 5530, routePin = 5531;
};

enum class IslandStart { town, house };

// The maps, their parts and the player on the town's tile or inside the
// house, whose last outdoor map is the route with its door.
World& withIsland(World& world, IslandStart start = IslandStart::town);
// The transition id of the route's house door.
Json islandDoor(World& world);

}  // namespace support
