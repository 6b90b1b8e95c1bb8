#pragma once
// How the lasting pushes find the actors they name: other players by their
// user id (number or text), a player's avatar or follower by the push's
// `npcNum`, map characters by map id and actor id, and wild evos by map id
// and spawn point id. Each gives nullptr for an actor that is not loaded.
#include <string>
#include <string_view>
#include <utility>

#include "data/data.h"
#include "data/world_records.h"
#include "platform/console.h"
#include "platform/json.h"

class actor;

namespace push_actors {

// The push's field, or null when it has none.
const Json& fieldOf(const Json& push, std::string_view key);
// The registry key of the user under the push's field.
std::optional<std::string> keyOf(const Json& push, std::string_view field = "userId");
// The entry of the user under the push's field (default `userId`).
MultiplayerActors* entryOf(const Json& push, std::string_view field = "userId");
actor* avatarOf(const Json& push, std::string_view field = "userId");
actor* followerOf(const Json& push, std::string_view field = "userId");
// The follower when the push's `npcNum` is "follower", else the avatar.
actor* namedOf(const Json& push);
// The user id of the push is the player's own (compared as a number).
bool isOwnUser(const Json& push, std::string_view field = "userId");
// The map character under the push's `mapId` and the actor id field.
actor* characterOf(const Json& push, std::string_view idField = "actorId");
// The wild evo under the push's `mapId` (as text) and the spawn point field.
actor* wildEvoOf(const Json& push, std::string_view spawnField);
actor* wildEvoAt(const Json& mapId, const Json& spawnPointId);
// The push's field as a number (a number or numeric text).
std::optional<double> numberOf(const Json& push, std::string_view field);
// The push's field as a direction 1 to 4.
std::optional<int> directionOf(const Json& push, std::string_view field = "direction");
// The tile {x, y} of a position record; one without a usable tile says so on
// the console, naming the push.
std::optional<TilePos> tileOf(const Json& position, std::string_view action);

// Calls an actor behaviour's slot, or says on the console that it is missing.
template <class Slot, class... Args>
void use(const Slot& slot, std::string_view missing, Args&&... args) {
  if (slot)
    slot(std::forward<Args>(args)...);
  else
    platform::console::print("Not available yet: " + std::string(missing));
}

}  // namespace push_actors
