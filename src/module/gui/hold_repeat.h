#pragma once
// A step button held down: one step at once, then after 250 ms a step every
// 50 ms with the sound "tap", until a step says no further one may follow
// or the press ends.
#include <functional>

#include "platform/timer.h"

class hold_repeat {
 public:
  static constexpr double delayMs = 250;
  static constexpr double periodMs = 50;

  // Takes one step at once; `step` returns whether another may follow.
  void press(std::function<bool()> step);
  void release();

 private:
  platform::ScopedTimer delay;
  platform::ScopedTimer repeat;
};
