#pragma once
// The surf mini-game on an actor: the board under it and the boost's wake
// behind it, with the boost's looping sound.
#include <string>

#include "platform/json.h"

class actor;

namespace actor_surf {

// The board sprite of each colour 1 to 4.
inline constexpr long long boardSprites[] = {572, 949, 950, 951};

// The channel of an actor's boost sound.
std::string boostChannel(const actor& a);
// Puts the actor on a board of colour 1 to 4 (missing: 1; another value: 1
// with a console line), replacing a board it has; the actor surfs and swims
// from now on. The player also tells the server. Nothing without the board's
// catalog entry or sheet (console line).
void callSurfBoard(actor& a, const Json& color = {});
// Takes the board and the boost away; the player also tells the server. The
// surfing flags are the callers' to clear.
void removeSurfBoard(actor& a);
// Starts the boost's wake and its sound on an actor on a board without one;
// otherwise nothing.
void surfBoost(actor& a);
// Ends the boost's wake and its sound.
void stopSurfBoost(actor& a);
// Fills the actor's board slot.
void load();

}  // namespace actor_surf
