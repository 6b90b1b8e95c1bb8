// The pushes that keep the loaded area in step with the server: actor
// batches, map characters and wild evos, and the corrections of the own player.
#include <string>

#include "data/data.h"
#include "module/net/client_pushes.h"
#include "module/net/push_actors.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/loadActor.h"
#include "scene/world/actor/load_wild_mon.h"

namespace client_pushes {
namespace {

void loadUsers(const Json& users) {
  if (!users.is_object()) return;
  for (const auto& [key, record] : users.items()) {
    const char* field = json::has(record, "userId") ? "userId" : "user_id";
    if (push_actors::entryOf(record, field) != nullptr) {
      platform::console::print("WARNING, USER ALREADY EXISTS. client.loadActorsInArea");
      continue;
    }
    if (const auto& make = loadActor::loadActorSlots().callMultiplayerActor) make(record);
  }
}

}  // namespace

void loadActorsInArea(Json& push) {
  const Json batch = json::getObject(push, "res");
  const Json actors = json::getObject(batch, "actorList");
  if (const Json stations = json::getArray(batch, "healStation"); !stations.empty())
    loadActor::loadHealStation(stations);
  loadActor::loadRandomDrops(json::getObject(batch, "randomDrops"));
  const Json eventList = json::getObject(batch, "eventList");
  for (const auto& [key, events] : eventList.items()) loadActor::load(events, actors);
  loadUsers(json::getObject(batch, "userList"));
  load_wild_mon::load(json::getObject(batch, "activeEvo"));
}

void actorMovement(Json& push) {
  actor* character = push_actors::characterOf(push, "actor_id");
  const Json* state = json::find(push, "state_id");
  if (character == nullptr || state == nullptr || json::asInteger(*state) != character->stateId) return;
  if (json::getBool(push, "turnOnly")) {
    if (const auto direction = push_actors::directionOf(push, "actorPosition")) character->turn(direction);
    return;
  }
  platform::console::print("Not available yet: a character's walk");
}

void followMove(Json& push) {
  actor* follower = json::has(push, "actorId") ? push_actors::characterOf(push)
                                               : push_actors::wildEvoOf(push, "spawnPointId");
  if (follower == nullptr) return;
  if (const auto direction = push_actors::directionOf(push)) return follower->turn(direction);
  if (json::has(push, "x") && json::has(push, "y"))
    platform::console::print("Not available yet: a chaser's walk");
}

void evoSpawn(Json& push) {
  load_wild_mon::load(json::getObject(push, "evo"));
}

void evoRemove(Json& push) {
  if (actor* evo = push_actors::wildEvoOf(push, "actor_id")) evo->remove();
}

void releasePlayer() {
  Data& d = data();
  if (d.headUpDisplay) d.headUpDisplay->fade("in");
  d.movement = Data::movementStop;
  if (actor* player = actor_registry::player()) {
    player->stop = false;
    player->isMoving = false;
  }
  if (actor* follower = actor_registry::of(d.actors.follower))
    push_actors::use(actorSlots().follow, "following", *follower, "start");
}

void freeUser(Json&) {
  releasePlayer();
}

void stopRunBoost(Json& push) {
  Data& d = data();
  d.runSpeed = json::getNumber(push, "runSpeed", d.runSpeed);
  d.runDuration = json::getNumber(push, "runDuration", d.runDuration);
  d.runRechargeSpeed = json::getNumber(push, "runRechargeSpeed", d.runRechargeSpeed);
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
  for (const char* field : {"rageCharge", "rageChargeFull"})
    if (const Json* value = json::find(push, field)) d.playerData[field] = *value;
  d.headUpDisplay->updateRageDisplay();
}

void uChangeYLayer(Json&) {}

}  // namespace client_pushes
