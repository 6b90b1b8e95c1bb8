#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.h"

// The fixture world the scripted servers serve: small catalogs, a player and
// two maps joined at an edge, built in code. Tests that need a variation start
// from World::standard() and change it through the add* calls or the tables.
namespace support {

struct MapSpec {
  int id = 0;
  std::string name{};
  int width = 20;
  int height = 15;
  bool overworld = true;
};

class World {
 public:
  // The version the servers hold of every stored table; a fresh client holds 1.
  static constexpr int tableVersion = 2;
  // The names of the 13 stored tables, as the join reply carries them.
  static const std::vector<std::string>& storedTables();

  static World standard();

  World& addEvo(int id, const std::string& name, std::vector<int> attacks);
  World& addAttack(int id, const std::string& name, int power);
  World& addItem(int id, const std::string& name, const std::string& category);
  World& addCustomizationPart(int id, const std::string& type);
  World& addAudio(int id, const std::string& name);
  // A sprite of width x height frames on a 4 x 4 sheet, with boxes per frame and
  // sequences per facing (walk, "_run", "jump-", standing 5).
  World& addSprite(int id, int width, int height);
  // A map with walls around it, free ground inside, and levels 2 and 3 blocked.
  World& addMap(const MapSpec& map);
  // Joins the right edge of map `west` to the left edge of map `east` both ways.
  World& connectMaps(int west, int east);
  // A rectangle of encounter ground (level 1) on a map.
  World& addEncounterArea(int mapId, int x1, int y1, int x2, int y2);

  // One stored table ("catalogEvo", "mapList", ...), the other game data
  // (collision maps and tunables), and the player (the join reply's userData).
  Json& table(std::string_view name);
  Json& extras() { return gameExtras; }
  Json& player() { return userData; }
  const Json& player() const { return userData; }

  // The "join" reply for a client holding these table versions: the tables it
  // holds older (or not at all), their versions, and all the other game data.
  Json joinReply(const Json& heldVersions, const Json& currentTime) const;

 private:
  Json tables = Json::object();
  Json gameExtras = Json::object();
  Json userData = Json::object();
};

// The server clock record of a time stamp (seconds, UTC): {h, hours, minutes, timestamp}.
Json serverTime(long long timestamp);

}  // namespace support
