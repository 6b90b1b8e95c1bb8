// The step check: what the tile codes and the tile's occupant make of one
// step, in the order the special moves take precedence.
#include "data/data.h"
#include "scene/world/actor/actor.h"
#include "scene/world/map/checker.h"
#include "scene/world/map/checker_contact.h"
#include "scene/world/map/checker_occupant.h"
#include "scene/world/map/tile_codes.h"

namespace checker {
namespace {

namespace codes = tile_codes;

bool isLowWall(int code) {
  return code == codes::lowWall || code == codes::lowWallObject;
}
bool isVertical(int direction) {
  return direction == 1 || direction == 3;
}

bool isPlainGround(int code) {
  switch (code) {
    case codes::bridge:
    case codes::pushPath:
    case codes::rail:
    case codes::lightGround:
    case codes::tallGrass:
    case codes::flowers:
    case codes::lampGround:
    case codes::shallowWater:
      return true;
    default:
      return false;
  }
}

// The direction of a step onto (x, y) from the actor's tile; 0 for its own.
int directionOf(int x, int y, const actor& who) {
  // The row is taken without the layer offset: at y 7 with minusYLayer 1 the actor's row is 6, so
  // a target in row 7 means down (1). The x axis is compared first, so a diagonal target counts as
  // left (2) or right (4).
  const int row = who.y - who.minusYLayer.value_or(0);
  if (x < who.x) return 2;
  if (x > who.x) return 4;
  if (y < row) return 3;
  if (y > row) return 1;
  return 0;
}

// One check in progress: its inputs, the codes and the occupant it found.
struct Step {
  int x;
  int y;
  actor& who;
  MapId map;
  int level;
  Mode mode;
  int direction;
  Directional codes;
  std::optional<Occupant> occupant;
  stepResultRecord result;

