// The held step buttons of the bag's and the wardrobe's checkouts.
#include "module/gui/hold_repeat.h"

#include <utility>

#include "module/sound/sound_service.h"

void hold_repeat::press(std::function<bool()> step) {
  // Drops the timers of an earlier press, so two presses never step side by side.
  release();
  if (!step()) return;
  delay =
      platform::timer::performWithDelay(delayMs, [this, step = std::move(step)](const platform::TimerEvent&) {
        // The first repeated step comes one period after the delay, 300 ms into the press. Zero
        // iterations means no end, so only a refusing step or release stops it.
        repeat = platform::timer::performWithDelay(periodMs,
                                                   [this, step](const platform::TimerEvent&) {
                                                     sound_service::playSound("tap");
                                                     if (!step()) repeat.reset();
                                                   },
                                                   {.iterations = 0});
      });
}

void hold_repeat::release() {
  delay.reset();
  repeat.reset();
}
