// The pedia's species list on the null renderer: building it for a player
// who has met 1,000 pedia numbers (every third one caught), plus one frame;
// and the entry panel showing one caught species after another.
#include <benchmark/benchmark.h>

#include <string>

#include "data/data.h"
#include "evo_world.h"
#include "menu/pedia/panel_commander.h"
#include "menu/pedia/panel_info.h"

namespace {

constexpr int species = 1000;

platform::Runtime& thousandSpecies() {
  platform::Runtime& runtime = menuGround();
  Data& d = data();
  d.evoCatalog = Json::object();
  Json pedia = Json::object();
  for (int id = 1; id <= species; ++id) {
    const std::string key = std::to_string(id);
    d.evoCatalog[key] = {{"evo_id", id},
                         {"evo_index", id},
                         {"evo_name", "Species " + key},
                         {"sprite_id", id},
                         {"evo_title", {{"EN-US", "The number " + key}}},
                         {"description", {{"EN-US", "A species of the benchmark, one of a thousand."}}},
                         {"height", 1.2},
                         {"weight", 30},
                         {"evo_type", Json::array({"fire", "water"})}};
    pedia[key] = id % 3 == 0 ? 2 : 1;
  }
  d.playerData = {{"preferences", {{"user_language", "EN-US"}}}, {"pedia", pedia}};
  return runtime;
}

void buildSpeciesList(benchmark::State& state) {
  platform::Runtime& runtime = thousandSpecies();
  for (auto _ : state) {
    auto list = panel_commander::init({.x = 10, .y = 100}, nullptr);
    runtime.step();
    state.PauseTiming();
    list.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(buildSpeciesList)->Unit(benchmark::kMillisecond);

void showEntries(benchmark::State& state) {
  platform::Runtime& runtime = thousandSpecies();
  auto panel = panel_info::init({.x = 130, .y = 100}, nullptr);
  long long evoId = 0;
  for (auto _ : state) {
    evoId = evoId % species + 3;
    panel->setSelection(evoId);
    runtime.step();
  }
}
BENCHMARK(showEntries);

}  // namespace
