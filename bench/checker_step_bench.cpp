// The step check for a plain step and for a tile held by four occupants,
// with actors of the fixture world's 16-pixel sprite on map 1.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "data/data.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/temp_folder.h"
#include "scene/world/actor/actor.h"
#include "scene/world/map/checker.h"
#include "scene/world/map/map_manager.h"
#include "support/png.h"
#include "support/world.h"
#include "support/world_assets.h"

namespace {

constexpr int spriteId = 116;

// Map 1 of the fixture world with its geo, and the sprite's sheet in a
// fresh documents folder.
class StepWorld {
 public:
  StepWorld() {
    platform::resetRuntime();
    resetData();
    platform::files::setFolder(platform::Folder::documents, documents.path());
    support::World world = support::World::standard();
    world.addSprite(spriteId, 16, 16);
    Data& d = data();
    d.mapList = world.table("mapList");
    d.geo["1"] = support::mapGeo(world, "1");
    d.spriteCatalog = world.table("catalogSprite");
    d.playerData["localization"] = {{"map_id", 1}, {"x", 10}, {"y", 8}};
    const auto folder = documents.path() / "world/actor";
    platform::files::createFolder(folder);
    platform::files::writeText(folder / "116_ver_1.png", support::solidPng(64, 64, {200, 40, 40, 255}));
    d.mapManager = map_manager::create();
    player = make("player", 10, 8);
  }
  ~StepWorld() {
    actors.clear();
    player.reset();
    data().mapManager.reset();
    platform::files::resetFolders();
    resetData();
  }
  StepWorld(const StepWorld&) = delete;
  StepWorld& operator=(const StepWorld&) = delete;

  // Four occupants of (10, 9): a body, a contact box, a top and an edge.
  void crowd() {
    for (const TileEntryType type : {TileEntryType::collision, TileEntryType::action, TileEntryType::place}) {
      actors.push_back(make(std::to_string(actors.size() + 1), 10, 9));
      actors.back()->activate = "onContact";
      data().tileList.append({.map = 1, .level = 1, .row = 9, .column = 10},
                             {.type = type, .reference = actors.back().get()});
    }
    data().tileList.append(
        {.map = 1, .level = 1, .row = 9, .column = 10},
        {.type = TileEntryType::transition, .reference = TransitionRef{.map = 1, .index = 0}});
    data().startActionTriggered = true;  // the contact script waits: the bench measures the check alone
  }
  actor& stepper() const { return *player; }

 private:
  static std::unique_ptr<actor> make(const std::string& npcNum, int x, int y) {
    return actor::create(
        {.npcNum = npcNum, .actorType = "npc", .spriteId = spriteId, .x = x, .y = y, .mapId = 1});
  }

  TempFolder documents;
  std::unique_ptr<actor> player;
  std::vector<std::unique_ptr<actor>> actors;
};

void run(benchmark::State& state, StepWorld& world) {
  for (auto _ : state)
    benchmark::DoNotOptimize(
        checker::checkTile(10, 9, world.stepper(), std::nullopt, checker::Mode::plain, 1));
}

void BM_CheckTilePlainStep(benchmark::State& state) {
  StepWorld world;
  run(state, world);
}
BENCHMARK(BM_CheckTilePlainStep);

void BM_CheckTileFourOccupants(benchmark::State& state) {
  StepWorld world;
  world.crowd();
  run(state, world);
}
BENCHMARK(BM_CheckTileFourOccupants);

}  // namespace
