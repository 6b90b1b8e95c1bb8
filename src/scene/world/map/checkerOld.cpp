// The older step check: the raw code of the level's last layer unless a
// remembered code wins, the first occupant of each kind in a fixed order,
// the seamless edge and the stairs.
#include "scene/world/map/checkerOld.h"

#include <algorithm>

#include "data/data.h"
#include "data/mapParts.h"
#include "module/hooks.h"
#include "module/net/client.h"
#include "platform/console.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/directions.h"
#include "scene/world/map/checker.h"
#include "scene/world/map/checker_contact.h"
#include "scene/world/map/map_manager.h"
#include "scene/world/map/tile_codes.h"

namespace checkerOld {
namespace {

namespace codes = tile_codes;

constexpr int keptCode = 8;      // a code of the older world that this checker still keeps
constexpr int secondLight = 13;  // a light source of the light tool's second kind
constexpr double wildDuelFreshMs = 2000;
constexpr double rageDuelFreshMs = 2000;

// `answer` ends the check with what the step's answer holds by then; `goOn` lets the following
// stages look at the tile.
enum class Next { goOn, answer };

// The working state of one check: `checkTile` fills it once, and the stages write their findings
// into `answer`, a later one over an earlier one.
struct Step {
  int x;
  int y;
  actor* who;
  MapId map;
  int level;
  int layer;
  Mode mode;
  int direction;
  StepAnswer answer;

