// The player's follower: the summon request with its in-flight mark, the
// search of a free tile near the player, and making, showing and putting
// away the follower actor.
#include "scene/world/follower.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <utility>

#include "data/data.h"
#include "module/hooks.h"
#include "module/net/client.h"
#include "module/net/socket_manager.h"
#include "platform/path_finder.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_follow.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/actor_wander.h"
#include "scene/world/hud/hud_slots.h"
#include "scene/world/map/checker.h"
#include "scene/world/map/map_manager.h"
#include "scene/world/startup_world.h"

namespace follower {
namespace {

constexpr int searchRings = 6;

// Until this runs, summonFollower() sends no further request.
void release() {
  data().spawnFollowerRequestSent = false;
}

actor* current() {
  return actor_registry::of(data().actors.follower);
}

// A tile the player could step onto: no collision and no seat.
bool isFree(int x, int y, actor& player) {
  const checker::stepResultRecord info =
      checker::checkTile(x, y, player, player.mapId, checker::Mode::noDownBlock, 0, true);
  return info.collision != true && !info.sit;
}

// The result points into the loaded map and is good only while that map stays loaded. It is null
// when the map or the level has no grid.
const platform::PathGrid* pathGridOf(const actor& player) {
  const std::shared_ptr<map_manager>& manager = data().mapManager;
  if (!manager || !player.mapId) return nullptr;
  const auto map = manager->loadedMaps.find(*player.mapId);
  if (map == manager->loadedMaps.end()) return nullptr;
  // Levels count from 1 and grids from 0, so level 2 uses grid[1]. A level of 0 would wrap to a
  // huge index, which the size test below turns into null.
  const auto level = static_cast<std::size_t>(levelOfLayer(player.layer) - 1);
  return level < map->second.grid.size() ? &map->second.grid[level] : nullptr;
}

bool reachesPlayer(TilePos from, const actor& player) {
  static platform::PathFinder finder;
  const platform::PathGrid* grid = pathGridOf(player);
  // Without a grid no tile is accepted, and spawnPlace() ends at its fallback.
  if (grid == nullptr) return false;
  // The goals are the four tiles beside the player, not the player's own; reaching one of them is
  // enough.
  const std::array<platform::Tile, 4> besides = {{{player.x - 1, player.y},
                                                  {player.x + 1, player.y},
                                                  {player.x, player.y - 1},
                                                  {player.x, player.y + 1}}};
  return std::ranges::any_of(besides, [&](platform::Tile goal) {
    return finder.findPath(*grid, {from.x, from.y}, goal).has_value();
  });
}

// The tile and its right neighbour must be free, and so must the left one where it lies on the
// map. The path search costs the most, so it comes last.
bool accepts(TilePos tile, actor& player, MapSize size) {
  // The right neighbour has to be on the map as well: with a width of 20 the last x that passes is
  // 19.
  if (tile.x < 1 || tile.y < 1 || tile.x + 1 > size.width || tile.y > size.height) return false;
  if (!isFree(tile.x, tile.y, player)) return false;
  if (tile.x - 1 >= 1 && !isFree(tile.x - 1, tile.y, player)) return false;
  if (!isFree(tile.x + 1, tile.y, player)) return false;
  return reachesPlayer(tile, player);
}

MapSize mapSizeOf(const actor& player) {
  const auto& positions = data().mapPos;
  const auto pos = player.mapId ? positions.find(*player.mapId) : positions.end();
  if (pos == positions.end()) return {};
  return {pos->second.width, pos->second.height};
}

// Returns a copy, null for a missing key, so an order can hold the value after the record is gone.
Json field(const Json& record, std::string_view key) {
  const Json* value = json::find(record, key);
  return value != nullptr ? *value : Json();
}

void startFollowing(actor& f) {
  actor* player = actor_registry::player();
  actor_wander::start(f);
  // Wandering starts even without a player; following needs one to follow.
  if (player != nullptr) actor_follow::follow(f, "start", player);
}

// The tile and direction are the follower's own, while layer, move time and map are taken from the
// player. Missing optional values are sent as null, so their keys stay in the message.
void reportSpawn(const actor& f, const actor& player, bool instantShow) {
  client::send({{"action", "uSpawnFollower"},
                {"space", "user"},
                {"x", f.x},
                {"y", f.y},
                {"direction", f.direction},
                {"spriteId", f.spriteId ? Json(*f.spriteId) : Json()},
                {"layer", player.layer},
                {"userId", player.userId},
                {"moveTime", player.moveTime},
                {"mapId", player.mapId ? Json(*player.mapId) : Json()},
                {"instantShow", instantShow},
                {"evoId", f.evoId ? Json(*f.evoId) : Json()}});
}

void hideFollower(const FollowerOrder& order) {
  actor* f = current();
  actor* player = actor_registry::player();
  // With no follower out the order's callback is not run.
  if (f == nullptr) return;
  // From here on busy() reports true while this actor is in the slot, and recreate() leaves it
  // alone.
  f->removing = true;
  actor_follow::follow(*f, "stop", player);
  f->stopMove();
  client::send({{"action", "uUnspawnFollower"},
                {"space", "user"},
                {"userId", player != nullptr ? player->userId : Json()},
                {"isSwap", order.isSwap}});
  // The callback runs when the animation is done. The handle shows whether the actor still exists
  // by then, and the order's callback is copied because the order itself is only a reference.
  const platform::Handle<actor> shown(f);
  actor_follow::summon(*f, "hide", [shown, callback = order.callback] {
    Actors& actors = data().actors;
    // Another follower may have taken the slot meanwhile, so it is emptied only if it still holds
    // the actor that was hidden.
    if (shown.get() != nullptr && actor_registry::of(actors.follower) == shown.get()) {
      // The old actor is gone before the callback runs. In a swap that callback spawns the next
      // follower, and createFollower() would otherwise take the evoId of the one still in the
      // slot.
      const ActorPtr gone = std::move(actors.follower);
    }
    if (callback) callback();
  });
}

void spawnFollower(const FollowerOrder& order, const std::optional<FixedPosition>& fixed) {
  actor* player = actor_registry::player();
  if (player == nullptr) return;
  const TilePos place = fixed ? TilePos{fixed->x, fixed->y} : spawnPlace(*player);
  actor* f = createFollower({.spriteId = order.spriteId,
                             .evoId = order.evoId,
                             .locX = place.x,
                             .locY = place.y,
                             .direction = fixed ? fixed->direction : order.direction,
                             .userId = player->userId});
  if (f == nullptr) return;
  reportSpawn(*f, *player, fixed.has_value());
  // A fixed place skips the summon animation and the order's callback. Without startMoving the
  // follower stays as createFollower() made it.
  if (fixed) {
    if (order.startMoving) {
      f->show();
      startFollowing(*f);
    }
    return;
  }
  const platform::Handle<actor> shown(f);
  actor_follow::summon(*f, "show", [shown, order] {
    // Run even if the actor has gone meanwhile, so that a release() passed as callback still
    // clears the mark. The handle is read afterwards, since the callback may change which actors
    // exist.
    if (order.callback) order.callback();
    actor* out = shown.get();
    if (out != nullptr && order.startMoving) startFollowing(*out);
  });
}

void onReply(Json& reply) {
  const std::string spawnAction = json::getString(reply, "spawnAction");
  const FollowerOrder spawn{.spriteId = field(reply, "spriteId"),
                            .evoId = field(reply, "evoId"),
                            .callback = release,
                            .startMoving = true};
  if (spawnAction == "spawn") return manageFollower(spawn);
  // The spawn order is copied into the hide's callback, because the reply is no longer there when
  // the animation ends. Its own callback, release(), is left to the second half of the swap.
  if (spawnAction == "swap")
    return manageFollower({.action = "hide", .callback = [spawn] { manageFollower(spawn); }, .isSwap = true});
  if (spawnAction == "hide" && current() != nullptr)
    return manageFollower({.action = "hide", .callback = release});
  // A hide without a follower, or an answer this client does not know.
  release();
}

// A full load made the player anew: the follower out is made again beside it,
// hidden like it, and follows it. A jailed player's follower is dropped.
void recreate() {
  Data& d = data();
  const actor* old = current();
  actor* player = actor_registry::player();
  if (old == nullptr) return;
  if (d.banned || player == nullptr) {
    d.actors.follower.reset();
    return;
  }
  // A follower on its way out, or one without its group or body, is not made again.
  if (old->removing || old->group() == nullptr || !old->body) return;
  // An x of 0 means that no place was set for the follower; it then starts on the player's own
  // tile.
  const TilePos at = d.nextTransPosFollower.x != 0 ? d.nextTransPosFollower : TilePos{player->x, player->y};
  const Json localization = json::getObject(d.playerData, "localization");
  // The old actor's values are read into the options first, because createFollower() destroys it;
  // use only the new pointer afterwards. Nothing is sent to the server from here.
  actor* made = createFollower({.spriteId = old->spriteId ? Json(*old->spriteId) : Json(),
                                .evoId = old->evoId ? Json(*old->evoId) : Json(),
                                .locX = at.x,
                                .locY = at.y,
                                .direction = static_cast<int>(json::getInt(localization, "direction", 1)),
                                .hidden = player->hidden,
                                .userId = player->userId});
  if (made != nullptr) actor_follow::follow(*made, "start", player);
}

}  // namespace

// Covers a follower being removed or one whose portal is visible, but not a request that still
// waits for its answer.
bool busy() {
  const actor* f = actor_registry::of(data().actors.follower);
  if (f == nullptr) return false;
  const platform::Sprite* portal = f->overhead ? f->overhead->portalSprite.get() : nullptr;
  return f->removing || (portal != nullptr && portal->isVisible);
}

void summonFollower(bool swap) {
  Data& d = data();
  const actor* player = actor_registry::player();
  // Blocks only calling a follower out; one that is already out can still be put away while the
  // player stands on an actor.
  if (current() == nullptr && player != nullptr && player->standingOnActor) return;
  if (auto* shown = dynamic_cast<actor*>(d.activeInteraction.get()))
    hooks::callSlot(actorSlots().removeInteractionBubbles, *shown);
  const auto& link = client::socket();
  if (d.spawnFollowerRequestSent || !link) return;
  d.spawnFollowerRequestSent = true;
  // Set before the request goes out, so the handler is in place when the answer comes.
  link->functionList().set("uSpawnFollowerRequest", onReply);
  Json request = {{"action", "uSpawnFollowerRequest"}, {"space", "user"}, {"triggerChange", true}};
  if (swap) request["swap"] = true;
  client::send(std::move(request));
}

// An action other than "hide" spawns, and the fixed position matters only then.
void manageFollower(FollowerOrder order, std::optional<FixedPosition> fixed) {
  if (order.action == "hide") return hideFollower(order);
  spawnFollower(order, fixed);
}

actor* createFollower(const CreateFollowerOptions& options) {
  Data& d = data();
  const actor* player = actor_registry::player();
  ActorOptions made{.npcNum = "follower",
                    .actorType = "follower",
                    .userId = options.userId,
                    .spriteId = json::asInteger(options.spriteId),
                    .evoId = json::asInteger(options.evoId),
                    .hidden = options.hidden,
                    .x = options.locX.value_or(1),
                    .y = options.locY.value_or(1),
                    .direction = options.direction.value_or(1),
                    .movement = "Random3x3",
                    .stepTime = "1000-3000"};
  made.mapId = mapIdOf(field(json::getObject(d.playerData, "localization"), "map_id"));
  if (player != nullptr) {
    made.layer = player->layer;
    made.layerLevel = player->layerLevel;
  }
  // A follower still in the slot lends its tile and direction where the options leave them out,
  // but its evoId replaces the one in the options.
  if (const actor* old = current()) {
    if (!options.locX || !options.locY) {
      made.x = old->x;
      made.y = old->y;
    }
    if (!options.direction) made.direction = old->direction;
    made.evoId = old->evoId;
  }
  // The old actor is destroyed here, before the new one is created, so whatever is needed from it
  // has to be read above.
  d.actors.follower.reset();
  std::unique_ptr<actor> follower = actor::create(std::move(made));
  // The slot owns the actor; the caller gets a plain pointer that ends with the slot's content.
  actor* raw = follower.get();
  d.actors.follower = std::move(follower);
  return raw;
}

TilePos spawnPlace(actor& player) {
  const MapSize size = mapSizeOf(player);
  const int cx = player.x;
  const int cy = player.y;
  // Walks square rings outward. The larger of the two distances must equal r, so inner tiles are
  // not tested again: 8 tiles for r = 1, 16 for r = 2. A ring runs row by row from its smallest y
  // and x, so a player at (10, 10) has (9, 9) tried first.
  for (int r = 1; r <= searchRings; ++r)
    for (int y = cy - r; y <= cy + r; ++y)
      for (int x = cx - r; x <= cx + r; ++x)
        if (std::max(std::abs(x - cx), std::abs(y - cy)) == r && accepts({x, y}, player, size)) return {x, y};
  // Used when no ring has an accepted tile: a player at (10, 10) gives (9, 4).
  return {cx - 1, cy - searchRings};
}

void load() {
  hudSlots().summonFollower = summonFollower;
  stepSlots().summonFollower = [] { summonFollower(); };
  mapManagerSlots().recreateFollower = recreate;
  // The follower the player had out when it left comes back with the world.
  startup::worldEntrySlots().manageFollower = [](const Json& order) {
    // An order without an action counts as a spawn. It carries no callback, because no request was
    // marked as sent for it.
    manageFollower({.action = json::getString(order, "action", "spawn"),
                    .spriteId = field(order, "spriteId"),
                    .evoId = field(order, "evoId"),
                    .startMoving = json::getBool(order, "startMoving")});
  };
}

}  // namespace follower
