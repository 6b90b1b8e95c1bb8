#pragma once
// The exit dialog: asks whether to end the game and ends the program at once
// on its one button, sending nothing.
#include <memory>

#include "module/popups/info_dialog.h"

namespace turnOffPopup {

// The dialog in the player's language; the texts, the size and the button are its own.
std::shared_ptr<info_dialog> create(InfoDialogOptions options = {}, platform::Group* parent = nullptr);

}  // namespace turnOffPopup
