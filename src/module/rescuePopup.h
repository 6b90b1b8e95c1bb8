#pragma once
// The rescue dialog: names the service, says what it does and confirms it on
// one button that shows the price.
#include <memory>

#include "module/popups/info_dialog.h"

namespace rescuePopup {

// The dialog in the player's language; the caller gives centerButtonFunction and onCancel.
std::shared_ptr<info_dialog> create(InfoDialogOptions options = {}, platform::Group* parent = nullptr);

}  // namespace rescuePopup
