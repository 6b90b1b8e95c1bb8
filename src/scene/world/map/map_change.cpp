// Full map changes of the map manager: through a door or a lift (a lift into
// a house asks which house first), by a script or back to a checkpoint. The
// server is asked for the target's collision data, told the old maps are
// left and the new one entered, all behind the cover; then the player arrives.
#include "data/data.h"
#include "module/hooks.h"
#include "module/net/client.h"
#include "module/sound/music.h"
#include "platform/console.h"
#include "platform/timer.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_move.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/directions.h"
#include "scene/world/actor/loadActor.h"
#include "scene/world/actor/load_wild_mon.h"
#include "scene/world/actor_factories.h"
#include "scene/world/hyperloop.h"
#include "scene/world/jail.h"
#include "scene/world/map/checker.h"
#include "scene/world/map/checker_occupant.h"
#include "scene/world/map/map_manager.h"

namespace {

namespace console = platform::console;

// Pause in milliseconds between the close message for the lift's door and the map change in
// houseChosen.
constexpr double doorCloseMs = 1000;
// Passed as the speed of both walks in houseCancelled, first the player's and then the follower's.
constexpr double cancelStepMs = 200;

// Returns a reference into the player data, so what callers write lands in the stored record
// itself. A missing or non-object value is replaced by an empty object first, which lets callers
// index it by key without a check.
Json& localization() {
  Json& place = data().playerData["localization"];
  if (!place.is_object()) place = Json::object();
  return place;
}

// Reads the map from the stored place, not from the actor, so it also answers when there is no
// player. The result is empty if the id is missing or cannot be read as a map id.
std::optional<MapId> playerMap() {
  const Json* map = json::find(localization(), "map_id");
  return map != nullptr ? mapIdOf(*map) : std::nullopt;
}

// A map without an entry counts as not overworld.
bool isOverworld(MapId id) {
  const Json* entry = mapEntry(id);
  return entry != nullptr && json::getBool(*entry, "overworld");
}

// The map's record whose `transition_id` is `id`, compared as text.
const Json* recordWithId(MapId map, const Json& id) {
  // An id without a text form leaves `wanted` empty and matches nothing; otherwise it would equal
  // a record whose own id has no text form either.
  const auto wanted = json::asString(id);
  for (const Json* record : transitionList(map)) {
    const Json* own = json::find(*record, "transition_id");
    if (wanted && own != nullptr && json::asString(*own) == wanted) return record;
  }
  return nullptr;
}

// Turns the door's target level into the layer an actor stands on: level 2 gives 9, level 3 gives
// 13, and level 1, a missing value or another number gives 5.
int arrivalLayer(const Json& door) {
  const long long level = json::getInt(door, "to_layer", 1);
  return level == 2 ? 9 : level == 3 ? 13 : 5;
}

void fadeHud(std::string_view mode) {
  hooks::callSlot(mapManagerSlots().fadeHud, mode);
}

// The player may walk again.
void freePlayer() {
  // Undoes the stop set at the start of insideMapChange. The HUD is faded in even when no player
  // exists.
  if (WorldActor* player = data().actors.player.get()) player->stop = false;
  fadeHud("in");
}

// A door change that cannot go on: the player is freed where it stands.
void refuse(const std::string& why) {
  // Ends a change that insideMapChange or chooseHouse has begun. Both have stopped the player by
  // then, so leaving without this call would keep it frozen.
  console::print(why + ": the player stays");
  data().transitionNeed = 0;
  freePlayer();
}

// What stands on the player's tile and level besides the player: the lift's door.
actor* doorUnder(const actor& player) {
  // The key must be built the way the tile list stores it: the level derived from the actor's
  // layer, y as the row and x as the column.
  const auto* entries = data().tileList.entries({.map = player.mapId.value_or(0),
                                                 .level = levelOfLayer(player.layer),
                                                 .row = player.y,
                                                 .column = player.x});
  if (entries == nullptr) return nullptr;
  for (const tileEntryRecord& entry : *entries) {
    // Transition entries of the same tile are skipped, since they refer to a record and not to a
    // figure.
    if (entry.type != TileEntryType::collision && entry.type != TileEntryType::action) continue;
    actor* figure = checker::Occupant{.type = entry.type, .reference = entry.reference}.figure();
    // The first other figure in entry order wins; the player's own mark may lie on the same tile.
    if (figure != nullptr && figure != &player) return figure;
  }
  return nullptr;
}

// The contacts of the reply, in the order of its `friends`.
Json friendHouses(const Json& reply) {
  // The outer loop runs over the friends, which gives the result their order: friends 7, 3 with
  // contacts 3, 7 yield 7, 3. A friend without a matching contact is left out, and the ids are
  // compared as text.
  Json kept = Json::array();
  const Json contacts = json::getArray(reply, "contactsData");
  for (const Json& id : json::getArray(reply, "friends"))
    for (const Json& contact : contacts)
      if (const Json* user = json::find(contact, "user_id");
          user != nullptr && json::asString(*user) == json::asString(id))
        kept.push_back(contact);
  return kept;
}

// Runs `then` whether or not the walk succeeded, as the flag given to the callback is ignored.
// With no walking slot set it runs at once, so a chain of steps still reaches its end.
void walk(actor& walker, TilePos to, std::function<void()> then) {
  const auto& goTo = moveSlots().goTo;
  if (!goTo) return then();
  goTo(walker, {.target = to,
                .speed = cancelStepMs,
                .callback = [then = std::move(then)](bool) { then(); },
                .force = true,
                .animation = true});
}

}  // namespace

