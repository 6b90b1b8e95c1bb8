#include "platform/clock.h"

#include <algorithm>

namespace platform {

Clock::Clock(Mode mode) : mode_(mode) {}

void Clock::tick() {
  ++frameCount;
  const double before = time;
  if (mode_ == Mode::Manual) {
    // From the frame count, not by adding up: frame 60 is exactly 1000 ms.
    time = static_cast<double>(frameCount) * 1000.0 / 60.0;
  } else {
    const auto current = WallClock::now();
    const double real = std::chrono::duration<double, std::milli>(current - lastTick).count();
    lastTick = current;
    time += std::clamp(real, 0.0, maxFrameMs);
  }
  lastDelta = time - before;
}

void Clock::skipGap() {
  lastTick = WallClock::now();
}

}  // namespace platform
