#pragma once
// What the keys, the touch pad and the two-zone stick share: the player's
// state as they read it, its step and turn, the action key, and the head
// button they hold and press over the actor whose bubbles are up.
class actor;

namespace hud_input {

// The player's actor, or nullptr.
actor* player();
// Not moving, not stopped, not in a hop: a new step may start.
bool canStep(const actor& player);
// `movement` of the record holds a direction.
bool movementIsDirection();
// The player's step routine, which keeps stepping while `movement` asks for it.
void startStep(actor& player);
// Faces the player that way: a seated player gets the seat check.
void turnTo(actor& player, int direction);
// The action key for the player's tile and facing; true when it addressed someone.
bool pressActionKey(const actor& player);

// The bubbles go when the player walked since they came up.
void dropStaleBubbles();
// Holds the first "onAbility" head button (else the first); false without buttons.
bool holdHeadButton();
// Moves the hold by one button to the left (-1) or the right (+1); false when
// nothing is held or no button lies there.
bool moveHold(int step);
// Presses the held button; false when none is held.
bool pressHeld();
// Lets go of the held button without pressing it.
void releaseHold();

}  // namespace hud_input
