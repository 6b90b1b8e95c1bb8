// The four maps of the standard fixture world, drawn with the builder's legend.
#include "support/world.h"

namespace support {

// Builds a small connected world: a town, two routes and a house, then the links, encounter areas,
// duel zone, stairs and animations on them. All four maps are drawn first, because linking edges
// needs both drawings, stairs need the map's width, and drawing a map clears what was added to it.
// The coordinates further down are read off the drawings by hand, counting from 1, so moving a
// tile means changing the matching call as well.
void addStandardMaps(World& world) {
  // 30 by 20 tiles, with a second level over part of the first. The '#' block at x 23-28, y 2-4 is
  // blocked below but carries walkable '.' tiles above, and the '|' column at x 25, y 5-6 is drawn
  // on both levels. The third level is left out and so reads as empty.
  world.drawMap({.id = 1,
                 .name = "Vexa_Town",
                 .lights = true,
                 .levels = {{
                     {
                         "##############################", "#.,,,,,,..****........######.#",
                         "#.,,,,,,.....XXXXXX...######.#", "#.,,,,,,.....XXXXXX...######.#",
                         "#.,,,,,,.....XXXXXX....r|r...#", "#............XX.X.X....r|r...#",
                         "#..........l.................#", "#.............................",
                         "#.....................We.++...", "#..................vvvvvvv....",
                         "#.........S...................", "#.~~~~~~~.S....j.<.>.^.e.+++..",
                         "#.~WWWWW~.S..................#", "#.~=====~.S..................#",
                         "#.~WWWWW~....................#", "#.~~~~~~~....................#",
                         "#............................#", "#..h.bb.nnn..................#",
                         "#............................#", "##############################",
                     },
                     {
                         "                              ", "                      ......  ",
                         "                      ......  ", "                      ......  ",
                         "                        |     ", "                        |     ",
                         "                              ", "                              ",
                         "                              ", "                              ",
                         "                              ", "                              ",
                         "                              ", "                              ",
                         "                              ", "                              ",
                         "                              ", "                              ",
                         "                              ", "                              ",
                     },
                 }}});
  // The gaps in the border are the links: x 1 from y 8 to 12 towards map 1, and y 1 from x 8 to 11
  // towards map 4.
  world.drawMap({.id = 2,
                 .name = "Route_1",
                 .music = "route",
                 .levels = {{{
                     "#######....#########",
                     "#..................#",
                     "#..................#",
                     "#..................#",
                     "#...,,,,,,.........#",
                     "#...,,,,,,.........#",
                     "#...,,,,,,.........#",
                     "....,,,,,,.........#",
                     "...................#",
                     ".............***...#",
                     ".............***...#",
                     ".............***...#",
                     "#..................#",
                     "#..................#",
                     "####################",
                 }}}});
  // Not an overworld map, so drawMap() marks it as inside. The two gaps in the bottom row, at x 5
  // and x 7, are its doorways.
  world.drawMap({.id = 3,
                 .name = "Vexa_House",
                 .overworld = false,
                 .levels = {{{
                     "##########",
                     "#XX......#",
                     "#........#",
                     "#........#",
                     "#.hh.....#",
                     "#........#",
                     "#........#",
                     "####.#.###",
                 }}}});
  // Its opening is in the last row, y 12, at x 8-11, matching the gap in the top row of map 2. The
  // gap at x 15, y 4 in the 'X' block takes the elevator.
  world.drawMap({.id = 4,
                 .name = "Route_2",
                 .lights = true,
                 .music = "route",
                 .levels = {{{
                     "####################",
                     "#...........XXXXX..#",
                     "#.,,,,......XXXXX..#",
                     "#.,,,,......XX.XX..#",
                     "#.,,,,.............#",
                     "#.,,,,.............#",
                     "#..................#",
                     "#..................#",
                     "#..................#",
                     "#..................#",
                     "#..................#",
                     "#######....#########",
                 }}}});
  // Map 1 leads right into map 2 over rows 8-12, and map 2 leads up into map 4 over columns 8-11.
  // The return ways come with each pair.
  world.connectMaps(1, 2, 4, 8, 12).connectMaps(2, 4, 3, 8, 11);
  // The town door at x 16, y 6 is entered facing up, and the house doorway at x 5, y 8 is left
  // facing down.
  world.pairTransitions({.map = 1, .x1 = 16, .y1 = 6, .x2 = 16, .y2 = 6, .direction = 3},
                        {.map = 3, .x1 = 5, .y1 = 8, .x2 = 5, .y2 = 8, .direction = 1});
  // A second door between the same two maps, at x 18 and x 7. It differs in its animation and in
  // asking on both ends not to unload, so both kinds of door can be tried side by side.
  world.pairTransitions({.map = 1,
                         .x1 = 18,
                         .y1 = 6,
                         .x2 = 18,
                         .y2 = 6,
                         .direction = 3,
                         .animation = "insideGo",
                         .dontUnload = true},
                        {.map = 3,
                         .x1 = 7,
                         .y1 = 8,
                         .x2 = 7,
                         .y2 = 8,
                         .direction = 1,
                         .animation = "insideGo",
                         .dontUnload = true});
  // Both ends face up here, unlike the doors. Only the record on map 3 gets a to_house key, since
  // the other end leaves it unset.
  world.pairTransitions(
      {.map = 3, .x1 = 8, .y1 = 2, .x2 = 8, .y2 = 2, .direction = 3, .animation = "elevator", .toHouse = 5},
      {.map = 4, .x1 = 15, .y1 = 4, .x2 = 15, .y2 = 4, .direction = 3, .animation = "elevator"});
  // The rectangles cover the ',' patches exactly: x 3-8, y 2-5 on map 1 and x 5-10, y 5-8 on map
  // 2. Drawing ',' adds no encounters by itself, so the patch on map 4 has none.
  world.addEncounterArea(1, 3, 2, 8, 5).addEncounterArea(2, 5, 5, 10, 8);
  // Six columns by three rows, 18 tiles of open '.' ground.
  world.addDuelZone(1, 20, 16, 25, 18);
  // Matches the '|' column at x 25, y 5-6, with level 1 below and level 2 above; its rails fall on
  // the 'r' tiles at x 24 and 26.
  world.addStairs(1, 25, 5, 6, 1, 2);
  world.addAnimation(1, {{"name", "defaultOutside"}});
  // Four frames in a sheet of four by one. The animation leaves the collision matrix alone, so its
  // tile at x 21, y 16 stays walkable, and it lies within the duel zone.
  world.addAnimation(1, {{"name", "fountain"},
                         {"x", 21},
                         {"y", 16},
                         {"width", 1},
                         {"height", 1},
                         {"frames", 4},
                         {"sheetWidth", 4},
                         {"sheetHeight", 1},
                         {"time", 800},
                         {"layer", 2}});
}

}  // namespace support
