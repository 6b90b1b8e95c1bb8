// A frame of a busy world on the null renderer: 200 actors on map 1
// (avatars with their layers and name tags), 50 of them gliding, the
// camera on one of those.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "busy_world.h"
#include "platform/runtime.h"
#include "scene/world/actor/actor.h"

namespace {

constexpr int actorCount = 200;
constexpr int gliderCount = 50;

// The busy world and the actors the benchmark makes in it.
struct World : BusyWorld {
  ~World() { actors.clear(); }
  std::vector<std::unique_ptr<actor>> actors;
};

// Starts a glide one tile to the side and back again, for ever.
void shuttle(actor& walker, int fromX) {
  const int toX = walker.x == fromX ? fromX + 1 : fromX;
  walker.x = toX;
  const platform::Point target = walker.placeOf(toX, walker.y);
  walker.glide(target.x, target.y, walker.moveTime, [&walker, fromX] { shuttle(walker, fromX); });
}

void BM_FrameOfTwoHundredActors(benchmark::State& state) {
  World scene;
  const Json look = scene.world.player()["customization"];
  for (int n = 0; n < actorCount; ++n) {
    const int x = 2 + n % 26;
    const int y = 2 + (n / 26) * 2;
    scene.actors.push_back(actor::create({.npcNum = std::to_string(100 + n),
                                          .actorType = "human",
                                          .userId = 100 + n,
                                          .customization = look,
                                          .onlineName = "Walker" + std::to_string(n),
                                          .x = x,
                                          .y = y}));
  }
  for (int n = 0; n < gliderCount; ++n) shuttle(*scene.actors[static_cast<size_t>(n)], scene.actors[n]->x);
  data().mapManager->setCameraFocus(scene.actors.front().get());
  platform::Runtime& rt = platform::runtime();
  for (auto _ : state) rt.step();
  state.SetItemsProcessed(state.iterations() * actorCount);
}
BENCHMARK(BM_FrameOfTwoHundredActors)->Unit(benchmark::kMicrosecond);

}  // namespace
