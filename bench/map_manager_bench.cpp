// The world plane: a full load of the fixture world's map 2 with its two
// neighbours stitched east and west, one frame of that plane on the null
// renderer while the camera glides across it, and one frame after many
// crossings between two of its maps.
#include <benchmark/benchmark.h>

#include "data/data.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/temp_folder.h"
#include "scene/world/map/map_manager.h"
#include "support/world.h"
#include "support/world_assets.h"

namespace {

// The fixture world's maps, their images in a fresh documents folder, on a
// 480 x 320 screen at noon, with the player on map 2.
class Plane {
 public:
  Plane() {
    platform::resetRuntime();
    resetData();
    platform::files::setFolder(platform::Folder::documents, documents.path());
    support::writeMapImages(world, documents.path() / "world/map");
    Data& d = data();
    d.contentWidth = 480;
    d.contentHeight = 320;
    d.scaleN = 1.5;
    d.resetDisplayInfo();
    d.currentTime = {{"h", 12}, {"hours", "12"}};
    d.playerData["localization"] = {{"map_id", 2}, {"x", 10}, {"y", 8}, {"layer", 1}};
    d.mapList = world.table("mapList");
    d.transitions = world.table("transitions");
    d.collisionStore.refresh(world.extras()["collisionMap"]);
  }
  ~Plane() {
    data().mapManager.reset();
    platform::files::resetFolders();
    resetData();
    platform::resetRuntime();
  }
  Plane(const Plane&) = delete;
  Plane& operator=(const Plane&) = delete;

  // A new manager with map 2 and its neighbours loaded.
  map_manager& load() {
    Data& d = data();
    d.mapManager = map_manager::create();
    d.mapManager->loadMap(2);
    return *d.mapManager;
  }

 private:
  TempFolder documents;
  support::World world = support::World::standard();
};

void BM_LoadThreeStitchedMaps(benchmark::State& state) {
  Plane plane;
  for (auto _ : state) {
    map_manager& manager = plane.load();
    benchmark::DoNotOptimize(manager.loadedMaps.size());
    state.PauseTiming();
    if (manager.loadedMaps.size() != 3) state.SkipWithError("the load did not stitch three maps");
    manager.clearAllMaps();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadThreeStitchedMaps)->Unit(benchmark::kMillisecond);

void BM_StepPlaneWhileTheCameraGlides(benchmark::State& state) {
  Plane plane;
  map_manager& manager = plane.load();
  // A glide long enough to run through every frame measured.
  manager.moveCameraTo("", 1e9, 40, 12, false);
  platform::Runtime& rt = platform::runtime();
  for (auto _ : state) rt.step();
  benchmark::DoNotOptimize(manager.innerGroup->x);
}
BENCHMARK(BM_StepPlaneWhileTheCameraGlides)->Unit(benchmark::kMicrosecond);

// One frame of the plane after crossings between maps 2 and 1, each there
// and back letting the unload of map 4 run: after the first crossing (0) and
// after twenty round trips (20) a frame should cost the same. No game link:
// the appends build from the collision data held.
void BM_StepPlaneAfterEdgeRoundTrips(benchmark::State& state) {
  Plane plane;
  const platform::console::Capture quiet;
  map_manager& manager = plane.load();
  platform::Runtime& rt = platform::runtime();
  const auto settle = [&rt] {
    for (int frame = 0; frame < 200; ++frame) rt.step();
  };
  manager.handleMapFade(1, false, 2);
  settle();
  for (int trip = 0; trip < state.range(0); ++trip) {
    manager.handleMapFade(2, false, 1);
    manager.handleMapFade(1, false, 2);
    settle();
  }
  if (manager.getLoadedMaps() != std::vector<MapId>{1, 2})
    state.SkipWithError("the crossings left other maps");
  for (auto _ : state) rt.step();
}
BENCHMARK(BM_StepPlaneAfterEdgeRoundTrips)->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