// Checks the door and its counterpart before anything is changed for good, sets the facing and
// layer for the arrival, then goes straight to changeMap or, for a lift into a house, through
// chooseHouse. Failures after the player is stopped end in refuse.
void map_manager::insideMapChange() {
  Data& d = data();
  actor* player = actor_registry::player();
  if (player == nullptr) return console::print("No player to go through a door");
  // Holds the player for the whole change. On the normal way through, arrive releases it again.
  player->stop = true;
  const MapId here = playerMap().value_or(0);
  // `transitionNum` is an index into the map's list and a negative value means no door. It has to
  // be tested before the cast, which would turn -1 into a huge index.
  const Json* door =
      d.transitionNum >= 0 ? transitionAt(here, static_cast<std::size_t>(d.transitionNum)) : nullptr;
  if (door == nullptr)
    return refuse("No transition " + std::to_string(d.transitionNum) + " on map " + mapKey(here));
  const int layer = arrivalLayer(*door);
  d.transitionNeed = 0;
  // A crossing shortly before may have left a timer that unloads maps picked for the old position;
  // it must not fire in the middle of this change.
  cancelPendingUnload();
  const Json* to = json::find(*door, "to_map_id");
  const std::optional<MapId> target = to != nullptr ? mapIdOf(*to) : std::nullopt;
  // The arrival record is looked up by its id on the target map, unlike the departure, which is
  // found by index.
  const Json* arrival = target ? recordWithId(*target, Json(d.nextMapTransId)) : nullptr;
  if (arrival == nullptr)
    return refuse("No arrival transition " + std::to_string(d.nextMapTransId) + " on map " +
                  (target ? mapKey(*target) : std::string("?")));
  player->turn(player->direction, {.skipCheck = true});
  // The facing on arrival is the opposite of the arrival record's direction; a record without one
  // counts as direction 3.
  const int facing = directions::opposite(static_cast<int>(json::getInt(*arrival, "direction", 3)));
  Json& place = localization();
  // Facing and layer go into the stored place, and the facing also onto the live actor and its
  // follower, so that record and figures agree.
  place["direction"] = facing;
  place["layer"] = layer;
  player->direction = facing;
  if (actor* follower = actor_registry::of(d.actors.follower)) follower->direction = facing;
  d.nextTransAnimationType = json::getString(*arrival, "animation");
  d.setTransitionPos(*arrival);
  const long long house = json::getInt(*door, "to_house", 0);
  // House 0 means the door leads to no house, so no choice is needed. A non-zero house is accepted
  // below only from a record whose animation is "elevator".
  if (house == 0) return changeMap(*target, {.inOutChange = true});
  if (json::getString(*door, "animation") != "elevator")
    return refuse("Transition " + std::to_string(d.transitionNum) + " leads into a house but is no lift");
  chooseHouse(house, *target);
}

