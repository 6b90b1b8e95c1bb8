#pragma once
// Map 1 of the fixture world, built on the null renderer with its images in
// a fresh documents folder: the ground the world benchmarks fill.
#include "data/data.h"
#include "module/pixelFont/call_fonts.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/temp_folder.h"
#include "scene/world/map/map_manager.h"
#include "support/world.h"
#include "support/world_assets.h"

struct BusyWorld {
  BusyWorld() {
    resetData();
    platform::resetRuntime();
    call_fonts::load();
    platform::files::setFolder(platform::Folder::documents, documents.path());
    support::writeMapImages(world, documents.path() / "world/map");
    Data& d = data();
    d.contentWidth = 480;
    d.contentHeight = 320;
    d.resetDisplayInfo();
    d.currentTime = {{"h", 12}, {"hours", "12"}};
    d.mapList = world.table("mapList");
    d.transitions = world.table("transitions");
    d.collisionStore.refresh(world.extras()["collisionMap"]);
    d.customizationCatalog = world.table("catalogCustomization");
    d.playerData = world.player();
    d.playerData["localization"] = {{"map_id", 1}, {"x", 10}, {"y", 8}};
    d.mapManager = map_manager::create();
    d.mapManager->loadMap(1);
  }
  ~BusyWorld() {
    data().actors = {};
    data().mapManager.reset();
    platform::files::resetFolders();
    resetData();
    platform::resetRuntime();
  }
  BusyWorld(const BusyWorld&) = delete;
  BusyWorld& operator=(const BusyWorld&) = delete;

  platform::console::Capture quiet;  // the parts the fixture's avatar wears are not downloaded
  TempFolder documents;
  support::World world = support::World::standard();
};
