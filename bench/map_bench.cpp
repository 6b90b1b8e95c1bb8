// The world map on the null renderer: building it with the player's and a
// second player's marker and ten job pins, plus one frame; and one frame of
// a drag across the island.
#include <benchmark/benchmark.h>

#include <string>

#include "data/data.h"
#include "evo_world.h"
#include "menu/map/map.h"

namespace {

constexpr int jobCount = 10;

// Sets up the chain behind each pin: a job names its state, the state names a pin id, and that id
// is a part listed under map 230. For k = 2, job 3 has state 3, pin 102 and position 16, 9.
platform::Runtime& islandWithJobs() {
  platform::Runtime& runtime = menuGround();
  Data& d = data();
  d.playerData = {{"preferences", {{"user_language", "EN-US"}}},
                  {"localization", {{"map_id", 172}, {"x", 10}, {"y", 20}, {"user_id", 7}}},
                  {"jobs", Json::array()}};
  Json parts = Json::object();
  for (int k = 0; k < jobCount; ++k) {
    const std::string part = std::to_string(100 + k);
    parts[part] = {{"position", {{std::to_string(10 + 3 * k), {5 + 2 * k}}}}};
    d.stateCatalog[std::to_string(k + 1)] = {{"map_pin_id", 100 + k}};
    d.playerData["jobs"].push_back({{"quest_id", k + 1}, {"state_id", k + 1}});
  }
  d.mapParts = {{"230", {{"parts", parts}}}};
  return runtime;
}

// User 8 on map 157 differs from the player, user 7 on map 172, so two separate markers are
// needed.
MapOptions twoMarkers() {
  return {.userId = 8, .userMapId = 157, .userX = 30, .userY = 40};
}

void buildMap(benchmark::State& state) {
  platform::Runtime& runtime = islandWithJobs();
  for (auto _ : state) {
    const auto screen = map::init(twoMarkers());
    runtime.step();
    // Removal is left out of the time, and each pass builds a new screen.
    state.PauseTiming();
    screen->remove();
    state.ResumeTiming();
  }
}
BENCHMARK(buildMap)->Unit(benchmark::kMillisecond);

void dragFrame(benchmark::State& state) {
  platform::Runtime& runtime = islandWithJobs();
  const auto screen = map::init(twoMarkers());
  runtime.step();
  const platform::Bounds b = screen->picture->contentBounds();
  // The middle of the picture, so that the touch lands on it.
  const double x = (b.xMin + b.xMax) / 2;
  const double y = (b.yMin + b.yMax) / 2;
  // The drag is begun once, before the loop; the timed frames only continue it.
  runtime.input().touch(platform::TouchPhase::Began, x, y);
  runtime.step();
  double step = 0;
  for (auto _ : state) {
    // Moves 7 further each frame and jumps back to -100 once 100 is reached, so the offset stays
    // between -100 and 105 and changes on every frame.
    step = step >= 100 ? -100 : step + 7;
    runtime.input().touch(platform::TouchPhase::Moved, x + step, y);
    runtime.step();
  }
  screen->remove();
}
BENCHMARK(dragFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
