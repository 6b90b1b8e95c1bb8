// The kinds of step that climb onto an object, jump from one object to
// another, and jump off an object onto the ground or into the water.
#include <algorithm>

#include "data/data.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/move_type_kinds.h"
#include "scene/world/map/map_manager.h"

namespace move_kinds {
namespace {

using checker::stepResultRecord;

// Links actors to the objects they stand on and breaks those links again. A link has two sides,
// the actor's standingOnActor and the object's actorStanding list, and leaveStanding clears both
// and drops dead handles on the way. onObject makes the link before the glide and attaches the
// groups to a raised object once the glide has ended. Jumps off share jumpOff, which breaks the
// link first, so its callers read the object's row beforehand.
void leaveStanding(actor& a) {
  if (actor* object = a.standingOnActor.get())
    std::erase_if(object->actorStanding, [&a](const platform::Handle<actor>& rider) {
      return rider.get() == nullptr || rider.get() == &a;
    });
  a.standingOnActor = nullptr;
}

void overlaysToMap(actor& a) {
  const std::shared_ptr<map_manager> manager = data().mapManager;
  if (!manager || !a.overLayGroup1 || !a.overLayGroup2) return;
  manager->layerList[13]->insert(*a.overLayGroup1);
  manager->layerList[14]->insert(*a.overLayGroup2);
}

// The player's jumps go to the follower's list to repeat; another walker
// on raised objects walks the place grid.
void recordJump(actor& a, TilePos target, const char* type, bool raised) {
  // Has to run before the glide, while a.x and a.y are still the starting tile. A player at (4,5)
  // stepping to (4,6) stores that pair, even if the landing lies further on.
  if (a.npcNum == "player") {
    if (actor* follower = actor_registry::of(data().actors.follower))
      follower->placeJumpList.push_back(
          {.x = a.x, .y = a.y, .nextX = target.x, .nextY = target.y, .type = type});
  } else {
    a.usePlaceMap = raised;
  }
}

struct Climb {
  TilePos to;
  bool half = false;
  bool arc = false;
};

// Jumping down onto an object ends on the target itself; the other jumps go one tile further, so
// an upward one with target (4,5) ends at (4,4). Without a jump flag it is a plain walk onto the
// target.
Climb climbOf(const stepResultRecord& info, TilePos t) {
  if (info.wallJumpDownOnObject) return {t, true, true};
  if (info.wallJumpUpOnObject) return {{t.x, t.y - 1}, true, true};
  if (info.wallJumpRightOnObject) return {{t.x + 1, t.y}, true, true};
  if (info.wallJumpLeftOnObject) return {{t.x - 1, t.y}, true, true};
  if (info.waterJumpOnObject) return {{info.checkDir == 2 ? t.x - 1 : t.x + 1, t.y}, true, true};
  return {t};
}

// On the raised top the actor's groups ride in the object's sprite group.
void rideOn(actor& a, actor& object) {
  platform::Group* top = object.group();
  platform::Group* own = a.group();
  if (top == nullptr || own == nullptr) return;
  top->insert(*own);
  if (a.overLayGroup1) top->insert(*a.overLayGroup1);
  if (a.overLayGroup2) top->insert(*a.overLayGroup2);
  own->x = 0;
  // The position is now relative to the object's group: with y2 = 3 and no offsets the actor sits
  // two tiles up, with y2 = 1 at the group's own height.
  own->y = -actor::tile * (object.placeCoordinates.y2 - 1) + object.placeCoordinates.yOffset + object.offsetY;
}

// Off the object stood on, with the depth row `row` during the jump; then the landing.
Landing jumpOff(const Step& s, std::optional<int> row, TilePos landing) {
  actor& a = s.a;
  // No resort here, because the row for the jump is set right after.
  if (a.standingOnActor) leaveObject(a, false);
  if (row) a.handleYLayer(*row);
  recordJump(a, s.target, "from", false);
  a.blockHandleY = true;
  const platform::Handle<actor> self(&a);
  auto cb = finish(s);
  glide(s, landing, s.time / 2, true, [self, cb] {
    if (actor* landed = self.get()) landed->blockHandleY = false;
    cb();
  });
  return landing;
}

}  // namespace

void leaveObject(actor& a, bool resort) {
  leaveStanding(a);
  overlaysToMap(a);
  a.elevatedHeight.reset();
  a.placeOffsetY = 0;
  // Sent to its own tile only after the height and offset are reset, so it is placed without them.
  a.sendTo(a.x, a.y, true);
  if (resort) a.handleYLayer(a.y + 1);
}

Landing onObject(const Step& s) {
  actor& a = s.a;
  // Relies on carryOut having checked `place`; the pointer is used without a test.
  actor& object = *s.info.place.get();
  // The old object must lose this rider before standingOnActor is overwritten, or its list would
  // keep an actor that has moved on.
  leaveStanding(a);
  a.placeOffsetY = -object.placeCoordinates.yOffset;
  a.standingOnActor = &object;
  object.actorStanding.emplace_back(&a);
  const int collisionTop = object.collisionCoordinates.y2;
  // Height in tiles above the blocked part: y2 = 3 over a collision top of 1 gives 2. A collision
  // top of 0 means not raised, so rideOn is skipped.
  a.elevatedHeight = collisionTop == 0 ? 0 : object.placeCoordinates.y2 - collisionTop;
  const Climb climb = climbOf(s.info, s.target);
  // The overlay groups may still ride in the previous object's group, so they return to the map
  // before the jump.
  if (s.info.jumpFromObjectToObject) {
    overlaysToMap(a);
    a.sendTo(a.x, a.y, true);
    a.handleYLayer(object.y + 1);
  }
  recordJump(a, s.target, "on", a.elevatedHeight > 0);
  const platform::Handle<actor> self(&a);
  const platform::Handle<actor> top(&object);
  const bool restoreDownBlock = s.info.restoreDownBlockOnCollision;
  auto cb = finish(s);
  glide(s, climb.to, climb.half ? a.moveTime / 2 : a.moveTime, climb.arc, [self, top, restoreDownBlock, cb] {
    actor* rider = self.get();
    if (rider == nullptr) return;
    if (rider->elevatedHeight > 0 && top) rideOn(*rider, *top.get());
    if (restoreDownBlock) rider->downBlock = true;
    cb();
  });
  return s.target;
}

Landing fromObject(const Step& s) {
  const actor* object = s.a.standingOnActor.get();
  if (object == nullptr) return std::nullopt;
  const TilePos t = s.target;
  const stepResultRecord& info = s.info;
  const TilePos landing = info.wallJumpDownFromObject    ? TilePos{t.x, t.y + 1}
                          : info.wallJumpLeftFromObject  ? TilePos{t.x - 1, t.y}
                          : info.wallJumpRightFromObject ? TilePos{t.x + 1, t.y}
                                                         : t;
  // An upward jump lands on the target itself, the other three one tile beyond it.
  return jumpOff(s, object->y + 1, landing);
}

Landing waterJumpFromObject(const Step& s) {
  const actor* object = s.a.standingOnActor.get();
  // Without an object the jump still takes place, only with no row set.
  const std::optional<int> row = object != nullptr ? std::optional<int>(object->y) : std::nullopt;
  const TilePos t = s.target;
  return jumpOff(s, row, {s.info.checkDir == 2 ? t.x - 1 : t.x + 1, t.y});
}

}  // namespace move_kinds
