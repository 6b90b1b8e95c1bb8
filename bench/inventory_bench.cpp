// The whole inventory taken from the server: 2,000 rows of which 300 are
// eggs, filed into the item and egg maps.
#include <benchmark/benchmark.h>

#include "data/data.h"

namespace {

constexpr int rows = 2000;
constexpr int eggs = 300;
constexpr int eggKinds = 5;

Json inventoryRows() {
  Json list = Json::array();
  for (int i = 1; i <= rows; ++i) {
    const bool egg = i <= eggs;
    // Rows 1 to 300 share the five egg item ids 9000 to 9004, 60 rows to each, and differ by
    // inventory id. The other rows use their own number as item id.
    list.push_back(
        {{"item_id", egg ? 9000 + i % eggKinds : i},
         {"inventory_id", 100000 + i},
         {"quantity", egg ? 1 : i % 50 + 1},
         {"custom_data", egg ? Json{{"hatchTime", 170000 + i}, {"incubatorId", 364}} : Json::object()}});
  }
  return list;
}

void loadInventoryData(benchmark::State& state) {
  resetData();
  Data& d = data();
  // Entries 1 to 300 match no row, since those rows carry egg ids.
  for (int i = 1; i <= rows; ++i) d.itemCatalog[std::to_string(i)] = {{"item_id", i}, {"category", "health"}};
  for (int kind = 0; kind < eggKinds; ++kind)
    d.itemCatalog[std::to_string(9000 + kind)] = {{"item_id", 9000 + kind}, {"category", "egg"}};
  const Json list = inventoryRows();
  for (auto _ : state) {
    // Only the first pass starts from freshly reset data; later ones load the same rows over the
    // previous result.
    d.loadInventoryData(list);
    benchmark::DoNotOptimize(d.userEggInventory);
  }
  state.counters["items"] = static_cast<double>(d.userInventory.size());
  state.counters["eggs"] = static_cast<double>(d.userEggInventory.size());
  resetData();
}
BENCHMARK(loadInventoryData)->Unit(benchmark::kMicrosecond);

}  // namespace
