// Waypoint walks: the walker chain of a script step over the owner's route
// table, the spots beside a target that extend it, and the facing rule.
#include "scene/world/script/waypoint_step.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "data/data.h"
#include "platform/console.h"
#include "platform/timer.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_follow.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/pathFinder.h"
#include "scene/world/jail.h"
#include "scene/world/script/script_fields.h"

namespace waypoint_step {
namespace {

using script_fields::fieldOf;
using script_fields::textOf;

namespace console = platform::console;

// Handles the walkers of a step one by one, all sharing a Job. run builds the record and
// startWayPoints wraps it; walkNext then finds the actor and picks a route walk, a walk to a
// target or a finish in place. Each of these paths must lead to next exactly once: that moves the
// index on and, after the last walker, calls done. A waiting walk calls next from its arrival
// callback, the others go on without waiting for arrival.
constexpr double turnPauseMs = 1;

// A job under way: the walkers left and the table they share.
struct Job {
  waypointJobRecord record;
  std::function<void()> done;
  Json ownTable = Json::object();  // used when no owner holds one
  std::size_t index = 0;

  // The owner's own table, so that what a job adds stays for its next run.
  Json& routes() {
    // An actor owner is tried first, then a trigger, whose "waypoints" entry is created if
    // missing. The result is a reference into live data, so edits made through it are edits to the
    // owner.
    if (!record.owner) return ownTable;
    if (auto* figure = dynamic_cast<actor*>(record.owner->actor())) return figure->waypoints;
    if (TileTrigger* trigger = record.owner->trigger()) return trigger->record["waypoints"];
    return ownTable;
  }
};
using JobPtr = std::shared_ptr<Job>;

void walkNext(const JobPtr& job);

void next(const JobPtr& job) {
  ++job->index;
  if (job->index >= job->record.walkers.size()) {
    // The callback is emptied before it runs, so it cannot run twice and what it captured is
    // released afterwards.
    if (job->done) std::exchange(job->done, {})();
    return;
  }
  walkNext(job);
}

void nextLater(const JobPtr& job) {
  // The timer holds the shared job, which keeps it alive through the pause after a turn.
  platform::timer::performWithDelay(turnPauseMs, [job](const platform::TimerEvent&) { next(job); });
}

actor* characterOnPlayerMap(const Json& id) {
  const auto map = actorAction::playerMap();
  const auto number = json::asInteger(id);
  // Null when the player's map is unknown, the id is not an integer or the character is no actor;
  // walkNext skips such a walker.
  return map && number ? dynamic_cast<actor*>(data().actors.character(*map, *number)) : nullptr;
}

// The follower of a walk stops and stands on the player's map.
void takeFollower(actor& follower) {
  // Following is ended first, or the follower would have two sources of movement. It is moved to
  // the player's tile only when it stands on another map, and its map is set before it is placed.
  follower.stopMove();
  actor_follow::follow(follower, "stop");
  const auto map = actorAction::playerMap();
  actor* player = actor_registry::player();
  if (player == nullptr || !map || follower.mapId == map) return;
  follower.mapId = map;
  follower.sendTo(player->x, player->y, true);
}

actor* resolveWalker(const Job& job, const Json& npcNum) {
  Data& d = data();
  const std::string name = textOf(npcNum);
  // The player and the follower walk only for the lead or in a global stream. For others these
  // names give null and the entry is skipped.
  const bool ownPlayers = job.record.lead || job.record.globalStream;
  if (name == "player") return ownPlayers ? actor_registry::player() : nullptr;
  if (name == "follower") {
    actor* follower = ownPlayers ? actor_registry::of(d.actors.follower) : nullptr;
    if (follower != nullptr) takeFollower(*follower);
    return follower;
  }
  if (name == "opponent") return actor_registry::of(d.actors.onlineArenaOpponent);
  return characterOnPlayerMap(name == "self" ? job.record.actorId : npcNum);
}

// Unlike a walker, a target may be the player or follower in any scene, and a targeted follower is
// not stopped, since only its tile is read.
actor* resolveTarget(const Job& job, const Json& npcNum) {
  const std::string name = textOf(npcNum);
  if (name == "player") return actor_registry::player();
  if (name == "follower") return actor_registry::of(data().actors.follower);
  return characterOnPlayerMap(name == "self" ? job.record.actorId : npcNum);
}

// The route of that number in a table keyed "1", "2", ... or listed from 1.
Json* routeOf(Json& routes, long long number) {
  // In a list, route 3 is at index 2; in an object it is under the key "3". The pointer leads into
  // the table, so it must not be kept across addRoute, which can move the elements.
  if (routes.is_array())
    return number >= 1 && number <= static_cast<long long>(routes.size())
               ? &routes[static_cast<std::size_t>(number - 1)]
               : nullptr;
  if (!routes.is_object()) return nullptr;
  const auto found = routes.find(std::to_string(number));
  return found != routes.end() ? &*found : nullptr;
}

// A new empty route after the last; its number.
long long addRoute(Json& routes) {
  if (routes.is_array()) {
    routes.push_back(Json::array());
    return static_cast<long long>(routes.size());
  }
  if (!routes.is_object()) routes = Json::object();
  // Numbers continue after the highest key and gaps stay open: keys "1" and "7" give route 8, and
  // an empty table gives 1. Keys that yield no integer count as 0.
  long long last = 0;
  for (const auto& [key, route] : routes.items())
    last = std::max(last, json::asInteger(Json(key)).value_or(0));
  routes[std::to_string(last + 1)] = Json::array();
  return last + 1;
}

std::optional<TilePos> spotBeside(const actor& target, const std::string& side, const std::string& distance) {
  // Only "1" and "2" are accepted as distances. Y grows downward, so "left" at distance 2 of a
  // target on (5, 5) is (3, 5), and "down" is (5, 7).
  const int steps = distance == "1" ? 1 : distance == "2" ? 2 : 0;
  if (steps == 0) return std::nullopt;
  if (side == "down") return TilePos{target.x, target.y + steps};
  if (side == "left") return TilePos{target.x - steps, target.y};
  if (side == "up") return TilePos{target.x, target.y - steps};
  if (side == "right") return TilePos{target.x + steps, target.y};
  return std::nullopt;
}

void appendSpot(Json& routes, long long number, TilePos spot) {
  Json* route = routeOf(routes, number);
  if (route == nullptr || !route->is_array())
    return console::print("Waypoints: route " + std::to_string(number) + " is not in the table");
  // The spot goes to the end, so on an existing route the walker passes the route's own points
  // first.
  route->push_back({{"x", spot.x}, {"y", spot.y}});
}

void walk(const JobPtr& job, actor& walker, const WalkerEntry& entry, long long route) {
  WaypointWalk routeWalk{.routeNumber = route,
                         .routes = job->routes(),
                         .speed = entry.speed,
                         .endAction = actorAction::directionFromName(entry.finishDirection),
                         .ignoreAllCollision = job->record.ignoreAllCollision,
                         .ignoreActorCollision = job->record.ignoreNpcCollision,
                         .animation = entry.animation};
  // A waiting walk continues the chain on arrival. Otherwise next runs right after the walk was
  // started, so this walker and the following one move at the same time.
  if (entry.wait) routeWalk.callback = [job] { next(job); };
  actor_path::walkWaypoints(walker, std::move(routeWalk));
  if (!entry.wait) next(job);
}

// A walker with neither route nor target only finishes in place.
void finishInPlace(const JobPtr& job, actor& walker, const std::string& finish) {
  if (finish == "none" || finish == "pixelPerfect") {
    walker.sendTo(walker.x, walker.y);
    return next(job);
  }
  // Any finish containing "remove" withdraws the actor, but only the exact "removeForever" passes
  // the permanent flag.
  if (finish.find("remove") != std::string::npos) {
    actorAction::withdrawScriptActor(&walker, finish == "removeForever");
    return next(job);
  }
  // A name that gives no direction leaves the actor facing as it was; the chain goes on either
  // way.
  if (const auto facing = json::asInteger(actorAction::directionFromName(finish)))
    walker.turn(static_cast<int>(*facing));
  nextLater(job);
}

void walkToTarget(const JobPtr& job, actor& walker, const WalkerEntry& entry, long long route) {
  const actor* target = resolveTarget(*job, entry.goToNpcNum);
  if (target == nullptr) {
    console::print("Waypoints: the target " + json::dump(entry.goToNpcNum) + " is not on the map");
    return next(job);
  }
  Json& routes = job->routes();
  // Number 0 stands for no route given, so the target's spot gets a new route of its own.
  if (route == 0) route = addRoute(routes);
  if (entry.goToNpcPosition == "none") {
    appendSpot(routes, route, {target->x, target->y});
  } else if (entry.goToDistance.empty()) {
    walker.turn(facingToward({walker.x, walker.y}, {target->x, target->y}));
    // A side with an empty distance only turns the walker toward the target. If side or distance
    // is not one that spotBeside knows, no spot is added and the route is walked as it stands.
    return next(job);
  } else if (const auto spot = spotBeside(*target, entry.goToNpcPosition, entry.goToDistance)) {
    appendSpot(routes, route, *spot);
  }
  walk(job, walker, entry, route);
}

void walkNext(const JobPtr& job) {
  const WalkerEntry& entry = job->record.walkers[job->index];
  actor* walker = resolveWalker(*job, entry.npcNum);
  if (walker == nullptr) return next(job);
  const long long route = json::asInteger(entry.waypointNum).value_or(0);
  // The target is checked before the route number, so an entry with both walks its route extended
  // to the target.
  if (!entry.goToNpcNum.is_null() && !textOf(entry.goToNpcNum).empty())
    return walkToTarget(job, *walker, entry, route);
  if (route == 0) return finishInPlace(job, *walker, entry.finishDirection);
  walk(job, *walker, entry, route);
}

WalkerEntry entryOf(const Json& action) {
  return {.npcNum = fieldOf(action, "npcNum"),
          .waypointNum = fieldOf(action, "waypointNum"),
          .finishDirection = textOf(fieldOf(action, "finishDirection")),
          .speed = fieldOf(action, "speed"),
          .wait = json::getBool(action, "wait"),
          .animation = json::getBool(action, "animation"),
          .goToNpcNum = fieldOf(action, "goToNpcNum"),
          .goToNpcPosition = textOf(fieldOf(action, "goToNpcPosition")),
          .goToDistance = textOf(fieldOf(action, "goToDistance"))};
}

}  // namespace

int facingToward(TilePos walker, TilePos target) {
  const int dx = std::abs(target.x - walker.x);
  const int dy = std::abs(target.y - walker.y);
  // Codes are 1 down, 2 left, 3 up and 4 right. From (2, 2) to (5, 3), dx 3 beats dy 1 and gives
  // 4; to (4, 4) the tie gives 1.
  if (dy < dx) return target.x >= walker.x ? 4 : 2;
  return target.y >= walker.y ? 1 : 3;
}

void startWayPoints(waypointJobRecord record, std::function<void()> done) {
  // Shared ownership, because arrival callbacks and timers use the job after this function has
  // returned.
  auto job = std::make_shared<Job>(Job{.record = std::move(record), .done = std::move(done)});
  if (job->record.walkers.empty()) {
    if (job->done) job->done();
    return;
  }
  walkNext(job);
}

void run(const actorAction::ScriptStep& step) {
  const Json points = json::getObject(step.step, "waypoints");
  // The owner is looked up on the step's map, while the walkers are looked up on the player's.
  waypointJobRecord job{.owner = jail::findCharacterOrTrigger(step.mapId, fieldOf(step.push, "actorId")),
                        .actorId = fieldOf(step.push, "actorId"),
                        .ignoreNpcCollision = json::getBool(points, "ignoreNpcCollision"),
                        .ignoreAllCollision = json::getBool(points, "ignoreAllCollision"),
                        .lead = step.lead(),
                        .globalStream = step.globalStream()};
  bool waits = false;
  for (const Json* action : json::listed(fieldOf(points, "actions"))) {
    job.walkers.push_back(entryOf(*action));
    // One waiting entry anywhere is enough for an answer. It is sent when the whole chain is
    // through, not when that walker arrives; without one, the step ends unanswered.
    waits = waits || job.walkers.back().wait;
  }
  startWayPoints(std::move(job), [answer = step.answer, waits] {
    if (waits) answer();
  });
}

}  // namespace waypoint_step
