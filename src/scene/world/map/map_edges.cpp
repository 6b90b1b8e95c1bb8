// Seamless edges of the map manager: the crossing into a neighbour, its
// neighbours shown or appended one after another, the delayed unload of the
// maps left behind, and showing and hiding maps.
#include <algorithm>

#include "data/data.h"
#include "module/gui/class_notification_display_text.h"
#include "module/net/client.h"
#include "module/sound/music.h"
#include "module/timeModule.h"
#include "platform/console.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/loadActor.h"
#include "scene/world/actor/load_wild_mon.h"
#include "scene/world/hyperloop.h"
#include "scene/world/map/map_manager.h"

namespace {

// Grace period before the maps left behind are unloaded. Turning back within these three seconds
// cancels it, and the maps need not be built again.
constexpr double unloadDelayMs = 3000;
// Key of the unload timer in the shared table. handleMapFade stores under it, and
// cancelPendingUnload finds the timer by it.
constexpr const char* unloadTimer = "toFadeOutMapsTimer";

bool has(const std::vector<MapId>& maps, MapId id) {
  return std::ranges::find(maps, id) != maps.end();
}

// The maps named: the one given, or every loaded map.
std::vector<MapId> named(const std::map<MapId, MapDisplay>& loaded, std::optional<MapId> id) {
  if (id) return {*id};
  // A copy of the ids, because unloadMap erases from the loaded maps while it walks through this
  // list.
  std::vector<MapId> all;
  for (const auto& [map, display] : loaded) all.push_back(map);
  return all;
}

// Lights have their own switch, since a visible map shows them at night but not by day. Handles
// whose object is gone are passed over.
void setShown(const MapDisplay& map, bool images, bool lights) {
  for (const auto& image : map.images)
    if (platform::Image* shown = image.get()) shown->isVisible = images;
  for (const auto& sprite : map.sprites)
    if (platform::Sprite* shown = sprite.get()) shown->isVisible = images;
  for (const auto& light : {map.lightTop, map.lightBottom})
    if (platform::Image* shown = light.get()) shown->isVisible = lights;
}

void clearActorsOf(MapId id) {
  loadActor::clear(id);
  load_wild_mon::clear(id);
}

template <class Object>
void removeObject(const platform::Handle<Object>& handle) {
  if (Object* object = handle.get()) object->removeSelf();
}

}  // namespace

// Underscores become spaces, so "old_mill" is shown as "old mill". A map without an entry or a
// display name gets no notice.
void map_manager::showMapName(MapId id) {
  const Json* entry = mapEntry(id);
  std::string name = entry != nullptr ? json::getString(*entry, "display_name") : "";
  std::ranges::replace(name, '_', ' ');
  if (!name.empty()) class_notification_display_text::create(name);
}

// Runs when the player steps over a seamless edge. The player keeps walking: its map is switched
// at once, and handleMapFade then brings in the new neighbours and reports the entry to the
// server.
void map_manager::enterConnectedMap(MapId id) {
  actor* player = actor_registry::player();
  if (player == nullptr) return platform::console::print("No player to cross into map " + mapKey(id));
  // Must be read before the next line overwrites it; the server is told this map as the one left.
  const MapId previous = player->mapId.value_or(id);
  player->mapId = id;
  player->firstStepMap = true;
  Json& localization = data().playerData["localization"];
  if (localization.is_object()) localization["map_id"] = id;
  showMapName(id);
  music::musicChange(id);
  client::send({{"action", "getWildEvoPositions"}, {"space", "world"}, {"mapId", id}});
  handleMapFade(id, false, previous);
}

