#pragma once
#include <functional>
#include <memory>
#include <string>

#include "data/world_actor.h"
#include "data/world_records.h"
#include "platform/handle.h"
#include "platform/json.h"

class map_manager;

// The world entry as far as the world is built, in place of the real one:
// after the real road choice, login and download it makes the map manager
// and loads the player's map, creating the player through `createPlayer`
// (a stand-in player unless a test names the real creation), loads the
// first actors and sets `startOver`, ends the start-up, frees the player,
// turns the cover off and sets the time of day the actor loader will set.
// Installs the world's session slots as the composition root does.
namespace support {

// A player that stands on its tile: the centre of the tile in its level's
// row group, as far as the camera and the day and night switch read it.
class StandInPlayer : public WorldActor {
 public:
  StandInPlayer(map_manager& manager, MapId map, int x, int y, int level);
  ~StandInPlayer() override;
  StandInPlayer(const StandInPlayer&) = delete;
  StandInPlayer& operator=(const StandInPlayer&) = delete;
};

// The real creation of the player's actor, for tests that walk or watch it.
void createRealPlayer(map_manager& manager, bool inOutChange);

struct WorldEntryOptions {
  // What the manager calls on each full load to make the player.
  std::function<void(map_manager&, bool inOutChange)> createPlayer{};
  std::string dayTime = "day";
  // The `freshActorData` the start-up's "uEnterMap" answer brings, handed to the loaders after the load.
  Json freshActorData = Json::object();
};

class WorldEntryStandIn {
 public:
  explicit WorldEntryStandIn(WorldEntryOptions options = {});
  ~WorldEntryStandIn();
  WorldEntryStandIn(const WorldEntryStandIn&) = delete;
  WorldEntryStandIn& operator=(const WorldEntryStandIn&) = delete;

  // Worlds entered so far.
  int entries() const { return entered; }
  // The stand-in player of the last load, or nullptr.
  StandInPlayer* player() const { return standIn.get(); }

 private:
  void enter();
  void createStandIn(map_manager& manager);

  WorldEntryOptions options;
  platform::Handle<StandInPlayer> standIn;  // held by the registry
  int entered = 0;
};

}  // namespace support