// Asks the server who owns a flat in the house, then opens the chooser with those contacts. The
// flow goes on in houseChosen or houseCancelled, depending on what the player does.
void map_manager::chooseHouse(long long house, MapId target) {
  const auto& link = client::socket();
  if (!link) return refuse("uGetFriendHouses: no game link");
  housesReply = link->functionList().bind("uGetFriendHouses", [this, house, target](Json& reply) {
    // One answer per request: the binding is given up as soon as the reply is here.
    housesReply.reset();
    actor* player = actor_registry::player();
    actor* door = player != nullptr ? doorUnder(*player) : nullptr;
    if (door == nullptr) return refuse("No door under the player for the house chooser");
    const auto& open = mapManagerSlots().housePopup;
    // Without a chooser the request counts as cancelled, so the player walks out of the lift and
    // is freed there.
    if (!open) return houseCancelled();
    // The popup can stay open for a long time and the door may be gone by then. The handle yields
    // null in that case, and houseChosen copes with it.
    const platform::Handle<actor> doorRef(door);
    housePopup =
        open({.contacts = friendHouses(reply),
              .onSelect = [this, doorRef, house,
                           target](const Json& owner) { houseChosen(doorRef.get(), house, target, owner); },
              .onCancel = [this] { houseCancelled(); }});
  });
  // Sent after the handler is bound, so that the reply finds it.
  link->send({{"action", "uGetFriendHouses"}, {"space", "user"}, {"houseId", house}});
}

// Has the lift's door closed and starts the change after the pause. The chosen owner travels on as
// `toHouseUserId` and ends up in the stored place and in the enter message.
void map_manager::houseChosen(const WorldActor* chosenDoor, long long house, MapId target,
                              const Json& owner) {
  housePopup.reset();  // the chooser has closed itself
  // A door that has vanished just means no close message; the change itself goes on.
  if (const auto* door = dynamic_cast<const actor*>(chosenDoor))
    client::send({{"action", "manageDoor"},
                  {"space", "actor"},
                  {"forceAction", "close"},
                  {"actorId", door->npcNum},
                  {"stateId", door->stateId ? Json(*door->stateId) : Json()},
                  {"mapId", door->mapId ? Json(*door->mapId) : Json()}});
  // The timer copies the owner, because the popup's reference need not outlive this call.
  data().timers.list.push_back(platform::timer::performWithDelay(
      doorCloseMs,
      [this, house, target, owner](const platform::TimerEvent&) {
        changeMap(target, {.toHouse = house, .toHouseUserId = owner, .inOutChange = true});
      },
      {.owner = innerGroup.get()}));
}

// The player steps back out of the lift, the follower beside it, and is freed.
void map_manager::houseCancelled() {
  // Also runs when no popup was opened; the reset then has nothing to do.
  housePopup.reset();
  actor* player = actor_registry::player();
  if (player == nullptr) return;
  const platform::Handle<actor> playerRef(player);
  // The follower moves after the player has finished, since its goal is read from the player's new
  // tile. From (10, 7) the player goes to (10, 8) and the follower then to (11, 8).
  walk(*player, {player->x, player->y + 1}, [playerRef] {
    actor* owner = playerRef.get();
    actor* follower = actor_registry::of(data().actors.follower);
    // With the player gone or no follower there is no second walk to wait for, so the release
    // happens here.
    if (owner == nullptr || follower == nullptr) return freePlayer();
    follower->show();
    walk(*follower, {owner->x + 1, owner->y}, freePlayer);
  });
}

// Start of a full change. It runs in stages, each begun by the answer to the one before: collision
// data, leaveForChange, loadMap, enterAfterLoad, enterAnswered and finally arrive.
void map_manager::changeMap(MapId id, ChangeMapOptions options) {
  // The crossing's replies are bound by name: its entry is answered first.
  if (edgeEntryPending) {
    // One change can wait, and a later request replaces an earlier one. edgeEntered picks it up
    // once the crossing is answered.
    waitingChange = WaitingChange{.id = id, .options = std::move(options)};
    return;
  }
  cancelPendingUnload();
  // Without a stored map the new one stands in as the old. The shared copy is what keepsMaps uses
  // to find the door taken.
  const MapId oldMapId = playerMap().value_or(id);
  data().oldMapId = oldMapId;
  // The collision data is requested even if the store already has it. The continuation also runs
  // without a game link; leaveForChange then stops at its own link check.
  getMoreGameData(id, oldMapId, Refresh::always, [this, id, options = std::move(options), oldMapId] {
    leaveForChange(id, options, oldMapId);
  });
}

