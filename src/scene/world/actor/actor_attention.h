#pragma once
// A wild evo that noticed the player: its way to the player on the map's
// encounter grid, reported to the server, which may let it chase the player.
class actor;

namespace actor_attention {

// Sends "evoAttentionAccept" with the turning points of the evo's path to
// the player; nothing without an encounter grid or a path.
void checkForPathLength(actor& evo);
// Fills the actor's slot.
void load();

}  // namespace actor_attention
