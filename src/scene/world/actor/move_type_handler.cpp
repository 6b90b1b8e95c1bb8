// Carrying out a judged step: the places swap, the kind of movement the
// step result names, and the report of the player's and the follower's
// steps that started a movement.
#include "scene/world/actor/move_type_handler.h"

#include <cstdlib>

#include "data/data.h"
#include "module/hooks.h"
#include "module/net/client.h"
#include "module/sound/music.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/interactionBubbles.h"
#include "scene/world/actor/move_type_kinds.h"

namespace {

using checker::stepResultRecord;
using move_kinds::Landing;
using move_kinds::Step;

// Turns a step the checker has already judged into movement. moveTypeHandler first moves the
// follower out of the way, then carryOut picks one kind, which starts a glide and returns its
// landing tile, or nothing if no movement began. Work for the end of a glide sits in callbacks,
// which copy what they need from the Step and reach the actor through a Handle, since both may be
// gone by then. A landing of the local player or follower is finally sent as "uMove".
constexpr double sliderStepMs = 150;
constexpr int interactionReach = 2;  // tiles: head buttons farther from the step go

bool isPlayer(const actor& a) {
  return a.npcNum == "player";
}
bool reportsSteps(const actor& a) {
  return isPlayer(a) || a.npcNum == "follower";
}
// Path steps and replayed steps also move the player but must not touch input, interaction or
// level state, so the player-only work asks this first.
bool playerOwnStep(const actor& a, const MoveTypeOptions& options) {
  return isPlayer(a) && !options.pathStep && !options.remote;
}

void showRunFrame(bool moving) {
  if (const auto& hud = data().headUpDisplay) hud->showRunFrame(moving);
}

// The player steps onto its follower's tile: the follower takes the player's.
void swapPlaces(actor& a, const stepResultRecord& info, const MoveTypeOptions& options) {
  if (!playerOwnStep(a, options) || !info.followerSwitchPlaces || a.hidden) return;
  actor* follower = actor_registry::of(data().actors.follower);
  // A follower that is moving or hidden stays where it is, and the player's step goes on without a
  // swap.
  if (follower == nullptr || follower->isMoving || follower->hidden) return;
  a.manageCollisionMap("remove");
  follower->manageCollisionMap("remove");
  follower->move(a.x, a.y);
}

void hideDuelRequest(actor& a) {
  textboxClass* box = a.overhead ? a.overhead->textbox.get() : nullptr;
  if (box != nullptr && box->inDuelRequest) box->hideBox({}, true);
}

// Head buttons of a character left more than two tiles behind go.
void dropFarInteraction(actor& player, TilePos target) {
  Data& d = data();
  auto* active = dynamic_cast<actor*>(d.activeInteraction.get());
  if (active == nullptr || active->actorType == "human") return;
  // The reach is judged per axis: from a character at (5,5) a step to (7,7) keeps the buttons, one
  // to (8,5) drops them.
  if (std::abs(active->x - target.x) <= interactionReach &&
      std::abs(active->y - target.y) <= interactionReach)
    return;
  // activeInteraction itself stays set, so this flag keeps the following steps from removing the
  // same buttons again.
  if (active->interactionShown) {
    interactionBubbles::removeInteractionBubbles(*active);
    active->manageOnlineName("show");
  }
  hideDuelRequest(*active);
  hideDuelRequest(player);
  active->interactionShown = false;
}

// The older tile checker's stairs: the second plain step after them takes the level.
void takeLayerChange(actor& a) {
  if (!a.layerChange) return;
  // The first plain step finds count 0 and only raises it; the second finds 1 and changes level if
  // the input is 1 (down) or 3 (up). Any other input uses the change up without effect. The count
  // passes 1 once, so a new change has to start from 0 again.
  if (a.layerChangeCount == 1) {
    const int input = data().movement;
    const int level = input == 1 ? a.layerChangeToDown : input == 3 ? a.layerChangeToUp : 0;
    if (level != 0) a.changeLayer(level);
    a.layerChange = false;
  }
  ++a.layerChangeCount;
}

Landing plainStep(const Step& s) {
  actor& a = s.a;
  if (playerOwnStep(s.a, s.options)) {
    data().firstStep = false;
    a.surfWaterSpeed = false;
    takeLayerChange(a);
    dropFarInteraction(a, s.target);
  }
  // Getting off comes before the glide, because leaveObject sends the actor to its current tile.
  if (a.standingOnActor) move_kinds::leaveObject(a, true);
  for (actor* mirror : actor_registry::onMap(a.mapId.value_or(0)))
    if (mirror != &a && mirror->specialActor == "mirror") mirror->mirrorActor(a);
  move_kinds::glide(s, s.target, s.time, false, move_kinds::finish(s));
  return s.target;
}

// Returns no landing, so the step is not reported, and the step's `cb` is not called.
Landing blocked(const Step& s) {
  actor& a = s.a;
  if (isPlayer(a) && !s.options.pathStep) {
    if (a.surfMiniGame)
      a.moveTime = 200;
    else
      showRunFrame(false);
  }
  a.isMoving = false;
  a.turn(s.info.checkDir, {.collisionInFront = true});
  // After the turn: its step check on the own tile lifts the block again.
  if (s.info.restoreDownBlockOnCollision) a.downBlock = true;
  return std::nullopt;
}

// The facing on a seat: fixed seats face their way, benches keep the last
// seat direction against a step across them.
int seatFacing(const actor& a, int seat, std::optional<int> checkDir) {
  const int step = checkDir.value_or(a.direction);
  const int kept = data().sitStartDirection.value_or(a.direction);
  // Seats 20 to 23 hold directions 1 to 4, so seat 22 faces 3. Seat 33 accepts only 1 and 3, seat
  // 34 only 2 and 4: a step in direction 2 onto seat 33 keeps the stored direction.
  if (seat >= 20 && seat <= 23) return seat - 19;
  if (seat == 33) return step == 1 || step == 3 ? step : kept;
  if (seat == 34) return step == 2 || step == 4 ? step : kept;
  return step;
}

Landing sit(const Step& s) {
  const platform::Handle<actor> self(&s.a);
  // Needs `sit` to be set, which carryOut has checked.
  const int seat = *s.info.sit;
  const std::optional<int> checkDir = s.info.checkDir;
  auto cb = move_kinds::finish(s);
  move_kinds::glide(s, s.target, s.time, false, [self, seat, checkDir, cb] {
    actor* a = self.get();
    if (a == nullptr) return;
    // Read before sequence "7" is set below. Only sitting down from another sequence stores the
    // start direction; moving along a bench while seated keeps the first one.
    const bool seated = a->body && a->body->sequence() == "7";
    const int facing = seatFacing(*a, seat, checkDir);
    a->sendTo(a->x, a->y, true);
    a->direction = facing;
    a->setLayeredSequence("7");
    a->turn(facing);
    if (!seated) data().sitStartDirection = facing;
    cb();
  });
  return s.target;
}

// A jump whose landing the player's step check sees once more, for its contact effects.
Landing jumpWithCheck(const Step& s, TilePos landing) {
  const platform::Handle<actor> self(&s.a);
  auto cb = move_kinds::finish(s);
  // The landing lies one tile past the target, so two tiles at half the time take as long as one
  // plain step: at 300 ms per tile, 150 ms for each.
  move_kinds::glide(s, landing, s.time / 2, true, [self, landing, cb] {
    if (actor* a = self.get(); a != nullptr && isPlayer(*a)) checker::checkTile(landing.x, landing.y, *a);
    cb();
  });
  return landing;
}

// Ends on the target itself, a single tile, so the time is not halved as in jumpWithCheck.
Landing wallJumpUp(const Step& s) {
  s.a.downBlock = true;
  move_kinds::glide(s, s.target, s.time, true, move_kinds::finish(s));
  return s.target;
}

Landing slider(const Step& s) {
  // Sliders work only downwards; a step from another side is treated as a collision.
  if (s.info.checkDir != 1) return blocked(s);
  actor& a = s.a;
  TilePos end{s.target.x, s.target.y + 1};
  // Runs on to the first tile that is no slider: with target (4,5) and sliders at y 6 and 7, the
  // end is (4,8).
  while (checker::checkTile(end.x, end.y, a, std::nullopt, checker::Mode::noDownBlock, 1, true).slider)
    ++end.y;
  music::playSound("slide", {.actor = &a});
  a.direction = 1;
  move_kinds::glide(a, end, sliderStepMs, false, false, move_kinds::finish(s));
  return end;
}

// Each stone throws the actor one tile past the target in its own direction; if several are set,
// down wins, then left, right and up.
std::optional<TilePos> jumpStoneLanding(const stepResultRecord& info, TilePos t) {
  if (info.jumpstoneDown) return TilePos{t.x, t.y + 1};
  if (info.jumpstoneLeft) return TilePos{t.x - 1, t.y};
  if (info.jumpstoneRight) return TilePos{t.x + 1, t.y};
  if (info.jumpstoneUp) return TilePos{t.x, t.y - 1};
  return std::nullopt;
}

Landing surfSpeed(const Step& s) {
  const platform::Handle<actor> self(&s.a);
  const int toward = s.info.surfSpeedDirection;
  const bool own = playerOwnStep(s.a, s.options);
  auto cb = move_kinds::finish(s);
  move_kinds::glide(s, s.target, s.time, false, [self, toward, own, cb] {
    actor* a = self.get();
    if (a != nullptr && own) {
      a->surfWaterSpeed = true;
      // Writing the direction into the movement input makes the stream steer the player. A value
      // outside 1 to 4 leaves facing and input alone.
      if (a->direction != toward && toward >= 1 && toward <= 4) {
        data().movement = toward;
        a->turn(toward);
      }
    }
    cb();
  });
  return s.target;
}

bool isPlainStep(const stepResultRecord& info) {
  // Place, surfSpeed and waterVortex are excluded because they may come with collision false. A
  // sit, jump or slider result with collision false still counts as plain and never gets to its
  // own row in carryOut.
  return info.collision == false && !info.place && !info.surfSpeed && !info.waterVortex;
}
bool fromObjectKind(const stepResultRecord& info) {
  return info.wallJumpDownFromObject || info.wallJumpUpFromObject || info.wallJumpLeftFromObject ||
         info.wallJumpRightFromObject;
}

// The first row of the kind table that matches.
Landing carryOut(const Step& s) {
  const stepResultRecord& info = s.info;
  if (isPlainStep(info)) return plainStep(s);
  if (info.collision == true) return blocked(s);
  if (info.place) return move_kinds::onObject(s);
  if (info.sit) return sit(s);
  if (info.wallJumpDown) return jumpWithCheck(s, {s.target.x, s.target.y + 1});
  if (fromObjectKind(info)) return move_kinds::fromObject(s);
  if (info.wallJumpUp) return wallJumpUp(s);
  if (info.waterJumpFromObject) return move_kinds::waterJumpFromObject(s);
  if (info.slider) return slider(s);
  if (const auto landing = jumpStoneLanding(info, s.target)) return jumpWithCheck(s, *landing);
  if (info.surfSpeed) return surfSpeed(s);
  if (info.waterVortex) return move_kinds::vortex(s);
  // A result that matches no row moves nothing, calls no `cb` and sends no message.
  return std::nullopt;
}

// x and y are the judged tile, userX and userY the landing: a slide may send (4,5) and (4,8). It
// runs after carryOut, so the direction includes a turn made at the start of the movement, but not
// one made in a glide's callback.
void sendMove(const Step& s, TilePos landing, bool hideHeadText) {
  const actor& a = s.a;
  Json message = {{"action", "uMove"},
                  {"space", "user"},
                  {"x", s.target.x},
                  {"y", s.target.y},
                  {"userX", landing.x},
                  {"userY", landing.y},
                  {"direction", a.direction},
                  {"userId", actor_move::reportedUserId(a)},
                  {"mapId", a.mapId.value_or(0)},
                  {"npcNum", a.npcNum},
                  {"layer", a.layer},
                  {"layerLevel", a.layerLevel},
                  {"hideHeadText", hideHeadText},
                  {"isRunning", a.isRunning},
                  {"info", step_info::toJson(s.info)}};
  // Sent only when the caller set a time; the actor's own moveTime is not filled in.
  if (s.options.time) message["moveTime"] = *s.options.time;
  client::send(std::move(message));
}

}  // namespace

