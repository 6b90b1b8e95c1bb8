#pragma once
// The hyperloop cars of the world: a car departs (waits, lifts, waits and
// speeds away to the left), arrives (glides in from the right, slows to its
// stop, lets off steam and settles) or crosses from the right to an x. The
// animations move the car's picture frame by frame; the car keeps its tile.
#include <functional>

#include "data/world_records.h"
#include "platform/json.h"

namespace hyperloop {

// The picture's place at the stop, lifted, and where an arrival or a
// crossing comes in from.
inline constexpr double stopY = 26;
inline constexpr double liftedY = 24;
inline constexpr double arrivalStartX = 1000;
inline constexpr double crossingStartX = 1500;

// The departure of the car `carId` of the map to `targetX`; `onGone` runs
// once, as the car hides. A running departure or arrival stops where it is.
void startHyperloop(long long carId, MapId mapId, const Json& targetX, std::function<void()> onGone = {});
// The arrival; `onSettled` runs once, as the car has settled on its stop.
void callHyperloop(long long carId, MapId mapId, std::function<void()> onSettled = {});
// The crossing from the right to `targetX` in `timeMs`; the car hides at the end.
void moveByHyperloop(long long carId, MapId mapId, double timeMs, const Json& targetX);

// Ends a running ride where it is, as a map change or the unload of the car's map does.
void stopRide();

}  // namespace hyperloop
