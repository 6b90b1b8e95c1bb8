#pragma once
// The world's own entry once its assets are stored: the map manager loads
// the player's map, the HUD comes, the start-up "uEnterMap" goes out, and
// its answer fills the world, jails a banned player and may start a script.
#include <functional>

#include "platform/json.h"

namespace startup {

// What a later part of the world fills; empty, a console line says so.
struct WorldEntrySlots {
  // The follower appears: {`action` "spawn", `startMoving`, `spriteId`, `evoId`}.
  std::function<void(const Json& order)> manageFollower;
};
WorldEntrySlots& worldEntrySlots();

// The entry slot's road: the map manager and the player's map, then the
// HUD, the camera and the start-up "uEnterMap".
void enter();
// The start-up "uEnterMap" answer.
void onEnterMap(Json& reply);

// Fills the entry slot of the start-up.
void installEnter();

}  // namespace startup
