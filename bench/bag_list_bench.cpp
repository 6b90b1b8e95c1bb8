// The bag's item list on the null renderer: the "all" tab of 300 owned
// items redrawn (its rows made and the first selected), and the
// keep-alive's redraw of 40 egg countdowns.
#include <benchmark/benchmark.h>

#include <string>

#include "data/data.h"
#include "menu/inventory/panel_listing/panel_listing.h"
#include "module/pixelFont/call_fonts.h"
#include "platform/runtime.h"

namespace {

// Both benchmarks first call fullBag, which resets the runtime and the shared data and fills the
// catalog and the two inventories, and only then create the list that reads them. One redraws the
// whole tab in each pass; the other draws the egg tab once and then only moves the clock and
// updates the timers. Each reports its row count, which shows whether the list was really filled.
constexpr int items = 300;
constexpr int eggs = 40;
// The base of both the bag's clock and the hatch times, so the countdowns come out the same in
// every run.
constexpr double now = 1767427200;

platform::Runtime& fullBag() {
  platform::Runtime& runtime = platform::resetRuntime();
  resetData();
  call_fonts::load();
  Data& d = data();
  d.scaleN = 2;
  d.contentWidth = 560;
  d.contentHeight = 400;
  d.resetDisplayInfo();
  d.playerData = {{"preferences", {{"user_language", "EN-US"}}}};
  d.currentTime = {{"timestamp", now}};
  const char* types[] = {"hp", "reviver", "healstation", "xp", "en"};
  for (int id = 1; id <= items; ++id) {
    const std::string key = std::to_string(id);
    d.itemCatalog[key] = {{"item_id", id},
                          {"item_name", "Bench item " + key},
                          {"category", "health"},
                          {"custom_data", {{"type", types[id % 5]}}}};
    // Types and quantities cycle with the id: item 7 gets types[2], "healstation", and a quantity
    // of 1. The inventory ids run from 1001 to 1300, clear of the eggs' 5001 to 5040.
    d.userInventory[key] = {{"item_id", id}, {"inventory_id", 1000 + id}, {"quantity", id % 7 + 1}};
  }
  d.itemCatalog["900"] = {{"item_id", 900}, {"item_name", "Bench egg"}, {"category", "egg"}};
  // The hatch times spread with the square of the number: egg 1 is 60 past now, egg 2 is 240 and
  // egg 40 is 96000, so the countdowns differ widely in length.
  for (int egg = 1; egg <= eggs; ++egg)
    d.userEggInventory[std::to_string(5000 + egg)] = {
        {"item_id", 900},
        {"inventory_id", 5000 + egg},
        {"custom_data", {{"hatchTime", now + 60.0 * egg * egg}}}};
  return runtime;
}

void setViewOfTheAllTab(benchmark::State& state) {
  platform::Runtime& runtime = fullBag();
  auto list = panel_listing::create({.setCommanderView = [](const Json*, const Json*) {}},
                                    *platform::newGroup(nullptr));
  for (auto _ : state) list->setView(1, "all");
  state.counters["rows"] = static_cast<double>(list->itembox.size());
  list.reset();
  runtime.step();
}
BENCHMARK(setViewOfTheAllTab)->Unit(benchmark::kMillisecond);

void eggTick(benchmark::State& state) {
  fullBag();
  auto list = panel_listing::create({.setCommanderView = [](const Json*, const Json*) {}},
                                    *platform::newGroup(nullptr));
  list->setView(1, "egg");
  double time = now;
  for (auto _ : state) {
    // The clock moves on by one in each pass, so the timers never see the same time twice.
    data().currentTime["timestamp"] = ++time;
    class_itembox::updateLiveTimers();
  }
  state.counters["rows"] = static_cast<double>(list->itembox.size());
}
BENCHMARK(eggTick)->Unit(benchmark::kMicrosecond);

}  // namespace
