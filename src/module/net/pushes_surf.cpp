// The surf mini-game's pushes: the lap clock and its best time, the boards
// under other players and the boost's wake behind any surfer.
#include <optional>
#include <string>
#include <string_view>

#include "data/data.h"
#include "module/net/client.h"
#include "module/net/client_pushes.h"
#include "module/net/push_actors.h"
#include "platform/console.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/actor_surf.h"
#include "scene/world/hud/new_highscore.h"
#include "scene/world/surf_clock.h"
#include "scene/world/surf_game.h"

namespace client_pushes {
namespace {

namespace console = platform::console;

using push_actors::fieldOf;

// Another player's avatar; a push without a usable user id says so.
actor* otherSurfer(const Json& push, std::string_view action) {
  if (!push_actors::keyOf(push)) {
    console::print(std::string(action) + " without a user id");
    return nullptr;
  }
  return push_actors::avatarOf(push);
}

// The own avatar when the push names the own user, else another player's.
actor* surfer(const Json& push, std::string_view action) {
  return push_actors::isOwnUser(push) ? actor_registry::player() : otherSurfer(push, action);
}

// Whether the push reports the boost still running: a missing flag reports none.
std::optional<bool> boostRunning(const Json& push) {
  const Json& flag = fieldOf(push, "inSurfBoost");
  if (flag.is_null()) return false;
  if (flag.is_boolean()) return flag.get<bool>();
  if (flag.is_number()) return flag.get<double>() != 0;
  return std::nullopt;
}

// The server reports the own boost over: the wake goes here, and the others
// hear of it through the server.
void endOwnBoost() {
  data().inSurfBoost = false;
  actor* player = actor_registry::player();
  if (player == nullptr || !player->surfBoostSprite) return;
  actor_surf::stopSurfBoost(*player);
  client::send({{"action", "stopSurfBoost"}, {"space", "user"}});
}

}  // namespace

void surfTime(Json& push) {
  if (!surf_clock::isShown()) return;
  const auto start = json::asInteger(fieldOf(push, "startTime"));
  const auto current = json::asInteger(fieldOf(push, "currentTime"));
  const auto running = boostRunning(push);
  if (!start || !current || !running)
    return console::print("surfTime without its start and current time or with an unreadable boost flag");
  surf_clock::showLapTime(*start, *current);
  if (data().inSurfBoost && !*running) endOwnBoost();
}

void callSurfBoard(Json& push) {
  if (actor* avatar = otherSurfer(push, "callSurfBoard"))
    actor_surf::callSurfBoard(*avatar, fieldOf(push, "color"));
}

void removeSurfBoard(Json& push) {
  actor* avatar = otherSurfer(push, "removeSurfBoard");
  if (avatar == nullptr) return;
  avatar->surfMiniGame = false;
  avatar->inMiniGame.clear();
  actor_surf::removeSurfBoard(*avatar);
  if (platform::Group* parts = avatar->spritePartGroup.get()) parts->x = parts->y = 0;
}

void surfBoost(Json& push) {
  actor* avatar = surfer(push, "surfBoost");
  if (avatar == nullptr) return;
  actor_surf::surfBoost(*avatar);
  if (avatar != actor_registry::player()) return;
  Data& d = data();
  d.inSurfBoost = true;
  d.fishCollected = 0;
  surf_game::showFishCount();
}

void stopSurfBoost(Json& push) {
  if (actor* avatar = surfer(push, "stopSurfBoost")) actor_surf::stopSurfBoost(*avatar);
}

void newSurfRecord(Json& push) {
  new_highscore::create();
  const auto newTime = json::asInteger(fieldOf(push, "newTime"));
  if (!newTime) return console::print("newSurfRecord without its new time");
  surf_clock::showBestTime(*newTime);
}

}  // namespace client_pushes
