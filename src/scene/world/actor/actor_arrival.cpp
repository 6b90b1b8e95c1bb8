// How an actor arrives through a transition and steps out of it (the
// player's follower first making room), changes its height level, stops its
// own movement and takes a seat on its tile.
#include <array>

#include "data/data.h"
#include "module/hooks.h"
#include "module/net/client.h"
#include "platform/console.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_move.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/directions.h"
#include "scene/world/map/checker.h"
#include "scene/world/map/map_manager.h"
#include "scene/world/map/tile_codes.h"

namespace {

bool isPlayer(const actor& a) {
  return a.npcNum == "player";
}

bool isLoaded(MapId map) {
  const std::shared_ptr<map_manager>& manager = data().mapManager;
  return manager && manager->loadedMaps.contains(map);
}

// Walks the actor to a tile along a path, then goes on whether or not a
// path was found; without a path walker it goes on at once.
void walkTo(actor& walker, TilePos tile, double stepTime, std::function<void()> then) {
  const auto& goTo = moveSlots().goTo;
  if (!goTo) return then();
  goTo(walker, {.target = tile,
                .speed = stepTime,
                .callback = [then = std::move(then)](bool) { then(); },
                .animation = true});
}

// The follower stops following, walks onto the leader's tile, takes its
// level and follows it again; the leader's link stays active meanwhile.
void rejoin(actor& leader, actor& follower) {
  follower.stopMove();
  const platform::Handle<actor> leaderRef(&leader);
  const platform::Handle<actor> followerRef(&follower);
  walkTo(follower, {leader.x, leader.y}, leader.moveTime, [leaderRef, followerRef] {
    actor* l = leaderRef.get();
    actor* f = followerRef.get();
    if (l == nullptr || f == nullptr) return;
    if (f->layerLevel != l->layerLevel) f->changeLayer(l->layerLevel);
    hooks::callSlot(moveSlots().followStart, *f, l);
  });
}

bool isSeated(const actor& a) {
  return a.body && a.body->sequence() == "7";
}

constexpr double stepOutMs = 200;
constexpr double doorOpenMs = 600;
constexpr double liftOpenMs = 2000;

// The arrival record of a map: the one whose own id is `id`, as the map
// change pairs it, else the first that leads to `id`.
const Json* arrivalRecord(MapId map, long long id) {
  const std::vector<const Json*> records = transitionList(map);
  const auto named = [id](const Json* record, const char* key) {
    const Json* value = json::find(*record, key);
    return value != nullptr && json::asInteger(*value) == id;
  };
  for (const char* key : {"transition_id", "to_transition_id"})
    for (const Json* record : records)
      if (named(record, key)) return record;
  return nullptr;
}

// The first door on the actor's tile and level.
actor* doorUnder(const actor& a) {
  const auto* entries = data().tileList.entries(
      {.map = a.mapId.value_or(0), .level = levelOfLayer(a.layer), .row = a.y, .column = a.x});
  if (entries == nullptr) return nullptr;
  for (const tileEntryRecord& entry : *entries) {
    auto* door = dynamic_cast<actor*>(entry.reference.actor());
    if (door != nullptr && (door->specialActor == "door" || door->specialActor == "caveDoor")) return door;
  }
  return nullptr;
}

// The player's follower, shown with a sprite group.
actor* followerOf(const actor& a) {
  actor* follower = isPlayer(a) ? actor_registry::of(data().actors.follower) : nullptr;
  return follower != nullptr && follower->group() != nullptr ? follower : nullptr;
}

// One free step in a direction, with no step check: the tile is an exit.
void freeStep(actor& walker, int direction, std::function<void()> done) {
  walker.show();
  walker.setSequence(std::to_string(direction));
  walker.play();
  const TilePos to = directions::ahead({walker.x, walker.y}, direction);
  const auto& handler = checker::checkerSlots().moveTypeHandler;
  // Without the movers' handler the plain glide carries it, unreported.
  if (!handler) return walker.move(to.x, to.y, {.time = stepOutMs, .cb = std::move(done)});
  handler(walker, to, stepOutMs, checker::stepResultRecord{.collision = false, .checkDir = direction},
          std::move(done));
}

void stepOut(actor& walker, std::function<void()> onDone) {
  const platform::Handle<actor> self(&walker);
  freeStep(walker, walker.direction, [self, onDone = std::move(onDone)] {
    actor* a = self.get();
    if (a == nullptr) return;
    a->manageOnlineName("show");
    a->turn(a->direction);
    if (onDone) onDone();
  });
}

// The tiles beside the follower it may step aside to, in the order it tries them.
std::array<TilePos, 3> asideOf(TilePos f, int direction) {
  if (direction == 1 || direction == 3) {
    const int s = direction == 1 ? 1 : -1;
    return {TilePos{f.x + 1, f.y}, TilePos{f.x - 1, f.y}, TilePos{f.x, f.y + s}};
  }
  const int s = direction == 2 ? -1 : 1;
  return {TilePos{f.x, f.y + 1}, TilePos{f.x, f.y - 1}, TilePos{f.x + s, f.y}};
}

// The follower steps out ahead of the player and moves aside; then the
// player steps out.
void makeRoom(actor& player, actor& follower, std::function<void()> onDone) {
  const platform::Handle<actor> playerRef(&player);
  const platform::Handle<actor> followerRef(&follower);
  freeStep(follower, player.direction, [playerRef, followerRef, onDone = std::move(onDone)]() mutable {
    actor* p = playerRef.get();
    actor* f = followerRef.get();
    if (p == nullptr) return;
    if (f == nullptr) return stepOut(*p, std::move(onDone));
    for (const TilePos tile : asideOf({f->x, f->y}, p->direction)) {
      if (checker::checkTile(tile.x, tile.y, *f).collision != false) continue;
      return walkTo(*f, tile, p->moveTime, [playerRef, followerRef, onDone = std::move(onDone)]() mutable {
        actor* owner = playerRef.get();
        if (owner == nullptr) return;
        if (actor* aside = followerRef.get()) aside->turn(owner->direction);
        stepOut(*owner, std::move(onDone));
      });
    }
    stepOut(*p, std::move(onDone));
  });
}

void leave(actor& a, std::function<void()> onDone) {
  if (actor* follower = followerOf(a)) return makeRoom(a, *follower, std::move(onDone));
  stepOut(a, std::move(onDone));
}

}  // namespace

