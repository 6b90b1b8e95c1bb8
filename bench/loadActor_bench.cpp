// A bundle of 200 characters and 20 triggers loaded into the shown map 1
// and cleared again, as at an edge crossing, on the null renderer.
#include <benchmark/benchmark.h>

#include <string>

#include "data/data.h"
#include "module/pixelFont/call_fonts.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/temp_folder.h"
#include "scene/world/actor/loadActor.h"
#include "scene/world/map/map_manager.h"
#include "support/png.h"
#include "support/world.h"
#include "support/world_assets.h"

namespace {

constexpr int characters = 200;
constexpr int triggers = 20;

Json bundle() {
  Json events = Json::object();
  Json actors = Json::object();
  for (int id = 1; id <= characters; ++id) {
    // Fills rows 27 wide from x = 2 to 28, so no two characters share a position: id 26 stands at
    // (28, 2) and id 27 at (2, 3).
    events[std::to_string(id)] = {{"map_id", 1}, {"actor_id", id}, {"x", 2 + id % 27}, {"y", 2 + id / 27}};
    // All characters use sprite 101, so the one sheet written by the benchmark serves them all.
    actors[std::to_string(id)] = {{"sprite_id", 101}};
  }
  // The "t" prefix keeps trigger keys apart from the characters' numeric ones. Triggers have a
  // span instead of a point, three columns from x1 to x2, and their actor ids from 1001 up have no
  // entry in the actor list.
  for (int id = 1; id <= triggers; ++id)
    events["t" + std::to_string(id)] = {{"map_id", 1}, {"actor_id", 1000 + id}, {"x1", id},
                                        {"y1", 15},    {"x2", id + 2},          {"y2", 16}};
  return {{"actorList", actors}, {"eventList", {{"1", events}}}};
}

void BM_LoadAndClearABundle(benchmark::State& state) {
  platform::resetRuntime();
  resetData();
  call_fonts::load();
  TempFolder documents;
  // Redirected before any picture is written or the map loaded, so both use the temporary folder.
  platform::files::setFolder(platform::Folder::documents, documents.path());
  support::World world = support::World::standard();
  support::writeMapImages(world, documents.path() / "world/map");
  const auto sheets = documents.path() / "world/actor";
  platform::files::createFolder(sheets);
  platform::files::writeText(sheets / "101_ver_1.png", support::solidPng(128, 128, {200, 40, 40, 255}));
  Data& d = data();
  d.contentWidth = 240;
  d.contentHeight = 160;
  d.resetDisplayInfo();
  d.mapList = world.table("mapList");
  d.transitions = world.table("transitions");
  d.spriteCatalog = world.table("catalogSprite");
  d.collisionStore.refresh(world.extras()["collisionMap"]);
  d.playerData["localization"] = {{"map_id", 1}, {"x", 10}, {"y", 8}, {"layer", 5}};
  // Created once the map list, transitions, sprites, collisions and the player's place are in the
  // data, and map 1 is loaded before the loop, so its loading is not timed.
  d.mapManager = map_manager::create();
  d.mapManager->loadMap(1);
  const Json fresh = bundle();
  for (auto _ : state) {
    loadActor::loadBundle(fresh, Json::object());
    // Clearing is timed too, and it lets the next pass load the same ids again.
    loadActor::clear();
  }
  // The map manager goes first, while its data and folders are still in place; the folders are
  // reset before the temporary one is destroyed on return.
  d.mapManager.reset();
  platform::files::resetFolders();
  resetData();
  platform::resetRuntime();
}
BENCHMARK(BM_LoadAndClearABundle)->Unit(benchmark::kMillisecond);

}  // namespace
