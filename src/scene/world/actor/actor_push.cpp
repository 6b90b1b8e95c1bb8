// Pushing an object: tile by tile while the step check lets a pushed object
// on, into a hole or water, or down a ledge, with the reports of the fall.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "data/data.h"
#include "module/net/client.h"
#include "module/sound/music.h"
#include "platform/console.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/directions.h"
#include "scene/world/map/checker.h"

namespace {

// What one step of the push does.
enum class Outcome { blocked, slide, hole, water, ledge };

// The state of one push, shared by the callbacks of its moves and sequences. pushStep checks the
// tile ahead and starts a move, arrive picks up when that move ends and either slides on or enters
// the fall, and complete reports to onDone. The object is held by handle because it can be removed
// between those callbacks, and each of them has to look it up again.
struct PushRun {
  platform::Handle<actor> object;
  int direction = 1;
  bool byPlayer = false;
  bool repeat = false;
  std::function<void(bool blocked)> onDone;
};
using Run = std::shared_ptr<PushRun>;

std::optional<int> directionOfWord(std::string_view word) {
  if (word == "down") return 1;
  if (word == "left") return 2;
  if (word == "up") return 3;
  if (word == "right") return 4;
  return std::nullopt;
}

// The tile beside the bottom row of the collision box, as the registry
// places the box, in the direction; nothing without a box.
std::optional<TilePos> probeTile(const actor& object, int direction) {
  const FrameBox& c = object.collisionCoordinates;
  if (!c.present()) return std::nullopt;
  // The box is converted to tiles first, because an object can cover several tiles while its own x
  // and y name just one.
  const BoxTiles box = boxTiles({.x1 = c.x1, .x2 = c.x2, .y1 = c.y1, .y2 = c.y2}, {object.x, object.y},
                                object.width, object.layer);
  if (!box.tiles) return std::nullopt;
  const TileRect& t = *box.tiles;
  // Sideways the probe starts from the edge of the box, not from the object's x. A box over
  // columns 4 to 6 with bottom row 9 probes (3, 9) for left and (7, 9) for right; up and down
  // start from the object's own column in that row.
  switch (direction) {
    case 2:
      return TilePos{t.x1 - 1, t.y2};
    case 4:
      return TilePos{t.x2 + 1, t.y2};
    default:
      return directions::ahead({object.x, t.y2}, direction);
  }
}

// The order of the tests is the precedence: a tile with both a collision and a hole blocks. A
// ledge takes an object only when it is pushed down, direction 1, and blocks it from the other
// sides.
Outcome outcomeOf(const checker::stepResultRecord& r, int direction) {
  if (r.collision == true || r.place) return Outcome::blocked;
  if (r.hole) return Outcome::hole;
  if (r.waterEnter) return Outcome::water;
  if (r.wallJumpDown) return direction == 1 ? Outcome::ledge : Outcome::blocked;
  return Outcome::slide;
}

// The pushing flag is lowered before onDone, so a callback that starts the next push keeps the
// flag that push raises. onDone runs even if the object is gone by then.
void complete(const Run& run, bool blocked) {
  if (actor* object = run->object.get()) object->pushing = false;
  if (run->onDone) run->onDone(blocked);
}

bool hasSequence(const actor& a, const std::string& name) {
  return std::ranges::any_of(a.animationSequence, [&](const auto& s) { return s.name == name; });
}

// The fall's sequence, then `then`; an object without it only says so, so
// that a script waiting on the push goes on.
void playFall(actor& object, const std::string& name, std::function<void()> then) {
  if (hasSequence(object, name)) return object.setSequence(name, std::move(then));
  platform::console::print("Actor " + object.npcNum + ": no sequence " + name);
  then();
}

// The fields both fall reports share; intoHole adds those of the hole. An absent stateId is sent
// as null and an absent map as 0.
Json fallReport(const actor& object, const char* action) {
  return {{"action", action},
          {"actorId", object.npcNum},
          {"stateId", object.stateId ? Json(*object.stateId) : Json()},
          {"mapId", object.mapId.value_or(0)},
          {"space", "actor"},
          {"lastFrame", 5}};
}

void intoHole(const Run& run, actor& object, const platform::Handle<actor>& hole) {
  music::playSound("fallHole", {.actor = &object});
  if (run->byPlayer) {
    Json report = fallReport(object, "fallHole");
    // The hole's handle may be empty, and then both of its ids go out as null.
    const actor* shown = hole.get();
    report["holeActorId"] = shown != nullptr ? Json(shown->npcNum) : Json();
    report["holeStateId"] = shown != nullptr && shown->stateId ? Json(*shown->stateId) : Json();
    client::send(std::move(report));
  }
  object.sendTo(object.x, object.y);
  // The hole changes its frame and the object disappears only after the fall has played. Both are
  // looked up again then, since either may have been removed in the meantime.
  playFall(object, "fall_hole", [run, hole] {
    if (actor* shown = hole.get()) shown->setLayeredFrame(2);
    if (actor* fallen = run->object.get()) fallen->hide();
    complete(run, false);
  });
}

void intoWater(const Run& run, actor& object) {
  // The object moves one more tile in the push direction, and the sound, the report and the
  // sinking sequence wait for the end of that move.
  const TilePos deeper = directions::ahead({object.x, object.y}, run->direction);
  object.move(deeper.x, deeper.y,
              {.cb =
                   [run] {
                     actor* sinking = run->object.get();
                     if (sinking == nullptr) return;
                     music::playSound("fallWater", {.actor = sinking});
                     if (run->byPlayer) client::send(fallReport(*sinking, "fallWater"));
                     playFall(*sinking, "fall_water", [run] { complete(run, false); });
                   },
               .seq = false});
}

// outcomeOf lets only a downward push come here, so y + 1 continues in the push direction. Unlike
// the hole and the water, a ledge sends no report and plays no fall sequence.
void downLedge(const Run& run, actor& object) {
  object.move(object.x, object.y + 1,
              {.cb =
                   [run] {
                     if (actor* dropped = run->object.get()) music::playSound("fallHole", {.actor = dropped});
                     complete(run, false);
                   },
               .seq = false});
}

void pushStep(const Run& run);

void arrive(const Run& run, Outcome outcome, TilePos target, const platform::Handle<actor>& hole) {
  actor* object = run->object.get();
  if (object == nullptr) return;
  object->sendTo(target.x, target.y);
  object->setLayeredFrame(1);
  object->pauseLayered();
  switch (outcome) {
    case Outcome::hole:
      return intoHole(run, *object, hole);
    case Outcome::water:
      return intoWater(run, *object);
    case Outcome::ledge:
      return downLedge(run, *object);
    default:
      // Only a slide gets here, as a blocked step is completed in pushStep before any move. With
      // repeat the object slides on until a step has another outcome, so a push that slid three
      // tiles and then met a wall still reports blocked.
      if (run->repeat) return pushStep(run);
      complete(run, false);
  }
}

void pushStep(const Run& run) {
  actor* object = run->object.get();
  if (object == nullptr) return;
  const std::optional<TilePos> probe = probeTile(*object, run->direction);
  checker::stepResultRecord result;
  if (probe)
    result =
        checker::checkTile(probe->x, probe->y, *object, std::nullopt, checker::Mode::push, run->direction);
  // An object without a collision box has no tile to probe and counts as blocked.
  const Outcome outcome = probe ? outcomeOf(result, run->direction) : Outcome::blocked;
  if (outcome == Outcome::blocked) return complete(run, true);
  // The probed tile only decides the outcome; the move is one tile from the object's own position.
  // An object at x 5 that covers columns 4 to 6 probes column 7 when pushed right, but moves to x
  // 6.
  const TilePos target = directions::ahead({object->x, object->y}, run->direction);
  // The outcome and the hole are captured before the move, so arrive acts on this check and does
  // not test the tile again.
  object->move(target.x, target.y,
               {.cb = [run, outcome, target, hole = result.hole] { arrive(run, outcome, target, hole); },
                .seq = false});
}

}  // namespace

// The sound, the flag and the uPush message come before any check, so a push that turns out to be
// blocked has them too.
void actor::push(std::string_view direction, actor& pusher, bool repeat, std::function<void(bool)> onDone) {
  music::playSound("push", {.actor = this});
  pushing = true;
  client::send({{"action", "uPush"}, {"actorId", npcNum}, {"mapId", mapId.value_or(0)}, {"space", "user"}});
  if (actor* player = actor_registry::player()) player->stop = false;
  const auto run = std::make_shared<PushRun>(PushRun{.object = this,
                                                     .byPlayer = &pusher == actor_registry::player(),
                                                     .repeat = repeat,
                                                     .onDone = std::move(onDone)});
  // The run is built before the word is read, so that an unknown direction ends through complete
  // like any blocked push, with the flag lowered and onDone called.
  const std::optional<int> facing = directionOfWord(direction);
  if (!facing) {
    platform::console::print("Actor " + npcNum + ": no push direction " + std::string(direction));
    return complete(run, true);
  }
  run->direction = *facing;
  pushStep(run);
}
