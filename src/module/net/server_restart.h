#pragma once
// The banner that announces a server restart at the top of the screen: made
// by the first "serverRestart" push, its time replaced by later ones, and
// removed only when the lost link is reconnected.
#include <optional>
#include <string>

namespace server_restart {

// Builds the banner, or replaces its time, and brings it to the front.
void show(const std::string& timeLeft);
void remove();
// The banner's text, or nothing while none stands.
std::optional<std::string> shownText();
// Fills the reconnect's removal slot.
void install();

}  // namespace server_restart
