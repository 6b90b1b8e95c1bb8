/*
 * Measures what one runtime step costs while display objects, transitions and timers are all
 * alive. The scene is built once before the loop, so each iteration times a single step of the
 * same populated runtime. Counters read after the loop report how many transitions and timers are
 * still held and how often callbacks ran per step.
 */
#include <benchmark/benchmark.h>

#include "platform/display.h"
#include "platform/runtime.h"
#include "platform/timer.h"
#include "platform/transition.h"

namespace {

// One frame of a busy screen: 10,000 display objects (100 groups of 99
// rectangles), 1,000 of them moving under endless transitions, and 1,000
// repeating timers, drawn by the null renderer.
void frameStep(benchmark::State& state) {
  platform::Runtime& rt = platform::resetRuntime();
  long long fired = 0;
  std::vector<platform::ScopedTimer> timers;
  int moving = 0;
  for (int g = 0; g < 100; ++g) {
    platform::Group* group = platform::newGroup(nullptr);
    group->x = g * 4;
    for (int i = 0; i < 99; ++i) {
      platform::Rect* rect = platform::newRect(group, i, g, 4, 4);
      // Picks i = 0, 10, ..., 90, ten rectangles per group, so the 100 groups reach exactly 1,000.
      if (i % 10 == 0 && moving < 1000) {
        ++moving;
        platform::transition::to(rect, {.time = 500.0 + i,
                                        .x = i + 50.0,
                                        .alpha = 0.2,
                                        .transition = platform::easing::inOutQuad,
                                        .iterations = 0});
      }
    }
  }
  // Delays run from 16 to 215 ms with five timers on each, which spreads the firing over many
  // frames.
  for (int t = 0; t < 1000; ++t)
    timers.emplace_back(platform::timer::performWithDelay(
        16.0 + t % 200, [&fired](const platform::TimerEvent&) { ++fired; }, {.iterations = 0}));

  for (auto _ : state) rt.step();

  state.counters["transitions"] = static_cast<double>(rt.transitions().running());
  state.counters["timers"] = static_cast<double>(rt.timers().pending());
  state.counters["timer_fires_per_frame"] =
      benchmark::Counter(static_cast<double>(fired), benchmark::Counter::kAvgIterations);
  // The callbacks hold a reference to the local fired, so the timers go before this function
  // returns.
  timers.clear();
  platform::resetRuntime();
}

}  // namespace

BENCHMARK(frameStep)->Unit(benchmark::kMicrosecond);
