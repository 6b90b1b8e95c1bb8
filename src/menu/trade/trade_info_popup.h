#pragma once
// The notice on the 72-hour trade lock of purchased items and evos: one fixed
// text, whatever the picker that opens it asks about.
#include <memory>

#include "module/hooks.h"
#include "module/popups/info_dialog.h"

namespace trade_info_popup {

// The notice in the player's language, listed on the record's open menus.
std::shared_ptr<info_dialog> create(InfoDialogOptions options = {}, platform::Group* parent = nullptr);
// Fills the pickers' trade-lock slot.
void install();

}  // namespace trade_info_popup
