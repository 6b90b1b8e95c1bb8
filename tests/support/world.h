#pragma once
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.h"

// The fixture world the scripted servers serve: small catalogs, a player and
// four maps drawn from ASCII, built in code. Tests that need a variation start
// from World::standard() and change it through the add* calls or the tables.
namespace support {

// What a character of a map drawing lays on a level: the codes of the
// level's geo layers from its lowest up, and the tile code they make for a
// walker stepping down.
struct LegendEntry {
  std::vector<int> layers{};
  int code = 0;
};
using Legend = std::map<char, LegendEntry>;

// ' ' no ground, '.' ground, '#' wall, 'X' wall with overlay, ',' tall grass,
// '*' flowers, '~' shallow water, 'W' deep water, '=' bridge over deep water,
// 'H' bridge over a wall, 'v' ledge, 'j' '<' '>' '^' jump stones down, left,
// right and up, 'S' slide, 'h' seat over ground, 'b' bench over ground, 'n'
// low wall, 'r' rail, '|' stairs (a vertical passage over a wall), 'e' water
// edge, '+' push path, 'l' lamp ground.
const Legend& standardLegend();

// The codes a walker steps on plainly; every other code is blocked in the
// collision matrices the builder emits.
bool walkerSteps(int code);

// A map drawn per level, top row first, one legend character a tile. Level
// 1 sets the size (its longest row, its rows); missing tiles have no ground.
struct DrawnMap {
  int id = 0;
  std::string name{};
  bool overworld = true;  // indoor maps are not
  bool lights = false;    // the night light images (outdoor maps)
  std::string music = "town";
  std::array<std::vector<std::string>, 3> levels{};
  Legend legend = standardLegend();
};

// What the builder made of a drawing: the ten geo layers (cell (y - 1) *
// width + x from 1) and each level's intended tile code.
struct MapDrawing {
  int width = 0;
  int height = 0;
  bool lights = false;
  std::array<std::vector<int>, 10> geo{};
  std::array<std::vector<int>, 3> codes{};
  int codeAt(int level, int x, int y) const {
    return codes[static_cast<size_t>(level) - 1][static_cast<size_t>((y - 1) * width + x - 1)];
  }
};

// One side of a pair of transitions: a rectangle of tiles on a level of a
// map, the direction in which the player leaves through it, and its kind.
struct TransitionEnd {
  int map = 0;
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  int direction = 1;
  std::string animation = "inside";
  int layer = 1;
  bool dontUnload = false;  // a full change through it keeps the old maps hidden
  int toHouse = 0;          // a lift into a player's house
};

class World {
 public:
  // The version the servers hold of every stored table; a fresh client holds 1.
  static constexpr int tableVersion = 2;
  // The names of the 13 stored tables, as the join reply carries them.
  static const std::vector<std::string>& storedTables();

  static World standard();

