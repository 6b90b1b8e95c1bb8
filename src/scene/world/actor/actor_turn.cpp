// The turn in place: the ground effects of the own tile, the pose (standing,
// idle, in a menu or seated), and the report of the player's and its
// follower's turns, or a chaser's, to the server.
#include "data/data.h"
#include "module/net/client.h"
#include "scene/world/actor/actor.h"
#include "scene/world/map/checker.h"
#include "scene/world/map/tile_codes.h"

namespace {

namespace codes = tile_codes;

bool hasSequence(const actor& a, std::string_view name) {
  return std::ranges::any_of(a.animationSequence, [&](const auto& s) { return s.name == name; });
}

bool isPlayer(const actor& a) {
  return a.npcNum == "player";
}

// The facing on a seat: a bench keeps the player's last seat direction
// against a request across it.
int seatDirection(const actor& a, int seat, int requested) {
  Data& d = data();
  const int across = isPlayer(a) ? d.sitStartDirection.value_or(requested) : requested;
  const int facing = codes::seatFacing(seat, requested, across);
  if (isPlayer(a) && seat != codes::seatAlong) d.sitStartDirection = facing;
  return facing;
}

void showGround(actor& a, int code) {
  if (code == codes::flowers) {
    a.flower(a.x, a.y);
  } else if (platform::Sprite* puff = a.overhead ? a.overhead->flowerSprite.get() : nullptr) {
    puff->isVisible = false;
  }
  if (code == codes::tallGrass)
    a.grassMask(a.cutMask);
  else if (code == codes::shallowWater)
    a.waterMask();
  else
    a.grassMask(std::nullopt);
}

void showFrame(actor& a, const std::string& sequence, int frame) {
  a.setLayeredSequence(sequence);
  a.setLayeredFrame(frame);
}

void playIdle(actor& a, int facing) {
  a.setLayeredSequence("5-" + std::to_string(facing));
  a.play();
}

void sit(actor& a, int seat, int requested) {
  a.sendTo(a.x, a.y, true);
  showFrame(a, a.inMenu ? "7-menu" : "7", seatDirection(a, seat, requested));
}

void pose(actor& a, const checker::stepResultRecord& step, bool wasSeated) {
  const int facing = a.direction;
  if (a.isFlying) return a.setSequence(std::to_string(facing));
  if (a.isAvatar()) {
    if (step.sit) return sit(a, *step.sit, facing);
    if (wasSeated) return;
    if (a.inMenu) return showFrame(a, "6", facing);
    return playIdle(a, facing);
  }
  if (a.actorType == "furniture") return a.setSequence(std::to_string(facing));
  if (step.sit && hasSequence(a, "7")) return sit(a, *step.sit, facing);
  if (hasSequence(a, "5-1")) {
    playIdle(a, facing);
  } else {
    showFrame(a, "5", facing);
  }
  if (platform::Sprite* water = a.waterWalkSprite.get()) {
    water->setSequence("5");
    water->setFrame(facing);
  }
}

// The player's and its follower's turns go to the other clients once per
// direction and tile; a chaser's turn goes to the server.
void report(actor& a, const TurnOptions& options) {
  Data& d = data();
  if (isPlayer(a) || a.npcNum == "follower") {
    const LastTurn turn{.direction = a.direction, .x = a.x, .y = a.y};
    if (a.lastTurn == turn && !options.removeInMenu) return;
    if (const auto* shown = dynamic_cast<const actor*>(d.activeInteraction.get());
        isPlayer(a) && shown != nullptr && shown->actorType != "human")
      d.removeActiveInterActionOnMove = true;
    a.lastTurn = turn;
    client::send({{"action", "uTurn"},
                  {"space", "user"},
                  {"direction", a.direction},
                  {"userId", actor_move::reportedUserId(a)},
                  {"npcNum", a.npcNum},
                  {"collisionInFront", options.collisionInFront},
                  {"removeInMenu", options.removeInMenu}});
    return;
  }
  if (!a.following) return;
  const auto grid = d.encounterGrid.find(std::to_string(a.mapId.value_or(0)));
  const bool inArea = grid != d.encounterGrid.end() && grid->second.isWalkable({a.x, a.y});
  Json message = {{"action", "followMove"},
                  {"direction", a.direction},
                  {"mapId", a.mapId.value_or(0)},
                  {"startDuel", false}};
  if (a.actorType == "wildMon" && inArea) {
    message["spawnPointId"] = a.npcNum;
    message["space"] = "evo";
  } else {
    message["actorId"] = a.npcNum;
    message["stateId"] = a.stateId ? Json(*a.stateId) : Json();
    message["space"] = "actor";
  }
  client::send(std::move(message));
}

// On the surf board the avatar faces the turn and the boost trails behind.
void surfTurn(actor& a) {
  if (platform::Sprite* board = a.surfBoard.get();
      board != nullptr && board->sequence() != std::to_string(a.direction)) {
    actor_move::offsetOnBoard(a, a.direction);
    board->setSequence("5");
    board->setFrame(a.direction);
  }
  actor_move::playSurfBoost(a, a.direction);
}

}  // namespace

void actor::turn(std::optional<int> facing, const TurnOptions& options) {
  const MapId map = mapId.value_or(0);
  const int code = checker::checkDeco(x, y, layerLevel, map).directional;
  const checker::stepResultRecord step =
      options.skipCheck ? checker::stepResultRecord{} : checker::checkTile(x, y, *this);
  const bool wasSeated = body && body->sequence() == "7";
  lastDecoDirectional = code;
  checkForOverlay(x, y);
  showGround(*this, code);
  isMoving = false;
  if (actorType == "object") return;
  pauseLayered();
  direction = facing.value_or(direction);
  // A seated actor keeps its pose where the tile has no seat.
  if (!wasSeated || step.sit) setLayeredSequence(std::to_string(direction));
  report(*this, options);
  if (surfMiniGame) surfTurn(*this);
  pose(*this, step, wasSeated);
  manageCollisionMap("remove");
  manageCollisionMap("set");
}
