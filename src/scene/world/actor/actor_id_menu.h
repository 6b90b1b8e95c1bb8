#pragma once
// The ID card of another player, opened from its head button: the card data
// asked of the server, the player held in the menu pose meanwhile, and the
// way back into the world when the card closes.
#include <functional>

#include "platform/json.h"

class actor;

namespace actor_id_menu {

struct IdCardOptions {
  Json contactData{};             // the server's card data of the other player
  Json customization{};           // the other player's avatar record
  std::function<void()> onClose;  // the card has closed
};

// The ID card screen fills this; while it is empty a reply only says so on
// the console and the card counts as closed at once.
struct IdCardSlots {
  std::function<void(IdCardOptions options)> init;
};
IdCardSlots& idCardSlots();

// Asks for the other player's card data, stops the player in the menu pose
// and opens the card with the reply. Until the reply the player stays
// stopped; the card's close frees it, turns it and fades the HUD in.
void openIdMenu(actor& other);

}  // namespace actor_id_menu
