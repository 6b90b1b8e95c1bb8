// Other players, their followers and furniture made from the server's records.
#include "scene/world/actor_factories.h"

#include <utility>

#include "data/data.h"
#include "platform/console.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/loadActor.h"

namespace actor_factories {
namespace {

namespace console = platform::console;

// Turns records from the server into actors. Each factory reads its record into ActorOptions, with
// defaults for fields that are missing or malformed, and place() then swaps the new actor into a
// slot of data().actors. Other players are kept under the text of their user id, and a follower
// can only join an entry that exists, so callMultiplayerActor() makes the avatar before it hands
// on the follower. Furniture is kept by owner and furniture id.
const Json& fieldOf(const Json& record, std::string_view key) {
  static const Json none;
  const Json* value = json::find(record, key);
  return value != nullptr ? *value : none;
}

// Numbers outside -1048576 to 1048576 count as missing, so the cast to int cannot overflow: an x
// of 5000000 gives the fallback.
int intOf(const Json& record, std::string_view key, int fallback) {
  const auto value = json::asInteger(fieldOf(record, key));
  return value && *value >= -(1 << 20) && *value <= (1 << 20) ? static_cast<int>(*value) : fallback;
}

// Actor layers 5, 9, 13; levels 1, 2, 3 name them too; anything else is 5.
int actorLayer(const Json& value) {
  // A missing layer reads as 5. A 2 becomes 9 and a 3 becomes 13, while 1, 0 or 7 end as 5.
  const long long layer = json::asInteger(value).value_or(5);
  if (layer == 5 || layer == 9 || layer == 13) return static_cast<int>(layer);
  return layer == 2 ? 9 : layer == 3 ? 13 : 5;
}

int direction(const Json& record) {
  // A facing outside 1 to 4 becomes 1, just like a missing one.
  const int facing = intOf(record, "direction", 1);
  return facing >= 1 && facing <= 4 ? facing : 1;
}

// What another player's avatar and follower share: place, level and no blocking.
void readPlace(ActorOptions& options, const Json& record) {
  options.x = intOf(record, "x", 1);
  options.y = intOf(record, "y", 1);
  options.mapId = mapIdOf(fieldOf(record, "mapId"));
  options.layer = actorLayer(fieldOf(record, "layer"));
  // Derived from the layer set one line above, so the two agree; keep this order.
  options.layerLevel = levelOfLayer(options.layer);
  options.direction = direction(record);
  options.collision = false;
}

// The user id comes from userId, or from user_id when there is no userId. callMultiplayerActor()
// makes the same choice for the key, so the actor and its entry name the same user.
ActorOptions avatarOptions(const Json& record, const std::string& key, bool hideUntilMove) {
  ActorOptions options{.npcNum = key,
                       .actorType = "human",
                       .userId = fieldOf(record, json::has(record, "userId") ? "userId" : "user_id"),
                       .customization = json::getObject(record, "customization"),
                       .onlineName = json::getString(record, "onlineName"),
                       .attackable = json::getBool(record, "attackable"),
                       .inDuel = json::getBool(record, "inDuel"),
                       .isInOwnEvent = json::getBool(record, "isInOwnEvent"),
                       .isAfk = json::getBool(record, "isAfk"),
                       .inMiniGame = json::getString(record, "inMiniGame"),
                       .surfBoardColor = fieldOf(record, "surfBoardColor"),
                       .hidden = hideUntilMove,
                       .showOnFirstStep = hideUntilMove};
  readPlace(options, record);
  options.isRunning = json::getBool(record, "isRunning");
  return options;
}

// Reads userId only, which callMultiplayerActor() writes into the nested record beforehand.
// Followers made here share one npcNum, so it is the entry holding a follower that tells whose it
// is.
ActorOptions followerOptions(const Json& record, long long spriteId) {
  ActorOptions options{.npcNum = "onlineFollower",
                       .actorType = "follower",
                       .userId = fieldOf(record, "userId"),
                       .spriteId = spriteId,
                       .evoId = json::asInteger(fieldOf(record, "evoId"))};
  readPlace(options, record);
  // The option's own default is the fallback, so a record without moveTime leaves it unchanged.
  options.moveTime = json::getNumber(record, "moveTime", options.moveTime);
  return options;
}

// While the player is in its own event, everyone else shows translucent too.
void matchOwnEvent(actor* made) {
  const actor* player = actor_registry::player();
  // The actor may be null, since place() passes on whatever the registry finds for the slot. This
  // runs once, when an actor is made; it does not reach those made before the player entered its
  // event.
  if (made == nullptr || player == nullptr || !player->isInOwnEvent) return;
  if (const auto& fade = actorSlots().inOwnEvent) fade(*made, "hide");
}

// The shared last step of the factories. The result is assigned through the reference, so the slot
// has to stay in its container while the actor is created.
void place(ActorPtr& slot, ActorOptions options) {
  slot.reset();  // the earlier actor leaves its tiles first
  slot = actor::create(std::move(options));
  matchOwnEvent(actor_registry::of(slot));
}

// Empty text stands for no usable owner. idKey() itself gives no empty key, so the two cases
// cannot be confused.
std::string furnitureKey(const Json& record) {
  return idKey(fieldOf(record, "user_id")).value_or("");
}

// The sprite of the item a piece is, from the item catalog.
std::optional<long long> furnitureSprite(const Json& record) {
  const std::string item = json::asString(fieldOf(record, "item_id")).value_or("");
  // An item that the catalog lacks yields no sprite id, and makePiece() still asks for the actor
  // without one.
  const Json entry = json::getObject(data().itemCatalog, item);
  return json::asInteger(fieldOf(json::getObject(entry, "custom_data"), "sprite_id"));
}

// Reads a level only, unlike actorLayer(): 2 gives 9 and 3 gives 13, but a 9 or 13 in the record
// gives 5.
int furnitureLayer(const Json& record) {
  const long long level = json::asInteger(fieldOf(record, "layer")).value_or(1);
  return level == 2 ? 9 : level == 3 ? 13 : 5;
}

void makePiece(const Json& record) {
  const std::string owner = furnitureKey(record);
  const auto furId = json::asInteger(fieldOf(record, "fur_id"));
  // Tested before the slot is looked up, because that lookup would add an entry for the bad
  // record.
  if (owner.empty() || !furId) return console::print("Furniture without an owner or a furniture id: skipped");
  const int layer = furnitureLayer(record);
  // Adds the owner's and the piece's entries when they are missing. A repeated furniture id of the
  // same owner finds the earlier actor, which place() replaces.
  ActorPtr& slot = data().actors.furniture[owner][*furId];
  // Owner 12 and piece 7 give the name furniture_12_7. Furniture is made with collision on, unlike
  // avatars and followers.
  place(slot, {.npcNum = "furniture_" + owner + "_" + std::to_string(*furId),
               .actorType = "furniture",
               .userId = fieldOf(record, "user_id"),
               .spriteId = furnitureSprite(record),
               .itemId = json::asInteger(fieldOf(record, "item_id")).value_or(0),
               .furId = *furId,
               .onTop = json::getBool(record, "on_top"),
               .x = intOf(record, "x", 1),
               .y = intOf(record, "y", 1),
               .mapId = mapIdOf(fieldOf(record, "map_id")),
               .layer = layer,
               .layerLevel = levelOfLayer(layer),
               .direction = direction(record),
               .collision = true});
  // place() returns nothing, so the new actor is fetched from its slot, and both calls are left
  // out when there is none.
  if (actor* piece = actor_registry::of(slot)) {
    piece->refreshFurOnTopPosList();
    piece->recallOnTops();
  }
}

}  // namespace

std::optional<std::string> idKey(const Json& id) {
  // The number 42 and the text "42" share one key, so records that differ only in this way reach
  // the same entry.
  if (const auto number = json::asInteger(id)) return std::to_string(*number);
  if (id.is_string() && !id.get<std::string>().empty()) return id.get<std::string>();
  return std::nullopt;
}

void callMultiplayerActor(const Json& record, bool hideUntilMove) {
  const Json& id = fieldOf(record, json::has(record, "userId") ? "userId" : "user_id");
  const auto key = idKey(id);
  if (!record.is_object() || !key) return console::print("Other player without a user id: skipped");
  auto& players = data().actors.multiplayer;
  // The whole entry goes, so a user sent again without a follower does not keep the earlier one.
  if (const auto old = players.find(*key); old != players.end()) {
    // Taken out first: a removal reached from the old actors finds no entry to change.
    const MultiplayerActors gone = std::move(old->second);
    // The old actors are destroyed at the end of this block, after the erase and before the new
    // avatar is made.
    players.erase(old);
  }
  // This makes the fresh entry that callMultiplayerFollower() looks up below.
  place(players[*key].player, avatarOptions(record, *key, hideUntilMove));
  const Json& follower = fieldOf(record, "follower");
  if (!json::has(follower, "x")) return;
  // Copied because the record is const and the follower's own object needs the owner's id under
  // userId, even when the player's record used user_id.
  Json followerData = follower;
  followerData["userId"] = id;
  callMultiplayerFollower(followerData);
}

void callMultiplayerFollower(const Json& followerData) {
  const auto spriteId = json::asInteger(fieldOf(followerData, "spriteId"));
  const auto key = idKey(fieldOf(followerData, "userId"));
  auto& players = data().actors.multiplayer;
  // An unusable id is treated as a miss, so one test below covers it and an unknown player. Using
  // find keeps a follower from adding an entry for a player who is not there.
  const auto entry = key ? players.find(*key) : players.end();
  if (!spriteId || entry == players.end()) return;
  place(entry->second.follower, followerOptions(followerData, *spriteId));
}

void callArenaOpponent(const Json& record) {
  const Json& id = fieldOf(record, json::has(record, "userId") ? "userId" : "user_id");
  // There is one slot and no lookup by id here, so an opponent without a usable id is still made,
  // under the name "opponent".
  place(data().actors.onlineArenaOpponent, avatarOptions(record, idKey(id).value_or("opponent"), false));
}

void callFurniture(const Json& records) {
  for (const Json& record : json::asList(records)) {
    if (!record.is_object()) continue;
    makePiece(record);
  }
}

void install() {
  // hideUntilMove stays false here, so avatars made through the loader's slot do not wait for a
  // first step.
  loadActor::loadActorSlots().callMultiplayerActor = [](const Json& record) { callMultiplayerActor(record); };
}

}  // namespace actor_factories
