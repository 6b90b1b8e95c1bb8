#pragma once
// The map's actors built anew from a fresh set of the server's actor
// records, as a job step or the "reloadActors" step asks.
#include "platform/json.h"

namespace actor_reload {

enum class Variant {
  manageQuest,   // every known other player made again; every map's wild evos
  reloadActors,  // other players only when the set names them; wild evos of maps with spawn point "1"
};

// Every map emptied of its characters, triggers, stations, drops, other
// players and wild evos (the player and its follower stay), then loaded
// from `freshActorData` with `loadAlways` beside it.
void reload(const Json& freshActorData, const Json& loadAlways, Variant variant);

}  // namespace actor_reload