// Rewrites the stored place, then tells the server which maps are left. Loading starts in the
// reply handler, so nothing is unloaded before the server has answered.
void map_manager::leaveForChange(MapId id, const ChangeMapOptions& options, MapId oldMapId) {
  Data& d = data();
  Json& place = localization();
  // From here on the stored place names the new map, which is why `oldMapId` is handed along as a
  // parameter instead of being read again.
  place["map_id"] = id;
  if (options.toHouse != 0) {
    place["in_house"] = options.toHouse;
    place["in_house_user_id"] = options.toHouseUserId;
  } else {
    // Outside a house the owner's id is erased too, or the one of the last visit would remain.
    place["in_house"] = 0;
    place.erase("in_house_user_id");
  }
  fadeHud("out");
  d.clearTimers();
  // Taken before loadMap hides or unloads anything, so the message names what was on display at
  // departure.
  const std::vector<MapId> shown = getLoadedMaps();
  hyperloop::stopRide();
  const auto& link = client::socket();
  if (!link) return console::print("leaveMap: no game link");
  leaveReply = link->functionList().bind("leaveMap", [this, id, options, oldMapId](Json&) {
    leaveReply.reset();
    Data& world = data();
    loadActor::clear();
    load_wild_mon::clear();
    if (actor* follower = actor_registry::of(world.actors.follower)) {
      hooks::callSlot(moveSlots().followStop, *follower);
      follower->hide();
    }
    // The players of the old map are dropped; enterAnswered fills the list from the server's
    // reply.
    world.userList = Json::object();
    loadMap(
        id, options.camera, [this, id, options, oldMapId] { enterAfterLoad(id, options, oldMapId); },
        options.inOutChange);
  });
  link->send({{"action", "leaveMap"},
              {"space", "world"},
              {"unloadedMaps", idList(shown)},
              {"newMapId", id},
              {"inOutChange", options.inOutChange},
              {"calledFromEvent", options.calledFromEvent}});
}

// Callback of loadMap, which also runs when the map had no usable size. The player may be missing,
// so the message has fallbacks: position 0, 0, direction 1 and layer 5.
void map_manager::enterAfterLoad(MapId id, const ChangeMapOptions& options, MapId oldMapId) {
  Data& d = data();
  // Objects created during the load may lie above the cover, so a visible one is raised again.
  if (platform::Rect* cover = blackFront.get(); cover != nullptr && cover->alpha > 0) cover->toFront();
  const Json* arrival = recordWithId(id, Json(d.nextMapTransId));
  const std::string kind = arrival != nullptr ? json::getString(*arrival, "animation") : "";
  const actor* player = actor_registry::player();
  const int direction = player != nullptr ? player->direction : 1;
  Json& place = localization();
  // The way back outside is noted just when an overworld map is left for one that is not. Going on
  // from one indoor map to the next keeps the first note.
  if (isOverworld(oldMapId) && !isOverworld(id)) {
    place["last_outside_map"] = oldMapId;
    place["last_outside_transition"] = d.nextMapTransId;
  }
  Json message = {{"action", "uEnterMap"},
                  {"space", "world"},
                  {"x", player != nullptr ? player->x : 0},
                  {"y", player != nullptr ? player->y : 0},
                  {"direction", direction},
                  {"layer", player != nullptr ? player->layer : 5},
                  {"newMapId", id},
                  {"oldMapId", oldMapId},
                  {"toHouse", options.toHouse},
                  {"loadedMaps", idList(getLoadedMaps())},
                  {"follower_x", d.nextTransPosFollower.x},
                  {"follower_y", d.nextTransPosFollower.y},
                  {"hideOnSpawn", direction == 1 && kind == "insideGo"},
                  {"oldTransId", d.transitionId},
                  {"nextMapTransId", d.nextMapTransId},
                  {"checkBan", true}};
  // Optional fields are added when they carry something; otherwise the key is absent from the
  // message.
  if (!options.toHouseUserId.is_null()) message["toHouseUserId"] = options.toHouseUserId;
  if (arrival != nullptr) message["transAnimation"] = kind;
  if (!options.onlineOff.is_null()) message["onlineOff"] = options.onlineOff;
  if (options.dontSaveLastOutside) message["dontSaveLastOutside"] = true;
  const auto& link = client::socket();
  if (!link) return console::print("uEnterMap: no game link");
  // The crossing in sendEdgeEntry uses the same message name and the same member. changeMap waits
  // for a pending crossing so that neither handler takes the other's reply.
  enterReply = link->functionList().bind("uEnterMap", [this, id, options](Json& reply) {
    enterReply.reset();
    enterAnswered(id, options, reply);
  });
  link->send(std::move(message));
}

