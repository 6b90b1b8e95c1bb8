// The pushes about map characters and wild evos that chase the own player:
// a duelist's rage and its way back, and a wild evo's attention.
#include <algorithm>

#include "data/data.h"
#include "module/net/client_pushes.h"
#include "module/net/push_actors.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/actor_wander.h"
#include "scene/world/actor/pathFinder.h"

namespace client_pushes {
namespace {

// The player's entry of the chaser, or the end of the list.
auto entryOf(std::vector<platform::Handle<actor>>& chasers, const actor& chaser) {
  // Compares by address, so the same object is meant and not an equal one. A handle whose actor is
  // gone yields null and matches no chaser.
  return std::ranges::find_if(chasers, [&](const auto& held) { return held.get() == &chaser; });
}

// The chaser follows the player from now on and heads for it; it is listed
// among the player's chasers once.
void chase(actor& chaser, double speed) {
  actor* player = actor_registry::player();
  // Without an own player the chaser stays as it was and is not marked as following.
  if (player == nullptr) return;
  chaser.following = true;
  auto& chasers = player->followedBy;
  if (entryOf(chasers, chaser) == chasers.end()) chasers.emplace_back(&chaser);
  // Runs even when the chaser was already listed, so a repeated push plans a new path at the new
  // speed without adding a second entry.
  actor_path::nextGoTo(chaser, {.speed = speed, .force = true, .actorToMove = player});
}

// Only takes the chaser off the player's list. Its following flag is left to the caller, and
// duelistBackToBase clears it.
void letGo(actor& chaser) {
  actor* player = actor_registry::player();
  if (player == nullptr) return;
  auto& chasers = player->followedBy;
  if (const auto held = entryOf(chasers, chaser); held != chasers.end()) chasers.erase(held);
}

// Each listed character's rage marker shows its charge.
void rageFrames(const Json& push) {
  // Held in a local because listed() gives pointers into it; a temporary passed straight in would
  // be gone before the loop used them.
  const Json list = json::getArray(push, "rageUpdateList");
  for (const Json* entry : json::listed(list)) {
    actor* character = push_actors::characterOf(*entry);
    const auto charge = push_actors::numberOf(*entry, "rageCharge");
    if (character != nullptr && charge) actor_wander::updateRageFrame(*character, *charge);
  }
}

}  // namespace

// "inUse" updates the markers of a whole list and "start" begins the rage of one character; any
// other mode is ignored.
void duelistRage(Json& push) {
  const std::string mode = json::getString(push, "mode");
  if (mode == "inUse") return rageFrames(push);
  actor* character = push_actors::characterOf(push);
  if (mode != "start" || character == nullptr) return;
  // Worked out now because the callback does not capture the push. The rage is shown whoever is
  // chased, but only the chased player's client starts the chase.
  const bool chasesPlayer = push_actors::isOwnUser(push, "followUserId");
  const double speed = push_actors::numberOf(push, "speed").value_or(character->moveTime);
  // The chase waits for the rage action to end. The character may be removed in the meantime, so
  // the callback holds a handle and checks it before use.
  actor_wander::action(*character, true, [self = platform::Handle<actor>(character), chasesPlayer, speed] {
    actor* raging = self.get();
    if (raging == nullptr || !chasesPlayer) return;
    raging->moveTime = speed;
    chase(*raging, speed);
  });
}

void duelistBackToBase(Json& push) {
  actor* character = push_actors::characterOf(push);
  if (character == nullptr) return;
  const auto base = push_actors::tileOf(push, "duelistBackToBase");
  // The chase is ended before the tile is checked, so a push without a readable base still stops
  // the character from following.
  letGo(*character);
  actor_wander::manageInDuelBox(*character, "hide");
  character->following = false;
  if (!base) return;
  // Stays set for the length of the walk. The callback clears it whichever result the walk
  // reports, so the mark can't outlast a walk that reports back.
  character->inWaypoints = true;
  const double speed = push_actors::numberOf(push, "speed").value_or(character->moveTime);
  // The speed becomes the character's moveTime and is kept after arrival, so a later push without
  // a speed falls back on this value.
  character->moveTime = speed;
  const auto facing = push_actors::directionOf(push);
  actor_path::nextGoTo(*character, {.target = *base,
                                    .speed = speed,
                                    .callback =
                                        [self = platform::Handle<actor>(character), facing](bool) {
                                          actor* back = self.get();
                                          if (back == nullptr) return;
                                          back->inWaypoints = false;
                                          back->turn(facing);
                                        },
                                    .force = true});
}

// Only has the path to the player checked; the chase itself begins with evoAttentionAccept.
void evoAttention(Json& push) {
  if (actor* evo = push_actors::wildEvoOf(push, "spawnPointId"))
    push_actors::use(actorSlots().checkForPathLength, "a wild evo's path to the player", *evo);
}

void evoAttentionAccept(Json& push) {
  actor* evo = push_actors::wildEvoOf(push, "spawnPointId");
  // The speed serves for this chase only. Unlike in duelistRage, it is not stored in the evo's
  // moveTime.
  if (evo != nullptr) chase(*evo, push_actors::numberOf(push, "speed").value_or(evo->moveTime));
}

}  // namespace client_pushes
