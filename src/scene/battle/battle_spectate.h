#pragma once
// Watching another player's duel: the screen opened in its framed form from
// the "spectatorJoin" push, the sides as they stand, the spectator counter,
// and leaving by a tap outside the frame.
#include <cstddef>
#include <string>
#include <string_view>

namespace battle_spectate {

// Fills the battle's `spectatorJoin` and `updateSpectators` steps.
void install();

void spectatorJoin();
// The counter of the screen open: the word of the player's language, ": "
// and the number, hidden without spectators.
void updateSpectators();
// The counter's text for that many spectators in that language ("" for none).
std::string counterText(std::string_view language, std::size_t count);

}  // namespace battle_spectate
