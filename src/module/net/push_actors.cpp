// The lookups of the lasting pushes over the actor registry.
#include "module/net/push_actors.h"

#include <cstdlib>

#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor_factories.h"

namespace push_actors {

const Json& fieldOf(const Json& push, std::string_view key) {
  // Static, so the reference returned for a missing field stays valid after the call; a found
  // field lives only as long as the push.
  static const Json none;
  const Json* value = json::find(push, key);
  return value != nullptr ? *value : none;
}

// Gives nullopt for a missing or unusable id, which the lookups below turn into nullptr.
std::optional<std::string> keyOf(const Json& push, std::string_view field) {
  return actor_factories::idKey(fieldOf(push, field));
}

MultiplayerActors* entryOf(const Json& push, std::string_view field) {
  const auto key = keyOf(push, field);
  if (!key) return nullptr;
  auto& players = data().actors.multiplayer;
  // Searched with find, so a push about an unknown user adds no entry. The pointer serves for
  // immediate use, not for keeping once the entry may be erased.
  const auto found = players.find(*key);
  return found != players.end() ? &found->second : nullptr;
}

actor* avatarOf(const Json& push, std::string_view field) {
  MultiplayerActors* entry = entryOf(push, field);
  // A known user may still have no avatar loaded, so both steps can end in nullptr.
  return entry != nullptr ? actor_registry::of(entry->player) : nullptr;
}

actor* followerOf(const Json& push, std::string_view field) {
  MultiplayerActors* entry = entryOf(push, field);
  return entry != nullptr ? actor_registry::of(entry->follower) : nullptr;
}

actor* namedOf(const Json& push) {
  return json::getString(push, "npcNum") == "follower" ? followerOf(push) : avatarOf(push);
}

bool isOwnUser(const Json& push, std::string_view field) {
  const actor* player = actor_registry::player();
  const auto own = player != nullptr ? json::asInteger(player->userId) : std::nullopt;
  // `own` is tested first: with no player loaded, a push without an id would otherwise compare
  // empty with empty and count as the player's own.
  return own && json::asInteger(fieldOf(push, field)) == own;
}

actor* characterOf(const Json& push, std::string_view idField) {
  const auto map = mapIdOf(fieldOf(push, "mapId"));
  const auto id = json::asInteger(fieldOf(push, idField));
  // Both ids have to be readable. The dynamic_cast turns a registered character of another type
  // into nullptr.
  return map && id ? dynamic_cast<actor*>(data().actors.character(*map, *id)) : nullptr;
}

actor* wildEvoOf(const Json& push, std::string_view spawnField) {
  return wildEvoAt(fieldOf(push, "mapId"), fieldOf(push, spawnField));
}

// Looks up the map first and the spawn point within it, both by text key; a miss at either level
// gives nullptr.
actor* wildEvoAt(const Json& mapId, const Json& spawnPointId) {
  const auto map = mapIdOf(mapId);
  const auto spawn = actor_factories::idKey(spawnPointId);
  if (!map || !spawn) return nullptr;
  const auto& wild = data().wildMon;
  const auto onMap = wild.find(mapKey(*map));
  if (onMap == wild.end()) return nullptr;
  const auto found = onMap->second.find(*spawn);
  return found != onMap->second.end() ? actor_registry::of(found->second) : nullptr;
}

std::optional<double> numberOf(const Json& push, std::string_view field) {
  return json::asNumber(fieldOf(push, field));
}

std::optional<int> directionOf(const Json& push, std::string_view field) {
  const auto direction = json::asInteger(fieldOf(push, field));
  // The range is checked before the value is narrowed to int, so 0, 5 or a huge number gives
  // nullopt and not a wrong direction.
  return direction && *direction >= 1 && *direction <= 4 ? std::optional<int>(static_cast<int>(*direction))
                                                         : std::nullopt;
}

std::optional<TilePos> tileOf(const Json& position, std::string_view action) {
  const auto x = json::asInteger(fieldOf(position, "x"));
  const auto y = json::asInteger(fieldOf(position, "y"));
  // Bounding both coordinates by maxMapSide comes before the casts to int. Negative tiles within
  // that bound pass.
  if (x && y && std::abs(*x) <= maxMapSide && std::abs(*y) <= maxMapSide)
    return TilePos{static_cast<int>(*x), static_cast<int>(*y)};
  // Reached for a missing, unreadable or out-of-range coordinate alike.
  platform::console::print(std::string(action) + " without a tile");
  return std::nullopt;
}

}  // namespace push_actors
