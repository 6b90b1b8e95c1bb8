#pragma once
// The inventory fetch of the screens that show prices and balances: one
// "getUserInventory" request whose reply, for as long as the asking screen
// keeps its token, rebuilds the player's items and then lets the screen go on.
#include <functional>

#include "module/net/socket_manager.h"
#include "platform/json.h"

namespace inventory_request {

// Sends the request and binds its reply; the first reply rebuilds
// `userInventory` and calls onLoaded. Dropping the token (the screen closed)
// leaves later replies to whoever asks next. An empty token without a link.
[[nodiscard]] HandlerToken fetch(std::function<void()> onLoaded);

// `userInventory` := every row of the list under its item id, eggs included.
void loadRows(const Json& rows);

}  // namespace inventory_request
