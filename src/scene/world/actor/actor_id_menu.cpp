// The ID card opener: "getIdData", the menu pose with "userInMenu", the card
// with the reply, and "userBackFromMenu" when it closes.
#include "scene/world/actor/actor_id_menu.h"

#include <memory>

#include "data/data.h"
#include "module/net/client.h"
#include "module/net/socket_manager.h"
#include "platform/console.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_menu_pose.h"
#include "scene/world/actor/actor_registry.h"

namespace actor_id_menu {
namespace {

// The one pending "getIdData" reply; the latest request's handler wins.
HandlerToken idDataReply;

void fadeHud(std::string_view mode) {
  if (const auto& hud = data().headUpDisplay) hud->fade(mode);
}

// The card has closed: the player leaves the menu pose and may walk again.
void backFromMenu() {
  actor* player = actor_registry::player();
  if (player == nullptr) return fadeHud("in");
  player->inMenu = false;
  player->turn(player->direction);
  player->stop = false;
  fadeHud("in");
  client::send({{"action", "userBackFromMenu"}, {"space", "user"}, {"userId", player->userId}});
}

// The card's close runs once, however often the card reports it.
std::function<void()> closeOnce() {
  auto closed = std::make_shared<bool>(false);
  return [closed] {
    if (std::exchange(*closed, true)) return;
    backFromMenu();
  };
}

void onIdData(Json& reply, const Json& customization) {
  IdCardOptions options{.contactData = json::getObject(reply, "result"),
                        .customization = customization,
                        .onClose = closeOnce()};
  idDataReply.reset();  // from here on only copies are used
  if (const auto& init = idCardSlots().init) return init(std::move(options));
  platform::console::print("openIdMenu: the ID card screen is not available");
  options.onClose();
}

}  // namespace

IdCardSlots& idCardSlots() {
  static IdCardSlots slots;
  return slots;
}

void openIdMenu(actor& other) {
  client::send({{"action", "getIdData"}, {"space", "user"}, {"userId", other.userId}});
  if (actor* player = actor_registry::player()) {
    player->stop = true;
    fadeHud("out");
    actor_menu_pose::menuPose(*player);
  }
  client::send({{"action", "userInMenu"}, {"space", "user"}});
  if (const auto& link = client::socket())
    idDataReply = link->functionList().bind(
        "getIdData", [customization = other.avatarRecord()](Json& reply) { onIdData(reply, customization); });
}

}  // namespace actor_id_menu