  // A species with its own sprite 100 + id, a type, its first letters as
  // `short`, ability 1 and a line of its own.
  World& addEvo(int id, const std::string& name, std::vector<int> attacks);
  // One evolution line of 2 or 3 species: each holds the whole line, the
  // first evolves at 6 and a middle one at 10.
  World& addEvoLine(const std::vector<int>& forms);
  // An attack of `damage` with a type, an energy cost and a choreography.
  World& addAttack(int id, const std::string& name, int damage);
  World& addItem(int id, const std::string& name, const std::string& category);
  World& addCustomizationPart(int id, const std::string& type);
  World& addAudio(int id, const std::string& name, const std::string& type = "music",
                  const std::string& category = "music");
  // A sprite of width x height frames on a 4 x 4 sheet, with boxes per frame and
  // sequences per facing (walk, "_run", "jump-", standing 5).
  World& addSprite(int id, int width, int height);
  // One more named sequence of a sprite's frames; `loopCount` 0 plays it for ever.
  World& addSequence(int spriteId, const std::string& name, const std::vector<int>& frames, int time = 600,
                     int loopCount = 0);
  // A mirror's sprite: an object whose sheet, which also masks the mirror,
  // is white glass inside a dark frame.
  World& addMirrorSprite(int id, int width, int height);
  // A map from its drawing: its entry, an empty transition list and map
  // parts, its geo and its collision matrices from the legend.
  World& drawMap(const DrawnMap& map);
  // Two transitions leading to each other under one new transition id, so
  // that every lookup of the arrival record names the other one.
  World& pairTransitions(const TransitionEnd& a, const TransitionEnd& b);
  // Joins map `to`, lying in `direction` from map `from`, by a "connect"
  // pair along the shared edge, over the columns (north, south) or rows
  // (east, west) `first` to `last` of both maps.
  World& connectMaps(int from, int to, int direction, int first, int last);
  // A rectangle of encounter ground (level 1) on a map.
  World& addEncounterArea(int mapId, int x1, int y1, int x2, int y2);
  World& addDuelZone(int mapId, int x1, int y1, int x2, int y2);
  // A "stairs" map part over a column of tiles, leading to levels `down`
  // and `up`, with overlay frames 1, 2, ... for the rails beside it (row by
  // row, left then right), drawn over actors next to them.
  World& addStairs(int mapId, int x, int y1, int y2, int down, int up);
  // An entry of the map's `animation_data` ({name, x, y, width, height,
  // frames, sheetWidth, sheetHeight, time, layer}).
  World& addAnimation(int mapId, const Json& animation);
  // One cell of a collision matrix in place of the legend's.
  World& setCollision(int mapId, int level, int x, int y, int value);
  // The `freshActorData` of map 1 at a server clock record (night from
  // hour 20 to 5): characters that differ by day and night, a 3 x 2
  // trigger, a wild evo in the encounter area, a heal station placed at
  // that time, a drop, and a pushable boulder (61, at (25, 9)) with a hole
  // (62) above it, water to its left, a push path to its right and the
  // ledge below.
  Json freshActorData(const Json& serverClock) const;
  // The actors of the maps named, as "uEnterMap" answers them: map 1's of
  // `freshActorData`, and on map 3 the door inside the walk-in and the lift.
  Json actorsOfMaps(const Json& maps, const Json& serverClock) const;
  // The start-up "uEnterMap" answer: that bundle with another player (user
  // 44) and its follower, a chair of that player's on map 1, and the second
  // player "Alice" (user 45).
  Json startupEnterMap(const Json& serverClock) const;
  // ---- the attack view and preview ----
  // Party evo 1 knows six attacks: 1, 900 (a numeric multihit), 7 (multihit
  // "hoard"), 901 (a hoard), 16 (an animation without choreography) and 2.
  World& withSixAttacks();
  // ---- item uses from the bag and crafting ----
  // The bag's use cases the standard player lacks: party evo 620 at 20 of
  // 100 HP with its XP at `next_lvl` (the party's 0 HP, full and boosted
  // evos are 2, 4 and 1), three Lucky Spheres, incubators 365 (x3) and 366,
  // the recipes 42, 820 and 823, two Focus Teas, a heal station and 150 Roduv.
  World& withItemUses();
  // A map part of that type on one tile (level 1), as "noItems" and "blockHealStation".
  World& addTilePart(int mapId, int x, int y, const std::string& type);
  // ---- pedia and ID cards ----
  // The "getIdData" result of a user: the player's own card, the second
  // player's (user 45, "Alice") and, for anyone else, a bare one.
  Json idData(const Json& userId) const;

  // The drawing of a map, nullptr for an id not drawn.
  const MapDrawing* drawing(int mapId) const;

  // One stored table ("catalogEvo", "mapList", ...), the other game data
  // (collision maps and tunables), and the player (the join reply's userData).
  Json& table(std::string_view name);
  // A stored table as it stands; an empty object for a name it does not hold.
  Json tableCopy(std::string_view name) const;
  Json& extras() { return gameExtras; }
  Json& player() { return userData; }
  const Json& player() const { return userData; }

  // The "join" reply for a client holding these table versions: the tables it
  // holds older (or not at all), their versions, and all the other game data.
  Json joinReply(const Json& heldVersions, const Json& currentTime) const;

 private:
  Json& mapEntry(int mapId);

  Json tables = Json::object();
  Json gameExtras = Json::object();
  Json userData = Json::object();
  std::map<int, MapDrawing> drawings;
  int lastTransitionId = 0;
};

// The four maps of the standard world: 1 (the outdoor start, 30 x 20), 2 east
// of it, 4 north of 2, and 3 indoors behind doors of map 1.
void addStandardMaps(World& world);
// The pedia's species, research chains and titles, and the second player's card.
void addPediaAndCards(World& world);
// The sprites of the fixture's characters, wild evo, heal station, drop, boulder and hole.
void addActorSprites(World& world);
// The items, avatar parts, titles and owned rows of the item and avatar screens.
void addItemRecords(World& world);
// The new player's starting clothes and hairs, and the rename and solarium prices.
void addNewPlayerParts(World& world);

// The recipes and the crafted items of the bag's uses and the crafting bench,
// and the "noItems" and "blockHealStation" tiles of map 1.
void addItemUseRecords(World& world);
// A heal station of map 1 placed by a player at a tile, as "uEnterMap" and "spawnHealStation" carry it.
Json healStationRecord(int healId, const Json& userId, const std::string& userName, int x, int y,
                       long long startTime);

// The server clock record of a time stamp (seconds, UTC): {h, hours, minutes, timestamp}.
Json serverTime(long long timestamp);

}  // namespace support
