// The touch pad's drag rules: dead zone, turn, walk and the walk latch.
#include "scene/world/hud/gamepad_drag.h"

namespace gamepad_drag {
namespace {

struct Axis {
  double size = 0;
  Choice choice{};
};

// One axis: `toward` is the direction of a positive displacement, `away` of a negative one.
Axis readAxis(double delta, int toward, int away, bool& latch, bool surfing) {
  if (delta >= -deadZone && delta <= deadZone) return {};
  const double size = delta > 0 ? delta : -delta;
  const int direction = delta > 0 ? toward : away;
  if (size > walkThreshold) {
    latch = true;
    return {size, {Kind::walk, direction}};
  }
  if (latch) return {size, {}};
  return {size, {surfing ? Kind::walk : Kind::turn, direction}};
}

}  // namespace

Choice choose(double dx, double dy, bool& latch, bool surfing) {
  // The horizontal axis first, so a latch it sets already holds for the vertical one.
  const Axis horizontal = readAxis(dx, 4, 2, latch, surfing);
  const Axis vertical = readAxis(dy, 1, 3, latch, surfing);
  if (vertical.size < horizontal.size) return horizontal.choice;
  if (horizontal.size < vertical.size) return vertical.choice;
  return {};
}

}  // namespace gamepad_drag
