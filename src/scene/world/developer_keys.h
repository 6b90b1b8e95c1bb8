#pragma once
// The developer keys: shortcuts on desktops for the accounts listed in the
// build setting of developer user ids (walking through walls, screenshots,
// the storage, height levels, a fast run and the map zoom). Silent while a
// keyboard takes typed text, and for every other account.
#include "platform/events.h"

namespace developer_keys {

// Listens to the application's keys for the rest of the run; a second call
// keeps the one listener.
void install();
// One key event as the listener gets it; it consumes none.
bool onKey(const platform::KeyEvent& event);

}  // namespace developer_keys
