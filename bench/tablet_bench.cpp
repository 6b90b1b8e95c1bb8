// The tablet on the null renderer: opening it with its nine apps and three
// counting badges, plus one frame.
#include <benchmark/benchmark.h>

#include "evo_world.h"
#include "menu/vezuzera/vezuzera.h"

namespace {

void openTablet(benchmark::State& state) {
  platform::Runtime& runtime = evoWorld();
  Data& d = data();
  d.currentTime = {{"hours", 8}, {"minutes", "05"}, {"timestamp", 100000}};
  d.userInventory = {{"16", {{"quantity", 1500}}}, {"17", {{"quantity", 80}}}};
  d.playerData["notification"] = {
      {"1", {{"notification_id", 1}, {"notification_type", "skillReady"}}},
      {"2", {{"notification_id", 2}, {"notification_type", "contactNotification"}}},
      {"3", {{"notification_id", 3}, {"notification_type", "dailyJob"}}}};
  for (auto _ : state) {
    const auto tablet = vezuzera::create({});
    runtime.step();
    state.PauseTiming();
    tablet->remove();
    state.ResumeTiming();
  }
}
BENCHMARK(openTablet);

}  // namespace
