// The actor loader: server records into actors and triggers, bundles into
// the loaders, and the clears by map.
#include "scene/world/actor/loadActor.h"

#include <algorithm>
#include <string>
#include <utility>

#include "data/data.h"
#include "module/hooks.h"
#include "module/timeModule.h"
#include "platform/console.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/load_wild_mon.h"
#include "scene/world/map/map_manager.h"

namespace loadActor {
namespace {

namespace console = platform::console;

constexpr int healStationFrame = 12;  // the standing station of "allFrames"
constexpr long long dropSprite = 821;
constexpr int farTile = 1 << 20;  // positions beyond any map, still safe to compute with

// Empty for a missing key and for a value that is no integer alike; the caller chooses between a
// default and skipping the record.
std::optional<long long> idOf(const Json& record, std::string_view key) {
  const Json* value = json::find(record, key);
  return value != nullptr ? json::asInteger(*value) : std::nullopt;
}

// A missing or unreadable coordinate is tile 1. The clamp comes before the cast so that a huge
// number cannot wrap: 5000000 becomes 1048576.
int tileOf(const Json& record, std::string_view key) {
  return static_cast<int>(std::clamp(idOf(record, key).value_or(1), -1LL * farTile, 1LL * farTile));
}

Json fieldOf(const Json& record, std::string_view key) {
  const Json* value = json::find(record, key);
  return value != nullptr ? *value : Json();
}

// Levels 1, 2, 3 as actor layers 5, 9, 13; those stay; anything else is 5.
int layerOf(const Json& value) {
  const long long layer = json::asInteger(value).value_or(1);
  if (layer == 5 || layer == 9 || layer == 13) return static_cast<int>(layer);
  return layer == 2 ? 9 : layer == 3 ? 13 : 5;
}

// The fallback is returned unchecked, so callers must pass 1 to 4 themselves. With fallback 1, a
// value of 0 or 7 gives 1.
int directionOf(const Json& value, int fallback) {
  const long long direction = json::asInteger(value).value_or(fallback);
  return direction >= 1 && direction <= 4 ? static_cast<int>(direction) : fallback;
}

// The `movement_data` fields an event record and a heal station share.
void readMovement(ActorOptions& options, const Json& move) {
  options.pushable = json::getBool(move, "pushable");
  // The option's present value is the fallback, so a record without the key keeps the default of
  // ActorOptions.
  options.activate = json::getString(move, "activate", options.activate);
  options.activateDir = json::getString(move, "activate_dir", options.activateDir);
  options.isHole = json::getBool(move, "isHole");
  options.abilityObject = json::getString(move, "abilityObject");
  options.noSortSprite = json::getBool(move, "multipleAction");
  options.specialActor = json::getString(move, "specialActor");
  options.offsetX = json::getNumber(move, "offset_x");
  options.offsetY = json::getNumber(move, "offset_y");
  options.dialogOffsetX = json::getNumber(move, "dialog_offset_x");
  options.dialogOffsetY = json::getNumber(move, "dialog_offset_y");
}

void readPlace(ActorOptions& options, const Json& record, MapId map, int layer) {
  options.x = tileOf(record, "x");
  options.y = tileOf(record, "y");
  options.mapId = map;
  options.layer = layer;
  options.callCondition = json::getString(record, "call_condition", options.callCondition);
  options.doStop = fieldOf(record, "event_stop");
}

ActorOptions characterOptions(const Json& record, MapId map, long long id, long long spriteId) {
  const Json move = json::getObject(record, "movement_data");
  ActorOptions options{.npcNum = std::to_string(id),
                       .actorType = json::getString(record, "actor_type"),
                       .category = "npc",
                       .stateId = idOf(record, "state_id"),
                       .spriteId = spriteId};
  readPlace(options, record, map, layerOf(fieldOf(record, "layer")));
  options.layerLevel = levelOfLayer(options.layer);
  // The record's own direction wins, then the one in movement_data, then 1: with 0 in the record
  // and 3 in movement_data the actor faces 3.
  options.direction = directionOf(fieldOf(record, "direction"), directionOf(fieldOf(move, "direction"), 1));
  readMovement(options, move);
  options.isDuelist = json::getBool(move, "isDuelist");
  options.counter = json::getBool(move, "counter");
  options.refActorId = fieldOf(move, "ref_actor_id");
  // Held to 1 to 1048576 while still a long long, so the cast loses nothing; a missing value is 1.
  options.zIndex = static_cast<int>(std::clamp(idOf(move, "zIndex").value_or(1), 1LL, 1LL * farTile));
  options.liftEntry = fieldOf(move, "liftEntry");
  options.blockHandleY = json::getBool(move, "blockHandleY");
  options.initFrame = static_cast<int>(std::clamp(idOf(record, "init_frame").value_or(0), 0LL, 0xffffLL));
  options.initSequence = json::getString(record, "init_sequence");
  options.initSound = json::getString(record, "init_sound");
  options.initSoundDistance = json::find(record, "init_sound_distance") != nullptr
                                  ? fieldOf(record, "init_sound_distance")
                                  : Json(1900);
  options.waypoints = fieldOf(record, "waypoints");
  return options;
}

void loadCharacter(const Json& record, MapId map, long long id, const Json& actorList) {
  auto& table = data().actors.characters[map];
  // An actor already loaded keeps its state, and a later record with the same id is ignored. To
  // load a changed record the table has to be cleared first, as reloadActors does.
  if (table.contains(id)) return;
  // The sprite comes from the actor list under the actor's id, not from the event record; an id
  // missing there leaves nothing to draw, so no actor is made.
  const auto spriteId = idOf(json::getObject(actorList, std::to_string(id)), "sprite_id");
  if (!spriteId)
    return console::print("Actor " + std::to_string(id) + " of map " + std::to_string(map) +
                          ": not in the actor list, skipped");
  // Stored only when creation succeeds, so a failed one leaves no empty entry that would make the
  // check above skip a later try.
  if (std::unique_ptr<actor> made = actor::create(characterOptions(record, map, id, *spriteId)))
    table[id] = std::move(made);
}

// The trigger's rectangle, cut to its map (nothing when the map is unknown).
std::optional<TileRect> triggerTiles(const Json& record, MapId map) {
  const auto size = mapSize(map);
  if (!size) return std::nullopt;
  // On a map 20 tiles wide, x1 = -3 and x2 = 25 become 1 and 20. A rectangle wholly outside, such
  // as x1 = 30 and x2 = 35, becomes 30 to 20, and the loops over it run zero times.
  TileRect rect{.x1 = std::max(1, tileOf(record, "x1")),
                .y1 = std::max(1, tileOf(record, "y1")),
                .x2 = std::min(size->width, tileOf(record, "x2")),
                .y2 = std::min(size->height, tileOf(record, "y2"))};
  return rect;
}

void loadTrigger(const Json& record, MapId map, long long id) {
  auto& table = data().trigger[map];
  if (table.contains(id)) return;
  const int layer = layerOf(fieldOf(record, "layer"));
  auto made = std::make_unique<EventTrigger>(
      Json{{"actorType", "eventTrigger"},
           {"mapId", map},
           {"npcNum", id},
           {"x1", fieldOf(record, "x1")},
           {"x2", fieldOf(record, "x2")},
           {"y1", fieldOf(record, "y1")},
           {"y2", fieldOf(record, "y2")},
           {"layer", layer},
           {"layerLevel", levelOfLayer(layer)},
           {"doStop", fieldOf(record, "event_stop")},
           {"callCondition", json::getString(record, "call_condition", "active")},
           {"stateId", fieldOf(record, "state_id")},
           {"waypoints", fieldOf(record, "waypoints")}});
  if (const auto rect = triggerTiles(record, map)) {
    for (int row = rect->y1; row <= rect->y2; ++row)
      for (int column = rect->x1; column <= rect->x2; ++column) {
        const TileCell cell{.map = map, .level = levelOfLayer(layer), .row = row, .column = column};
        // The entry points at the trigger object, which stays at its address when the table takes
        // over the unique_ptr. currentTile lists the same cells from the trigger's side.
        data().tileList.append(cell, {.type = TileEntryType::eventTrigger, .reference = made.get()});
        made->currentTile.push_back(cell);
      }
  } else {
    console::print("Trigger " + std::to_string(id) + " on map " + std::to_string(map) +
                   ", which the map list lacks: no tiles");
  }
  // A trigger without tiles is stored too, so loading its id again is skipped.
  table[id] = std::move(made);
}

void loadRecord(const Json& record, const Json& actorList) {
  const auto map = idOf(record, "map_id");
  const auto id = idOf(record, "actor_id");
  if (!record.is_object() || !map || !id)
    return console::print("Event record without a map or actor id: skipped");
  // "x" decides first: a record with both x and x1 is a character. One with neither is passed over
  // without a console line.
  if (json::has(record, "x"))
    loadCharacter(record, *map, *id, actorList);
  else if (json::has(record, "x1"))
    loadTrigger(record, *map, *id);
}

ActorOptions healStationOptions(const Json& record, MapId map, long long id, bool animate) {
  const Json move = json::getObject(record, "movement_data");
  ActorOptions options{.npcNum = std::to_string(id),
                       .actorType = "object",
                       .category = "object",
                       .spriteId = idOf(record, "sprite_id"),
                       .onlineName = json::getString(record, "userName"),
                       .isHealStation = true,
                       .startTime = json::getNumber(record, "startTime"),
                       .runTime = json::getNumber(record, "runTime")};
  readPlace(options, record, map, layerOf(fieldOf(record, "layer")));
  options.direction = directionOf(fieldOf(move, "direction"), 1);
  readMovement(options, move);
  // Placed just now it opens; loaded later it stands.
  options.initSequence = animate ? "spawn" : "";
  // With `animate` the "spawn" sequence begins at the init_frame of movement_data, 0 when missing;
  // otherwise no sequence is named and the frame is 12.
  options.initFrame = animate
                          ? static_cast<int>(std::clamp(idOf(move, "init_frame").value_or(0), 0LL, 0xffffLL))
                          : healStationFrame;
  return options;
}

// The slot's earlier actor goes first, so that its tile entries are gone
// before the new one enters its own.
void replace(ActorPtr& slot, ActorOptions options) {
  slot.reset();
  // The slot stays in its table even when create returns nothing, so readers must allow for an
  // empty one.
  slot = actor::create(std::move(options));
}

void loadDrop(const Json& drop, MapId map) {
  const auto part = idOf(drop, "partId");
  const auto index = idOf(drop, "index");
  if (!part || !index)
    return console::print("Drop on map " + std::to_string(map) + " without part or index: skipped");
  const long long level = idOf(drop, "layerLevel").value_or(1);
  // Only levels 1 to 3 count here; unlike in layerOf, a 9 is not taken as a layer and gives 5.
  const int layer = level == 2 ? 9 : level == 3 ? 13 : 5;
  // Map, part and index together name a drop, so a repeated triple replaces the earlier drop
  // instead of being skipped as a character is. For map 12, part 3, index 1 the npcNum is
  // "randomDrop_12_3_1".
  replace(data().actors.randomDrops[map][*part][*index],
          {.npcNum = "randomDrop_" + std::to_string(map) + "_" + std::to_string(*part) + "_" +
                     std::to_string(*index),
           .actorType = "randomDrop",
           .category = "object",
           .spriteId = dropSprite,
           .partId = *part,
           .index = *index,
           .x = tileOf(drop, "x"),
           .y = tileOf(drop, "y"),
           .mapId = map,
           .layer = layer,
           .layerLevel = levelOfLayer(layer),
           .initSequence = "shine"});
}

// ---- clearing ----

// A table's actors go one by one from a table already taken out of its
// registry, so that nothing a removal does can change what is walked.
template <class Table>
void removeAll(Table& table) {
  Table taken = std::exchange(table, {});
  taken.clear();
}

void clearTriggers(MapId map) {
  auto& triggers = data().trigger;
  if (const auto found = triggers.find(map); found != triggers.end()) {
    // The map's table leaves the registry before its triggers are destroyed at the end of this
    // block, so a destructor looking up the map finds none.
    auto taken = std::move(found->second);
    triggers.erase(found);
  }
  data().tileList.removeType(map, TileEntryType::eventTrigger);
}

bool onMap(const ActorPtr& slot, MapId map) {
  const actor* found = actor_registry::of(slot);
  return found != nullptr && found->mapId == map;
}

// Other players (on one map or on every map) with their followers, and their records in `userList`.
void clearPlayers(std::optional<MapId> map) {
  auto& players = data().actors.multiplayer;
  for (auto at = players.begin(); at != players.end();) {
    // An entry whose player slot is empty is on no map: a clear by map keeps it, a clear of every
    // map takes it.
    if (map && !onMap(at->second.player, *map)) {
      ++at;
      continue;
    }
    // Must precede the erase below, which destroys the key that at->first refers to. The actors
    // themselves live in `taken` until the end of the pass, when the iterator already stands on
    // the next entry.
    data().userList.erase(at->first);
    const MultiplayerActors taken = std::move(at->second);
    at = players.erase(at);
  }
}

// The actors that stay: the player, the follower and furniture.
std::vector<actor*> stayingActors() {
  const Actors& actors = data().actors;
  std::vector<actor*> staying;
  for (const ActorPtr* slot : {&actors.player, &actors.follower})
    if (actor* found = actor_registry::of(*slot)) staying.push_back(found);
  for (const auto& [owner, table] : actors.furniture)
    for (const auto& [id, slot] : table)
      if (actor* found = actor_registry::of(slot)) staying.push_back(found);
  return staying;
}

// A map's registry starts afresh: its transitions and the staying actors on it enter again.
void resetTiles(MapId map) {
  data().tileList.resetMap(map);
  if (const auto& manager = data().mapManager) manager->setTransitions(map);
  for (actor* staying : stayingActors())
    if (staying->mapId == map) {
      // The reset dropped the entries of actors that live on; without this they would stand on the
      // map unregistered.
      staying->manageCollisionMap("remove");
      staying->manageCollisionMap("set");
    }
}

std::vector<MapId> mapsOfRegistry() {
  std::vector<MapId> maps;
  for (const auto& [id, pos] : data().mapPos) maps.push_back(id);
  // Without these maps, clearEvery would wipe the tiles of a staying actor whose map is not in
  // mapPos and not enter them again. The find keeps each map single.
  for (actor* staying : stayingActors())
    if (staying->mapId && std::find(maps.begin(), maps.end(), *staying->mapId) == maps.end())
      maps.push_back(*staying->mapId);
  return maps;
}

void clearEvery(bool keepMultiplayer) {
  Actors& actors = data().actors;
  removeAll(actors.characters);
  // The ids are copied first because clearTriggers erases from the table being walked.
  std::vector<MapId> triggerMaps;
  for (const auto& [map, table] : data().trigger) triggerMaps.push_back(map);
  for (const MapId map : triggerMaps) clearTriggers(map);
  actors.onlineArenaOpponent.reset();
  // With other players kept the registry is not wiped, as their tile entries would be lost:
  // stayingActors does not list them.
  if (!keepMultiplayer) {
    clearPlayers(std::nullopt);
    const std::vector<MapId> maps = mapsOfRegistry();
    data().tileList.clear();
    for (const MapId map : maps) resetTiles(map);
  }
  removeAll(actors.healStation);
  for (auto& [map, parts] : actors.randomDrops) removeAll(parts);
}

void clearMap(MapId map, bool keepMultiplayer) {
  Actors& actors = data().actors;
  if (const auto found = actors.characters.find(map); found != actors.characters.end()) {
    auto taken = std::move(found->second);
    actors.characters.erase(found);
  }
  clearTriggers(map);
  if (!keepMultiplayer) {
    clearPlayers(map);
    resetTiles(map);
  }
  // Furniture is kept by owner, not by map, so every owner's table is searched. A clear of one map
  // removes the furniture on it; a clear of every map leaves furniture standing.
  for (auto& [owner, table] : actors.furniture)
    std::erase_if(table, [map](const auto& entry) { return onMap(entry.second, map); });
  removeAll(actors.healStation[map]);
  removeAll(actors.randomDrops[map]);
}

// ---- bundles ----

// The actor tables united, an id in both taking the `loadAlways` entry.
Json actorTable(const Json& fresh, const Json& always) {
  Json actors = json::getObject(fresh, "actorList");
  actors.update(json::getObject(always, "actorList"));
  return actors;
}

// The event groups merged by group key and, inside a group, by event key, `loadAlways` last.
Json eventTable(const Json& fresh, const Json& always) {
  Json events = json::getObject(fresh, "eventList");
  const Json more = json::getObject(always, "eventList");
  for (const auto& [key, group] : more.items()) {
    if (!group.is_object()) continue;
    // For a group only `always` has, the subscript makes a null, which the next line turns into an
    // object. With event "a" in the fresh group 7 and "b" in the other, the merged group 7 holds
    // both.
    Json& merged = events[key];
    if (!merged.is_object()) merged = Json::object();
    merged.update(group);
  }
  return events;
}

void loadUsers(const Json& users, Users which) {
  const auto& call = loadActorSlots().callMultiplayerActor;
  if (which == Users::none || !users.is_object()) return;
  const std::string own =
      json::asString(fieldOf(json::getObject(data().playerData, "localization"), "user_id")).value_or("");
  for (const auto& [key, record] : users.items()) {
    // userId wins over user_id; when the one chosen does not read as text, the key of the list
    // names the user.
    const Json id = json::has(record, "userId") ? fieldOf(record, "userId") : fieldOf(record, "user_id");
    const std::string user = json::asString(id).value_or(key);
    // The own player has a slot apart and would otherwise appear a second time as another player.
    if (user == own) continue;
    // With Users::unknown, a user who already has a multiplayer entry is not called again.
    if (which == Users::unknown && data().actors.multiplayer.contains(user)) continue;
    if (call) call(record);
  }
}

}  // namespace

LoadActorSlots& loadActorSlots() {
  static LoadActorSlots slots;
  return slots;
}

void load(const Json& events, const Json& actorList) {
  if (events.is_object())
    for (const auto& [key, record] : events.items()) loadRecord(record, actorList);
  data().dayTime = timeModule::getDaytime();
}

void loadHealStation(const Json& records, bool animate) {
  for (const Json& record : json::asList(records)) {
    const auto map = idOf(record, "mapId");
    const auto id = idOf(record, "healId");
    if (!map || !id) {
      console::print("Heal station without a map or heal id: skipped");
      continue;
    }
    // A station already in this slot is replaced, so new times take effect on a further load,
    // where a character would be kept.
    replace(data().actors.healStation[*map][*id], healStationOptions(record, *map, *id, animate));
  }
}

void loadRandomDrops(const Json& dropsByMap) {
  if (!dropsByMap.is_object()) return;
  for (const auto& [key, drops] : dropsByMap.items()) {
    // Object keys are text; wrapping the key in a Json lets asInteger read it by the same rule as
    // a field.
    const auto map = json::asInteger(Json(key));
    if (!map) {
      console::print("Drops under \"" + key + "\", which is no map id: skipped");
      continue;
    }
    data().actors.randomDrops[*map];
    for (const Json& drop : json::asList(drops)) loadDrop(drop, *map);
  }
}

void loadBundle(const Json& fresh, const Json& always, const BundleOptions& options) {
  const Json actors = actorTable(fresh, always);
  const Json events = eventTable(fresh, always);
  for (const auto& [key, group] : events.items()) load(group, actors);
  // Drops, stations, wild evos and users come from the fresh bundle alone; `always` adds only
  // actors and events.
  loadRandomDrops(json::getObject(fresh, "randomDrops"));
  if (const Json stations = json::getArray(fresh, "healStation"); !stations.empty())
    loadHealStation(stations);
  if (options.wildEvos) load_wild_mon::load(json::getObject(fresh, "activeEvo"));
  loadUsers(json::getObject(fresh, "userList"), options.users);
}

void install() {
  hooks::slots().world.clearActors = [] {
    clear();
    load_wild_mon::clear();
  };
  mapManagerSlots().reloadActors = [](const Json& fresh, const Json& always) {
    // The clear has to come first, since loading skips character and trigger ids that are still
    // there. It keeps other players and does not touch the wild evos, so the bundle then loads
    // neither of them.
    clear(std::nullopt, true);
    loadBundle(fresh, always, {.wildEvos = false, .users = Users::none});
  };
}

void clear(std::optional<MapId> map, bool keepMultiplayer) {
  if (map)
    clearMap(*map, keepMultiplayer);
  else
    clearEvery(keepMultiplayer);
}

}  // namespace loadActor
