#pragma once
// The fixture of the map manager's tests: the standard fixture world's maps
// with their images in a fresh documents folder, on a 240 x 160 screen at
// noon, and a stand-in actor standing at a plane point.
#include <gtest/gtest.h>

#include "data/data.h"
#include "platform/files.h"
#include "platform/runtime_fixture.h"
#include "platform/shapes.h"
#include "platform/temp_folder.h"
#include "scene/world/map/map_manager.h"
#include "support/world.h"
#include "support/world_assets.h"

// An actor the camera can follow: its sprite group stands at a plane point.
struct StandingActor : WorldActor {
  StandingActor(platform::Group* parent, double x, double y) {
    platform::Group* group = platform::newGroup(parent);
    group->x = x;
    group->y = y;
    spriteGroup = group;
  }
};

class MapManager : public RuntimeTest {
 protected:
  void SetUp() override {
    resetData();
    platform::files::setFolder(platform::Folder::documents, documents.path());
    support::writeMapImages(world, documents.path() / "world/map");
    d.contentWidth = 240;
    d.contentHeight = 160;
    d.resetDisplayInfo();
    d.currentTime = {{"h", 12}, {"hours", "12"}};
    d.playerData["localization"] = {{"map_id", 1}, {"x", 10}, {"y", 8}, {"layer", 5}};
    useWorld();
  }
  void TearDown() override {
    d.mapManager.reset();
    mapManagerSlots() = {};
    platform::files::resetFolders();
    resetData();
  }
  void useWorld() {
    d.mapList = world.table("mapList");
    d.transitions = world.table("transitions");
    d.collisionStore.refresh(world.extras()["collisionMap"]);
  }
  map_manager& manager() {
    if (!d.mapManager) d.mapManager = map_manager::create();
    return *d.mapManager;
  }
  static Json edge(int id, int x1, int y1, int direction, int toMap, int toId) {
    return {{"transition_id", id},
            {"x1", x1},
            {"y1", y1},
            {"x2", x1},
            {"y2", y1},
            {"direction", direction},
            {"animation", "connect"},
            {"to_map_id", toMap},
            {"to_transition_id", toId}};
  }

  TempFolder documents;
  support::World world = support::World::standard();
  Data& d = data();
};
