// Following: the follower checks its distance after every step of its
// leader and walks to a free tile beside it, replaying the leader's jumps
// onto and off raised objects first.
#include "scene/world/actor/actor_follow.h"

#include <array>
#include <cstdlib>
#include <utility>

#include "data/data.h"
#include "module/hooks.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/actor_wander.h"
#include "scene/world/actor/pathFinder.h"

namespace actor_follow {
namespace {

// The comparisons in followCheck are strict: an offset of 2 tiles on an axis leaves the follower
// where it is, and 3 sets it walking.
constexpr int followDistance = 2;

// The tiles beside the leader, by candidate number 1 to 8.
constexpr std::array<TilePos, 8> candidateOffsets = {
    {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {0, -2}, {2, 0}, {0, 2}, {-2, 0}}};

// The order of the candidates by the side the follower is on: 1 above,
// 2 left, 3 below, 4 right.
constexpr std::array<std::array<int, 8>, 4> candidateOrder = {{
    {1, 2, 4, 5, 6, 8, 3, 7},
    {4, 3, 1, 8, 7, 5, 2, 6},
    {3, 4, 2, 7, 8, 6, 1, 5},
    {2, 1, 3, 6, 5, 7, 4, 8},
}};

// Loops of jumps that came back to the same jump are skipped: the replay
// starts from the last entry equal to the first.
void skipLoops(std::vector<PlaceJump>& jumps) {
  // The list must hold at least one entry. This is a copy because the erase below removes the
  // entry at the front.
  const PlaceJump first = jumps.front();
  const auto same = [&](const PlaceJump& j) {
    return j.x == first.x && j.y == first.y && j.nextX == first.nextX && j.nextY == first.nextY;
  };
  // The search goes from the back down to index 1, so the latest repeat wins: the jumps A, B, A, C
  // become A, C. Without a repeat the list stays as it is.
  for (std::size_t i = jumps.size(); i-- > 1;)
    if (same(jumps[i])) {
      jumps.erase(jumps.begin(), jumps.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

// Gives 1 for down, 2 for left, 3 for up and 4 for right, with y growing downwards. A difference
// in rows decides before one in columns: from (3, 5) to (2, 6) gives 1. Equal tiles give 4.
int directionTowards(TilePos from, TilePos to) {
  if (to.y > from.y) return 1;
  if (to.y < from.y) return 3;
  return to.x < from.x ? 2 : 4;
}

// Reached after a jump that was made and after one that was blocked. It drops the front entry and,
// while others remain, calls followAction without a side, which leads back into replayJump for the
// next one.
void jumpEnded(const platform::Handle<actor>& self, const std::function<void()>& onDone) {
  actor* f = self.get();
  if (f == nullptr) return;
  f->restartBlock = false;
  // The list can be empty here already, because replayJump may clear it before the jump is taken.
  if (!f->placeJumpList.empty()) f->placeJumpList.erase(f->placeJumpList.begin());
  if (!f->placeJumpList.empty()) return followAction(*f, std::nullopt, f->moveTime);
  if (onDone) onDone();
}

// Walks to where the leader jumped from, then takes the same jump.
void replayJump(actor& f, std::function<void()> onDone) {
  skipLoops(f.placeJumpList);
  const PlaceJump j = f.placeJumpList.front();
  // A lone "from" jump of a follower that stands on no actor leaves the list at once. It is still
  // carried out, from the copy `j`.
  if (f.placeJumpList.size() == 1 && j.type == "from" && !f.standingOnActor) f.placeJumpList.clear();
  if (f.mapId) data().removeTestSprite(f.mapId);
  f.restartBlock = true;
  const platform::Handle<actor> self(&f);
  // Runs when the walk has ended, so the follower is looked up again through its handle and may be
  // gone by then.
  const auto jump = [self, j, onDone = std::move(onDone)](bool) {
    actor* walker = self.get();
    if (walker == nullptr) return;
    const TilePos to{j.nextX, j.nextY};
    const checker::stepResultRecord info =
        checker::checkTile(to.x, to.y, *walker, walker->mapId, checker::Mode::plain,
                           directionTowards({walker->x, walker->y}, to));
    // A blocked landing tile counts as a jump that is over, so the entries behind it still get
    // their turn.
    if (info.collision == true) return jumpEnded(self, onDone);
    walker->moveTypeHandler(to.x, to.y, info, {.cb = [self, onDone] { jumpEnded(self, onDone); }});
  };
  actor_path::goTo(
      f,
      {.request = {
           .target = {j.x, j.y}, .speed = f.moveTime, .callback = jump, .force = true, .animation = true}});
}

// Map tiles count from 1 up to and including width and height. An actor without a map, or on one
// with no plane position, is inside nothing, so a tile that passes also proves that mapId is set.
bool insideMap(const actor& f, TilePos tile) {
  const auto& positions = data().mapPos;
  const auto pos = f.mapId ? positions.find(*f.mapId) : positions.end();
  if (pos == positions.end()) return false;
  return tile.x >= 1 && tile.y >= 1 && tile.x <= pos->second.width && tile.y <= pos->second.height;
}

// The leader may have walked on in the meantime, so the distance is checked again on arrival. That
// starts the next catch-up if the gap has grown past two tiles.
void caughtUp(const platform::Handle<actor>& self, const std::function<void()>& onDone) {
  actor* f = self.get();
  if (f == nullptr) return;
  actor_wander::start(*f);
  followCheck(*f);
  if (onDone) onDone();
}

// `side` must be 1 to 4, as it picks the row of candidateOrder. With the leader at (10, 10) and
// side 1, the tiles tried are (10, 9), (11, 10), (9, 10) and so on, and the first one with a path
// is taken.
void catchUp(actor& f, const actor& leader, int side, double speed, std::function<void()> onDone) {
  const std::array<int, 8>& order = candidateOrder[static_cast<std::size_t>(side - 1)];
  for (std::size_t i = 0; i < order.size(); ++i) {
    const TilePos offset = candidateOffsets[static_cast<std::size_t>(order[i] - 1)];
    const TilePos tile{leader.x + offset.x, leader.y + offset.y};
    if (!insideMap(f, tile)) continue;
    std::optional<ActorPath> path =
        findActorPath({f.x, f.y}, tile, *f.mapId, levelOfLayer(f.layer), {.movingActor = &f});
    if (path) {
      f.followRetryCount = 0;
      const platform::Handle<actor> self(&f);
      actor_path::goTo(
          f, {.request = {.target = tile,
                          .speed = speed,
                          .callback = [self, onDone = std::move(onDone)](bool) { caughtUp(self, onDone); },
                          .animation = true},
              .path = std::move(path)});
      // The loop has to end here, since `path` and `onDone` have been moved into the request.
      return;
    }
    if (i + 1 == order.size()) {
      ++f.followRetryCount;
      hooks::callSlot(stepSlots().summonFollower);
      return;
    }
  }
  f.isMoving = false;
}

}  // namespace

void follow(actor& a, std::string_view mode, actor* leader) {
  if (mode == "start" && leader != nullptr) {
    // followCheck returns early for a moving actor, so the flag is cleared before the first check.
    a.isMoving = false;
    a.followActor = leader;
    leader->follower = {.follower = &a, .active = true};
    followCheck(a);
  } else if (mode == "stop") {
    if (leader != nullptr) leader->follower = {};
    a.stopMove();
  }
}

void followCheck(actor& a) {
  const actor* leader = a.followActor.get();
  if (a.isMoving || leader == nullptr) return;
  const int dx = a.x - leader->x;
  const int dy = a.y - leader->y;
  // Columns are tested before rows, and only one side is acted on: dx 3 with dy -5 gives side 4,
  // the right of the leader.
  if (dx > followDistance) return followAction(a, 4, a.moveTime);
  if (dx < -followDistance) return followAction(a, 2, a.moveTime);
  if (dy > followDistance) return followAction(a, 3, a.moveTime);
  if (dy < -followDistance) return followAction(a, 1, a.moveTime);
}

void followAction(actor& a, std::optional<int> side, double speed, std::function<void()> onDone, bool force) {
  // A running retry timer blocks a catch-up just as a walk does, unless `force` is set.
  const bool busy = a.isMoving || a.followRetryTimer->isActive();
  if (busy && !force) return;
  // Jumps are replayed before leader and side are looked at, because jumpEnded continues the chain
  // without a side.
  if (!a.placeJumpList.empty()) return replayJump(a, std::move(onDone));
  const actor* leader = a.followActor.get();
  if (leader == nullptr || !side || *side < 1 || *side > 4 || !a.mapId) return;
  catchUp(a, *leader, *side, speed, std::move(onDone));
}

void load() {
  MoveSlots& moves = moveSlots();
  // The move's slots work with the leader they are given or the one already stored, while the
  // actor's `follow` slot below takes the player as leader. With no player, "start" does nothing.
  moves.followStart = [](actor& a, actor* leader) { follow(a, "start", leader); };
  moves.followStop = [](actor& a) { follow(a, "stop", a.followActor.get()); };
  moves.followCheck = followCheck;
  ActorSlots& slots = actorSlots();
  slots.follow = [](actor& a, std::string_view mode) { follow(a, mode, actor_registry::player()); };
  slots.summon = [](actor& a, std::string_view mode, std::function<void()> onDone) {
    summon(a, mode, std::move(onDone));
  };
}

}  // namespace actor_follow
