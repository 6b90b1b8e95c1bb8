#pragma once
// The battle screen: one duel at a time over the world, which stays loaded
// underneath. It opens from the duel record of the last battle push, plays
// the first pick's timer and the entrance, sways the camera, and closes once
// (with "continueAfterDuel", unless told not to send it).
#include <functional>
#include <string>
#include <string_view>

#include "platform/json.h"

struct DuelView;
class monBar;
class vivo;
namespace battle_screen {
struct Layers;
}

namespace battle {

// Registers the module on the world's battle slots and the session's
// `finishBattle` (a lost link closes the screen without sending).
void install();

// Opens the own duel's screen from `duel` of the player's record and opens
// the first pick. A screen still open or closing is taken down first, as
// by `close`.
void startUp();
// The entrance of the "initDuel" push: `initEvos`, `bothKo`.
void initDuel(const Json& push);
// "Ready!" on the own trainer bar for "player", else on the opponent's.
void firstEvoReady(std::string_view side);
// The first pick's timer bars.
void updateSwapTimer(double max, double current);
// The own panel fades in and fills; 200 ms later the callback, or the
// panels' effect icons without one.
void showOwnStats(std::function<void()> callback = {});
// A side's active evo without a portal, with its panel.
void showActiveEvo(std::string_view side);
// An own duel was decided: 500 ms later the result screen (when the
// deciding result carries `leveling`) or the close.
void preFinish(const std::string& defeated, const Json& resultTable);
// Closes the open screen; only its first call does anything.
void finish(bool noSend = false);
// Starts the camera sway (the first "duelSync").
void swayCamera();
// Takes the open screen down at once, leaving the world as it is and
// sending nothing, and keeps a screen still fading out from its fade end's
// request (a new battle replaces them; the exit; tests).
void close();

// The open screen's duel, layers, evo sprites and trainer bars ("player"
// or "enemy"), or nullptr.
DuelView* duelView();
const battle_screen::Layers* layers();
vivo* evoSprite(std::string_view side);
monBar* trainerBar(std::string_view side);

}  // namespace battle
