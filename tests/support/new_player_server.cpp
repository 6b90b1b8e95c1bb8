// The game server's new-player requests.
#include "support/new_player_server.h"

#include "support/link_server.h"
#include "support/world.h"

namespace support {
namespace {

constexpr long long dAroz = 16;

// Gives a pointer into the live inventory, so the caller changes the quantity in place; the first
// row with the id wins, and nullptr means there is none.
Json* owned(World& world, long long itemId) {
  for (Json& row : world.player()["inventory"])
    if (json::getInt(row, "item_id") == itemId) return &row;
  return nullptr;
}

}  // namespace

void installNewPlayer(LinkServer& game, World& world) {
  game.on("userUpdateName", [&world](Peer&, const Json& message) {
    world.player()["misc"]["user_name"] = json::getString(message, "userName");
  });
  game.on("updateUserCustomization", [&world](Peer&, const Json& message) {
    Json& look = world.player()["customization"];
    // Only the fields sent are overwritten, so a request naming one part of the look keeps the
    // rest; the two routing fields stay out of the record.
    for (const auto& [field, value] : message.items())
      if (field != "action" && field != "space") look[field] = value;
  });
  game.on("updateUserLanguage", [&world](Peer&, const Json& message) {
    world.player()["preferences"]["user_language"] = json::getString(message, "language");
  });
  game.on("payForSolarium", [&world](Peer& peer, const Json&) {
    const long long price = json::getInt(world.extras(), "solariumPrice");
    Json* coins = owned(world, dAroz);
    // A balance equal to the price is enough: 50 coins at a price of 50 leave 0. Without a coin
    // row the request fails, whatever the price.
    const bool paid = coins != nullptr && json::getInt(*coins, "quantity") >= price;
    if (paid) (*coins)["quantity"] = json::getInt(*coins, "quantity") - price;
    peer.send({{"action", "payForSolarium"}, {"success", paid}});
  });
}

}  // namespace support
