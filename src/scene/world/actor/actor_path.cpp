// The path walker: one step of the mover per node, then the callback.
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "data/data.h"
#include "module/hooks.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/pathFinder.h"

namespace actor_path {
namespace {

// Walks an actor along a path, one node at a time. goTo takes the given path or searches for one,
// and stepOn hands each node to the moveTypeHandler slot with itself as the continuation, so the
// walk advances only when that slot calls back. Those continuations share one Walk, which holds
// the actor by handle, so a walk whose actor is gone stops at its next step. The callback gets
// false at the end of the path and true when no path was found.
struct Walk {
  platform::Handle<actor> walker;
  ActorPath path;
  std::size_t next = 0;
  GoToRequest request;
};

// The on-screen distance between the player's and the follower's sprites, in virtual pixels.
double distanceToPlayer(const actor& follower) {
  const actor* player = actor_registry::player();
  const platform::Group* own = follower.group();
  const platform::Group* lead = player != nullptr ? player->group() : nullptr;
  // With either group missing the distance counts as 0, so the follower gets no shortening of its
  // step time.
  if (own == nullptr || lead == nullptr) return 0;
  return std::hypot(own->x - lead->x, own->y - lead->y);
}

// A follower ignores the requested speed: its step time is worked out anew at each node, from its
// distance to the player at that moment.
double stepTimeOf(const actor& walker, double speed) {
  if (walker.npcNum != "follower") return speed;
  return followerStepTime(walker.moveTime, distanceToPlayer(walker));
}

// The walking flags are cleared before the callback, so a callback that starts another walk keeps
// the flags that walk sets.
void finish(actor& walker, const GoToRequest& request) {
  if (request.animation && !walker.standingOnActor) walker.turn(walker.direction);
  walker.goToActive = false;
  walker.isRunning = false;
  if (request.callback) request.callback(false);
  if (walker.followingOnRemove) {
    walker.followingOnRemove = false;
    walker.following = false;
  }
}

void stepOn(const std::shared_ptr<Walk>& walk) {
  actor* walker = walk->walker.get();
  // A raised preventLastGoToCallback ends the walk without finish, so the callback does not run;
  // goTo lowers it for the next walk.
  if (walker == nullptr || walker->preventLastGoToCallback) return;
  if (walk->next == walk->path.size()) return finish(*walker, walk->request);
  // The index advances before the call, so a slot that calls back at once already finds the
  // following node.
  const PathNode& node = walk->path[walk->next++];
  hooks::callSlot(checker::checkerSlots().moveTypeHandler, *walker, TilePos{node.x, node.y},
                  stepTimeOf(*walker, walk->request.speed), node.info, [walk] { stepOn(walk); });
}

std::optional<ActorPath> searchFor(actor& walker, const PathWalk& walk) {
  if (walk.path) return walk.path;
  if (!walker.mapId) return std::nullopt;
  return findActorPath({walker.x, walker.y}, walk.request.target, *walker.mapId, levelOfLayer(walker.layer),
                       {.ignoreActorCollision = walk.ignoreActorCollision,
                        .ignoreAllCollision = walk.ignoreAllCollision,
                        .actorToMove = walk.request.actorToMove.get(),
                        .movingActor = &walker});
}

}  // namespace

// Each whole 16 pixels beyond the first 32 take 20 off the step time, down to 80. At distance 72
// the 40 pixels beyond make 2 tiles, so a moveTime of 250 becomes 210.
double followerStepTime(double moveTime, double distance) {
  const double tilesBeyond = std::floor(std::max(distance - 32, 0.0) / 16);
  return std::max(moveTime - 20 * tilesBeyond, 80.0);
}

void goTo(actor& who, PathWalk walk) {
  if (who.isMoving && who.category != "npc" && who.actorType != "wildMon")
    hooks::callSlot(moveSlots().stopMove, who);
  who.preventLastGoToCallback = false;
  who.goToActive = true;
  std::optional<ActorPath> path = searchFor(who, walk);
  if (path) {
    // The speed is a step time, so a smaller number is faster and running means at or below
    // runSpeed.
    who.isRunning = walk.request.speed <= data().runSpeed;
    stepOn(std::make_shared<Walk>(
        Walk{.walker = &who, .path = std::move(*path), .request = std::move(walk.request)}));
    return;
  }
  // A forced walk gets one second search that ignores actors; pathRetry keeps it from trying
  // again.
  if (walk.request.force && !walk.pathRetry) {
    walk.pathRetry = true;
    walk.ignoreActorCollision = true;
    return goTo(who, std::move(walk));
  }
  who.goToActive = false;
  if (walk.request.callback) walk.request.callback(true);
}

void nextGoTo(actor& who, const GoToRequest& request) {
  if (who.isMoving) {
    who.nextGoToPos = request;
    return;
  }
  GoToRequest now = request;
  now.force = true;
  goTo(who, {.request = std::move(now)});
}

void load() {
  moveSlots().goTo = [](actor& who, const GoToRequest& request) { goTo(who, {.request = request}); };
  moveSlots().nextGoTo = nextGoTo;
  // The blocked flag is dropped here, so onArrival also runs when no path was found.
  checker::checkerSlots().goTo = [](actor& who, TilePos target, double stepTime,
                                    std::function<void()> onArrival) {
    goTo(who, {.request = {
                   .target = target, .speed = stepTime, .callback = [onArrival = std::move(onArrival)](bool) {
                     if (onArrival) onArrival();
                   }}});
  };
}

}  // namespace actor_path
