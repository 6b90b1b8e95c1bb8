// One glide of an actor to a tile: its direction and sequence, the ground
// effects on the way, the player's run button and duel-zone marker, the
// chasers' reports and leash, and the new tile's registration.
#include "scene/world/actor/actor_move.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "data/data.h"
#include "data/encounterMap.h"
#include "module/hooks.h"
#include "module/net/client.h"
#include "module/sound/music.h"
#include "platform/console.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/map/checker.h"
#include "scene/world/map/tile_codes.h"

namespace {

namespace codes = tile_codes;

constexpr double fallbackStepMs = 200;
constexpr int waterWalkSounds = 10;

std::string formatMs(double ms) {
  std::ostringstream out;
  out << ms;
  return out.str();
}

// Step times arrive from peers and the server: one that is no positive
// number would divide by zero or glide for ever.
double validStepTime(const actor& a, double time) {
  if (std::isfinite(time) && time > 0) return time;
  const double own = std::isfinite(a.moveTime) && a.moveTime > 0 ? a.moveTime : fallbackStepMs;
  platform::console::print("Actor " + a.npcNum + ": step time " + formatMs(time) + " replaced by " +
                           formatMs(own));
  return own;
}

int directionTo(const actor& a, int toX, int toY) {
  if (toX > a.x) return 4;
  if (toX < a.x) return 2;
  if (toY > a.y) return 1;
  if (toY < a.y) return 3;
  return a.direction;
}

// After a seamless crossing the target is numbered in the new map: the
// input gives the direction.
int stepDirection(actor& a, int toX, int toY) {
  const int input = data().movement;
  if (a.mapChange) {
    a.mapChange = false;
    if (input >= 1 && input <= 4) return input;
  }
  return directionTo(a, toX, toY);
}

bool hasSequence(const actor& a, const std::string& name) {
  return std::ranges::any_of(a.animationSequence, [&](const auto& s) { return s.name == name; });
}

void standingFrame(actor& a, int direction) {
  a.setLayeredSequence("5");
  a.setLayeredFrame(direction);
}

// The walk, run or jump sequence of a step.
void stepSequence(actor& a, int direction, bool jump) {
  const std::string facing = std::to_string(direction);
  if (jump) {
    if (hasSequence(a, "jump-" + facing)) return a.setSequence("jump-" + facing);
    return standingFrame(a, direction);
  }
  if (a.isRunning && a.ableToRun) return a.setSequence(facing + "_run");
  a.setSequence(facing);
}

// Every second step through shallow water splashes.
void wade(actor& a) {
  if (!a.waterStepPause) {
    const int n = 1 + static_cast<int>(data().random.next() * waterWalkSounds);
    music::playSound("waterWalk" + std::to_string(n), {.actor = &a});
  }
  a.waterStepPause = !a.waterStepPause;
  a.waterMask();
}

void surfTurn(actor& a, int direction) {
  platform::Sprite* board = a.surfBoard.get();
  if (board == nullptr || board->sequence() == std::to_string(direction)) return;
  standingFrame(a, direction);
  actor_move::offsetOnBoard(a, direction);
  board->setSequence(std::to_string(direction));
  board->play();
  actor_move::playSurfBoost(a, direction);
}

void flowersOnTheWay(actor& a, int toX, int toY, double time, int code) {
  if (code != codes::flowers) {
    if (platform::Sprite* puff = a.overhead ? a.overhead->flowerSprite.get() : nullptr)
      puff->isVisible = false;
    return;
  }
  const platform::Handle<actor> self(&a);
  data().timers.named["flowerTimer"] = a.after(time / 3, [self, toX, toY](const platform::TimerEvent&) {
    if (actor* shown = self.get()) shown->flower(toX, toY);
  });
}

// The player's step: the run button's moving frame, and the rage marker
// over the player inside a duel zone.
void playerStepShown(actor& player, int toX, int toY) {
  Data& d = data();
  if (d.headUpDisplay) d.headUpDisplay->showRunFrame(true);
  const MapId map = player.mapId.value_or(0);
  platform::Sprite* marker = player.overhead ? player.overhead->actionSprite.get() : nullptr;
  if (!d.duelZones.hasZones(map) || marker == nullptr) return;
  if (!d.duelZones.contains(map, toX, toY))
    marker->isVisible = false;
  else if (json::getBool(d.playerData, "inRage"))
    marker->isVisible = true;
}

// A wild evo that reached the player lets every chaser go.
void releaseChasers(actor& player) {
  for (const platform::Handle<actor>& held : player.followedBy) {
    if (actor* chaser = held.get()) {
      chaser->following = false;
      chaser->followingOnRemove = false;
    }
  }
  player.followedBy.clear();
}

// A chasing character's or wild evo's step goes to the server.
void reportChase(actor& a, int toX, int toY, double time) {
  actor* player = actor_registry::player();
  if (player == nullptr || player->stop) {
    a.following = false;
    return;
  }
  const bool reaches = a.mapId == player->mapId && std::abs(toX - player->x) <= 1 &&
                       std::abs(toY - player->y) <= 1 && !a.followingOnRemove;
  const bool wild = a.actorType == "wildMon";
  if (reaches && wild) releaseChasers(*player);
  Json message = {{"action", "followMove"},
                  {"moveTime", time},
                  {"x", toX},
                  {"y", toY},
                  {"layer", a.layer},
                  {"mapId", a.mapId.value_or(0)},
                  {"startDuel", reaches},
                  {"space", wild ? "evo" : "actor"}};
  if (wild) {
    message["spawnPointId"] = a.npcNum;
  } else {
    message["stateId"] = a.stateId ? Json(*a.stateId) : Json();
    message["actorId"] = a.npcNum;
  }
  client::send(std::move(message));
}

// The player's wild chasers stay on its heels inside their own areas and
// let go outside them.
void leadChasers(actor& player, int toX, int toY) {
  auto& chasers = player.followedBy;
  for (size_t i = chasers.size(); i-- > 0;) {
    actor* chaser = chasers[i].get();
    if (chaser == nullptr) {
      chasers.erase(chasers.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (chaser->actorType != "wildMon") continue;
    if (!player.stop &&
        encounterMap::holds(data().encounterMap, chaser->mapId.value_or(0), chaser->partId, toX, toY)) {
      hooks::callSlot(moveSlots().nextGoTo, *chaser,
                      GoToRequest{.speed = data().wildMonSpeed, .force = true, .actorToMove = &player});
      continue;
    }
    chaser->followingOnRemove = true;
    chasers.erase(chasers.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void reRegister(actor& a) {
  if (!a.collision) return;
  if (a.actorType == "wildMon") return a.manageCollisionMap("free");
  a.manageCollisionMap("remove");
  a.manageCollisionMap("set");
}

void startArc(actor& a, double time) {
  a.refreshSequence = true;
  music::playSound("jump2", {.actor = &a});
  a.jumpHeight = -6;
  a.jumpPointsPerTick = actor::framesPerSecond * time / 1000 / 6;
  a.moveJump = 0;
}

// The ground, the surf board and the walk, run or jump sequence of a step.
void showStep(actor& a, int facing, int code, bool diagonal, MoveOptions& options) {
  const bool decoChanged = code != a.lastDecoDirectional;
  if (code == codes::shallowWater) wade(a);
  const bool runDue = a.isRunning && a.body && a.body->sequence().find("run") == std::string::npos;
  if (a.surfMiniGame) {
    options.seq = false;
    surfTurn(a, facing);
  }
  if (options.seq && a.body && !a.inSwipe && !diagonal &&
      (facing != a.direction || decoChanged || !a.isMoving || runDue || a.refreshSequence)) {
    a.refreshSequence = false;
    stepSequence(a, facing, options.jump);
  }
}

// What the step shows on the HUD and tells the server and the chasers.
void reportStep(actor& a, TilePos target, double time, bool noNet) {
  if (actor_move::isOwnPair(a) && !noNet) {
    if (a.npcNum == "player") playerStepShown(a, target.x, target.y);
    a.hideHeadText = false;
  } else if (!noNet && (a.category == "npc" || a.actorType == "wildMon") && (a.following || a.pushing)) {
    reportChase(a, target.x, target.y, time);
  }
  if (a.npcNum == "player" && !a.followedBy.empty()) leadChasers(a, target.x, target.y);
}

}  // namespace

MoveSlots& moveSlots() {
  static MoveSlots slots;
  return slots;
}

bool actor_move::isOwnPair(const actor& a) {
  return a.npcNum == "player" || a.npcNum == "follower";
}

void actor::move(int toX, int toY, MoveOptions options) {
  Data& d = data();
  lastTurn.reset();
  const MapId map = mapId.value_or(0);
  if (!d.mapPos.contains(map)) return;
  const double time = validStepTime(*this, options.time.value_or(moveTime));
  if (showOnFirstStep) {
    showOnFirstStep = false;
    show();
  }
  if (mirrorRefObj) handleMirrorLayering();
  checkForOverlay(toX, toY);
  if (npcNum == "player") d.doorCallSent.reset();
  const bool diagonal = !mapChange && toX != x && toY != y;
  const int facing = diagonal ? direction : stepDirection(*this, toX, toY);
  const int code = checker::checkDeco(toX, toY, layerLevel, map).directional;
  showStep(*this, facing, code, diagonal, options);
  isMoving = true;
  if (!diagonal) flowersOnTheWay(*this, toX, toY, time, code);
  reportStep(*this, {toX, toY}, time, options.noNet);
  if (!options.noPos) {
    lastX = x;
    lastY = y;
    x = toX;
    y = toY;
    if (!diagonal) direction = facing;
  }
  reRegister(*this);
  const platform::Point target = placeOf(toX, toY);
  glide(target.x, target.y, time, [self = platform::Handle<actor>(this), cb = std::move(options.cb)] {
    if (actor* a = self.get()) actor_move::arrive(*a, cb);
  });
  diagonalMovement = diagonal;
  if (options.jump) return startArc(*this, time);
  moveJump.reset();
  if (platform::Group* hop = jumpGroup.get()) hop->y = 0;
}