void actor::comingFromTransition(std::optional<MapId> map, long long transitionId, bool checkDoor,
                                 std::function<void()> onDone) {
  Data& d = data();
  const MapId arrivalMap = map.value_or(mapId.value_or(0));
  if (!d.mapPos.contains(arrivalMap)) return;
  const Json* arrival = arrivalRecord(arrivalMap, transitionId);
  if (arrival == nullptr) {
    platform::console::print("No arrival transition " + std::to_string(transitionId) + " on map " +
                             mapKey(arrivalMap));
    show();
    if (onDone) onDone();
    return;
  }
  const std::string animation = json::getString(*arrival, "animation");
  direction = directions::opposite(static_cast<int>(json::getInt(*arrival, "direction", 3)));
  d.setTransitionPos(*arrival);
  mapId = arrivalMap;
  sendTo(d.nextTransPos.x, d.nextTransPos.y, true);
  manageOnlineName("hide");
  if (actor* follower = followerOf(*this)) {
    follower->x = d.nextTransPosFollower.x;
    follower->y = d.nextTransPosFollower.y;
  }
  if (animation != "insideGo" && animation != "elevator") {
    manageOnlineName("show");
    show();
    if (onDone) onDone();
    return;
  }
  if (animation == "elevator") {
    show();
    handleYLayer(y - 1);
  }
  actor* door = checkDoor ? doorUnder(*this) : nullptr;
  if (door == nullptr) return leave(*this, std::move(onDone));
  d.doorCallSent = DoorCall{.actorId = door->npcNum, .stateId = door->stateId};
  client::send({{"action", "manageDoor"},
                {"actorId", door->npcNum},
                {"stateId", door->stateId ? Json(*door->stateId) : Json()},
                {"space", "actor"},
                {"forceAction", "open"}});
  after(animation == "elevator" ? liftOpenMs : doorOpenMs,
        [this, onDone = std::move(onDone)](const platform::TimerEvent&) mutable {
          leave(*this, std::move(onDone));
        });
}

void actor::changeLayer(std::optional<int> level, std::optional<int> toLayer, bool keepFollower) {
  layer = toLayer.value_or(layerOfLevel(level.value_or(1)));
  layerLevel = level.value_or(levelOfLayer(layer));
  if (isPlayer(*this)) {
    Json& localization = data().playerData["localization"];
    if (localization.is_object()) localization["layer"] = layer;
  }
  if (!isLoaded(mapId.value_or(0))) return;
  handleYLayer();
  manageCollisionMap("remove");
  manageCollisionMap("set");
  actor* rejoining = follower.follower.get();
  if (isPlayer(*this) && follower.active && rejoining != nullptr && !keepFollower) rejoin(*this, *rejoining);
}

void actor::stopMove() {
  timer.reset();
  restartBlock = false;
  goToActive = false;
  preventLastGoToCallback = true;
}

void actor::checkForSit(std::optional<int> requested) {
  const std::optional<int> seat = checker::checkTile(x, y, *this).sit;
  if (!seat) return;
  sendTo(x, y, true);
  Data& d = data();
  const int wanted = requested.value_or(direction);
  const int facing = tile_codes::seatFacing(*seat, wanted, d.sitStartDirection.value_or(direction));
  if (isPlayer(*this) && *seat != tile_codes::seatAlong && (!isSeated(*this) || requested))
    d.sitStartDirection = facing;
  direction = facing;
  if (isPlayer(*this) || npcNum == "follower")
    client::send({{"action", "uTurn"},
                  {"direction", facing},
                  {"userId", actor_move::reportedUserId(*this)},
                  {"space", "user"},
                  {"npcNum", npcNum}});
  setLayeredSequence(inMenu ? "7-menu" : "7");
  setLayeredFrame(facing);
}
