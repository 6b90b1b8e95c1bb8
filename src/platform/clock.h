#pragma once
#include <chrono>

// The frame clock. Manual in tests (every tick is exactly 1000/60 ms, so
// timers and transitions are deterministic); wall time in runs.
namespace platform {

class Clock {
 public:
  enum class Mode { Manual, Wall };
  static constexpr double frameMs = 1000.0 / 60.0;
  // A wall-time frame never counts more than this, so a stall does not fast-forward the game.
  static constexpr double maxFrameMs = 250.0;

  explicit Clock(Mode mode = Mode::Manual);

  Mode mode() const { return mode_; }
  // Time of the current frame in ms since the clock started.
  double now() const { return time; }
  // ms between the previous frame and this one.
  double delta() const { return lastDelta; }
  long long frames() const { return frameCount; }
  // Moves on to the next frame.
  void tick();
  // Forgets the real time that passed since the last tick (after a suspension).
  void skipGap();

 private:
  using WallClock = std::chrono::steady_clock;
  Mode mode_;
  long long frameCount = 0;
  double time = 0;
  double lastDelta = 0;
  WallClock::time_point lastTick = WallClock::now();
};

}  // namespace platform
