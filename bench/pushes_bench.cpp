// A "uMove" push for one of 200 other players on map 1, found in the push
// table and replayed on that player's avatar through the registry, on the
// null renderer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <string>

#include "busy_world.h"
#include "machine_load.h"
#include "module/net/client.h"
#include "scene/world/actor_factories.h"

namespace {

constexpr int players = 200;
constexpr int moved = 137;  // the user whose avatar the pushes move

// The busy world with 200 other players on map 1.
struct World : BusyWorld {
  World() {
    const Json look = world.player()["customization"];
    for (int n = 0; n < players; ++n)
      actor_factories::callMultiplayerActor({{"userId", n},
                                             {"onlineName", "Walker" + std::to_string(n)},
                                             {"customization", look},
                                             {"mapId", 1},
                                             {"x", 2 + n % 26},
                                             {"y", 2 + (n / 26) * 2}});
  }
};

Json step(int x) {
  return {{"action", "uMove"},
          {"userId", std::to_string(moved)},
          {"npcNum", std::to_string(moved)},
          {"mapId", 1},
          {"layer", 5},
          {"isRunning", false},
          {"x", x},
          {"y", 2 + (moved / 26) * 2},
          {"moveTime", 200},
          {"info", {{"collision", false}, {"checkDir", 4}}}};
}

void BM_AMovePushForOneOfTwoHundredPlayers(benchmark::State& state) {
  World scene;
  const int home = 2 + moved % 26;
  std::array<Json, 2> pushes{step(home + 1), step(home)};
  const auto table = client::pushes();
  size_t next = 0;
  for (auto _ : state) {
    const auto entry = std::ranges::find(table, std::string_view("uMove"), &client::Push::action);
    entry->handler(pushes[next]);
    next = 1 - next;
  }
  reportLoadAverage(state);
}
BENCHMARK(BM_AMovePushForOneOfTwoHundredPlayers)->Unit(benchmark::kMicrosecond);

}  // namespace
