// The player travels the fixture world by the arrow keys, the real client
// against the test servers drawn headless by SDL: over the edge into map 2,
// on into map 4 and back the same way, then through the walk-in door into
// the house and out by its other door (saved as a picture after that
// arrival, the player outside the door).
// VEXMORA_WORLD_SHOTS names a folder where a copy goes for a person to look at.
#include "data/data.h"
#include "platform/runtime.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/hud/hud.h"
#include "scene/world/map/map_manager.h"
#include "world_shot_fixture.h"

namespace {

struct Place {
  MapId map = 0;
  int x = 0;
  int y = 0;
  bool operator==(const Place&) const = default;
};

class WorldTravel : public WorldShotScene {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.ready());
    Json& start = h.servers().world().player()["localization"];
    start["x"] = 28;
    start["y"] = 10;
    start["direction"] = 4;
    actor_module::load();
    ASSERT_NO_FATAL_FAILURE(enterWorld({.createPlayer = support::createRealPlayer}));
    shownHud = hud::create({}, data().mapManager->hudGroup.get());
    data().headUpDisplay = shownHud;
    shownHud->fade("in");
  }
  void TearDown() override {
    data().headUpDisplay.reset();
    shownHud.reset();
    WorldShotScene::TearDown();
  }

  actor& player() const { return *actor_registry::player(); }
  Place at() const { return {player().mapId.value_or(0), player().x, player().y}; }
  void key(platform::KeyPhase phase, const std::string& name) {
    platform::runtime().input().key({.phase = phase, .keyName = name});
    h.step();
  }
  // Holds the arrow key until the player heads for the place, then lets go
  // and waits until it stands there, free.
  void walk(const std::string& arrow, Place to) {
    key(platform::KeyPhase::Down, arrow);
    ASSERT_TRUE(h.runUntil([&] { return at() == to; }, 2000)) << arrow << " towards " << to.x << "," << to.y;
    key(platform::KeyPhase::Up, arrow);
    ASSERT_TRUE(h.runUntil([&] { return !player().isMoving && !player().stop; }, 600));
    EXPECT_EQ(at(), to);
  }
  std::vector<MapId> shownMaps() const { return data().mapManager->getLoadedMaps(); }
  // The actions of these names the client sent since the last call.
  std::vector<std::string> sent(const std::vector<std::string>& actions) {
    std::vector<std::string> names;
    const auto& all = h.servers().game().received();
    for (; seen < all.size(); ++seen) {
      const std::string action = json::getString(all[seen], "action");
      if (std::ranges::find(actions, action) != actions.end()) names.push_back(action);
    }
    return names;
  }

  const std::vector<std::string> world = {"getWildEvoPositions", "getMoreGameData", "leaveMap", "uEnterMap",
                                          "manageDoor"};
  std::shared_ptr<hud> shownHud;
  size_t seen = 0;
};

}  // namespace

TEST_F(WorldTravel, AcrossTwoEdgesAndBackThenThroughTheWalkInDoorAndOutAgain) {
  sent(world);
  walk("right", {2, 3, 10});
  EXPECT_EQ(shownMaps(), (std::vector<MapId>{1, 2, 4}));
  EXPECT_EQ(sent(world), (std::vector<std::string>{"getWildEvoPositions", "getMoreGameData", "uEnterMap"}));
  walk("right", {2, 11, 10});
  walk("up", {4, 11, 11});
  EXPECT_EQ(h.servers().game().received("uEnterMap").back()["mapsToLoad"], Json::array())
      << "map 4's only neighbour is shown";
  h.runFrames(200);
  EXPECT_EQ(shownMaps(), (std::vector<MapId>{2, 4})) << "map 1 went 3000 ms after the crossing";
  EXPECT_EQ(sent(world), (std::vector<std::string>{"getWildEvoPositions", "uEnterMap", "leaveMap"}));

  walk("down", {2, 11, 2});
  walk("down", {2, 11, 10});
  walk("left", {1, 29, 10});
  h.runFrames(200);
  EXPECT_EQ(shownMaps(), (std::vector<MapId>{1, 2}));
  std::vector<std::string> back = sent(world);
  std::erase(back, "leaveMap");  // its timer runs on while the player walks
  EXPECT_EQ(back, (std::vector<std::string>{"getWildEvoPositions", "getMoreGameData", "uEnterMap",
                                            "getWildEvoPositions", "uEnterMap"}))
      << "map 1's only neighbour was shown";
  EXPECT_EQ(h.servers().game().received("leaveMap").back()["unloadedMaps"], Json::array({4}));

  walk("up", {1, 29, 7});  // round the trigger on rows 8 and 9
  walk("left", {1, 18, 7});
  key(platform::KeyPhase::Down, "up");
  ASSERT_TRUE(h.runUntil([&] { return player().mapId == 3; }, 1200)) << "into the walk-in door";
  key(platform::KeyPhase::Up, "up");
  ASSERT_TRUE(h.runUntil([&] { return !player().stop && !player().isMoving; }, 600));
  EXPECT_EQ(at(), (Place{3, 7, 7})) << "stepped out of the house's door";
  EXPECT_EQ(shownMaps(), std::vector<MapId>{3});
  EXPECT_EQ(sent(world),
            (std::vector<std::string>{"getMoreGameData", "leaveMap", "uEnterMap", "manageDoor"}));

  walk("left", {3, 5, 7});
  key(platform::KeyPhase::Down, "down");
  ASSERT_TRUE(h.runUntil([&] { return player().mapId == 1; }, 1200)) << "out through the other door";
  key(platform::KeyPhase::Up, "down");
  ASSERT_TRUE(h.runUntil([&] { return !player().stop && !player().isMoving; }, 600));
  EXPECT_EQ(at(), (Place{1, 16, 6}));
  EXPECT_EQ(player().direction, 1) << "facing away from the house";
  EXPECT_EQ(shownMaps(), (std::vector<MapId>{1, 2}));
  EXPECT_EQ(sent(world), (std::vector<std::string>{"getMoreGameData", "leaveMap", "uEnterMap"}));
  capture("world_outside_the_door", 30, "VEXMORA_WORLD_SHOTS");
  // The player's sprite stands on the door tile, in front of the house.
  const double tileX = (16 - 1) * 16 + 8;
  const double tileY = (6 - 1) * 16 + 8;
  EXPECT_NE(shown(tileX, tileY - 4), shown(tileX, tileY + 16 - 4)) << "the player drawn over the ground";
}
