#pragma once
#include <functional>
#include <optional>
#include <string>

#include "data/tileList.h"
#include "data/world_records.h"
#include "platform/handle.h"

class actor;

// The tile checker: what a tile of a map's level is, combined from its geo
// layers, and what one step onto it does. Keeps no state of its own.
namespace checker {

// The geo layers of a level: 1 to 4, 5 to 7, 8 to 10; none for another level.
struct LayerRange {
  int first = 0;
  int last = -1;
};
LayerRange layersOf(int level);

// How an actor steps: on foot, pushed, or probing without the down block.
enum class Mode { plain, push, noDownBlock };

struct Directional {
  int code = 0;             // the tile code
  bool push = false;        // mode push: whether the tile lets a pushed object on
  std::optional<int> seat;  // other modes: the seat code (19 to 23, 33, 34)
  bool operator==(const Directional&) const = default;
};

// The tile code of a level (1 to 3) at (x, y) of a map, its push permission
// (mode push) or seat code (other modes), from `geoLive` or `geo` by
// `liveVersion`. Off the map, or without geo, the code is 0. `actor` and
// `direction` (1 to 4, 0 for none) may be absent.
Directional getDirectional(int x, int y, int level, MapId mapId, Mode mode = Mode::plain,
                           const TileActor* actor = nullptr, int direction = 0);

struct Deco {
  int directional = 0;
};
// The tile code without mode, actor and direction: the ground effects read it.
Deco checkDeco(int x, int y, int level, MapId mapId);

// What one step onto a tile does; every field is optional. The mover
// executes it.
struct stepResultRecord {
  std::optional<bool> collision{};  // true: refused; false: a plain step; none: a special move decides
  std::optional<int> checkDir{};    // the step direction
  std::optional<int> sit{};         // the seat code
  bool slider = false;
  bool surfSpeed = false;
  int surfSpeedDirection = 0;
  bool waterVortex = false;
  std::string surfVortexStart{};  // "tl", "tr", "br" or "bl"
  int surfVortexDirection = 0;
  bool jumpstoneDown = false;
  bool jumpstoneLeft = false;
  bool jumpstoneRight = false;
  bool jumpstoneUp = false;
  bool wallJumpDownOnObject = false;
  bool wallJumpLeftOnObject = false;
  bool wallJumpRightOnObject = false;
  bool wallJumpUpOnObject = false;
  bool wallJumpUp = false;
  bool wallJumpDown = false;
  bool wallJumpUpFromObject = false;
  bool wallJumpDownFromObject = false;
  bool wallJumpLeftFromObject = false;
  bool wallJumpRightFromObject = false;
  bool jumpFromObjectToObject = false;
  bool waterEnter = false;
  bool waterJumpFromObject = false;
  bool waterJumpOnObject = false;
  platform::Handle<actor> place{};  // the object whose top the actor will stand on
  platform::Handle<actor> hole{};   // push mode: where the pushed object falls
  bool followerSwitchPlaces = false;
  bool hideHeadText = false;
  bool restoreDownBlockOnCollision = false;
  std::optional<int> directional{};  // 1 with an immediate warp: the mover does nothing
};

// What later parts of the world fill; an empty slot is skipped.
struct CheckerSlots {
  // The script runner starts the script of an actor or an event trigger.
  std::function<void(const TileReference& occupant)> startAction;
  // The map manager warps through the transition last stepped on.
  std::function<void()> insideMapChange;
  // Paths: the actor walks to a tile at a step time; `onArrival` on arrival.
  std::function<void(actor&, TilePos, double stepTime, std::function<void()> onArrival)> goTo;
  // The wandering stops.
  std::function<void(actor&)> stopWandering;
  // The mover executes an answer for a step onto a tile at a step time.
  std::function<void(actor&, TilePos, double stepTime, const stepResultRecord&,
                     std::function<void()> onComplete)>
      moveTypeHandler;
};
CheckerSlots& checkerSlots();

// What one step of `who` onto (x, y) does: `mapId` defaults to the actor's
// map, `direction` 0 derives it from the actor's tile. For the player, unless
// `noTrigger`, it also fires the tile's contact effects, the door state and
// the transitions.
stepResultRecord checkTile(int x, int y, actor& who, std::optional<MapId> mapId = std::nullopt,
                           Mode mode = Mode::plain, int direction = 0, bool noTrigger = false);

}  // namespace checker
