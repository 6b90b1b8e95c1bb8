// The Bag's item row: the health items it offers, what an item tap sends
// or silently refuses, and the two-item limit of duels that are not wild.
#include <string>

#include "data/data.h"
#include "data/evo_records.h"
#include "scene/battle/buttons/buttons.h"
#include "scene/battle/buttons/buttons_parts.h"
#include "scene/battle/duel_requests.h"
#include "scene/battle/duel_view.h"

namespace buttons {
namespace {

constexpr long long unofferedItem = 303;
constexpr double itemsMax = 2;
constexpr double rowEdge = 18;   // the row's right edge in from the screen's
constexpr double rowAbove = 32;  // the row stands this far above Bag

// The inventory is an object keyed by the item id as text, so item 15 is looked up as "15". Null
// when the player, the inventory or the entry is missing.
const Json* inventoryEntry(long long itemId) {
  const Json* user = parts::own();
  const Json* inventory = user != nullptr ? json::find(*user, "inventory") : nullptr;
  return inventory != nullptr && inventory->is_object() ? json::find(*inventory, std::to_string(itemId))
                                                        : nullptr;
}

// "hp", "en", or another kind, from the item catalog.
std::string kindOf(long long itemId) {
  // Items without a catalog entry or `custom_data` give an empty kind, which keeps them out of the
  // row.
  const Json* item = json::find(data().itemCatalog, std::to_string(itemId));
  const Json* custom = item != nullptr ? json::find(*item, "custom_data") : nullptr;
  return custom != nullptr ? json::getString(*custom, "type") : "";
}

// An item that would do nothing, is used up, still acts, or waits behind another.
bool refused(long long itemId) {
  const Json* evo = parts::ownActive();
  const Json* entry = inventoryEntry(itemId);
  // Written as "not above 0" so that a quantity that isn't a number is refused as well.
  if (evo == nullptr || entry == nullptr || !(json::getNumber(*entry, "quantity") > 0) || itemUseSent())
    return true;
  const std::string kind = kindOf(itemId);
  // Without `hpMax` the full `hp` is the maximum, as on the party buttons.
  const double max = json::getNumber(*evo, "hpMax", json::getNumber(*evo, "hp"));
  if (kind == "hp" && evo_records::hpLeft(*evo) >= max) return true;
  if (kind == "en" && json::getNumber(*evo, "enLeft") >= 100) return true;
  const Json* effect = json::find(*evo, "effect");
  // An effect that is still acting is listed in the evo's `effect` object under the item's id.
  return effect != nullptr && effect->is_object() && effect->contains(std::to_string(itemId));
}

void useItem(buttonsItem& button) {
  const long long itemId = button.itemId();
  const Json* user = parts::own();
  if (user == nullptr || refused(itemId)) return;
  // Set before sending, so that `refused` turns away further taps on any item while the flag
  // stands.
  itemUseSent() = true;
  parts::send(duel_requests::item(parts::ownPosition(),
                                  static_cast<int>(json::getInt(*user, "activeMonIndex")), itemId));
}

void openItemRow(Menu& menu) {
  const Json* user = parts::own();
  const Json* inventory = user != nullptr ? json::find(*user, "inventory") : nullptr;
  if (inventory == nullptr || !inventory->is_object()) return;
  // The group's y plus Bag's height is Bag's bottom edge. With Bag 28 high, the row's bottom edge
  // ends up 4 pixels above Bag's top.
  const double y = menu.bag->group->y + menu.bag->height - rowAbove;
  for (const auto& [key, entry] : inventory->items()) {
    const long long itemId = json::getInt(entry, "item_id");
    const std::string kind = kindOf(itemId);
    if (json::getString(entry, "category") != "health" || (kind != "hp" && kind != "en") ||
        itemId == unofferedItem)
      continue;
    // The number comes from the buttons made so far and not from the inventory's order, so skipped
    // items leave no gap in the row.
    menu.items.push_back(buttonsItem::create({.item = entry,
                                              .xPosition = parts::width() - rowEdge,
                                              .yPosition = y,
                                              .onEnded = useItem,
                                              .id = static_cast<int>(menu.items.size()) + 1},
                                             menu.bagGroup.get()));
  }
  for (const auto& item : menu.items) item->fade("in");
}

}  // namespace

namespace parts {

// Toggles the row. While it is closing the list isn't empty yet, so a tap then goes to
// `closeItemRow`, which ignores it, and the row can't reopen until the last button is gone.
void tapBag() {
  Menu* menu = open();
  if (menu == nullptr || !menu->bag) return;
  if (menu->items.empty()) return openItemRow(*menu);
  closeItemRow(*menu);
}

void closeItemRow(Menu& menu) {
  if (menu.items.empty() || menu.itemsClosing) return;
  menu.itemsClosing = true;
  // Each button leaves the list in its own completion, which destroys it. That has to happen after
  // this loop, since erasing would change the list being walked. The menu is fetched again because
  // it may have closed meanwhile, and the captured pointer is only compared, never followed.
  for (const auto& item : menu.items)
    item->fade("out", [button = item.get()] {
      Menu* open = parts::open();
      if (open == nullptr) return;
      std::erase_if(open->items, [button](const auto& made) { return made.get() == button; });
      // Only the last button to vanish lifts the guard, whichever that is.
      if (open->items.empty()) open->itemsClosing = false;
    });
}

}  // namespace parts

void updateItemsUsedTxt() {
  Menu* menu = parts::open();
  const Json* user = parts::own();
  if (menu == nullptr || !menu->bag || user == nullptr || parts::wild()) return;
  const double used = json::getNumber(*user, "itemsUsed");
  menu->bag->setCounter(std::to_string(static_cast<long long>(used)) + "/2");
  // At 1 used item the counter reads "1/2" and Bag stays usable. From 2 on, an open row is closed
  // and Bag takes no more taps.
  if (used < itemsMax) return;
  parts::closeItemRow(*menu);
  menu->bag->blocked = true;
  menu->bag->greyOut();
}

// Changes the number on an open row's button only; without a row, or without that item in it,
// nothing happens.
void updateItemQuantity(long long itemId, double quantity) {
  Menu* menu = parts::open();
  if (menu == nullptr) return;
  for (const auto& item : menu->items)
    if (item->itemId() == itemId) return item->setQuantity(quantity);
}

}  // namespace buttons
