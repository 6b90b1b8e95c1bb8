// The shared world objects the server places and takes away (heal stations,
// random drops, furniture) and the rescue that carries the player back to a
// checkpoint.
#include <algorithm>
#include <string>

#include "data/data.h"
#include "module/net/client_pushes.h"
#include "module/net/push_actors.h"
#include "platform/console.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/loadActor.h"
#include "scene/world/actor_factories.h"
#include "scene/world/hud/evo_healed_display.h"
#include "scene/world/hud/hud.h"
#include "scene/world/map/map_manager.h"
#include "scene/world/screen_slots.h"
#include "scene/world/startup_entry.h"
#include "scene/world/surf_game.h"

namespace client_pushes {
namespace {

namespace console = platform::console;

using push_actors::fieldOf;

// Takes the actor out of its registry entry first, so nothing that its
// removal reaches finds it listed, then removes it.
template <class Table, class Key>
void eraseEntry(Table& table, const Key& key) {
  const auto found = table.find(key);
  if (found == table.end()) return;
  // The moved-out pointer lives until the function returns, so whatever its destruction sets off
  // runs after the erase has finished and the table is whole again.
  const ActorPtr gone = std::move(found->second);
  table.erase(found);
}

// The actor of a registry table under two keys, or nullptr.
template <class Table, class Outer, class Inner>
actor* entryAt(const Table& table, const Outer& outer, const Inner& inner) {
  // Looks up with find on both levels, since the subscript operator would leave an empty inner
  // table behind for each unknown outer key.
  const auto first = table.find(outer);
  if (first == table.end()) return nullptr;
  const auto found = first->second.find(inner);
  return found != first->second.end() ? actor_registry::of(found->second) : nullptr;
}

// ---- heal stations ----

struct StationKey {
  MapId map = 0;
  long long healId = 0;
};

// Both halves must be readable, as a station is listed by map first and by heal id within that
// map.
std::optional<StationKey> stationKeyOf(const Json& push) {
  const auto map = mapIdOf(fieldOf(push, "mapId"));
  const auto id = json::asInteger(fieldOf(push, "healId"));
  if (!map || !id) return std::nullopt;
  return StationKey{*map, *id};
}

actor* stationAt(const StationKey& key) {
  return entryAt(data().actors.healStation, key.map, key.healId);
}

// Its entry goes only while it still holds the station that closed.
void removeClosedStation(const StationKey& key, const platform::Handle<actor>& closed) {
  // The station is compared by identity and not just by key: if another one was placed under the
  // same key while the closing sequence ran, it stays. A handle whose actor is already gone ends
  // the call here too.
  if (closed.get() == nullptr || stationAt(key) != closed.get()) return;
  // The subscript cannot add an empty map entry here, because stationAt has just found the station
  // under this key.
  eraseEntry(data().actors.healStation[key.map], key.healId);
}

// ---- furniture ----

struct PieceKey {
  std::string owner;
  long long furId = 0;
};

// Furniture is filed under the owner's id as text and then the piece's id as a number, so a record
// lacking either one names no piece.
std::optional<PieceKey> pieceKeyOf(const Json& record) {
  const auto owner = actor_factories::idKey(fieldOf(record, "userId"));
  const auto furId = json::asInteger(fieldOf(record, "furId"));
  if (!owner || !furId) return std::nullopt;
  return PieceKey{*owner, *furId};
}

actor* pieceAt(const PieceKey& key) {
  return entryAt(data().actors.furniture, key.owner, key.furId);
}

// ---- the rescue ----

// A checkpoint's layer below 5 is a height level.
int arrivalLayer(long long layer) {
  // Layer 3 is converted through layerOfLevel(3), while 5 and above are taken as actual layers and
  // pass unchanged.
  return layer < 5 ? layerOfLevel(static_cast<int>(layer)) : static_cast<int>(layer);
}

void showCost() {
  // Does nothing while the slot is empty. It serves both as a direct call and as the callback of a
  // map change.
  if (const auto& toast = worldObjectSlots().rescueServiceCost) toast();
}

// Must run before arriveHere, which reads both stored tiles. The follower's tile lies one step
// further on each axis: a checkpoint at (10, 7) puts it at (11, 8).
void takeCheckpointPlace(const Json& checkpoint, TilePos tile, bool withFollower) {
  Data& d = data();
  d.nextTransPos = tile;
  Json& place = d.playerData["localization"];
  // The subscript above yields null for a missing entry, and this turns that, or any other
  // non-object, into an object that can take the fields.
  if (!place.is_object()) place = Json::object();
  // A field the checkpoint does not carry keeps the value it already had.
  for (const char* field : {"last_outside_map", "last_outside_transition"})
    if (const Json* value = json::find(checkpoint, field)) place[field] = *value;
  if (withFollower) d.nextTransPosFollower = {tile.x + 1, tile.y + 1};
}

void takeParty(const Json& push) {
  const Json* party = json::find(push, "playerParty");
  // A push without a party list leaves the current party and the summon button as they are.
  if (party == nullptr || !party->is_array()) return;
  data().playerParty = *party;
  // The cast gives null both when there is no display and when the display is not a hud, so one
  // check covers both cases.
  const auto* shown = dynamic_cast<const hud*>(data().headUpDisplay.get());
  if (shown != nullptr && shown->summonButton) shown->summonButton->updateIcon();
}

// On the same map the player and the follower are put down at once.
void arriveHere(actor& player, int layer, int direction) {
  // Expects the caller to have set the player's layer and stored the arrival tiles. The player is
  // released even if there is no follower; only the steps after that need one.
  Data& d = data();
  player.sendTo(d.nextTransPos.x, d.nextTransPos.y);
  player.inMenu = false;
  player.turn(direction);
  player.stop = false;
  if (d.headUpDisplay) d.headUpDisplay->fade("in");
  actor* follower = actor_registry::of(d.actors.follower);
  if (follower == nullptr) return;
  follower->changeLayer(std::nullopt, layer, true);
  follower->sendTo(d.nextTransPosFollower.x, d.nextTransPosFollower.y);
  follower->turn(direction);
}

}  // namespace

WorldObjectSlots& worldObjectSlots() {
  // Built on the first call and shared by every caller after that, so a slot filled in one place
  // is seen by the others.
  static WorldObjectSlots slots;
  return slots;
}

void spawnHealStation(Json& push) {
  const Json record = json::getObject(push, "data");
  if (record.empty()) return console::print("spawnHealStation without a station");
  // The owner is read from the station's record here, whereas animateHealStation reads it from the
  // push itself.
  if (push_actors::isOwnUser(record)) evo_healed_display::create();
  // The loader takes a list, so the single station is wrapped in an array of one.
  loadActor::loadHealStation(Json::array({record}), true);
}

void animateHealStation(Json& push) {
  const auto key = stationKeyOf(push);
  actor* station = key ? stationAt(*key) : nullptr;
  if (station == nullptr) return;
  station->setSequence("healing");
  if (push_actors::isOwnUser(push)) evo_healed_display::create();
}

void removeHealStation(Json& push) {
  const auto key = stationKeyOf(push);
  actor* station = key ? stationAt(*key) : nullptr;
  if (station == nullptr) return;
  // Remembers which station is closing, so the removal can later tell it from a successor under
  // the same key.
  const platform::Handle<actor> closed(station);
  // A closing sequence that is missing or loops for ever would never end: the station goes at once.
  const auto& sequences = station->animationSequence;
  const auto close = std::ranges::find(sequences, "close", &platform::SpriteSequence::name);
  if (close == sequences.end() || close->loopCount == 0) return removeClosedStation(*key, closed);
  // The key and the handle are captured by value because the callback runs after this function,
  // and its locals, are gone.
  station->setSequence("close", [key = *key, closed] { removeClosedStation(key, closed); });
}

void spawnRandomDrop(Json& push) {
  loadActor::loadRandomDrops(json::getObject(push, "dropList"));
}

void removeRandomDrop(Json& push) {
  const auto map = mapIdOf(fieldOf(push, "mapId"));
  const auto part = json::asInteger(fieldOf(push, "partId"));
  const auto index = json::asInteger(fieldOf(push, "index"));
  if (!map || !part || !index) return;
  // Drops are nested by map, part and index. Each level is searched with find, so a push for an
  // unknown drop adds no empty tables.
  auto& drops = data().actors.randomDrops;
  const auto onMap = drops.find(*map);
  if (onMap == drops.end()) return;
  const auto inPart = onMap->second.find(*part);
  if (inPart != onMap->second.end()) eraseEntry(inPart->second, *index);
}

void randomDropCollected(Json& push) {
  const auto item = json::asInteger(fieldOf(push, "itemId"));
  if (!item) return console::print("randomDropCollected without an item");
  // Only shows the popup; neither the inventory nor the list of drops is changed here.
  screen_slots::grantPopup({.itemId = *item});
}

void callFurniture(Json& push) {
  actor_factories::callFurniture(fieldOf(push, "data"));
}

void removeFurniture(Json& push) {
  const auto key = pieceKeyOf(json::getObject(push, "data"));
  actor* piece = key ? pieceAt(*key) : nullptr;
  if (piece == nullptr) return;
  auto& owned = data().actors.furniture[key->owner];
  // Works on a copy, so the loop stays valid even if removing a carried piece alters the list of
  // the piece below it.
  const std::vector<OnTopRef> carried = piece->onTopRefs;
  // References to pieces already gone are skipped, and so is one to the piece itself, which has to
  // stay alive until the loop is done.
  for (const OnTopRef& ref : carried)
    if (const actor* onTop = ref.piece.get(); onTop != nullptr && onTop != piece)
      eraseEntry(owned, onTop->furId);
  eraseEntry(owned, key->furId);
}

void updateFurniture(Json& push) {
  const Json record = json::getObject(push, "data");
  const auto key = pieceKeyOf(record);
  actor* piece = key ? pieceAt(*key) : nullptr;
  // An unknown piece leaves the tile empty as well, so the check below also guards every use of
  // the piece.
  const auto tile = piece != nullptr ? push_actors::tileOf(record, "updateFurniture") : std::nullopt;
  if (!tile) return;
  piece->resetFur(true);
  // The move comes before the on-top positions are refreshed, and the carried pieces are recalled
  // last, so they follow the new place.
  piece->sendTo(tile->x, tile->y);
  piece->refreshFurOnTopPosList();
  piece->recallOnTops();
  if (const auto direction = push_actors::directionOf(record)) piece->turn(*direction);
}

void useRescueService(Json& push) {
  Data& d = data();
  actor* player = actor_registry::player();
  const Json checkpoint = json::getObject(push, "backToCheckpoint");
  const auto map = mapIdOf(fieldOf(checkpoint, "map_id"));
  const auto tile = push_actors::tileOf(checkpoint, "useRescueService");
  // All requirements are checked before anything changes, so an incomplete push leaves the player,
  // the party and the surf game untouched.
  if (player == nullptr || !map || !tile) return;
  if (player->surfMiniGame) surf_game::endSurfGame();
  const int layer = arrivalLayer(json::getInt(checkpoint, "layer", 1));
  // Without a direction in the checkpoint the player keeps facing the way it does now.
  const int direction = push_actors::directionOf(checkpoint).value_or(player->direction);
  takeCheckpointPlace(checkpoint, *tile, actor_registry::of(d.actors.follower) != nullptr);
  takeParty(push);
  // Done before the maps are compared, so the layer is set for both kinds of arrival.
  player->changeLayer(std::nullopt, layer, true);
  const bool paid = startup::isSet(push, "paid");
  // A player that has no map yet also compares unequal and takes the way through the map manager.
  if (player->mapId != map) {
    if (!d.mapManager) return console::print("useRescueService: no map manager");
    // On another map the cost is shown through the callback, and an unpaid rescue passes an empty
    // one. The branch returns at once, so arriveHere never places actors on the old map.
    d.mapManager->changeMap(*map, {.directArrival = true,
                                   .callback = paid ? showCost : std::function<void()>{},
                                   .dontSaveLastOutside = true});
    return;
  }
  if (paid) showCost();
  arriveHere(*player, layer, direction);
}

}  // namespace client_pushes
