// The dig and the cut: the follower leaves its leader for the object, does
// its work and follows again; the player steps aside meanwhile.
#include "scene/world/actor/actor_abilities.h"

#include <array>
#include <string_view>

#include "data/data.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_follow.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/actor_wander.h"
#include "scene/world/actor/directions.h"
#include "scene/world/actor/pathFinder.h"
#include "scene/world/map/checker.h"

namespace actor_abilities {
namespace {

// Serves both as the speed of the path walks and as the time of the digger's closing step, so
// changing it alters both.
constexpr double walkSpeed = 200;
constexpr double toolDelayMs = 150;
constexpr double digHopMs = 80;
constexpr std::array<int, 4> asideOrder = {3, 4, 1, 2};  // above, right, below, left

// The own follower when its evo lists the ability in `overworld_abilities`.
actor* ableFollower(std::string_view ability) {
  // The evo id is optional, and without one there is no catalog key to look up, so such a follower
  // counts as unable.
  actor* follower = actor_registry::of(data().actors.follower);
  if (follower == nullptr || !follower->evoId) return nullptr;
  const Json entry = json::getObject(data().evoCatalog, std::to_string(*follower->evoId));
  for (const Json& name : json::asList(json::getArray(entry, "overworld_abilities")))
    if (name == ability) return follower;
  return nullptr;
}

// The check is made for the player, so the answer holds for its movement and not for the
// follower's.
bool isFree(actor& player, TilePos tile) {
  return checker::checkTile(tile.x, tile.y, player, std::nullopt, checker::Mode::plain, 0, true).collision ==
         false;
}

// A walk ignoring other actors; `arrived` gets true when no path was found.
void walk(actor& who, TilePos target, bool animation, std::function<void(bool noPath)> arrived) {
  // Actors are ignored because the target is a tile where one stands when the walk is requested:
  // the object's own tile for a dig, the player's for a cut.
  actor_path::goTo(who, {.request = {.target = target,
                                     .speed = walkSpeed,
                                     .callback = std::move(arrived),
                                     .animation = animation},
                         .ignoreActorCollision = true});
}

void stepAside(actor& player, bool animation) {
  const auto tile = stepAsideTile(player);
  if (!tile) return;
  // The facing is captured before the walk, which can change it, and is restored afterwards
  // whether or not a path was found. With no free tile the player simply stays where it is and the
  // follower's work goes on.
  walk(player, *tile, animation, [self = platform::Handle<actor>(&player), facing = player.direction](bool) {
    if (actor* own = self.get()) own->turn(facing);
  });
}

// Counterpart of releaseFollower: once held, the follower must reach that call on each way out of
// the job for as long as it exists, or it stays behind.
void holdFollower(actor& follower, actor& player) {
  follower.stopMove();
  actor_follow::follow(follower, "stop", &player);
}

// Shared exit for a missing path, a vanished object and finished work. It may run long after the
// job began, so the player is looked up again; without one the follower only starts wandering.
void releaseFollower(const platform::Handle<actor>& follower) {
  actor* own = follower.get();
  if (own == nullptr) return;
  actor_wander::start(*own);
  if (actor* player = actor_registry::player()) actor_follow::follow(*own, "start", player);
}

// The follower faces `facing` and, 150 ms later, goes to work on the object.
void atWork(const platform::Handle<actor>& follower, const platform::Handle<actor>& object, int facing,
            std::function<void(actor& follower, actor& object)> work) {
  actor* own = follower.get();
  if (own == nullptr) return;
  // Both actors are checked here and again after the delay, since either may go in between. A
  // missing object still releases the follower; a missing follower leaves nothing to release.
  if (object.get() == nullptr) return releaseFollower(follower);
  own->turn(facing);
  own->after(toolDelayMs, [follower, object, work = std::move(work)](const platform::TimerEvent&) {
    actor* worker = follower.get();
    actor* target = object.get();
    if (worker == nullptr) return;
    if (target == nullptr) return releaseFollower(follower);
    work(*worker, *target);
  });
}

// The follower walks to `to`, then works; without a path it follows again.
void goToWork(actor& follower, actor& object, TilePos to, bool animation, int facing,
              std::function<void(actor& follower, actor& object)> work) {
  // Handles are kept instead of the references because the callback can run after the walk, when
  // either actor may already be gone.
  const platform::Handle<actor> self(&follower);
  const platform::Handle<actor> target(&object);
  walk(follower, to, animation, [self, target, facing, work = std::move(work)](bool noPath) {
    if (noPath) return releaseFollower(self);
    atWork(self, target, facing, work);
  });
}

// The end of a dig or a cut: the object goes from view, then `done`.
std::function<void()> hideThen(actor& object, std::function<void()> done) {
  // The callback runs even if the object has vanished, because it carries the follower's release;
  // skipping it would leave the follower held.
  return [target = platform::Handle<actor>(&object), done = std::move(done)] {
    if (actor* own = target.get()) own->hide();
    if (done) done();
  };
}

}  // namespace

void manageDigAnimation(actor& object) {
  actor* follower = ableFollower("dig");
  actor* player = actor_registry::player();
  if (follower == nullptr || player == nullptr) return;
  // Tile and direction are copied now because the player leaves the tile during the dig. For
  // example, with the player at (5, 8) facing 3 (above) and the object at (5, 7), the follower
  // walks to (5, 7), turns to 1 (below) to dig, and then steps to (5, 8).
  const TilePos spot{player->x, player->y};
  const int back = directions::opposite(player->direction);
  holdFollower(*follower, *player);
  goToWork(*follower, object, {object.x, object.y}, true, back, [spot, back](actor& digger, actor& target) {
    dig(
        target, digger,
        [self = platform::Handle<actor>(&digger), spot, back] {
          actor* own = self.get();
          if (own == nullptr) return;
          // The step gets a ready result without collision, along the direction the digger already
          // faces, instead of one from a tile check. The follower is released only from the step's
          // callback, so it does not start following while still moving onto the spot.
          own->moveTypeHandler(spot.x, spot.y,
                               checker::stepResultRecord{.collision = false, .checkDir = back},
                               {.time = walkSpeed, .anim = true, .cb = [self] { releaseFollower(self); }});
        },
        true);
  });
  stepAside(*player, true);
}

void manageCutAnimation(actor& object) {
  actor* follower = ableFollower("cut");
  actor* player = actor_registry::player();
  if (follower == nullptr || player == nullptr) return;
  holdFollower(*follower, *player);
  // The follower takes over the player's tile and facing, so it stands towards the object just as
  // the player did.
  goToWork(*follower, object, {player->x, player->y}, false, player->direction,
           [](actor& cutter, actor& target) {
             target.setSequence("cut");
             cut(cutter, target, [self = platform::Handle<actor>(&cutter)] { releaseFollower(self); });
           });
  // Must stay after goToWork, whose arguments read the player's tile and direction; stepping aside
  // first could change both.
  stepAside(*player, false);
}

void manageStoneBreakAnimation(actor& /*object*/) {}

// The object comes first here but second in cut, and both are plain actors, so the compiler will
// not notice swapped arguments. Without animation the object is hidden and the callback run before
// this returns; otherwise both wait for the jump's callback.
void dig(actor& object, actor& digger, std::function<void()> done, bool animated) {
  auto finish = hideThen(object, std::move(done));
  if (!animated) return finish();
  digger.jump({.callback = std::move(finish), .jumpTimes = 1, .speed = digHopMs});
}

void cut(actor& cutter, actor& object, std::function<void()> done) {
  cutter.smash(cutter.direction, SmashRole::offender, hideThen(object, std::move(done)));
}

// For a player at (5, 5) facing 2 (left), behind is (6, 5). If that is blocked, (5, 4), (6, 5),
// (5, 6) and (4, 5) follow; the tile behind is tested a second time, which does not change the
// order.
std::optional<TilePos> stepAsideTile(actor& player, std::optional<int> facing) {
  const TilePos at{player.x, player.y};
  const TilePos behind = directions::ahead(at, directions::opposite(facing.value_or(player.direction)));
  if (isFree(player, behind)) return behind;
  for (const int side : asideOrder)
    if (const TilePos tile = directions::ahead(at, side); isFree(player, tile)) return tile;
  return std::nullopt;
}

}  // namespace actor_abilities