  bool swimmer() const { return who.isSwimming; }
  actor* standingOn() const { return who.standingOnActor.get(); }
  bool is(TileEntryType type) const { return occupant && occupant->type == type; }
  actor* occupantActor(TileEntryType type) const { return is(type) ? occupant->figure() : nullptr; }
  std::optional<Occupant> at(TilePos tile) const {
    // The code is read anew for this tile, since the occupant rules depend on the code of the tile
    // they judge, not on the one stepped on.
    const int code = getDirectional(tile.x, tile.y, level, map, mode, &who, direction).code;
    return resolveOccupant(map, level, tile, who, code, direction);
  }
  bool collisionWinsAt(TilePos tile) const {
    const auto winner = at(tile);
    return winner && winner->type == TileEntryType::collision;
  }
  // The object whose place entry wins the tile, or nullptr.
  actor* placeAt(TilePos tile) const {
    const auto winner = at(tile);
    return winner && winner->type == TileEntryType::place ? winner->figure() : nullptr;
  }
  void setDownBlock() const {
    // The mark outlives this check: checkTile then refuses the actor's next step down.
    if (mode != Mode::noDownBlock) who.downBlock = true;
  }
};

void blockUnlessElevated(Step& s) {
  const actor* object = s.standingOn();
  // An object without an elevated height counts as 1 and lifts the actor over the block; an
  // explicit 0 is treated like the ground. When elevated, the result stays as it was.
  const bool elevated = object != nullptr && object->elevatedHeight.value_or(1) != 0;
  if (!elevated) s.result.collision = true;
}

void jumpStone(Step& s) {
  const int code = s.codes.code;
  const TilePos landing = code == codes::jumpStoneDown    ? TilePos{s.x, s.y + 1}
                          : code == codes::jumpStoneLeft  ? TilePos{s.x - 1, s.y}
                          : code == codes::jumpStoneRight ? TilePos{s.x + 1, s.y}
                                                          : TilePos{s.x, s.y - 1};
  stepResultRecord& r = s.result;
  if (s.collisionWinsAt(landing)) {
    r.collision = true;
  } else if (code == codes::jumpStoneDown && s.direction == 1) {
    r.jumpstoneDown = true;
  } else if (code == codes::jumpStoneLeft && s.direction == 2) {
    r.jumpstoneLeft = true;
  } else if (code == codes::jumpStoneRight && s.direction == 4) {
    r.jumpstoneRight = true;
  } else if (code == codes::jumpStoneUp && s.direction == 3) {
    r.jumpstoneUp = true;
  } else {
    r.collision = true;
  }
}

// The target tile and the flag of a jump from the ground onto an object.
bool* onObjectJump(Step& s, TilePos& target) {
  stepResultRecord& r = s.result;
  const int code = s.codes.code;
  if (code == codes::wallOnObjectDown && s.direction == 1) {
    // A jump down lands on the wall tile itself; the other three look one tile further on.
    target = {s.x, s.y};
    return &r.wallJumpDownOnObject;
  }
  if (code == codes::wallOnObjectLeft && s.direction == 2) {
    target = {s.x - 1, s.y};
    return &r.wallJumpLeftOnObject;
  }
  if (code == codes::wallOnObjectRight && s.direction == 4) {
    target = {s.x + 1, s.y};
    return &r.wallJumpRightOnObject;
  }
  if (isLowWall(code) && s.direction == 3) {
    target = {s.x, s.y - 1};
    return &r.wallJumpUpOnObject;
  }
  return nullptr;
}

void wallFromGround(Step& s) {
  stepResultRecord& r = s.result;
  // Blocked unless a branch below lifts it: the jumps clear the collision, while walking onto a
  // low wall sets it to false.
  r.collision = true;
  TilePos target;
  bool* flag = onObjectJump(s, target);
  if (flag == nullptr) {
    if (isLowWall(s.codes.code)) {
      // A low wall entered from the side or from above is walked onto, and the down block then
      // keeps the actor from leaving it downwards.
      r.collision = false;
      s.setDownBlock();
    }
    return;
  }
  const auto winner = s.at(target);
  actor* object = winner && winner->type == TileEntryType::place ? winner->figure() : nullptr;
  // An object in animation leaves the collision set, even where the low wall alone could be
  // jumped.
  if (object != nullptr && object->inAnimation) return;
  if (object != nullptr && topHeight(*object) > 0) {
    r.collision.reset();
    *flag = true;
    r.place = object;
  } else if (s.codes.code == codes::lowWall && s.direction == 3) {
    // Without a raised object behind it, a plain low wall is jumped up by itself; lowWallObject
    // stays blocked.
    r.collision.reset();
    r.wallJumpUp = true;
  }
}

void waterEdge(Step& s) {
  stepResultRecord& r = s.result;
  r.waterEnter = true;
  if (s.mode != Mode::push) r.collision = true;
  if (s.standingOn() != nullptr) {
    r.collision.reset();
    r.waterJumpFromObject = true;
    return;
  }
  // Sideways the object is looked for one tile beyond the edge, up and down on the edge tile
  // itself.
  const TilePos side = s.direction == 2   ? TilePos{s.x - 1, s.y}
                       : s.direction == 4 ? TilePos{s.x + 1, s.y}
                                          : TilePos{s.x, s.y};
  if (actor* object = s.placeAt(side)) {
    r.collision = false;
    r.waterJumpOnObject = true;
    r.place = object;
  }
}

void byCode(Step& s) {
  const int code = s.codes.code;
  const int dir = s.direction;
  stepResultRecord& r = s.result;
  const bool onGround = s.standingOn() == nullptr;
  // The branches are tried in order and the first match ends the search. A seat is kept out of
  // this branch so that it reaches its own, but a blocking code still comes before the seat. A
  // code that matches nothing leaves the collision unset.
  if ((isPlainGround(code) || (code == codes::deepWater && s.swimmer()) ||
       (code == codes::verticalPassage && isVertical(dir))) &&
      !s.codes.seat) {
    r.collision = s.mode == Mode::push && !s.codes.push;
  } else if (code == codes::none || code == codes::wall || code == codes::overlayWall ||
             (code == codes::deepWater && !s.swimmer()) || (code == codes::ledge && dir != 1) ||
             (code == codes::verticalPassage && !isVertical(dir))) {
    blockUnlessElevated(s);
  } else if (s.codes.seat) {
    r.sit = s.codes.seat;
  } else if (code == codes::slide) {
    r.slider = true;
  } else if (s.swimmer() && code >= codes::currentFirst && code <= codes::currentLast) {
    r.surfSpeed = true;
    r.surfSpeedDirection = code - 35;
  } else if (s.swimmer() && code >= codes::vortexFirst && code <= codes::vortexLast) {
    static constexpr const char* corners[] = {"tl", "tr", "br", "bl"};
    r.waterVortex = true;
    // Each corner owns four codes in a row, one per direction: offset 6 from vortexFirst gives 6 /
    // 4 = 1, "tr", and 6 % 4 + 1 = 3. The range may span at most 16 codes, or the index leaves the
    // array.
    r.surfVortexStart = corners[(code - codes::vortexFirst) / 4];
    r.surfVortexDirection = (code - codes::vortexFirst) % 4 + 1;
  } else if (codes::isJumpStoneSideways(code) || (code == codes::jumpStoneUp && onGround)) {
    jumpStone(s);
  } else if ((code == codes::wallOnObjectDown || code == codes::wallOnObjectLeft ||
              code == codes::wallOnObjectRight || isLowWall(code)) &&
             onGround) {
    wallFromGround(s);
  } else if (code == codes::ledge && dir == 1 && onGround) {
    if (s.collisionWinsAt({s.x, s.y + 1})) {
      r.collision = true;
    } else {
      r.wallJumpDown = true;
    }
  } else if (code == codes::waterEdge) {
    waterEdge(s);
  }
}

// A jump off the object stood on, by the code the jump starts from.
bool jumpOffObject(Step& s, int jumpCode, int height) {
  stepResultRecord& r = s.result;
  // Returning false hands the step back to onObject, which then looks at the occupant; true means
  // the step is decided.
  if (height < 1) return false;
  const int dir = s.direction;
  if ((jumpCode == codes::ledge || jumpCode == codes::wallOnObjectDown) && dir == 3) {
    if (s.is(TileEntryType::collision)) {
      r.collision = true;
    } else {
      r.collision.reset();
      r.wallJumpUpFromObject = true;
    }
    return true;
  }
  // Side walls are crossed the opposite way from a jump onto an object: wallOnObjectLeft takes a
  // step left from the ground and a step right from here.
  bool* flag = isLowWall(jumpCode) && dir == 1                    ? &r.wallJumpDownFromObject
               : jumpCode == codes::wallOnObjectLeft && dir == 4  ? &r.wallJumpRightFromObject
               : jumpCode == codes::wallOnObjectRight && dir == 2 ? &r.wallJumpLeftFromObject
                                                                  : nullptr;
  if (flag == nullptr) return false;
  r.collision.reset();
  *flag = true;
  return true;
}

void onObject(Step& s, const actor& object) {
  stepResultRecord& r = s.result;
  if (object.inAnimation) {
    r.collision = true;
    return;
  }
  const int height = s.who.elevatedHeight.value_or(0);
  const int code = s.codes.code;
  // A step up starts at the wall under the actor, so the code of the actor's own tile counts. With
  // a place entry on the next tile, the code of that tile is used instead.
  const int jumpCode = s.direction == 3 && !s.is(TileEntryType::place)
                           ? getDirectional(s.who.x, s.who.y, s.level, s.map, Mode::plain, &s.who, 3).code
                           : code;
  if (jumpOffObject(s, jumpCode, height)) return;
  actor* top = s.occupantActor(TileEntryType::place);
  if (top != nullptr && !top->inAnimation) {
    r.place = top;
    // Equal heights allow a jump across: 1 to 1 passes, 1 to 2 does not. A step down onto a low
    // wall gets here only below height 1, since jumpOffObject takes the rest, and it is no jump
    // across.
    if (height == topHeight(*top) && !(isLowWall(code) && s.direction == 1)) {
      r.jumpFromObjectToObject = true;
      return;
    }
    r.collision = true;
  }
  if (r.collision != true && s.is(TileEntryType::collision)) {
    r.collision = true;
  } else if (height == 0) {
    // At height 0 the object is as flat as the ground, but byCode skipped the object walls because
    // something is stood on, so they have to block here.
    r.collision = code == codes::none || code == codes::wall || code == codes::overlayWall ||
                  code == codes::wallOnObjectDown || code == codes::wallOnObjectLeft ||
                  code == codes::wallOnObjectRight;
    if (isLowWall(code)) s.setDownBlock();
  }
}

// These jumps land a tile further on, so a figure on the wall's own tile neither blocks them nor
// gets its contact effect.
bool jumpedOntoObjectAside(const stepResultRecord& r) {
  return r.wallJumpUpOnObject || r.wallJumpLeftOnObject || r.wallJumpRightOnObject;
}

void objectsAndOccupants(Step& s, bool effects) {
  stepResultRecord& r = s.result;
  if (const actor* object = s.standingOn()) {
    onObject(s, *object);
  } else if (actor* blocker = s.occupantActor(TileEntryType::collision);
             blocker && !jumpedOntoObjectAside(r)) {
    // The figure's own flag replaces what byCode decided, so one with the flag false opens the
    // tile even over a blocking code.
    r.collision = blocker->collision;
    if (s.mode == Mode::push && blocker->isHole) {
      r.collision = false;
      r.hole = blocker;
    }
    if (effects) contactEffect(s.who, *blocker);
  } else if (actor* top = s.occupantActor(TileEntryType::place)) {
    if (top->inAnimation) {
      r.collision = true;
      return;
    }
    const int height = topHeight(*top);
    // A flat object, or one whose lift entry matches its top, can be stepped on from the ground;
    // other raised objects keep the collision byCode found.
    if (height == 0 || liftEntryIs(*top, height)) r.place = top;
    if (liftEntryIs(*top, height)) r.collision = false;
  }
}

}  // namespace

CheckerSlots& checkerSlots() {
  static CheckerSlots slots;
  return slots;
}

stepResultRecord checkTile(int x, int y, actor& who, std::optional<MapId> mapId, Mode mode, int direction,
                           bool noTrigger) {
  const int dir = direction != 0 ? direction : directionOf(x, y, who);
  Step s{.x = x,
         .y = y,
         .who = who,
         .map = mapId.value_or(who.mapId.value_or(0)),
         .level = who.layerLevel,
         .mode = mode,
         .direction = dir,
         .codes = {},
         .occupant = {},
         .result = {}};
  bool restoreDownBlock = false;
  if (who.downBlock && mode != Mode::noDownBlock) {
    // A step down ends here with the mark kept; other directions clear it for this check.
    if (dir == 1) return {.collision = true, .checkDir = 1};
    who.downBlock = false;
    restoreDownBlock = true;
  }
  s.codes = getDirectional(x, y, s.level, s.map, mode, &who, dir);
  s.occupant = resolveOccupant(s.map, s.level, {x, y}, who, s.codes.code, dir);
  const bool effects = who.npcNum == "player" && !noTrigger;
  // Asked before the tile is judged, because a warp makes its code and occupant irrelevant.
  if (effects && doorWarps()) return {.directional = 1};
  byCode(s);
  if (const actor* blocker = s.occupantActor(TileEntryType::collision);
      blocker != nullptr && blocker == data().actors.follower.get()) {
    // With the entry gone the follower neither blocks nor gets a contact effect, so the two can
    // swap tiles. This has to precede objectsAndOccupants.
    s.occupant.reset();
    s.result.followerSwitchPlaces = true;
  }
  objectsAndOccupants(s, effects);
  // Only an explicit false counts. A jump that left the collision unset sets off no trigger or
  // transition, and neither does a tile without an occupant.
  if (effects && s.result.collision == false && s.occupant) {
    const ContactStep contact{.tile = {x, y}, .map = s.map, .level = s.level, .direction = dir};
    // Triggers are asked before transitions, and an answer of now ends the check before checkDir
    // is filled in.
    if (stepOnTriggers(who, *s.occupant, contact) == Answer::now) return s.result;
    if (s.is(TileEntryType::transition) &&
        crossTransition(who, *s.occupant->reference.transition(), contact, s.result) == Answer::now)
      return s.result;
  }
  // Tells the caller that the mark was cleared above, for the case that the step is blocked after
  // all.
  s.result.restoreDownBlockOnCollision = restoreDownBlock;
  if (dir != 0) s.result.checkDir = dir;
  return s.result;
}

}  // namespace checker
