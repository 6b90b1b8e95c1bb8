#include "module/net/inventory_request.h"

#include <memory>
#include <utility>

#include "data/data.h"
#include "module/net/client.h"
#include "platform/console.h"

namespace inventory_request {

HandlerToken fetch(std::function<void()> onLoaded) {
  const auto& link = client::socket();
  if (!link) {
    platform::console::print("No game link: \"getUserInventory\" is not sent");
    return {};
  }
  // Answered once: a second reply (asked by someone else) finds the screen already built.
  auto answered = std::make_shared<bool>(false);
  HandlerToken token =
      link->functionList().bind("getUserInventory", [answered, onLoaded = std::move(onLoaded)](Json& reply) {
        if (std::exchange(*answered, true)) return;
        const auto loaded = onLoaded;  // the screen may drop this handler from inside its callback
        loadRows(json::getArray(reply, "result"));
        if (loaded) loaded();
      });
  link->send({{"action", "getUserInventory"}, {"space", "user"}, {"inMenu", true}});
  return token;
}

void loadRows(const Json& rows) {
  Json& inventory = data().userInventory;
  inventory = Json::object();
  for (const Json* row : json::listed(rows)) {
    const std::string itemId = json::getString(*row, "item_id");
    if (!itemId.empty()) inventory[itemId] = *row;
  }
}

}  // namespace inventory_request