// Applies the reply in order: the final map, the outside record, the player list, a possible other
// arrival tile, then the actors and furniture. The cover is lifted after that, so the scene
// appears filled.
void map_manager::enterAnswered(MapId id, const ChangeMapOptions& options, const Json& reply) {
  Data& d = data();
  MapId target = id;
  // A ban can send the player to a different map. Later steps therefore use `target` and not the
  // requested id.
  if (const Json* ban = json::find(reply, "userBan"); ban != nullptr && ban->is_object())
    target = jail::arrive(*ban).value_or(id);
  if (const Json* preload = json::find(reply, "preloadList")) d.preloadSheets(*preload);
  showMapName(target);
  Json& place = localization();
  // Maps the reply's keys to the stored ones. A key the reply lacks keeps what enterAfterLoad
  // wrote.
  for (const auto& [from, to] : {std::pair{"lastOutsideMap", "last_outside_map"},
                                 std::pair{"lastOutsideTransition", "last_outside_transition"}})
    if (const Json* value = json::find(reply, from)) place[to] = *value;
  const Json fresh = json::getObject(reply, "freshActorData");
  const Json users = json::getObject(fresh, "userList");
  for (const auto& [key, record] : users.items()) d.userList[key] = record;
  const Json* alternative = json::find(reply, "altTrans");
  // The server may choose another arrival record. The player is put on its x1, y1 and the id is
  // stored before arrive hands it to comingFromTransition. An id unknown on the target map changes
  // nothing.
  if (const Json* record = alternative != nullptr ? recordWithId(target, *alternative) : nullptr) {
    d.nextMapTransId = json::asInteger(*alternative).value_or(d.nextMapTransId);
    if (actor* player = actor_registry::player()) {
      player->x = static_cast<int>(json::getInt(*record, "x1", player->x));
      player->y = static_cast<int>(json::getInt(*record, "y1", player->y));
    }
  }
  loadActor::loadBundle(fresh, json::getObject(reply, "loadAlways"));
  if (const Json* furniture = json::find(reply, "furniture")) actor_factories::callFurniture(*furniture);
  music::musicChange(target);
  actor* player = actor_registry::player();
  if (options.directArrival && player != nullptr) player->show();
  // While an event is in control the cover stays as it is.
  if (platform::Rect* cover = blackFront.get(); cover != nullptr && !eventControlled) cover->alpha = 0;
  arrive(target, options);
}

// Two endings: placed directly, the player is released at once; otherwise it first comes out of
// the transition and is released in the callback. The caller's callback follows the release in
// both.
void map_manager::arrive(MapId id, const ChangeMapOptions& options) {
  Data& d = data();
  actor* player = actor_registry::player();
  if (options.directArrival || d.banned || player == nullptr) {
    const std::string trigger = json::getString(json::getObject(d.playerData, "misc"), "trigger_npc", "none");
    // A stored trigger figure or a calling event keeps the player stopped here.
    if (trigger == "none" && !options.calledFromEvent) freePlayer();
    // Still jailed without a new record: the stored one names the page.
    if (d.banned && !jail::startTriggerNpc(id, d.userBan)) jail::releasePlayer();
    if (options.callback) options.callback();
    return;
  }
  // The player may be removed before the arrival ends; the callback then finds null and does
  // nothing.
  const platform::Handle<actor> arriving(player);
  player->comingFromTransition(id, d.nextMapTransId, true, [arriving, options] {
    actor* p = arriving.get();
    if (p == nullptr) return;
    if (!options.calledFromEvent) {
      p->isMoving = false;
      freePlayer();
    }
    // Checked after the release, so that the tile the player has arrived on takes effect as well.
    checker::checkTile(p->x, p->y, *p);
    if (options.callback) options.callback();
  });
}
