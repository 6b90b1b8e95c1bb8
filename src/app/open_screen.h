#pragma once
// The developer option that opens a screen by name once the player is in
// the world, as its opener in the game would.
#include <string>
#include <string_view>

#include "platform/listeners.h"

namespace open_screen {

// The names the option takes, for the usage text: "evo, evo:growth, ...".
std::string names();
bool knows(std::string_view name);
// Waits for the world's first actors, then opens the named screen once.
[[nodiscard]] platform::Subscription onceInWorld(std::string name);

}  // namespace open_screen
