// The world entered by the real client against the test servers through the
// world-entry stand-in, drawn headless by SDL on a 480 x 320 screen.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/data.h"
#include "module/assets/loadsave.h"
#include "platform/display_object.h"
#include "scene/world/map/map_manager.h"
#include "shot_fixture.h"
#include "support/harness.h"
#include "support/world_entry.h"

// The harness comes first: its runtime is the one the SDL scene then starts on.
struct HarnessFirst {
  support::Harness h;
};

class WorldShotScene : protected HarnessFirst, public ShotScene {
 protected:
  // Boots the client with a saved window of the content's size (the boot gives
  // the world that content) and waits for the world entry.
  void enterWorld(support::WorldEntryOptions options = {}) {
    ASSERT_TRUE(h.ready());
    startShot(480, 320, 1, 1);
    ASSERT_TRUE(loadsave::saveTable({{"keyboardType", "device"},
                                     {"adjustedMonitorWidth", 480},
                                     {"adjustedMonitorHeight", 320},
                                     {"aspectRatio", "3:2"}},
                                    "device_settings.json"));
    entry.emplace(std::move(options));
    ASSERT_TRUE(h.boot());
    ASSERT_EQ(data().contentWidth, 480);
    ASSERT_TRUE(h.runUntil([&] { return entry->entries() == 1; }, 3000));
  }
  void TearDown() override {
    entry.reset();
    support::resetSession();
    ShotScene::TearDown();
  }
  // The shot's colour at a plane point.
  Rgb shown(double planeX, double planeY) const {
    const map_manager& m = *data().mapManager;
    return pixel((planeX + m.innerGroup->x) * m.scale, (planeY + m.innerGroup->y) * m.scale);
  }

  std::optional<support::WorldEntryStandIn> entry;
};

// A screen opened over the entered world: saved under <build>/screenshots
// (and to VEXMORA_WORLD_SHOTS when set), read at points of its own groups,
// and every open menu closed before the world goes.
class MenuShotScene : public WorldShotScene {
 protected:
  void TearDown() override {
    for (auto& menu : std::vector(data().menus)) menu->resetRemove();
    WorldShotScene::TearDown();
  }
  // After `frames` (none: settleFrames), so animations and reveals have come out.
  void shoot(const std::string& name, std::optional<int> frames = std::nullopt) {
    const auto shots = std::filesystem::path(VEXMORA_RESOURCE_DIR).parent_path() / "screenshots";
    std::filesystem::create_directories(shots);
    capture(name, frames.value_or(settleFrames), "VEXMORA_WORLD_SHOTS", shots);
  }
  // The shot's colour at a point of an object, in its own units.
  Rgb at(const platform::DisplayObject& object, double x, double y) const {
    const platform::Point p = object.localToContent(x, y);
    return pixel(p.x, p.y);
  }
  // The half-unit sample points of a box of the object whose colour is wanted.
  int count(const platform::DisplayObject& object, double x0, double y0, double x1, double y1,
            bool (*wanted)(Rgb)) const {
    int n = 0;
    for (double x = x0; x < x1; x += 0.5)
      for (double y = y0; y < y1; y += 0.5) n += wanted(at(object, x, y));
    return n;
  }

  int settleFrames = 3;
};
