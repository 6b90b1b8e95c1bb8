#pragma once
// The follower's stone breaking and shock on objects, and the shock effect
// (the operations themselves are the actor's).

namespace actor_stonebreak {

// Fills the shock slot of the actors and the ability slots of the head
// buttons with the player's follower.
void load();

}  // namespace actor_stonebreak
