// The storage screen and the evolution cut-scene on the null renderer with
// the fixture world's catalogs: one frame of a drag, where the finger's move
// puts every one of the 23 cells to the drop test and tints it, and one
// frame of the cut-scene at its third stage.
#include <benchmark/benchmark.h>

#include "evo_world.h"
#include "menu/storage/mon_box.h"
#include "menu/storage/storage.h"
#include "platform/input.h"
#include "scene/evolution/evolution.h"

namespace {

Json stored(int uniqueId, const char* location, int place) {
  return {{"unique_id", uniqueId}, {"evo_id", 1}, {"store_location", location}, {"store_index", place}};
}

void dragMove(benchmark::State& state) {
  platform::Runtime& runtime = evoWorld();
  const std::shared_ptr<storage> screen = storage::create();
  menu_storage::MonBoxStorage& cells = menu_storage::module();
  cells.storage = {{"party", {{"1", stored(1, "party", 1)}, {"2", stored(2, "party", 2)}}},
                   {"storage", {{"3", stored(3, "storage", 3)}}}};
  menu_storage::resetAllView();
  const platform::Bounds from = cells.referenceBox[0]->screenBounds();
  const double x = (from.xMin + from.xMax) / 2;
  const double y = (from.yMin + from.yMax) / 2;
  runtime.input().touch(platform::TouchPhase::Began, x, y, 1);
  runtime.step();
  int step = 0;
  for (auto _ : state) {
    step = (step + 1) % 200;
    runtime.input().touch(platform::TouchPhase::Moved, x + step, y - step, 1);
    runtime.step();
  }
  runtime.input().touch(platform::TouchPhase::Cancelled, x, y, 1);
  runtime.step();
  screen->remove();
}
BENCHMARK(dragMove);

// Frames of the 1.5 s from 12 s on, within the third stage; the scene is made anew after them.
void cutSceneFrame(benchmark::State& state) {
  platform::Runtime& runtime = evoWorld();
  const Json record = {{"unique_id", 1}, {"evo_id", 1}};
  std::shared_ptr<evolution> scene;
  int frame = 0;
  for (auto _ : state) {
    if (frame == 0) {
      state.PauseTiming();
      if (scene) scene->remove();
      scene = evolution::init({.newMonData = record, .newMonId = 2, .oldMonId = 1, .monData = record});
      for (int i = 0; i < 720; ++i) runtime.step();
      state.ResumeTiming();
    }
    runtime.step();
    frame = (frame + 1) % 90;
  }
  if (scene) scene->remove();
}
BENCHMARK(cutSceneFrame);

}  // namespace
