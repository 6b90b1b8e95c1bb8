// An actor's re-registration on its tiles and its move into a full map row,
// on the null renderer.
#include <benchmark/benchmark.h>

#include <vector>

#include "data/data.h"
#include "platform/display.h"
#include "platform/runtime.h"
#include "scene/world/actor/actor_depth.h"
#include "scene/world/actor/actor_tiles.h"
#include "scene/world/map/map_manager.h"

namespace {

constexpr int width = 30;
constexpr int height = 20;

// Map 1 of 30 x 20 tiles on ground with free collision matrices.
void prepareMap() {
  resetData();
  Data& d = data();
  d.mapList = {{"1", {{"width", width}, {"height", height}}}};
  d.geo = {{"1", {{"1", Json(std::vector<int>(width * height, 3))}}}};
  Json rows = Json::array();
  for (int y = 0; y < height; ++y) rows.push_back(Json(std::vector<int>(width, 0)));
  d.collisionStore.refresh({{"1", {{"1", rows}, {"2", rows}, {"3", rows}}}});
}

// "remove" then "set" of a 48-pixel actor with collision, action, size and place boxes.
void BM_ReRegistration(benchmark::State& state) {
  prepareMap();
  TileActor self;
  ActorTiles tiles;
  const TileOccupant who{
      .reference = &self,
      .map = 1,
      .tile = {10, 10},
      .width = 48,
      .boxes = {ActorBox{1, 3, 1, 1}, ActorBox{1, 3, 1, 2}, ActorBox{1, 3, 1, 3}, ActorBox{1, 3, 3, 3}}};
  actor_tiles::manageCollisionMap(tiles, who, TileMode::set);
  for (auto _ : state) {
    actor_tiles::manageCollisionMap(tiles, who, TileMode::remove);
    actor_tiles::manageCollisionMap(tiles, who, TileMode::set);
  }
  benchmark::DoNotOptimize(tiles.currentTile.data());
  resetData();
}
BENCHMARK(BM_ReRegistration);

// One actor moving back and forth between two rows of 50 actors each.
void BM_HandleYLayerIntoAFullRow(benchmark::State& state) {
  platform::Runtime& rt = platform::resetRuntime();
  prepareMap();
  data().mapManager = map_manager::create();
  MapDisplay& map = data().mapManager->loadedMaps[1];
  for (int row = 1; row <= height; ++row) map.rowGroups[0].push_back(platform::newGroup(&rt.stage()));
  for (const int row : {4, 5})
    for (int n = 0; n < 50; ++n)
      actor_depth::handleYLayer(*platform::newGroup(&rt.stage()), nullptr, {.map = 1, .y = row});
  platform::Group& walker = *platform::newGroup(&rt.stage());
  int row = 4;
  for (auto _ : state) {
    actor_depth::handleYLayer(walker, nullptr, {.map = 1, .y = row});
    row = row == 4 ? 5 : 4;
  }
  resetData();
  platform::resetRuntime();
}
BENCHMARK(BM_HandleYLayerIntoAFullRow);

}  // namespace
