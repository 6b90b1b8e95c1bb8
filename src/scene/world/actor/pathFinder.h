#pragma once
// Paths of actors: the step check of a searched path, the search of one
// actor with its retry around a blocked tile, and the walker along a path.
#include <functional>
#include <optional>
#include <vector>

#include "data/world_records.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "scene/world/actor/actor_move.h"
#include "scene/world/map/checker.h"

class actor;

// A tile of a path and the step check's answer for entering it.
struct PathNode {
  int x = 0;
  int y = 0;
  checker::stepResultRecord info{};
};
// The walker's own tile first, then every tile to the target.
using ActorPath = std::vector<PathNode>;

struct PathCheck {
  bool pathValid = true;
  std::optional<TilePos> toBlockTile{};  // the first node that fails
};

namespace pathFinder {

// Checks each node as `who` would step onto it and stores the answer as its
// `info`; stops at the first node refused, or stepped down onto under the
// down block. `skipCheck` answers a plain step everywhere.
PathCheck checkPath(ActorPath& path, MapId mapId, actor& who, bool ignoreActorCollision, bool skipCheck);
// Every node must lie in an encounter area of the map.
PathCheck checkWildPath(const ActorPath& path, MapId mapId);

}  // namespace pathFinder

struct PathSearch {
  bool ignoreActorCollision = false;
  bool ignoreAllCollision = false;
  actor* actorToMove = nullptr;  // its tile is the target; the path ends beside it
  actor* movingActor = nullptr;
};

// A checked path on a map's level (1 to 3), or nothing. A path refused by
// the check is searched once more around the refused tile.
std::optional<ActorPath> findActorPath(TilePos start, TilePos target, MapId mapId, int level,
                                       const PathSearch& options);

// A walk along a path: `request` with what only the walker's own callers set.
struct PathWalk {
  GoToRequest request{};
  std::optional<ActorPath> path{};  // walked as it is, without a search
  bool ignoreActorCollision = false;
  bool ignoreAllCollision = false;
  bool pathRetry = false;  // the forced retry ignoring actors ran
};

// A script's walk along a numbered route of the character's route table.
struct WaypointWalk {
  int index = 1;  // the route's point to walk to first, from 1
  Json routeNumber{};
  Json routes{};  // route number -> points {x, y}
  Json speed{};   // ms per tile; absent or "": the actor is put on the last point
  std::function<void()> callback{};
  Json endAction{};  // a direction 1-4, "remove", "removeForever", "pixelPerfect" or nothing
  bool ignoreAllCollision = false;
  bool ignoreActorCollision = false;
  bool animation = false;
};

namespace actor_path {

// Walks to the target; the callback gets true when no path was found.
void goTo(actor& who, PathWalk walk);
// Walks at once, or after the tile step under way.
void nextGoTo(actor& who, const GoToRequest& request);
// Walks the route point by point (a point without a path is skipped), then
// applies the end action and calls back. A route that does not exist, or a
// start past its end, applies the end action and calls back at once.
void walkWaypoints(actor& who, WaypointWalk walk);
// The follower's step time: its own within two tiles of the player, 20 ms
// less for every further full tile, never below 80 ms.
double followerStepTime(double moveTime, double distance);
// Fills the move's and the step check's walk slots.
void load();

}  // namespace actor_path
