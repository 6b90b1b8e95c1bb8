// The jail arrival and the script a map entry starts by number.
#include "scene/world/jail.h"

#include "data/data.h"
#include "platform/console.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/ban_timer.h"
#include "scene/world/map/map_manager.h"

namespace jail {
namespace {

// The result refers into `parent`, so writing to it changes the record. A missing or non-object
// field is replaced by an empty object first, which drops any other value it held.
Json& objectIn(Json& parent, const char* key) {
  Json& field = parent[key];
  if (!field.is_object()) field = Json::object();
  return field;
}

Json& misc() {
  return objectIn(data().playerData, "misc");
}

// A missing field yields a shared null, so callers can convert the result without a check.
// Otherwise the reference points into `record` and follows later changes to it.
const Json& fieldOf(const Json& record, std::string_view key) {
  static const Json none;
  const Json* value = json::find(record, key);
  return value != nullptr ? *value : none;
}

// The ban map's collision data becomes the record's, as received and as marked.
void replaceCollision(MapId map, const Json& collision) {
  // A record without collision data leaves the map's present data as it is.
  if (!collision.is_object() && !collision.is_array()) return;
  Data& d = data();
  d.collisionMap[mapKey(map)] = collision;
  d.collisionStore.refresh(Json{{mapKey(map), collision}});
}

// Each field missing from the record keeps the player's current value.
void placePlayer(const Json& ban, MapId map) {
  actor* player = actor_registry::player();
  if (player == nullptr) return;
  player->mapId = map;
  player->x = static_cast<int>(json::getInt(ban, "x", player->x));
  player->y = static_cast<int>(json::getInt(ban, "y", player->y));
  player->direction = static_cast<int>(json::getInt(ban, "direction", player->direction));
  player->layer = static_cast<int>(json::getInt(ban, "layer", player->layer));
}

void loadJail(const Json& ban, MapId map) {
  // This copy holds a share of the manager, which keeps it alive through the load.
  const std::shared_ptr<map_manager> manager = data().mapManager;
  if (!manager) return;
  CameraOptions camera;
  camera.camOnNpc = json::asString(fieldOf(ban, "triggerNpc"));
  camera.camOnY = json::asNumber(fieldOf(ban, "camYOffset"));
  manager->loadMap(map, camera);
}

// A character carries its state as a member, a trigger area in its record; an owner that is
// neither has none.
std::optional<long long> stateOf(const TileReference& owner) {
  if (const auto* character = dynamic_cast<const actor*>(owner.actor())) return character->stateId;
  if (const TileTrigger* trigger = owner.trigger())
    return json::asInteger(fieldOf(trigger->record, "stateId"));
  return std::nullopt;
}

}  // namespace

JailSlots& jailSlots() {
  static JailSlots slots;
  return slots;
}

std::optional<MapId> arrive(const Json& ban) {
  const auto map = mapIdOf(fieldOf(ban, "mapId"));
  if (!map) {
    platform::console::print("A ban record without a map: no jail");
    return std::nullopt;
  }
  // The ban, the map number, the player's place and the collision data are all set before
  // `loadJail`, so the load finds the jail's values and not those of the map left behind.
  Data& d = data();
  d.userBan = ban;
  objectIn(d.playerData, "localization")["map_id"] = *map;
  placePlayer(ban, *map);
  const Json& npc = fieldOf(ban, "triggerNpc");
  // "none" is the value `startTriggerNpc` reads as nothing to start.
  misc()["trigger_npc"] = npc.is_null() ? Json("none") : npc;
  d.banned = true;
  replaceCollision(*map, fieldOf(ban, "collisionMap"));
  loadJail(ban, *map);
  if (actor* player = actor_registry::player())
    player->turn(json::getInt(ban, "direction", player->direction));
  if (d.headUpDisplay) d.headUpDisplay->setSummonButtonAlpha(0);
  // A ban timer that already runs is kept.
  if (json::asNumber(fieldOf(ban, "banStartTime")) && ban_timer::current() == nullptr) ban_timer::create();
  return map;
}

std::optional<TileReference> findCharacterOrTrigger(MapId map, const Json& number) {
  const auto id = json::asInteger(number);
  if (!id) return std::nullopt;
  Data& d = data();
  // Characters come first, so a trigger area with the same number is found only when no such
  // character is on the map.
  if (auto* character = dynamic_cast<TileActor*>(d.actors.character(map, *id)))
    return TileReference(character);
  const auto onMap = d.trigger.find(map);
  if (onMap == d.trigger.end()) return std::nullopt;
  const auto found = onMap->second.find(*id);
  if (found == onMap->second.end() || !found->second) return std::nullopt;
  return TileReference(static_cast<TileTrigger*>(found->second.get()));
}

bool startTriggerNpc(MapId map, const Json& ban) {
  Json& record = misc();
  // A copy on purpose: `fieldOf` returns a reference into `record`, and the reset below would turn
  // the name into "none" before the search.
  const Json named = fieldOf(record, "trigger_npc");
  if (named.is_null() || json::asString(named) == "none") return false;
  // Reset before the search, so a name that finds nobody is used up too and does not come back at
  // the next map entry.
  record["trigger_npc"] = "none";
  const auto owner = findCharacterOrTrigger(map, named);
  if (!owner) return false;
  const auto banCase = json::asInteger(fieldOf(ban, "banCase"));
  // `banCase` counts from 1 and pages from 0: case 1 starts page 0. Without a case no page is
  // passed.
  const auto page = banCase ? std::optional<long long>(*banCase - 1) : std::nullopt;
  if (const auto& start = jailSlots().startAction)
    start(*owner, stateOf(*owner), page);
  else
    platform::console::print("Not available yet: the script runner");
  return true;
}

void releasePlayer() {
  Data& d = data();
  if (WorldActor* player = d.actors.player.get()) player->stop = false;
  if (d.headUpDisplay) d.headUpDisplay->fade("in");
}

}  // namespace jail
