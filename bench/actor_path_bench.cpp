// The path search of one actor across fixture map 1 with 20 actors
// registered, the straight way blocked by a box tile only the step check
// sees, so that every search checks, marks and searches once more.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "busy_world.h"
#include "machine_load.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/pathFinder.h"

namespace {

constexpr int actorCount = 20;

struct World : BusyWorld {
  ~World() { actors.clear(); }
  std::vector<std::unique_ptr<actor>> actors;
};

void BM_FindActorPathWithItsRetry(benchmark::State& state) {
  World scene;
  const Json look = scene.world.player()["customization"];
  for (int n = 0; n < actorCount; ++n)
    scene.actors.push_back(actor::create({.npcNum = std::to_string(100 + n),
                                          .actorType = "npc",
                                          .category = "npc",
                                          .customization = look,
                                          .x = 3 + n % 10 * 2,
                                          .y = n < 10 ? 10 : 12}));
  std::unique_ptr<actor> mover = actor::create(
      {.npcNum = "mover", .actorType = "npc", .category = "npc", .customization = look, .x = 2, .y = 8});
  data().tileList.append({.map = 1, .level = 1, .row = 8, .column = 15},
                         {.type = TileEntryType::collision, .reference = scene.actors.front().get()});
  for (auto _ : state) {
    auto path = findActorPath({2, 8}, {28, 9}, 1, 1, {.movingActor = mover.get()});
    benchmark::DoNotOptimize(path);
  }
  reportLoadAverage(state);
}
BENCHMARK(BM_FindActorPathWithItsRetry)->Unit(benchmark::kMicrosecond);

}  // namespace
