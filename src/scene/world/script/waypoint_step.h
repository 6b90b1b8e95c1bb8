#pragma once
// The script step "waypoints": actors of a scene walk routes of the script
// owner's route table, or to a spot beside another actor, one after another,
// a waiting walker holding back the ones after it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/tileList.h"
#include "data/world_records.h"
#include "platform/json.h"
#include "scene/world/script/actorAction.h"

namespace waypoint_step {

// One walker of the step, as its entry names it.
struct WalkerEntry {
  Json npcNum{};
  Json waypointNum{};
  std::string finishDirection{};
  Json speed{};
  bool wait = false;
  bool animation = false;
  Json goToNpcNum{};  // null: no target
  std::string goToNpcPosition{};
  std::string goToDistance{};
};

// What the runner hands the walk: the walkers in step order and whose
// route table they use.
struct waypointJobRecord {
  std::vector<WalkerEntry> walkers{};
  // The script's owner, whose `waypoints` are the route table; without one
  // the job keeps a table of its own.
  std::optional<TileReference> owner{};
  Json actorId{};
  bool ignoreNpcCollision = false;
  bool ignoreAllCollision = false;
  bool lead = false;
  bool globalStream = false;
};

// Runs the walkers, found on the player's map, and calls `done` once after
// the last one was handled.
void startWayPoints(waypointJobRecord job, std::function<void()> done);
// The direction from (wx, wy) that faces (tx, ty): the longer axis, a tie
// and the same tile going to the vertical.
int facingToward(TilePos walker, TilePos target);
// The "waypoints" step of a push: answered when it has a waiting walker.
void run(const actorAction::ScriptStep& step);

}  // namespace waypoint_step
