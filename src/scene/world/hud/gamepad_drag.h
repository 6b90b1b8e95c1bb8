#pragma once
// The touch pad's reading of a drag: a floating stick centred where the
// finger came down, in screen units (they do not scale with `scaleN`).

namespace gamepad_drag {

constexpr double deadZone = 7;        // at most this on an axis counts as none
constexpr double walkThreshold = 35;  // beyond this the drag walks and latches

enum class Kind { none, walk, turn };

struct Choice {
  Kind kind = Kind::none;
  int direction = 0;  // 1 down, 2 left, 3 up, 4 right
  bool operator==(const Choice&) const = default;
};

// What a drag of (dx, dy) from the start point asks. A walk sets the latch;
// while it is set, a short drag asks nothing, so the walk goes on. In the
// surf game a short drag steers instead of turning. The axis with the larger
// displacement wins; equal ones ask nothing.
Choice choose(double dx, double dy, bool& latch, bool surfing);

}  // namespace gamepad_drag