// Compares the maps on display with the neighbourhood of `id`: what is no longer near goes, what
// is near gets shown, placed or appended. `instant` is the full load, which unloads at once; a
// crossing unloads after the delay.
void map_manager::handleMapFade(MapId id, bool instant, std::optional<MapId> previous) {
  const std::vector<MapId> shown = getLoadedMaps();
  const std::vector<MapId> near = connectedMaps(id);
  std::vector<MapId> mapsToLoad;
  // For a crossing these are the neighbours not on display. Hidden maps count as missing although
  // they are still built, because hideImages has removed their actors.
  for (const MapId map : near)
    if (map != id && (instant || !has(shown, map))) mapsToLoad.push_back(map);
  // An earlier crossing may have scheduled a map that is near again. Maps that are still too far
  // are visible and so land in the new `gone` list.
  cancelPendingUnload();
  std::vector<MapId> gone;
  for (const MapId map : shown)
    if (!has(near, map)) gone.push_back(map);
  if (!gone.empty() && instant) unloadPhase(gone);
  if (!gone.empty() && !instant)
    data().timers.named[unloadTimer] = platform::timer::performWithDelay(
        unloadDelayMs, [this, gone](const platform::TimerEvent&) { unloadPhase(gone); },
        {.owner = innerGroup.get()});
  std::vector<MapId> queue;
  for (const MapId map : near) {
    // Three cases: a visible map is left alone, a built but hidden one is shown and placed again,
    // and one that is not built goes into the queue.
    if (has(shown, map)) continue;
    if (!loadedMaps.contains(map)) {
      queue.push_back(map);
      continue;
    }
    showImages(map);
    if (const auto index = firstConnect(id, map)) positionMap(id, map, *index);
  }
  // A full load enters on its own; only a crossing enters here.
  if (instant) return appendQueued(id, std::move(queue), {});
  // Set before the queue starts: with an empty queue sendEdgeEntry runs inside the next call and
  // may already clear the flag.
  edgeEntryPending = true;
  appendQueued(id, std::move(queue),
               [this, id, from = previous.value_or(id), mapsToLoad] { sendEdgeEntry(id, from, mapsToLoad); });
}

// Appends the maps one after another, each from the callback of the one before. The collision
// requests share one reply binding, so two at a time would displace each other.
void map_manager::appendQueued(MapId base, std::vector<MapId> queue, std::function<void()> then) {
  if (queue.empty()) {
    if (then) then();
    return;
  }
  const MapId next = queue.front();
  queue.erase(queue.begin());
  // appendMap calls back even if the map could not be placed, so one bad neighbour does not hold
  // up the rest.
  appendMap(next, base, [this, base, queue = std::move(queue), then = std::move(then)]() mutable {
    appendQueued(base, std::move(queue), std::move(then));
  });
}

// Reports the crossing once the queue is done, so the list of loaded maps includes the new ones.
// The position sent is the tile of the map change, not where the player has walked to since.
void map_manager::sendEdgeEntry(MapId id, MapId previous, const std::vector<MapId>& mapsToLoad) {
  const actor* player = actor_registry::player();
  const int x = player != nullptr ? player->mapChangeX : 0;
  const int y = player != nullptr ? player->mapChangeY : 0;
  const auto& link = client::socket();
  if (!link) {
    // Without this, changeMap would park its request for a reply that cannot come.
    edgeEntryPending = false;
    return platform::console::print("uEnterMap: no game link");
  }
  enterReply = link->functionList().bind("uEnterMap", [this](Json& reply) {
    enterReply.reset();
    edgeEntered(reply);
  });
  link->send({{"action", "uEnterMap"},
              {"space", "world"},
              {"x", x},
              {"y", y},
              {"direction", player != nullptr ? player->direction : 1},
              {"layer", player != nullptr ? player->layer : 5},
              {"newMapId", id},
              {"oldMapId", previous},
              {"loadedMaps", idList(getLoadedMaps())},
              {"mapsToLoad", idList(mapsToLoad)},
              {"follower_x", x},
              {"follower_y", y}});
}

// Adds the server's actors to the running world instead of replacing it, then starts a full change
// that was waiting.
void map_manager::edgeEntered(const Json& reply) {
  Data& d = data();
  if (const Json* preload = json::find(reply, "preloadList")) d.preloadSheets(*preload);
  const Json fresh = json::getObject(reply, "freshActorData");
  const Json users = json::getObject(fresh, "userList");
  // A known player with a live actor keeps its record. It is overwritten if the actor is missing,
  // and added if the key is new.
  for (const auto& [key, record] : users.items())
    if (!json::has(d.userList, key) || !d.actors.multiplayer.contains(key)) d.userList[key] = record;
  loadActor::loadBundle(fresh, json::getObject(reply, "loadAlways"), {.users = loadActor::Users::unknown});
  // Cleared before changeMap is called below, which would otherwise put the same request back into
  // waiting.
  edgeEntryPending = false;
  if (!waitingChange) return;
  WaitingChange change = std::move(*waitingChange);
  waitingChange.reset();
  changeMap(change.id, std::move(change.options));
}

