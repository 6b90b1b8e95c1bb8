// The grant, title and fertility slots filled with their popups.
#include "module/item_popups.h"

#include "module/grantPopup.h"
#include "module/grantTitlePopup.h"
#include "module/hooks.h"
#include "module/itemInfoPopup.h"
#include "scene/world/screen_slots.h"
#include "scene/world/script/script_screens.h"

namespace item_popups {

// Each slot is assigned afresh, so running this twice leaves the same result.
void install() {
  screen_slots::slots().screens.newGrantPopup = [](const screen_slots::GrantPopupOptions& grant) {
    // Only "mon" passes through as it is; another value, an empty one included, becomes "item".
    grantPopup::create({.theType = grant.theType == "mon" ? "mon" : "item",
                        .itemId = grant.itemId,
                        .evoId = grant.evoId,
                        .spriteId = grant.spriteId,
                        .quantity = grant.quantity,
                        .text = grant.text,
                        .onClose = grant.onClose});
  };
  // Taken by value so that the text and the callback can be moved on into the popup.
  script_screens::slots().grantTitlePopup = [](script_screens::GrantTitleOptions title) {
    grantTitlePopup::create({.titleText = std::move(title.titleText), .onClose = std::move(title.onClose)});
  };
  // No item id is passed, since this form explains fertility.
  hooks::slots().evoPanel.openFertilityInfo = [] { itemInfoPopup::create({.fertility = true}); };
}

}  // namespace item_popups