StepSlots& stepSlots() {
  static StepSlots slots;
  return slots;
}

namespace move_kinds {

void glide(actor& a, TilePos to, double time, bool sequence, bool jump, std::function<void()> then) {
  a.move(to.x, to.y, {.time = time, .cb = std::move(then), .seq = sequence, .jump = jump});
}

void glide(const Step& s, TilePos to, double time, bool jump, std::function<void()> then) {
  glide(s.a, to, time, s.options.anim.value_or(true), jump, std::move(then));
}

// The empty lambda lets glide callbacks call the result unchecked; calling an empty std::function
// would throw.
std::function<void()> finish(const Step& s) {
  return s.options.cb ? s.options.cb : [] {};
}

}  // namespace move_kinds

void actor::moveTypeHandler(int toX, int toY, const checker::stepResultRecord& info,
                            MoveTypeOptions options) {
  // Must come before carryOut, because the follower is sent to the tile the player still stands
  // on.
  swapPlaces(*this, info, options);
  const actor* player = actor_registry::player();
  // Read before the step is carried out, so the report holds the value from before it.
  const bool hideHead = player != nullptr && player->hideHeadText;
  // Holds references to `info` and `options`, so it must not outlive this call.
  const Step step{*this, {toX, toY}, options.time.value_or(moveTime), info, options};
  const Landing landing = carryOut(step);
  // Only a movement that started is reported: the others stay where they are.
  if (landing && !options.remote && reportsSteps(*this)) sendMove(step, *landing, hideHead);
}

void actor::moveTypeHandler(int toX, int toY, const Json& remoteInfo, MoveTypeOptions options) {
  // Set whatever the caller passed, so that a replayed step is never sent out again.
  options.remote = true;
  moveTypeHandler(toX, toY, step_info::fromJson(remoteInfo, mapId.value_or(0)), std::move(options));
}
