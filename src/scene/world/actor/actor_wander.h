#pragma once
// Wandering by a movement pattern on a repeating timer, and the markers the
// server drives over an actor's head: the action marker with its hop and
// bounce, the in-duel box and the rage charge. Every draw comes from the
// seedable source of the record.
#include <functional>
#include <string_view>

class actor;

namespace actor_wander {

// Wanders by the actor's `movement` every `stepTime` ms: a turn on the spot
// or one plain step inside the pattern's rectangle from the base tile.
// Nothing without a plane position for its map, for "Static", or while it
// already wanders; an unreadable step time says so on the console.
void start(actor& a);
// The action marker shows and the actor hops; `loop` bounces the marker on
// (with "attention") until updateRageFrame(0); `callback` 370 ms after the hop.
void action(actor& a, bool loop = false, std::function<void()> callback = {});
// "show" shows the in-duel box; anything else hides it.
void manageInDuelBox(actor& a, std::string_view event);
// 0 hides the action marker and ends its bounce (for the player, its rage
// with it); 1 to 50 pick the marker's frame.
void updateRageFrame(actor& a, double charge);

}  // namespace actor_wander
