// The growth view on the null renderer with the fixture world's catalogs
// and skill tree: building a level 9 middle form's view (nine levels and the
// second candy row), and one frame of the shift after an evolution, when
// every level below the closed candy row moves up.
#include <benchmark/benchmark.h>

#include "data/data.h"
#include "menu/mon_detail/growth_view.h"
#include "menu/mon_detail/panel_right.h"
#include "module/pixelFont/call_fonts.h"
#include "platform/runtime.h"
#include "support/world.h"

namespace {

platform::Runtime& fixtureWorld() {
  platform::Runtime& runtime = platform::resetRuntime();
  resetData();
  call_fonts::load();
  Data& d = data();
  d.scaleN = 2;
  d.contentWidth = 560;
  d.contentHeight = 400;
  d.resetDisplayInfo();
  support::World world = support::World::standard();
  d.evoCatalog = world.table("catalogEvo");
  d.attackCatalog = world.table("catalogAttack");
  d.abilityCatalog = world.table("catalogAbility");
  d.itemCatalog = world.table("catalogItem");
  d.playerData = {{"preferences", {{"user_language", "EN-US"}}}, {"notification", Json::object()}};
  return runtime;
}

Json middleForm(int level) {
  Json evo = support::World::standard().player()["partyRes"][3];
  evo["lvl"] = level;
  evo["evo_slots"] = {601, 602, 603, 604};
  return evo;
}

void buildMiddleForm(benchmark::State& state) {
  fixtureWorld();
  std::unique_ptr<panel_right> panel = panel_right::init({.monData = middleForm(9), .width = 109});
  for (auto _ : state) panel->openView("growth");
  panel.reset();
}
BENCHMARK(buildMiddleForm);

// Frames 2100 to 2700 ms into the closing: the 600 ms shift up.
void shiftFrame(benchmark::State& state) {
  platform::Runtime& runtime = fixtureWorld();
  std::unique_ptr<panel_right> panel;
  growth_view* view = nullptr;
  int frame = 0;
  for (auto _ : state) {
    if (frame == 0) {
      state.PauseTiming();
      panel.reset();
      data().afterEvolution = 6;
      panel = panel_right::init({.monData = middleForm(6), .width = 109});
      panel->openView("growth");
      view = dynamic_cast<growth_view*>(panel->view.get());
      view->AnimateAfterEvolution();
      for (int i = 0; i < 128; ++i) runtime.step();
      state.ResumeTiming();
    }
    runtime.step();
    frame = (frame + 1) % 34;
  }
  panel.reset();
  benchmark::DoNotOptimize(view);
}
BENCHMARK(shiftFrame);

}  // namespace
