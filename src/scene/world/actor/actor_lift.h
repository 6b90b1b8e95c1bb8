#pragma once
// The riders of an animated object: they stand on its top through every
// frame of its sequence, and a dropping lift sets them down beside it.
#include <string>

class actor;

namespace actor_lift {

// Carries the riders in `actorStanding` of a sheet actor through its sequence.
void carryRiders(actor& lift, const std::string& sequence);
// At the sequence's end the riders stand on the tile row of the lift's top;
// a raised rider may step down again.
void settleRiders(actor& lift);

}  // namespace actor_lift
