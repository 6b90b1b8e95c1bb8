// The growth view on the null renderer with the fixture world's catalogs
// and skill tree: building a level 9 middle form's view (nine levels and the
// second candy row), and one frame of the shift after an evolution, when
// every level below the closed candy row moves up.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "evo_world.h"
#include "menu/mon_detail/growth_view.h"
#include "menu/mon_detail/panel_right.h"
#include "platform/files.h"
#include "platform/temp_folder.h"
#include "support/png.h"

namespace {

// The candies' downloaded pictures, in a documents folder of the benchmark's own.
struct CandyPictures {
  CandyPictures() {
    platform::files::setFolder(platform::Folder::documents, documents.path());
    std::filesystem::create_directories(documents.path() / "world" / "item");
    const std::string png = support::solidPng(16, 16, {200, 60, 120, 255});
    for (int id = 601; id <= 606; ++id)
      platform::files::writeBytes(documents.path() / "world" / "item" / (std::to_string(id) + ".png"),
                                  {reinterpret_cast<const std::uint8_t*>(png.data()), png.size()});
  }
  ~CandyPictures() { platform::files::resetFolders(); }
  TempFolder documents;
};

Json middleForm(int level) {
  Json evo = support::World::standard().player()["partyRes"][3];
  evo["lvl"] = level;
  evo["evo_slots"] = {601, 602, 603, 604};
  return evo;
}

void buildMiddleForm(benchmark::State& state) {
  evoWorld();
  const CandyPictures pictures;
  std::unique_ptr<panel_right> panel = panel_right::init({.monData = middleForm(9), .width = 109});
  for (auto _ : state) panel->openView("growth");
  panel.reset();
}
BENCHMARK(buildMiddleForm);

// Frames 2100 to 2700 ms into the closing: the 600 ms shift up.
void shiftFrame(benchmark::State& state) {
  platform::Runtime& runtime = evoWorld();
  const CandyPictures pictures;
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
