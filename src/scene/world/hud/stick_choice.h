#pragma once
// The two-zone stick's reading of a drag: thresholds in screen units fixed
// when the stick is made, and the sequence its image shows.
#include <string>

namespace stick_choice {

struct Thresholds {
  double walk = 0;
  double turn = 0;
};
// 8 and 2 virtual pixels at the scale `scaleN`.
Thresholds forScale(double scaleN);

struct Choice {
  std::string sequence = "stop";  // "stop", "down", "turnDown", "left", ...
  int walk = 0;                   // a direction to walk, or 0
  int turn = 0;                   // a direction to face, or 0
  bool operator==(const Choice&) const = default;
};

// What a drag of (dx, dy) from the start point asks. Unlike the touch pad a
// drag back within the walk threshold asks to stop, latch or not; the latch
// only keeps a short drag from turning once it walked.
Choice choose(double dx, double dy, const Thresholds& limits, bool& latch);

}  // namespace stick_choice
