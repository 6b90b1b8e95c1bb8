// The camera sway with its centre and directions kept for the run.
#include "scene/battle/battle_sway.h"

#include <optional>

#include "data/data.h"
#include "platform/display.h"
#include "platform/geometry.h"
#include "platform/timer.h"

namespace battle_sway {
namespace {

constexpr double periodMs = 0.1;  // shorter than a frame: one step per frame

struct Sway {
  std::optional<platform::Point> centre;
  double dirX = -1;  // starts moving left
  double dirY = 1;   // and down
};

Sway& sway(bool watched) {
  static Sway own;
  static Sway spectated;
  return watched ? spectated : own;
}

// Moves one coordinate on and turns it past the reach.
void drift(double& value, double& direction, double centre, double by) {
  if (direction > 0 && value > centre + reach) direction = -1;
  if (direction < 0 && value < centre - reach) direction = 1;
  value += direction * by;
}

}  // namespace

void start(platform::Group& camera, bool watched) {
  cancel();
  const platform::Handle<platform::Group> handle(&camera);
  data().battleCameraTimer =
      platform::timer::performWithDelay(periodMs,
                                        [handle, watched](const platform::TimerEvent&) {
                                          if (platform::Group* group = handle.get()) step(*group, watched);
                                        },
                                        {.iterations = 0, .owner = handle});
}

void step(platform::Group& camera, bool watched) {
  Sway& s = sway(watched);
  if (!s.centre) s.centre = platform::Point{camera.x, camera.y};
  drift(camera.x, s.dirX, s.centre->x, stepX);
  drift(camera.y, s.dirY, s.centre->y, stepY);
}

void cancel() {
  data().battleCameraTimer.cancel();
  data().battleCameraTimer = {};
}

void reset() {
  sway(false) = {};
  sway(true) = {};
}

}  // namespace battle_sway