// Does nothing if no unload is pending, so callers need not check first.
void map_manager::cancelPendingUnload() {
  auto& named = data().timers.named;
  if (const auto pending = named.find(unloadTimer); pending != named.end()) {
    pending->second.cancel();
    named.erase(pending);
  }
}

// The edge's unload always unloads: the keep test belongs to full changes.
void map_manager::unloadPhase(const std::vector<MapId>& maps) {
  Data& d = data();
  d.timers.named.erase(unloadTimer);
  for (const MapId map : maps) {
    unloadOne(map);
    // The ride cannot go on once the map it moves on is gone.
    if (d.hyperloopInMovement == map) hyperloop::stopRide();
  }
  if (const auto& link = client::socket()) {
    // Nothing depends on this answer, so the handler is empty. The member is shared with
    // leaveForChange.
    leaveReply = link->functionList().bind("leaveMap", [](Json&) {});
    // Built after the unloading, so `loadedMaps` lists what is still on display.
    link->send({{"action", "leaveMap"},
                {"space", "world"},
                {"unloadedMaps", idList(maps)},
                {"loadedMaps", idList(getLoadedMaps())}});
  }
}

// True when the door last taken carries `dont_unload`. The door is found by index on the map that
// was left; if it cannot be found, the maps are unloaded.
bool map_manager::keepsMaps() const {
  const Data& d = data();
  if (!d.oldMapId || d.transitionNum < 0) return false;
  const Json* used = transitionAt(*d.oldMapId, static_cast<std::size_t>(d.transitionNum));
  return used != nullptr && json::getBool(*used, "dont_unload");
}

// Hides instead of unloading when the door asks for it, which makes the way back quick. Without an
// id it covers the loaded maps as a whole.
void map_manager::unloadMap(std::optional<MapId> id) {
  if (keepsMaps()) return hideImages(id);
  for (const MapId map : named(loadedMaps, id)) unloadOne(map);
}

// The map's pictures go and its record and place are dropped; its groups
// stay in their place in the plane for the next time it is built.
void map_manager::unloadOne(MapId id) {
  const auto found = loadedMaps.find(id);
  if (found == loadedMaps.end()) return;
  // A map without a place is positioned afresh by gatherNeighbours or appendMap the next time it
  // is near.
  data().mapPos.erase(id);
  clearActorsOf(id);
  MapDisplay& map = found->second;
  for (const auto& image : map.images) removeObject(image);
  for (const auto& sprite : map.sprites) removeObject(sprite);
  removeObject(map.lightTop);
  removeObject(map.lightBottom);
  keptGroups[id] = {.levelGroups = map.levelGroups, .rowGroups = map.rowGroups, .lightLayer = map.lightLayer};
  // Erased last, because `map` refers into this record and its handles are copied just above.
  loadedMaps.erase(found);
}

// Brings back a map that is still built, without touching its actors. Its lights come on at night
// and stay off for maps marked as inside.
void map_manager::showImages(MapId id) {
  const auto found = loadedMaps.find(id);
  if (found == loadedMaps.end()) return;
  const Json* entry = mapEntry(id);
  const bool inside = entry != nullptr && json::getBool(*entry, "inside");
  setShown(found->second, true, !inside && timeModule::getDaytime() == "night");
}

// The record and the place stay, so showImages can bring the map back without building it. The
// actors are removed all the same.
void map_manager::hideImages(std::optional<MapId> id) {
  for (const MapId map : named(loadedMaps, id)) {
    const auto found = loadedMaps.find(map);
    if (found == loadedMaps.end()) continue;
    setShown(found->second, false, false);
    clearActorsOf(map);
  }
}
