// The tile checker's combining of geo layers over the fixture world's map 1.
#include <benchmark/benchmark.h>

#include "data/data.h"
#include "scene/world/map/checker.h"
#include "support/world.h"
#include "support/world_assets.h"

namespace {

// Asks the checker about every tile of the map in all four directions, once for a walking and once
// for a swimming actor. Tiles are counted from 1, so the far edges are included.
void GetDirectionalOverMapOne(benchmark::State& state) {
  resetData();
  support::World world = support::World::standard();
  Data& d = data();
  d.mapList = world.table("mapList");
  d.geo["1"] = support::mapGeo(world, "1");
  const support::MapDrawing& map = *world.drawing(1);
  TileActor walker;
  TileActor swimmer;
  swimmer.isSwimming = true;
  long long calls = 0;
  for (auto _ : state) {
    for (const TileActor* actor : {&walker, &swimmer})
      for (int direction = 1; direction <= 4; ++direction)
        for (int y = 1; y <= map.height; ++y)
          for (int x = 1; x <= map.width; ++x) {
            benchmark::DoNotOptimize(
                checker::getDirectional(x, y, 1, 1, checker::Mode::plain, actor, direction));
            ++calls;
          }
  }
  // An item is a single call, so the rate is per tile check: each pass adds 2 x 4 x width x height
  // of them.
  state.SetItemsProcessed(calls);
  resetData();
}
BENCHMARK(GetDirectionalOverMapOne);

}  // namespace
