#pragma once
// The battle camera's sway: the camera group drifts 25 pixels either way
// around its centre, 0.2 pixel a frame across and 0.02 down and up, on a
// repeating timer kept in `battleCameraTimer` of the record (played steps
// pause it, "duelReady" resumes it, the screen's close cancels it).
namespace platform {
class Group;
}

namespace battle_sway {

inline constexpr double reach = 25;
inline constexpr double stepX = 0.2;
inline constexpr double stepY = 0.02;

// Starts the sway of the camera group; the centre is where the group stands
// the first time in the run, kept apart for own and watched battles.
void start(platform::Group& camera, bool watched);
// One step of the sway.
void step(platform::Group& camera, bool watched);
// Cancels the timer and clears `battleCameraTimer`.
void cancel();
// Forgets the centres and directions (tests: a fresh run).
void reset();

}  // namespace battle_sway
