// The pushes that replay other players' steps, placements and hops on their
// avatars and followers, and the hops of characters that follow them.
#include <algorithm>

#include "data/data.h"
#include "module/net/client_pushes.h"
#include "module/net/push_actors.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"

namespace client_pushes {
namespace {

struct Pair {
  actor* avatar = nullptr;
  actor* follower = nullptr;
};

// The player's own pair for its own user id, else the other player's.
Pair pairOf(const Json& push) {
  if (push_actors::isOwnUser(push))
    return {actor_registry::player(), actor_registry::of(data().actors.follower)};
  return {push_actors::avatarOf(push), push_actors::followerOf(push)};
}

// An actor kept hidden until its first step counts as shown: this step is
// the one that shows it.
bool shown(const actor* a) {
  return a != nullptr && (!a->hidden || a->showOnFirstStep);
}

// A follower named on a map that is not loaded walks on its avatar's map.
std::optional<MapId> mapOfMove(const Json& push, bool forFollower, const actor* avatar) {
  const Json* field = json::find(push, "mapId");
  const std::optional<MapId> named = field != nullptr ? mapIdOf(*field) : std::nullopt;
  const bool loaded = named && data().mapPos.contains(*named);
  if (forFollower && !loaded && avatar != nullptr) return avatar->mapId;
  return named;
}

void takeLayer(actor& moved, const Json& push) {
  const Json* field = json::find(push, "layer");
  const auto layer = field != nullptr ? json::asInteger(*field) : std::nullopt;
  if (!layer) return;
  const int level = levelOfLayer(static_cast<int>(*layer));
  if (layerOfLevel(level) != moved.layer) moved.changeLayer(level);
}

JumpOptions jumpOf(const Json& push) {
  const JumpOptions plain;
  return {.direction = push_actors::directionOf(push),
          .jumpTimes = static_cast<int>(std::clamp<long long>(json::getInt(push, "jumpTimes"), 0, 100)),
          .noAnimation = json::getBool(push, "noAnimation"),
          .speed = std::max(json::getNumber(push, "speed", plain.speed), 0.0),
          .delay = std::max(json::getNumber(push, "delay", plain.delay), 0.0),
          .jumpHeight = json::getNumber(push, "jumpHeight", plain.jumpHeight)};
}

}  // namespace

void uMove(Json& push) {
  const Pair pair = pairOf(push);
  if (!shown(pair.avatar) && !shown(pair.follower)) return;
  const bool forFollower = json::getString(push, "npcNum") == "follower";
  actor* moved = forFollower ? pair.follower : pair.avatar;
  if (moved == nullptr) return;
  const auto tile = push_actors::tileOf(push, "uMove");
  if (!tile) return;
  takeLayer(*moved, push);
  if (const auto map = mapOfMove(push, forFollower, pair.avatar)) moved->mapId = map;
  moved->isRunning = json::getBool(push, "isRunning");
  const Json* info = json::find(push, "info");
  moved->moveTypeHandler(tile->x, tile->y, info != nullptr ? *info : Json::object(),
                         {.time = push_actors::numberOf(push, "moveTime")});
  if (json::getBool(push, "hideHeadText")) moved->manageOnlineName("hide");
}

void uSendTo(Json& push) {
  actor* placed = push_actors::namedOf(push);
  if (placed == nullptr) return;
  if (const auto tile = push_actors::tileOf(push, "uSendTo")) placed->sendTo(tile->x, tile->y);
}

void uJump(Json& push) {
  actor* jumper = json::has(push, "actorId") ? push_actors::characterOf(push) : push_actors::namedOf(push);
  if (jumper != nullptr) jumper->jump(jumpOf(push));
}

}  // namespace client_pushes
