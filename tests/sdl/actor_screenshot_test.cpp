// The player's actor made by the real creation as the world entry loads map
// 1, drawn headless by SDL on its tile; one tile's glide with the camera;
// and its removal, which leaves the world as it found it.
// VEXMORA_WORLD_SHOTS names a folder where copies go for a person to look at.
#include <algorithm>

#include "data/data.h"
#include "platform/runtime.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/map/map_manager.h"
#include "support/display_tree.h"
#include "world_shot_fixture.h"

namespace {

using support::treeSize;

size_t registered(MapId map, int x, int y) {
  return support::tileOccupants({.map = map, .level = 1, .row = y, .column = x});
}

class PlayerShot : public WorldShotScene {
 protected:
  void SetUp() override {
    actor_module::load();
    enterWorld({.createPlayer = [](map_manager&, bool inOutChange) {
      actor_module::createPlayer({.inOutChange = inOutChange});
    }});
  }
};

}  // namespace

TEST_F(PlayerShot, TheAvatarStandsOnItsTileGlidesOneTileWithTheCameraAndGoesWithoutATrace) {
  actor* player = actor_registry::player();
  ASSERT_NE(player, nullptr);
  const Json place = data().playerData["localization"];
  EXPECT_EQ(player->x, json::getInt(place, "x"));
  EXPECT_EQ(player->y, json::getInt(place, "y"));
  map_manager& m = *data().mapManager;
  EXPECT_EQ(m.cameraFocus.get(), player);
  const MapPos plane = data().mapPos.at(1);
  const double tileLeft = (player->x - 1 + plane.x) * 16;
  const double tileTop = (player->y - 1 + plane.y) * 16;
  capture("player_on_tile", 2, "VEXMORA_WORLD_SHOTS");
  const Rgb body = shown(tileLeft + 8, tileTop + 4);
  player->body->isVisible = false;
  capture("player_hidden", 2);
  EXPECT_NE(shown(tileLeft + 8, tileTop + 4), body) << "the avatar's body stands over its tile";
  player->body->isVisible = true;

  const platform::Point from{player->group()->x, player->group()->y};
  const platform::Point target = player->placeOf(player->x + 1, player->y);
  const double view = m.innerGroup->x;
  player->glide(target.x, target.y, player->moveTime);
  int frames = 0;
  while (player->enterFrameMove && frames < 60) {
    h.runFrames(1);
    ++frames;
  }
  EXPECT_EQ(frames, 12);
  EXPECT_EQ(player->group()->x, target.x);
  EXPECT_EQ(player->group()->y, from.y);
  EXPECT_NEAR(m.innerGroup->x, view - 16, 1e-9) << "the camera went with it";

  // Back on its tile, as the world had it before the glide; then it goes.
  player->group()->x = from.x;
  const size_t tree = treeSize(*m.innerGroup);
  const size_t withPlayer = registered(1, player->x, player->y);
  h.runFrames(1);
  const size_t timers = platform::runtime().timers().pending();
  ASSERT_GT(withPlayer, 0u);
  // Its groups, and the flower effect's group, which stands in its row.
  const size_t ownParts = treeSize(*player->group()) + treeSize(*player->overLayGroup1) +
                          treeSize(*player->overLayGroup2) + treeSize(*player->overhead->flowerGroup);
  const int x = player->x;
  const int y = player->y;
  hooks::slots().world.removePlayerActors();
  h.runFrames(1);
  EXPECT_EQ(actor_registry::player(), nullptr);
  EXPECT_EQ(m.cameraFocus.get(), nullptr);
  EXPECT_EQ(treeSize(*m.innerGroup), tree - ownParts);
  EXPECT_EQ(registered(1, x, y), 0u);
  EXPECT_LE(platform::runtime().timers().pending(), timers);
}
