#pragma once
// The player's controls of the surf mini-game on the map: the exit button
// with its question, the boost button showing the fish collected, the key
// that asks the question, the player sent surfing; and the end of it all.
#include <string_view>

class actor;

namespace surf_game {

// "start" puts up the controls (replacing earlier ones) and sets the player
// moving on its own; "stop" does nothing.
void surfMove(actor& player, std::string_view mode);
// The boost button's frame for `fishCollected` of the record: released, or
// held while the button shows fully.
void showFishCount();
// Takes the surf controls away (button group, exit question, boost button,
// key) and clears the fish count. Nothing when none are up.
void removeSurfButtons();
// Ends the surf game on this client: the player's board and boost, its
// surfing state, speed and stance, the lap clock and the controls; the
// summon box and the run button come back.
void endSurfGame();
// Fills the session's slot that takes the controls away.
void load();

}  // namespace surf_game
