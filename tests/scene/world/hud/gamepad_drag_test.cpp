// The touch pad's and the two-zone stick's reading of drags, move by move
// within one touch.
#include "scene/world/hud/gamepad_drag.h"

#include <gtest/gtest.h>

#include <vector>

#include "scene/world/hud/stick_choice.h"

namespace {

using gamepad_drag::Choice;
using gamepad_drag::Kind;

// One drag position, measured from where the touch began and not from the move before, with the
// choice it must give.
struct Move {
  double dx;
  double dy;
  Choice expected;
};

// The moves of a trace belong to one touch, so what one of them latches affects those after it.
struct Trace {
  const char* name;
  bool surfing;
  std::vector<Move> moves;
};

constexpr Choice none{};
// Directions are 1 down, 2 left, 3 up and 4 right. Since y grows downwards, a drag of (0, -8) is
// up.
constexpr Choice walk(int d) {
  return {Kind::walk, d};
}
constexpr Choice turn(int d) {
  return {Kind::turn, d};
}

}  // namespace

TEST(GamepadDrag, ATouchTurnsWalksAndHoldsItsWalkUntilItEnds) {
  // Both limits are exclusive: 7 does nothing and 8 turns, 35 still turns and 36 walks. After a
  // walk the latch suppresses turns, so (20, 0) gives none, which leaves the walk running and is
  // not a stop. Surfing skips the turn, so a drag of 10 already walks.
  const std::vector<Trace> traces = {
      {"a short drag turns, a long one walks", false, {{20, 0, turn(4)}, {36, 0, walk(4)}}},
      {"pulling back keeps the walk", false, {{36, 0, walk(4)}, {20, 0, none}, {0, 0, none}}},
      {"the dead zone is seven", false, {{7, 0, none}, {-7, 7, none}, {8, 0, turn(4)}, {0, -8, turn(3)}}},
      {"thirty-five still turns", false, {{-35, 0, turn(2)}, {0, 35, turn(1)}}},
      {"equal sizes do nothing", false, {{20, 20, none}, {-40, 40, none}}},
      {"the larger axis wins", false, {{20, -21, turn(3)}, {-30, 29, turn(2)}}},
      {"a walk right switches down", false, {{36, 0, walk(4)}, {36, 37, walk(1)}, {10, 20, none}}},
      {"a latch set across keeps short drags quiet", false, {{40, 0, walk(4)}, {0, -20, none}}},
      {"surfing steers with a short drag", true, {{10, 0, walk(4)}, {0, 12, walk(1)}, {-50, 0, walk(2)}}},
  };
  for (const Trace& trace : traces) {
    // Carried through the whole trace because choose updates it, and fresh for the next one.
    bool latch = false;
    for (size_t at = 0; at < trace.moves.size(); ++at) {
      const Move& move = trace.moves[at];
      EXPECT_EQ(gamepad_drag::choose(move.dx, move.dy, latch, trace.surfing), move.expected)
          << trace.name << ", move " << at;
    }
  }
}

TEST(StickChoice, ThresholdsScaleAndAReturnWithinTheWalkThresholdStops) {
  const stick_choice::Thresholds limits = stick_choice::forScale(3);
  // At scale 3 the limits are 8 * 3 = 24 and 2 * 3 = 6.
  EXPECT_EQ(limits.walk, 24);
  EXPECT_EQ(limits.turn, 6);
  struct Step {
    double dx, dy;
    stick_choice::Choice expected;
  };
  // Here, unlike on the pad, an empty choice after a walk is a stop. (-25, 10) passes 24 and
  // latches, so (-10, 0) stops, though without the latch it would exceed 6 and turn left. The last
  // step is a tie between the axes and gives nothing.
  const std::vector<Step> steps = {
      {5, 0, {}},
      {7, 0, {.sequence = "turnRight", .turn = 4}},
      {0, -7, {.sequence = "turnUp", .turn = 3}},
      {-25, 10, {.sequence = "left", .walk = 2}},
      {-10, 0, {}},  // latched: back within the walk threshold stops
      {0, 30, {.sequence = "down", .walk = 1}},
      {25, -25, {}},
  };
  // Shared by all steps, so their order matters.
  bool latch = false;
  for (const Step& step : steps)
    EXPECT_EQ(stick_choice::choose(step.dx, step.dy, limits, latch), step.expected)
        << step.dx << ", " << step.dy;
}
