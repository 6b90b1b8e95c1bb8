// The routes of scripts: a character walks a numbered route point by point.
#include <string>
#include <utility>

#include "platform/console.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/pathFinder.h"

namespace {

// Routes come either as an object keyed by the number's text or as an array counted from 1, so
// route 2 of an array is element 1. An unknown route gives no points.
std::vector<TilePos> pointsOf(const Json& routes, const Json& number) {
  std::vector<TilePos> points;
  const auto key = json::asInteger(number);
  const Json* route = key && routes.is_object() ? json::find(routes, std::to_string(*key)) : nullptr;
  if (route == nullptr && key && routes.is_array() && *key >= 1 &&
      *key <= static_cast<long long>(routes.size()))
    route = &routes[static_cast<std::size_t>(*key - 1)];
  if (route == nullptr) return points;
  for (const Json* point : json::listed(*route))
    points.push_back(
        {static_cast<int>(json::getInt(*point, "x")), static_cast<int>(json::getInt(*point, "y"))});
  return points;
}

void applyEndAction(actor& who, const Json& endAction) {
  // A whole number from 1 to 4 is a facing and ends the matter here; anything else is read as an
  // action name, and an unknown name does nothing.
  if (const auto direction = json::asInteger(endAction); direction && *direction >= 1 && *direction <= 4)
    return who.turn(static_cast<int>(*direction));
  const std::string action = json::asString(endAction).value_or("");
  // Both removals hide the actor, but only "removeForever" also makes it unavailable.
  if (action == "remove" || action == "removeForever") who.hide();
  if (action == "removeForever") who.available = false;
  if (action == "pixelPerfect") who.sendTo(who.x, who.y);
}

void finish(actor& who, const WaypointWalk& walk) {
  applyEndAction(who, walk.endAction);
  // The flag is cleared before the callback runs, so a callback that starts another route keeps
  // the flag that route sets.
  who.inWaypoints = false;
  if (walk.callback) walk.callback();
}

std::optional<double> speedOf(const Json& speed) {
  // An empty text means no speed, which places the actor on the last point instead of walking it
  // there.
  if (speed.is_string() && speed.get<std::string>().empty()) return std::nullopt;
  return json::asNumber(speed);
}

}  // namespace

// Each call walks to one point, and the arrival callback calls again with the next index. The
// index counts from 1.
void actor_path::walkWaypoints(actor& who, WaypointWalk walk) {
  who.inWaypoints = true;
  const std::vector<TilePos> points = pointsOf(walk.routes, walk.routeNumber);
  const auto speed = speedOf(walk.speed);
  // The index matters only when walking, so it is not checked without a speed. A bad route still
  // finishes, which lets the waiting script go on.
  if (points.empty() || (speed && (walk.index < 1 || walk.index > static_cast<int>(points.size())))) {
    platform::console::print("Waypoints: no point " + std::to_string(walk.index) + " on route " +
                             json::dump(walk.routeNumber));
    return finish(who, walk);
  }
  if (!speed) {
    who.sendTo(points.back().x, points.back().y);
    return finish(who, walk);
  }
  const bool last = walk.index == static_cast<int>(points.size());
  const TilePos point = points[static_cast<std::size_t>(walk.index - 1)];
  // The walk may outlast the actor, so the callback holds a handle. If the actor is gone on
  // arrival, the route ends there without its end action or callback.
  const platform::Handle<actor> self(&who);
  GoToRequest request{.target = point, .speed = *speed, .animation = walk.animation};
  PathWalk pathWalk{.ignoreActorCollision = walk.ignoreActorCollision,
                    .ignoreAllCollision = walk.ignoreAllCollision};
  // The flag handed to the callback is ignored, so the next point follows whatever it says. The
  // lambda is mutable because it raises the index in its own copy of the walk.
  request.callback = [self, last, walk](bool) mutable {
    actor* walker = self.get();
    if (walker == nullptr) return;
    if (!last) {
      ++walk.index;
      return walkWaypoints(*walker, std::move(walk));
    }
    walker->isMoving = false;
    finish(*walker, walk);
  };
  pathWalk.request = std::move(request);
  goTo(who, std::move(pathWalk));
}