  bool isPlayer() const { return who != nullptr && who->npcNum == "player"; }
  bool swimmer() const { return who != nullptr && who->isSwimming; }
};

// Sideways is tested before up and down, so a diagonal target counts as sideways: from (5, 5) to
// (6, 4) gives 4, not 3. The actor's own tile gives 0.
int directionOf(int x, int y, const actor& who) {
  if (x < who.x) return 2;
  if (x > who.x) return 4;
  if (y < who.y) return 3;
  if (y > who.y) return 1;
  return 0;
}

// Codes that win over the later layers: the last of them is the answer.
bool kept(int code, const Step& s) {
  // Deep water is kept only for those who do not swim, and a push path only for a pushed object;
  // to others both are ordinary codes that a later layer replaces.
  switch (code) {
    case codes::wall:
    case codes::overlayWall:
    case codes::waterEdge:
    case codes::ledge:
    case keptCode:
    case codes::jumpStoneDown:
    case codes::jumpStoneLeft:
    case codes::jumpStoneRight:
      return true;
    case codes::deepWater:
      return !s.swimmer();
    case codes::pushPath:
      return s.mode == Mode::push;
    default:
      // Seats are tested as one range, so their codes here must stay without foreign codes in
      // between.
      return code >= codes::seatAlong && code <= codes::seatRight;
  }
}

// The level's layers in turn; an answer at once where a code decides alone.
std::optional<int> byCodes(Step& s) {
  // A returned code ends the whole check. With nothing returned, the code found is in
  // `answer.directional`, and the occupants may still change it. A map without geo leaves the
  // answer untouched.
  const GeoMap* geo = data().geoStore.map(s.map, false);
  if (geo == nullptr) return std::nullopt;
  const MapSize size = geo->size();
  // Tiles count from 1. Off the map none of the special rules apply and the cell's value is taken
  // as it is.
  const bool inside = s.x >= 1 && s.y >= 1 && s.x <= size.width && s.y <= size.height;
  std::optional<int> remembered;
  const checker::LayerRange layers = checker::layersOf(s.level);
  for (int layer = layers.first; layer <= layers.last; ++layer) {
    int v = geo->cell(layer, s.x, s.y);
    if (inside) {
      // To a swimmer these codes read as an empty layer, so they cannot refuse the step.
      if (s.swimmer() && (v == codes::lampGround || v == secondLight || v == codes::deepWater))
        v = codes::none;
      // A wall or deep water refuses a walker at once, before any occupant is looked at. A water
      // jump goes on, because an object on the tile may still carry the jumper.
      if (!s.swimmer() && s.mode != Mode::waterjump &&
          (v == codes::wall || v == codes::overlayWall || v == codes::deepWater))
        return v;
      // Direction 3 leads to a smaller y: from that side the low wall object refuses the step,
      // from the others it is handled as a low wall below.
      if (s.who != nullptr && v == codes::lowWallObject && s.direction == 3) return blocked;
      // The low wall itself reads as empty, but it leaves `downBlock` on the stepper, which the
      // next `checkTile` call takes off again.
      if (s.who != nullptr && (v == codes::lowWall || v == codes::lowWallObject)) {
        v = codes::none;
        s.who->downBlock = true;
      }
      if (kept(v, s)) {
        // On foot the first kept code decides at once. The other modes read on, and the last kept
        // code replaces the plain one after the loop.
        if (s.mode == Mode::plain) return v;
        remembered = v;
      }
    }
    // Also written for an empty layer, so without a kept code the level's last layer decides, even
    // over a code found below it.
    s.answer.directional = v;
  }
  if (remembered) s.answer.directional = *remembered;
  return std::nullopt;
}

// ---- occupants ----

bool isFollowerMet(const actor& o, const actor& player) {
  // A follower that is moving, in an animation or on another map is no swap partner and is treated
  // like any other occupant.
  const bool follower = &o == data().actors.follower.get() || o.npcNum == "onlineFollower";
  return follower && o.mapId == player.mapId && !o.inAnimation && !o.isMoving;
}

// The follower steps onto the player's tile; another player's is told to the others.
void swapWithFollower(Step& s, actor& follower) {
  const actor& player = *s.who;
  // The player's step is let through while the follower walks to the tile the player leaves, so
  // the two change places.
  s.answer.directional = passable;
  // Turned before the message is built, since the message carries the follower's direction.
  if (s.direction != 0) follower.turn(directions::opposite(s.direction));
  if (follower.npcNum == "onlineFollower")
    client::send({{"action", "uMove"},
                  {"direction", follower.direction},
                  {"moveTime", follower.moveTime},
                  {"x", player.x},
                  {"y", player.y},
                  {"layer", follower.layer},
                  {"userId", follower.userId},
                  {"mapId", follower.mapId.value_or(0)},
                  {"npcNum", "follower"},
                  {"space", "user"}});
  follower.move(player.x, player.y);
}

// An occupant without a group, or one faded even slightly below alpha 1, does not count and so
// cannot refuse a step on its layer.
bool fullyVisible(const actor& o) {
  const platform::Group* own = o.group();
  return !o.hidden && own != nullptr && own->alpha >= 1;
}

void askRageDuel(const actor& other) {
  // Holds back further requests for 2000 ms, so walking against the same player repeatedly sends
  // one message and not one per bump.
  data().rageDuelSent = true;
  platform::timer::performWithDelay(rageDuelFreshMs,
                                    [](const platform::TimerEvent&) { data().rageDuelSent = false; });
  client::send({{"action", "rageDuel"}, {"userId", other.userId}, {"space", "user"}});
}

// A bump, whoever steps: a wild evo's duel, or a rage duel with another player.
void contact(const actor& o) {
  Data& d = data();
  const actor* player = actor_registry::player();
  if (o.actorType == "wildMon") {
    // A stopped player starts no duel, even when it is the wild one that walks into something.
    if (!d.wildDuelSent && player != nullptr && !player->stop) checker::askWildDuel(o, wildDuelFreshMs);
  } else if (o.actorType == "human" && json::getBool(d.playerData, "inRage") && !d.rageDuelSent) {
    askRageDuel(o);
  }
}

// The order matters: the follower swap comes before any refusal, and the hole before the layer
// test, which could otherwise block the pushed object. An occupant that fits no case leaves the
// layers' code as the answer. In every case the check ends here, so triggers and transitions under
// an occupant are not read.
Next onCollision(Step& s, actor& o) {
  if (s.isPlayer() && isFollowerMet(o, *s.who)) {
    swapWithFollower(s, o);
  } else if (o.collision && s.who != nullptr && s.who->pushable && o.isHole) {
    s.answer.directional = hole;
    s.answer.holeActor = &o;
  } else if (o.collision && s.who == nullptr) {
    // Without a stepper there is no layer or visibility to weigh, so a colliding occupant blocks
    // outright.
    s.answer.directional = blocked;
  } else if (o.collision && o.layer == s.layer && fullyVisible(o)) {
    s.answer.directional = blocked;
    s.answer.ref = &o;
    contact(o);
  }
  return Next::answer;
}

Next onTrigger(const Step& s, const TileReference& reference) {
  const TileTrigger* trigger = reference.trigger();
  if (!s.isPlayer() || trigger == nullptr) return Next::goOn;
  actor& player = *s.who;
  // A player already stopped starts no second script.
  if (player.stop) return Next::answer;
  // With `doStop` the player is held at once, but the script waits for `moveTime`, the length of
  // the step. The trigger may vanish in that time, so the callback holds its own copy of the
  // reference and asks whether it is still present.
  if (json::getBool(trigger->record, "doStop")) {
    player.stop = true;
    data().movement = Data::movementStop;
    player.after(player.moveTime, [reference](const platform::TimerEvent&) {
      if (reference.present()) hooks::callSlot(checker::checkerSlots().startAction, reference);
    });
  } else {
    hooks::callSlot(checker::checkerSlots().startAction, reference);
  }
  return Next::answer;
}

Next warp(Step& s) {
  hooks::callSlot(checker::checkerSlots().insideMapChange);
  // The map change replaces the step, so the player must not also walk onto the tile.
  s.answer.directional = blocked;
  return Next::answer;
}

// A door, a walk-in door or a lift; the map manager's first start holds back only the lift.
Next throughDoor(Step& s, const Json& transition, const std::string& animation) {
  Data& d = data();
  if (animation == "elevator" && d.mapManager && d.mapManager->firstStart) return Next::goOn;
  // Compares with the direction of the transition recorded earlier, so it must come before
  // `recordTransition`, which supplies the direction used below.
  if (animation == "inside" && d.firstStep && d.movement != 0 && d.movement == d.transitionDirection)
    return warp(s);
  const int direction = checker::recordTransition(transition);
  // These doors are entered only upwards, in direction 3, and only when the transition has that
  // direction too; from another side the check goes on.
  if (animation != "inside" && direction == s.direction && direction == 3) {
    s.answer.hideHeadText = true;
    checker::walkIn(*s.who, {.tile = {s.x, s.y}, .map = s.map, .level = s.level, .direction = s.direction},
                    animation == "elevator", checker::WalkInStyle::older);
  } else if (animation == "inside") {
    // The same test as above, now with the direction of the transition just recorded.
    if (d.firstStep && d.movement == direction) return warp(s);
    d.transitionNeed = 1;
  }
  return Next::goOn;
}

Next onTransition(Step& s, const Json* transition) {
  if (s.who == nullptr || transition == nullptr) return Next::goOn;
  // Furniture cannot be moved onto a transition, whatever its animation.
  if (s.who->actorType == "furniture") {
    s.answer.directional = blocked;
    return Next::answer;
  }
  if (!s.isPlayer() || s.who->tempFur.get() != nullptr) return Next::goOn;
  const std::string animation = json::getString(*transition, "animation");
  if (animation == "connect") {
    // Stepping onto the edge only remembers the transition. Ending the check here keeps
    // `crossesEdge` from using it at once; a later step does the crossing.
    data().nextStepNeed = true;
    data().nextTransition = *transition;
    return Next::answer;
  }
  if (animation == "inside" || animation == "insideGo" || animation == "elevator")
    return throughDoor(s, *transition, animation);
  return Next::goOn;
}

// The first entry of a type on the tile that is not the stepper's own.
const tileEntryRecord* firstOf(const std::vector<tileEntryRecord>& entries, TileEntryType type,
                               const actor* who) {
  for (const tileEntryRecord& entry : entries)
    if (entry.type == type && (who == nullptr || entry.reference.actor() != who)) return &entry;
  return nullptr;
}

// Occupants are ranked: a place for a water jump, then a collision, a trigger, a transition. A
// lower rank is reached only when those above are absent or let the check go on. The stepper's own
// entries are skipped, so it cannot block itself.
Next byOccupants(Step& s) {
  const auto* entries = data().tileList.entries({.map = s.map, .level = s.level, .row = s.y, .column = s.x});
  if (entries == nullptr) return Next::goOn;
  if (firstOf(*entries, TileEntryType::place, s.who) != nullptr && s.mode == Mode::waterjump) {
    s.answer.directional = passable;
    return Next::answer;
  }
  if (const tileEntryRecord* entry = firstOf(*entries, TileEntryType::collision, s.who))
    if (auto* o = dynamic_cast<actor*>(entry->reference.actor())) return onCollision(s, *o);
  if (const tileEntryRecord* entry = firstOf(*entries, TileEntryType::eventTrigger, s.who);
      entry != nullptr && onTrigger(s, entry->reference) == Next::answer)
    return Next::answer;
  if (const tileEntryRecord* entry = firstOf(*entries, TileEntryType::transition, s.who))
    return onTransition(s, entry->reference.transition());
  return Next::goOn;
}

// The player on a "connect" edge crosses with a step in its direction.
bool crossesEdge(Step& s) {
  Data& d = data();
  if (!s.isPlayer() || !d.nextStepNeed) return false;
  const int edge = static_cast<int>(json::getInt(d.nextTransition, "direction"));
  // With an edge of direction 2, moving 2 crosses and moving 4 forgets the edge; 1 and 3 run along
  // it and keep it pending.
  if (d.movement == edge) {
    d.nextStepNeed = false;
    s.answer.directional = passable;
    s.answer.mapChange = true;
    return true;
  }
  if (d.movement == directions::opposite(edge)) d.nextStepNeed = false;
  return false;
}

// Stairs under the stepped-on tile prepare the player's level change; the
// loaded map keeps no stairs levels, so both stay 0 (no change).
void stairs(const Step& s) {
  const auto parts = mapParts::at(data().mapParts, s.map, s.x, s.y);
  const bool onStairs = std::ranges::any_of(parts, [](const mapPartRecord& p) { return p.type == "stairs"; });
  actor* player = actor_registry::player();
  if (!onStairs || player == nullptr) return;
  player->layerChange = true;
  player->layerChangeToUp = 0;
  player->layerChangeToDown = 0;
  player->layerChangeCount = 0;
  platform::console::print("checkerOld: stairs at " + std::to_string(s.x) + ", " + std::to_string(s.y) +
                           " of map " + mapKey(s.map));
}

}  // namespace

namespace detail {
// Falls back to the map number in the player's saved place while no player with a map exists, and
// to 0 when that is missing too.
MapId playerMap() {
  if (const actor* player = actor_registry::player(); player != nullptr && player->mapId)
    return *player->mapId;
  const Json place = json::getObject(data().playerData, "localization");
  const Json* map = json::find(place, "map_id");
  return map != nullptr ? mapIdOf(*map).value_or(0) : 0;
}
}  // namespace detail

OldSlots& oldSlots() {
  static OldSlots slots;
  return slots;
}

StepAnswer checkDeco(int x, int y, int layer, std::optional<MapId> map) {
  const GeoMap* geo = data().geoStore.map(map.value_or(detail::playerMap()), false);
  if (geo == nullptr) return {};
  const checker::LayerRange layers = checker::layersOf(levelOfLayer(layer));
  // The lowest layer with tall grass or flowers wins. Other codes are passed over, so a wall above
  // the grass does not hide it here.
  for (int l = layers.first; l <= layers.last; ++l)
    if (const int v = geo->cell(l, x, y); v == codes::tallGrass || v == codes::flowers)
      return {.directional = v};
  return {};
}

StepAnswer checkTile(int x, int y, actor* who, int layer, std::optional<MapId> map, Mode mode) {
  // Moves the tile that is read, not the step: y = 10 with a `minusYLayer` of 2 reads row 7. The
  // direction below still comes from the unshifted y.
  const int row = who != nullptr && who->minusYLayer ? y - *who->minusYLayer - 1 : y;
  Step s{.x = x,
         .y = row,
         .who = who,
         .map = map.value_or(detail::playerMap()),
         .level = levelOfLayer(layer),
         .layer = layer,
         .mode = mode,
         .direction = who != nullptr ? directionOf(x, y, *who) : 0,
         .answer = {}};
  // Taken off before the layers are read, because a low wall on the new tile may set it again. The
  // answer notes that it was set, so the mover can restore it if the step is refused.
  if (who != nullptr && who->downBlock) {
    who->downBlock = false;
    s.answer.restoreDownBlockOnCollision = true;
  }
  // While a door warp runs, the player's steps are refused before any trigger or transition can
  // fire a second time.
  if (s.isPlayer() && checker::doorWarps()) return {.directional = blocked};
  if (const auto code = byCodes(s)) {
    s.answer.directional = *code;
    return s.answer;
  }
  // Occupants come before a pending edge, so somebody standing on the tile prevents the crossing.
  if (byOccupants(s) == Next::answer) return s.answer;
  if (crossesEdge(s)) return s.answer;
  stairs(s);
  return s.answer;
}

}  // namespace checkerOld
