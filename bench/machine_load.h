// The machine's load beside a figure: other work on the cores moves timings.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdlib>

inline void reportLoadAverage(benchmark::State& state) {
  double lastMinute = 0;
  if (getloadavg(&lastMinute, 1) == 1) state.counters["load_1min"] = lastMinute;
}
