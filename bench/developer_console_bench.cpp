#include <benchmark/benchmark.h>

#include <string>

#include "data/data.h"
#include "machine_load.h"
#include "module/developer_console.h"
#include "platform/runtime.h"

namespace {

constexpr int heldLines = 10'000;
constexpr int linesPerFrame = 100;  // a burst; the frames run the console's timers

// One line added to the developer console while it holds 10,000, on the null
// renderer, with a frame after every 100 lines.
void addMessageWith10000Held(benchmark::State& state) {
  platform::Runtime& runtime = platform::resetRuntime();
  resetData();
  data().contentWidth = 480;
  data().contentHeight = 320;
  developer_console::load();
  developer_console::create();
  for (int i = 0; i < heldLines; ++i) {
    developer_console::addMessage("Unknown action: held line " + std::to_string(i));
    if (i % linesPerFrame == 0) runtime.step();
  }
  runtime.step();
  const std::string line = "Unknown action: uSomething {\"mapId\":1,\"x\":12,\"y\":9}";
  int added = 0;
  for (auto _ : state) {
    developer_console::addMessage(line);
    if (++added % linesPerFrame == 0) runtime.step();
  }
  reportLoadAverage(state);
  developer_console::unload();
  resetData();
}
BENCHMARK(addMessageWith10000Held)->Unit(benchmark::kMicrosecond);

}  // namespace
