#pragma once
// The roads of the world entry that pass through a screen first: the new
// player's, the terms' and the marked account's. Each ends in the ordinary
// entry (the asset download, then the world).
#include <functional>
#include <string>
#include <string_view>

namespace startup {

// The starter images, then (for a player without a name) the first
// customization screen, then the asset download and the world; a failed
// copy stops the entry with its status box.
void newPlayerRoad();
// The terms popup over the registration background; acceptance goes on
// with the deletion check.
void termsRoad();
// The reactivation popup; its button reactivates the account and enters.
void deletionRoad();
// The first customization screen, which calls `onRemove` once the player
// has confirmed a name; empty until that screen exists.
struct RoadSlots {
  std::function<void(std::function<void()> onRemove)> firstCustomization;
};
RoadSlots& roadSlots();

// Fills the three road slots of the entry.
void installRoads();

// Whole days left of a marked account after `remaining` seconds: none at a
// day or less, else one less than the days begun.
long long deletionDaysLeft(double remaining);
// The reactivation message of the language with the name (quoted) and the days.
std::string deletionMessage(std::string_view language, const std::string& userName, long long days);

}  // namespace startup
