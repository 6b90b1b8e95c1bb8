// The world map on the real client against the test servers: the tablet's
// MAP app opens it, Escape brings the tablet back, and a confirmed rescue
// closes map and tablet, sends the request and the reply takes the player
// to the checkpoint.
#include <gtest/gtest.h>

#include "menu/map/map.h"
#include "menu/vezuzera/vezuzera.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "support/map_server.h"
#include "support/script_world.h"

namespace {

using platform::KeyPhase;

class WorldMapInWorld : public support::ScriptWorld {
 protected:
  void release(const std::string& key) {
    platform::runtime().input().key({.phase = KeyPhase::Down, .keyName = key});
    h.step();
    platform::runtime().input().key({.phase = KeyPhase::Up, .keyName = key});
    h.step();
  }
  static vezuzera* tablet() {
    const hud* shown = shownHud();
    auto* own = shown != nullptr ? dynamic_cast<vezuzera*>(shown->vezuzera.get()) : nullptr;
    return own != nullptr && own->isOpen() ? own : nullptr;
  }
  static map* shownMap() {
    for (const auto& menu : data().menus)
      if (auto* screen = dynamic_cast<map*>(menu.get())) return screen;
    return nullptr;
  }
  map& openMap() {
    release("e");
    EXPECT_TRUE(h.runUntil([] { return tablet() != nullptr; }, 300));
    release("m");
    EXPECT_TRUE(h.runUntil([] { return shownMap() != nullptr; }, 60));
    return *shownMap();
  }
  void tap(const platform::DisplayObject& object) {
    const platform::Bounds b = object.contentBounds();
    const double x = (b.xMin + b.xMax) / 2;
    const double y = (b.yMin + b.yMax) / 2;
    platform::runtime().input().touch(platform::TouchPhase::Began, x, y);
    h.step();
    platform::runtime().input().touch(platform::TouchPhase::Ended, x, y);
    h.runFrames(2);
  }
};

}  // namespace

TEST_F(WorldMapInWorld, TheMapAppOpensTheMapAndEscapeGivesTheTabletBack) {
  map& shown = openMap();
  EXPECT_FALSE(tablet()->isShown());
  EXPECT_EQ(shown.pins.size(), 9u);
  EXPECT_NE(shown.rescueButton, nullptr);
  release("escape");
  ASSERT_TRUE(h.runUntil([] { return tablet() != nullptr && tablet()->isShown(); }, 300));
  EXPECT_EQ(shownMap(), nullptr);
  EXPECT_EQ(tablet()->map, nullptr);
}

TEST_F(WorldMapInWorld, AConfirmedRescueClosesMapAndTabletAndTakesThePlayerToTheCheckpoint) {
  map& shown = openMap();
  tap(*shown.rescueButton->group.get());
  const std::shared_ptr<info_dialog> dialog = shown.rescuePopup.lock();
  ASSERT_NE(dialog, nullptr);
  tap(*dialog->centerButton->group.get());
  ASSERT_TRUE(h.runUntil([&] { return !game().received("useRescueService").empty(); }, 60));
  EXPECT_EQ(game().received("useRescueService")[0]["toDuelStop"], true);
  EXPECT_EQ(shownMap(), nullptr);
  EXPECT_EQ(tablet(), nullptr);
  const Json checkpoint = support::rescueCheckpoint();
  ASSERT_TRUE(h.runUntil(
      [] {
        const actor* player = actor_registry::player();
        return player != nullptr && player->mapId == 4 && !player->stop;
      },
      1200));
  EXPECT_EQ(actor_registry::player()->x, checkpoint["x"]);
  EXPECT_EQ(actor_registry::player()->y, checkpoint["y"]);
}
