// The arrival work of a tile step: the depth row and standing pose, the
// overlay tiles left behind, the player's sounds, its follower's catch-up
// after a seamless crossing and the surf ramp, then a queued walk or the
// callback.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/data.h"
#include "module/hooks.h"
#include "module/sound/music.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_move.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/map/checker.h"

namespace {

// Scenery tiles drawn over the actor stay only on its row and beside it.
void dropFarOverlays(actor& a) {
  const int row = a.y - a.minusYLayer.value_or(0);
  std::erase_if(a.overlayTiles, [&](const OverlayTile& tile) {
    if (tile.row == row && std::abs(tile.column - a.x) <= 1) return false;
    if (platform::SheetFrame* image = tile.image.get()) image->removeSelf();
    return true;
  });
}

// The follower still on the map the player left walks to where the player
// crossed, then steps after it into the new map.
void followAcross(actor& follower, actor& player) {
  const MoveSlots& slots = moveSlots();
  if (follower.mapId == player.mapId) {
    hooks::callSlot(slots.followStop, follower);
    hooks::callSlot(slots.startWandering, follower);
    hooks::callSlot(slots.followStart, follower, &player);
    return;
  }
  hooks::callSlot(slots.followStop, follower);
  hooks::callSlot(checker::checkerSlots().stopWandering, follower);
  const platform::Handle<actor> self(&follower);
  const platform::Handle<actor> leader(&player);
  const auto arrived = [self, leader](bool) {
    actor* f = self.get();
    actor* p = leader.get();
    if (f == nullptr || p == nullptr) return;
    f->firstStepMap = true;
    const auto followAgain = [self, leader] {
      if (actor* again = self.get()) hooks::callSlot(moveSlots().followStart, *again, leader.get());
    };
    if (f->mapId == p->mapId) return followAgain();
    f->mapId = p->mapId;
    hooks::callSlot(checker::checkerSlots().moveTypeHandler, *f, TilePos{p->x, p->y}, f->moveTime,
                    checker::stepResultRecord{.collision = false, .checkDir = 1}, followAgain);
  };
  hooks::callSlot(slots.goTo, follower,
                  GoToRequest{.target = {player.lastX, player.lastY},
                              .speed = follower.moveTime,
                              .callback = arrived,
                              .animation = true});
}

// In the surf game the next tile's time: a surf-speed tile or a boost
// speeds up to 40 ms, the ride then eases back to 80 ms.
void rampSurfTime(actor& player) {
  const bool boost = data().inSurfBoost;
  double& time = player.moveTime;
  if (player.surfWaterSpeed || boost) {
    if (boost) time = std::min(time, 100.0);
    time = std::max(time - 20, 40.0);
    player.surfWaterSpeedAcceleration = true;
  } else if (player.surfWaterSpeedAcceleration && time < 80) {
    time = std::min(time + 10, 80.0);
  } else {
    player.surfWaterSpeedAcceleration = false;
    if (time > 80) time = std::max(time - 20, 80.0);
  }
}

void playerArrived(actor& player) {
  for (const auto& [key, channel] : data().soundChannels)
    music::adjustSoundVolume(channel.channel, channel.actor);
  if (player.firstStepMap) {
    player.firstStepMap = false;
    if (actor* follower = actor_registry::of(data().actors.follower)) followAcross(*follower, player);
  }
  if (player.surfMiniGame) rampSurfTime(player);
}

// The follower of this leader checks its distance after the leader's step.
void leaderArrived(actor& leader) {
  const actor* player = actor_registry::player();
  actor* follower = leader.follower.follower.get();
  if (player == nullptr || player->stop || !leader.follower.active || follower == nullptr) return;
  if (!follower->followRetryTimer->isActive()) hooks::callSlot(moveSlots().followCheck, *follower);
}

// A walk queued while the step was under way starts now instead of the callback.
void nextOrDone(actor& a, const std::function<void()>& cb) {
  if (!a.nextGoToPos) {
    if (cb) cb();
    return;
  }
  GoToRequest next = std::move(*a.nextGoToPos);
  a.nextGoToPos.reset();
  const actor* toReach = next.actorToMove.get();
  const TilePos target = toReach != nullptr ? TilePos{toReach->x, toReach->y} : next.target;
  if (a.x == target.x && a.y == target.y) {
    if (cb) cb();
    return;
  }
  next.animation = true;
  hooks::callSlot(moveSlots().goTo, a, next);
}

}  // namespace

void actor_move::arrive(actor& a, const std::function<void()>& cb) {
  const platform::Handle<actor> self(&a);
  if (!a.standingOnActor && !a.blockHandleY) a.handleYLayer();
  const bool walker = actor_move::isOwnPair(a) || a.actorType == "human";
  if (!walker && !a.goToActive && !a.inWaypoints) a.turn(a.direction);
  dropFarOverlays(a);
  if (a.npcNum == "player") playerArrived(a);
  if (a.npcNum == "follower") {
    a.firstStepMap = false;
    if (!a.goToActive && !a.standingOnActor) a.turn(a.direction);
  }
  if (self.get() == nullptr) return;
  leaderArrived(a);
  if (a.npcNum == "follower") a.isMoving = false;
  nextOrDone(a, cb);
}
