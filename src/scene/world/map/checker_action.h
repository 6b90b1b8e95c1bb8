#pragma once
// The action key: who the player addresses on the tile ahead, or on the one
// behind it, and the request that asks what that actor offers.
#include <string_view>

namespace checker {

// Whether an actor with this `activateDir` ("all", "down", "upDown", "top",
// "topDown", "left", "right", "leftRight") can be addressed by a player facing
// `facing` (1 down, 2 left, 3 up, 4 right).
bool sideAllows(std::string_view activateDir, int facing);

// What the action key does for the player on (x, y) facing `direction`: it
// addresses the actor one tile ahead, or two ahead when the first tile holds
// nobody to address, and asks the server what it offers (the reply raises
// its head buttons), collects a drop, makes the own follower hop, or toggles
// another player's head buttons. True when it found an actor to address.
bool checkAction(int x, int y, int direction);

}  // namespace checker
