// The pushes that keep the loaded area in step with the server: actor
// batches, and the walks and placements of map characters and wild evos.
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

// Hands each record of the batch's userList to the multiplayer actor factory. A user who already
// has an entry is skipped with a warning, so a repeated record does not reach the factory a second
// time.
void loadUsers(const Json& users) {
  if (!users.is_object()) return;
  for (const auto& [key, record] : users.items()) {
    // The user id may stand under either key, so the lookup is told which one this record uses;
    // userId wins when both are there.
    const char* field = json::has(record, "userId") ? "userId" : "user_id";
    if (push_actors::entryOf(record, field) != nullptr) {
      platform::console::print("WARNING, USER ALREADY EXISTS. client.loadActorsInArea");
      continue;
    }
    if (const auto& make = loadActor::loadActorSlots().callMultiplayerActor) make(record);
  }
}

// A walk the server or a chaser's client asked for: nothing of it is reported.
void walk(actor& walker, const Json& position, std::optional<double> time, std::string_view action) {
  if (const auto tile = push_actors::tileOf(position, action))
    walker.move(tile->x, tile->y, {.time = time, .noNet = true});
}

}  // namespace

// Takes the batch apart in a fixed order: heal stations, random drops, events, other players, wild
// evos. Each group of eventList is loaded together with the whole actorList, because the events
// and the actors they belong to arrive as separate objects.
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
  // The push is meant for one state of the character. If the character has moved on to another
  // stateId, or the push names none, the movement is dropped.
  if (character == nullptr || state == nullptr || json::asInteger(*state) != character->stateId) return;
  // A turnOnly push ends here even when its direction can't be read, so it never falls through to
  // the walk below.
  if (json::getBool(push, "turnOnly")) {
    if (const auto direction = push_actors::directionOf(push, "actorPosition")) character->turn(direction);
    return;
  }
  walk(*character, json::getObject(push, "actorPosition"), push_actors::numberOf(push, "speed"),
       "actorMovement");
}

void followMove(Json& push) {
  // The presence of actorId alone decides who is meant. A push with an actorId that finds nobody
  // is not tried again as a wild evo.
  actor* follower = json::has(push, "actorId") ? push_actors::characterOf(push)
                                               : push_actors::wildEvoOf(push, "spawnPointId");
  if (follower == nullptr) return;
  // A direction means turning on the spot, so any tile in the same push is ignored. Only a push
  // without one goes on to the walk.
  if (const auto direction = push_actors::directionOf(push)) return follower->turn(direction);
  walk(*follower, push, push_actors::numberOf(push, "moveTime"), "followMove");
}

void evoSpawn(Json& push) {
  load_wild_mon::load(json::getObject(push, "evo"));
}

void evoMovement(Json& push) {
  if (actor* evo = push_actors::wildEvoOf(push, "actor_id"))
    walk(*evo, json::getObject(push, "actorPosition"), push_actors::numberOf(push, "speed"), "evoMovement");
}

void evoRemove(Json& push) {
  if (actor* evo = push_actors::wildEvoOf(push, "actor_id")) evo->remove();
}

void getWildEvoPositions(Json& push) {
  const Json* map = json::find(push, "mapId");
  const Json positions = json::getObject(push, "activeEvo");
  if (map == nullptr || !positions.is_object()) return;
  for (const auto& [spawn, position] : positions.items()) {
    // The keys of activeEvo are spawn points, which are looked up together with the push's one
    // mapId. A missing evo or an unreadable tile skips that entry alone, and the rest are still
    // placed.
    actor* evo = push_actors::wildEvoAt(*map, spawn);
    const auto tile = evo != nullptr ? push_actors::tileOf(position, "getWildEvoPositions") : std::nullopt;
    if (tile) evo->sendTo(tile->x, tile->y);
  }
}

}  // namespace client_pushes
