// The tablet: the menu pose, the inventory the menu opens with, the HUD out
// while the menu is open, and the way back into the world when it closes.
#include "data/data.h"
#include "module/net/client.h"
#include "module/net/socket_manager.h"
#include "module/timeModule.h"
#include "platform/console.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_menu_pose.h"
#include "scene/world/hud/hud.h"
#include "scene/world/hud/hud_input.h"

namespace {

bool seated(const actor& player, std::string_view pose) {
  const platform::Sprite* body = player.body.get();
  return body != nullptr && body->sequence() == pose;
}

// In these sequences the frame number is the facing: a player facing left, direction 2, shows
// frame 2.
void showPose(actor& player, const std::string& sequence) {
  player.setLayeredSequence(sequence);
  player.setLayeredFrame(player.direction);
}

}  // namespace

void hud::callTablet(bool preventTouch, std::function<void()> callback) {
  auto* shown = dynamic_cast<hud*>(data().headUpDisplay.get());
  // Tested up front because the slot is called only later, in the inventory reply, which has no
  // test of its own.
  if (!hudSlots().openTablet) return platform::console::print("callTablet: the tablet menu is not available");
  if (shown == nullptr) return platform::console::print("callTablet: no HUD to open the tablet from");
  shown->openTablet(preventTouch, std::move(callback));
}

// Returns before the menu exists: the pose and the fade-out happen at once, while the menu is
// created in the reply handler. `callback` runs after that creation, not when the menu closes.
void hud::openTablet(bool preventTouch, std::function<void()> callback) {
  Data& d = data();
  d.pauseSpawnTimer();
  timeModule::stopTime();
  tabletButton->group->alpha = 0.7;
  if (actor* player = hud_input::player()) actor_menu_pose::menuPose(*player);
  if (const auto& link = client::socket()) {
    const std::weak_ptr<hud> self = weak_from_this();
    // Bound before the request is sent, so the handler is in place when the reply comes.
    inventoryReply =
        link->functionList().bind("getUserInventory", [self, preventTouch, callback](Json& reply) {
          // The reply can arrive after the HUD was destroyed or taken away; the weak pointer
          // covers the first case, `removed` the second.
          const auto own = self.lock();
          if (!own || own->removed) return;
          data().loadInventoryData(json::getObject(reply, "result"));
          own->vezuzera =
              hudSlots().openTablet({.preventTouch = preventTouch, .onRemoveCallback = [self] {
                                       if (const auto closed = self.lock(); closed && !closed->removed)
                                         closed->tabletClosed();
                                     }});
          const auto done = callback;
          own->inventoryReply.reset();  // the handler ends here: only copies are used below
          if (done) done();
        });
    link->send({{"action", "getUserInventory"}, {"space", "user"}, {"inMenu", true}});
  }
  fade("out");
}

void hud::tabletClosed() {
  if (actor* player = hud_input::player()) {
    // A seated player returns to "7" with the facing as its frame. Otherwise the facing is part of
    // the sequence name, so direction 3 plays "5-3".
    if (seated(*player, "7-menu")) {
      showPose(*player, "7");
    } else {
      player->setLayeredSequence("5-" + std::to_string(player->direction));
      player->playLayered();
    }
    player->inMenu = false;
    client::send({{"action", "userBackFromMenu"}, {"space", "user"}, {"userId", player->userId}});
  }
  // Stands outside the player test, so the HUD comes back even when there is no player actor.
  fade("in");
}
