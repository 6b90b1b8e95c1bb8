#pragma once
// What the player's step and the tile kinds keep on an actor and pass
// between them: the options of one judged step, the jumps the follower
// repeats, the level change of the older tile checker and the vortex; and
// the step result as "uMove" carries it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/world_records.h"
#include "platform/json.h"
#include "scene/world/map/checker.h"

class actor;

// One judged step as its mover hands it over.
struct MoveTypeOptions {
  std::optional<double> time{};  // ms per tile; none: the actor's moveTime
  std::optional<bool> anim{};    // false keeps the sequence
  std::function<void()> cb{};    // when the movement has ended; never for a blocked step
  bool pathStep = false;         // a step of a path: no places swap, no player-only work
  bool remote = false;           // another client's step replayed: nothing is sent
};

// A jump of the player onto ("on") or off ("from") an object, for the
// follower to repeat: from the player's tile to the step's target.
struct PlaceJump {
  int x = 0;
  int y = 0;
  int nextX = 0;
  int nextY = 0;
  std::string type;
  bool operator==(const PlaceJump&) const = default;
};

struct ActorStepKinds {
  int mapChangeX = 0;  // the player's tile in the neighbour after a seamless crossing
  int mapChangeY = 0;
  // The older tile checker's level change: the step at count 1 takes it.
  int layerChangeCount = 0;
  int layerChangeToUp = 0;
  int layerChangeToDown = 0;
  bool usePlaceMap = false;  // a walker on a raised object walks the place grid
  bool inSurfVortex = false;
  int inSurfVortexCount = 0;
  std::string currentVortexCorner{};       // "tl", "tr", "br" or "bl"
  std::vector<PlaceJump> placeJumpList{};  // on the follower
};

// What later parts of the world fill; an empty slot is skipped.
struct StepSlots {
  // The map manager moves the player into the neighbour map across a seamless edge.
  std::function<void(MapId neighbour)> enterConnectedMap;
  // The client asks the server to send the follower away.
  std::function<void()> summonFollower;
};
StepSlots& stepSlots();

namespace step_info {

// The step result as "uMove" carries it: the set fields, an actor as {npcNum}.
Json toJson(const checker::stepResultRecord& result);
// A peer's step result; an actor it names by {npcNum} is the actor of that
// `npcNum` on the map, or stays empty.
checker::stepResultRecord fromJson(const Json& info, MapId map);

}  // namespace step_info
