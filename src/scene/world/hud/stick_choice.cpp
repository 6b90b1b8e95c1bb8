// The two-zone stick's thresholds and its choice of walk, turn or stop.
#include "scene/world/hud/stick_choice.h"

#include <array>
#include <cmath>

namespace stick_choice {
namespace {

constexpr double walkPixels = 8;
constexpr double turnPixels = 2;

struct Axis {
  double size = 0;
  Choice choice{};
};

const std::array<std::string, 5> walkNames = {"stop", "down", "left", "up", "right"};
const std::array<std::string, 5> turnNames = {"stop", "turnDown", "turnLeft", "turnUp", "turnRight"};

Axis walkTo(int direction, double size, bool& latch) {
  latch = true;
  return {size, {.sequence = walkNames[direction], .walk = direction}};
}

Axis turnTo(int direction, double size) {
  return {size, {.sequence = turnNames[direction], .turn = direction}};
}

// One axis: `toward` is the direction of a positive displacement, `away` of a negative one.
Axis readAxis(double delta, int toward, int away, const Thresholds& limits, bool& latch) {
  const double size = std::abs(delta);
  const int direction = delta > 0 ? toward : away;
  if (size > limits.walk) return walkTo(direction, size, latch);
  if (size > limits.turn && !latch) return turnTo(direction, size);
  return {};
}

}  // namespace

Thresholds forScale(double scaleN) {
  return {.walk = walkPixels * scaleN, .turn = turnPixels * scaleN};
}

Choice choose(double dx, double dy, const Thresholds& limits, bool& latch) {
  const Axis horizontal = readAxis(dx, 4, 2, limits, latch);
  const Axis vertical = readAxis(dy, 1, 3, limits, latch);
  if (vertical.size < horizontal.size) return horizontal.choice;
  if (horizontal.size < vertical.size) return vertical.choice;
  return {};
}

}  // namespace stick_choice
