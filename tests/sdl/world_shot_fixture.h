// The world entered by the real client against the test servers through the
// world-entry stand-in, drawn headless by SDL on a 480 x 320 screen.
#pragma once
#include <optional>
#include <utility>

#include "data/data.h"
#include "module/assets/loadsave.h"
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
