// The detail panel's attack tab on the null renderer with the fixture
// world's catalogs (targets in the release build: the view of an evo with 20
// attacks under 0.5 ms; a preview opened with its first frame under 2 ms).
#include <benchmark/benchmark.h>

#include "evo_world.h"
#include "menu/mon_detail/attack_detail.h"
#include "menu/mon_detail/panel_right.h"

namespace {

Json evoWithAttacks(int count) {
  Json pool = Json::array();
  for (int k = 0; k < count; ++k) pool.push_back(k % 16 + 1);
  return {{"unique_id", 1}, {"evo_id", 1}, {"lvl", 4}, {"hp", 30}, {"hp_left", 30}, {"attack_pool", pool}};
}

void openAttackView(benchmark::State& state) {
  evoWorld();
  const std::unique_ptr<panel_right> panel = panel_right::init({.monData = evoWithAttacks(20)});
  for (auto _ : state) {
    panel->openView("attack");
    benchmark::DoNotOptimize(panel->view.get());
  }
}
BENCHMARK(openAttackView);

void openPreview(benchmark::State& state) {
  platform::Runtime& runtime = evoWorld();
  const Json evo = evoWithAttacks(4);
  for (auto _ : state) {
    const std::shared_ptr<attack_detail> shown =
        attack_detail::create(centredOnDisplay({.attackId = 1, .monData = evo}));
    runtime.step();
    state.PauseTiming();
    shown->remove();
    state.ResumeTiming();
  }
}
BENCHMARK(openPreview);

}  // namespace
