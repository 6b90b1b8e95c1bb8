#pragma once
// The follower's field abilities on objects and the shock effect (the
// operations themselves are the actor's).

namespace actor_ability {

// Fills the shock slot of the actors and the ability slots of the head
// buttons with the player's follower.
void load();

}  // namespace actor_ability
