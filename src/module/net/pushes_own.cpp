// The server's corrections of the own player: the release after a scripted
// hold, the way out of a hyperloop car, the end of a run boost, the rage
// charge and a new favourite evo.
#include <string>

#include "data/data.h"
#include "module/net/client_pushes.h"
#include "module/net/push_actors.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/actor_wander.h"
#include "scene/world/actor/pathFinder.h"
#include "scene/world/hud/hud.h"

namespace client_pushes {
namespace {

// Passed to goTo as the speed of each leg of the way out.
constexpr double stepOutMs = 200;

// The HUD back, no input direction, and the avatar free to move.
void freePlayer() {
  // Each part has its own guard, so a missing display does not keep the avatar held, and a missing
  // avatar does not keep the display hidden.
  Data& d = data();
  if (d.headUpDisplay) d.headUpDisplay->fade("in");
  d.movement = Data::movementStop;
  if (actor* player = actor_registry::player()) {
    player->stop = false;
    player->isMoving = false;
  }
}

void steppedOut() {
  // The last step of every way out of the car: the player faces direction 1 and is then released.
  if (actor* player = actor_registry::player()) player->turn(1);
  freePlayer();
}

// The player walks to a tile, then `then`, also when no path leads there,
// so the player is never left held.
void walkOut(TilePos to, std::function<void()> then) {
  actor* player = actor_registry::player();
  if (player == nullptr) return;
  // The callback drops goTo's result flag, so `then` runs whichever value it gets. `then` is moved
  // into it because the walk can outlast this call.
  actor_path::goTo(*player, {.request = {.target = to,
                                         .speed = stepOutMs,
                                         .callback = [then = std::move(then)](bool) { then(); },
                                         .force = true}});
}

// Empty when there is no misc object, no id in it, or an id that is not an integer.
std::optional<long long> favouriteId() {
  const Json misc = json::getObject(data().playerData, "misc");
  const Json* id = json::find(misc, "follower_id");
  return id != nullptr ? json::asInteger(*id) : std::nullopt;
}

void showFavourite() {
  const auto* shown = dynamic_cast<const hud*>(data().headUpDisplay.get());
  if (shown != nullptr && shown->summonButton) shown->summonButton->updateIcon();
}

}  // namespace

// Goes further than freePlayer by also restarting the follower's wandering and following. The
// hyperloop exit uses freePlayer alone.
void releasePlayer() {
  freePlayer();
  if (actor* follower = actor_registry::of(data().actors.follower)) {
    actor_wander::start(*follower);
    push_actors::use(actorSlots().follow, "following", *follower, "start");
  }
}

void freeUser(Json&) {
  releasePlayer();
}

void hyperLoopMoveOut(Json& push) {
  actor* player = actor_registry::player();
  if (player == nullptr) return;
  // Shown before the tile is read, so a push without a usable tile still leaves a visible player,
  // released on the spot.
  player->show();
  const auto tile = push_actors::tileOf(push, "hyperLoopMoveOut");
  if (!tile) return steppedOut();
  const long long side = json::getInt(push, "xAdd");
  // Only 1 and -1 ask for a second leg to the side; with other values the walk ends on the tile
  // itself.
  if (side != 1 && side != -1) return walkOut(*tile, steppedOut);
  // The second target is computed now and captured by value. With tile (12, 8) and xAdd -1 the
  // player walks to (12, 8), then to (11, 8), and steppedOut runs after that.
  walkOut(*tile,
          [beside = TilePos{tile->x + static_cast<int>(side), tile->y}] { walkOut(beside, steppedOut); });
}

void stopRunBoost(Json& push) {
  Data& d = data();
  // Each value missing from the push falls back to the current one, so a partial push changes only
  // what it names.
  d.runSpeed = json::getNumber(push, "runSpeed", d.runSpeed);
  d.runDuration = json::getNumber(push, "runDuration", d.runDuration);
  d.runRechargeSpeed = json::getNumber(push, "runRechargeSpeed", d.runRechargeSpeed);
  // Searched with find so that no misc entry is created just to erase something from it.
  if (const auto misc = d.playerData.find("misc"); misc != d.playerData.end() && misc->is_object())
    misc->erase("run_boost");
  actor* player = actor_registry::player();
  if (player == nullptr) return;
  player->runBoostActive = false;
  if (player->overhead) player->overhead->showRunBoost(false);
}

void rageCharge(Json& push) {
  Data& d = data();
  if (!d.headUpDisplay) return;
  // A push may carry either field alone; the other keeps its stored value, and the display is
  // redrawn once for both.
  for (const char* field : {"rageCharge", "rageChargeFull"})
    if (const Json* value = json::find(push, field)) d.playerData[field] = *value;
  d.headUpDisplay->updateRageDisplay();
}

void uUpdateFollowerId(Json& push) {
  const Json* unique = json::find(push, "uniqueId");
  const auto id = unique != nullptr ? json::asInteger(*unique) : std::nullopt;
  if (!id) return platform::console::print("uUpdateFollowerId without a unique id");
  Data& d = data();
  const Json* party = json::find(push, "partyRes");
  const bool withParty = party != nullptr && party->is_array();
  if (withParty) d.playerParty = *party;
  // Must be read before follower_id is overwritten below, otherwise the comparison at the end
  // could never see a change.
  const auto previous = favouriteId();
  Json& misc = d.playerData["misc"];
  if (!misc.is_object()) misc = Json::object();
  misc["follower_id"] = *id;
  showFavourite();
  // When the push brings a party, the summon slot is not called.
  if (withParty) return;
  // The slot is told whether the favourite changed: 41 replaced by 41 passes false, while 41
  // replaced by 52, or no earlier favourite, passes true.
  if (const auto& summon = hudSlots().summonFollower)
    summon(previous != id);
  else
    platform::console::print("Not available yet: summoning the follower");
}

void uChangeYLayer(Json&) {}

}  // namespace client_pushes
