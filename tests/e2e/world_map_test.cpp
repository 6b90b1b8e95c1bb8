// The world map on the real client against the test servers: the tablet's
// MAP app opens it, Escape brings the tablet back, and a confirmed rescue
// closes map and tablet, sends the request and the reply takes the player
// to the checkpoint. On the island's town the marker stands on the player's
// tile and the jobs' pins on their map parts, a tap bounces a map's pin, and
// inside the route's house the marker stands at the middle of its door, and
// on the route's tile once the player has walked out of it.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "menu/map/map.h"
#include "menu/vezuzera/vezuzera.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "support/island_fixture.h"
#include "support/jobs_fixture.h"
#include "support/map_server.h"
#include "support/script_world.h"

namespace {

using platform::KeyPhase;
using platform::Point;
using support::FixtureIsland;
using support::FixtureJobs;

class WorldMapInWorld : public support::ScriptWorld {
 protected:
  explicit WorldMapInWorld(support::World world = support::World::standard())
      : ScriptWorld(std::move(world)) {}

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
  // Where a thing placed on the island stands in the island layer.
  static Point layerAt(const platform::Handle<platform::Group>& placed) { return {placed->x, placed->y}; }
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

support::World islandWorld(support::IslandStart start) {
  support::World world = support::World::standard();
  support::withJobs(world);
  return support::withIsland(world, start);
}

class WorldMapOnTheIsland : public WorldMapInWorld {
 protected:
  WorldMapOnTheIsland() : WorldMapInWorld(islandWorld(support::IslandStart::town)) {}
  static map::Pin& pinOf(map& shown, long long mapId) {
    for (map::Pin& pin : shown.pins)
      if (pin.mapId == mapId) return pin;
    throw std::runtime_error("no pin");
  }
};

class WorldMapInTheHouse : public WorldMapInWorld {
 protected:
  WorldMapInTheHouse() : WorldMapInWorld(islandWorld(support::IslandStart::house)) {}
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

TEST_F(WorldMapOnTheIsland, TheMarkerStandsOnThePlayersTileAndTheJobPinsOnTheirParts) {
  ASSERT_EQ(actor_registry::player()->mapId, FixtureIsland::town);
  map& shown = openMap();
  ASSERT_EQ(shown.markers.size(), 1u);
  const map::Marker& own = *shown.markers[0];
  EXPECT_EQ(own.place.map, FixtureIsland::town);
  EXPECT_EQ(own.place.island, (Point{212, 63}));
  // The side job on the town's part (row 12 before row 16, its first column
  // 14), the main job on the route's; the finished and hidden jobs have none.
  ASSERT_EQ(shown.jobPins.size(), 2u);
  const struct {
    long long state;
    MapId map;
    Point island;
  } pins[] = {{FixtureJobs::sideState, FixtureIsland::town, {216, 55}},
              {FixtureJobs::mainState, FixtureIsland::route, {302, 63}}};
  for (size_t k = 0; k < 2; ++k) {
    const map::JobPin& pin = shown.jobPins[k];
    EXPECT_EQ(pin.stateId, pins[k].state);
    EXPECT_EQ(pin.place.map, pins[k].map);
    EXPECT_EQ(pin.place.island, pins[k].island);
    const Point step{pins[k].island.x - own.place.island.x, pins[k].island.y - own.place.island.y};
    EXPECT_EQ(layerAt(pin.group), (Point{layerAt(own.group).x + step.x, layerAt(own.group).y + step.y}));
  }
}

TEST_F(WorldMapOnTheIsland, ATapOnTheTownBouncesItsPinAndPutsItBack) {
  map& shown = openMap();
  map::Pin& pin = pinOf(shown, FixtureIsland::town);
  // The town's only hit box, after the two of map 154 and the three of 157.
  tap(*shown.mapBoxes.at(5).get());
  ASSERT_TRUE(h.runUntil([&] { return pin.group->y < pin.baseY; }, 10));
  ASSERT_TRUE(h.runUntil([&] { return std::abs(pin.group->y - pin.baseY) < 0.01; }, 30));
  const platform::Group& island = *shown.layer.get();
  EXPECT_TRUE(
      h.runUntil([&] { return island.indexOf(*pin.group) == *island.indexOf(*shown.picture) + 1; }, 120));
}

TEST_F(WorldMapOnTheIsland, OpenedForAJobTheViewStartsOnItsPin) {
  const std::shared_ptr<map> shown = map::init({.openedFromJobsMenu = FixtureJobs::mainState});
  h.runFrames(1);
  const Point pin = layerAt(shown->jobPins.at(1).group);
  // The route's pin across at the window's centre rather than the marker;
  // up to the picture's top edge, which stops the view below it.
  EXPECT_EQ(shown->offset().x, -pin.x);
  EXPECT_EQ(shown->offset().y, 0);
  shown->remove();
}

TEST_F(WorldMapInTheHouse, TheMarkerStandsAtTheMiddleOfTheHouseDoor) {
  ASSERT_EQ(actor_registry::player()->mapId, FixtureIsland::house);
  map& shown = openMap();
  ASSERT_EQ(shown.markers.size(), 1u);
  EXPECT_EQ(shown.markers[0]->place.map, FixtureIsland::route);
  EXPECT_EQ(shown.markers[0]->place.island, (Point{313, 73}));
}

TEST_F(WorldMapInTheHouse, OutOfTheDoorTheMarkerStandsOnThePlayersRouteTile) {
  // Down from (5, 5) onto the way out in the bottom row.
  platform::runtime().input().key({.phase = KeyPhase::Down, .keyName = "down"});
  ASSERT_TRUE(h.runUntil([] { return actor_registry::player()->mapId == FixtureIsland::route; }, 1200));
  platform::runtime().input().key({.phase = KeyPhase::Up, .keyName = "down"});
  ASSERT_TRUE(
      h.runUntil([] { return !actor_registry::player()->stop && !actor_registry::player()->isMoving; }, 600));
  const actor& player = *actor_registry::player();
  EXPECT_GE(player.x, FixtureIsland::doorX1);
  EXPECT_LE(player.x, FixtureIsland::doorX2);
  map& shown = openMap();
  ASSERT_EQ(shown.markers.size(), 1u);
  EXPECT_EQ(shown.markers[0]->place.island,
            map_places::tilePlace(FixtureIsland::route, player.x, player.y)->island);
}
