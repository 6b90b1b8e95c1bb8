// The EVO screen on the null renderer with the fixture world's catalogs:
// opening it on five rows with the stats view, plus one frame; switching
// between rows.
#include <benchmark/benchmark.h>

#include "evo_world.h"
#include "menu/mon_detail/mon_detail.h"

namespace {

// Ids, evo ids and store positions all run from 1 to 5 together, so the row at position 3 shows
// evo 3.
Json partyOfFive() {
  Json party = Json::array();
  for (int id = 1; id <= 5; ++id)
    party.push_back({{"unique_id", id},
                     {"evo_id", id},
                     {"lvl", 4},
                     {"xp", 5},
                     {"next_lvl", 40},
                     {"hp", 30},
                     {"hp_left", 10 * id},
                     {"xp_boost", 99000},
                     {"store_location", "party"},
                     {"store_index", id},
                     {"caught_by", "Tester"},
                     {"caught_date", "2026-01-01 08:00:00"},
                     {"caught_location", 1}});
  return party;
}

platform::Runtime& worldOfFive() {
  platform::Runtime& runtime = evoWorld();
  Data& d = data();
  // evoWorld() assigns the whole item catalog, so this entry has to be added after it or it would
  // be lost.
  d.itemCatalog["287"] = {{"item_id", 287}, {"custom_data", {{"time", 3600}}}};
  d.currentTime = {{"timestamp", 100000}};
  d.playerParty = partyOfFive();
  return runtime;
}

void openEvoScreen(benchmark::State& state) {
  platform::Runtime& runtime = worldOfFive();
  mon_detail& screen = mon_detail::module();
  for (auto _ : state) {
    screen.init();
    runtime.step();
    // The clock stops for the removal, so the figure holds only the opening and its first frame,
    // and the next init() starts with the screen taken down.
    state.PauseTiming();
    screen.remove();
    state.ResumeTiming();
  }
}
BENCHMARK(openEvoScreen);

void switchRows(benchmark::State& state) {
  platform::Runtime& runtime = worldOfFive();
  mon_detail& screen = mon_detail::module();
  screen.init();
  int position = 1;
  for (auto _ : state) {
    // Runs 2, 3, 4, 5, 1 and round again, so each iteration selects a row other than the current
    // one.
    position = position % 5 + 1;
    // The position counts from 1 and the list from 0, so position 2 selects index 1.
    screen.column.referenceList.at(static_cast<size_t>(position) - 1)->select();
    runtime.step();
  }
  screen.remove();
}
BENCHMARK(switchRows);

}  // namespace
