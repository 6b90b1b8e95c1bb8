// Actors in the world entered by the real client against the test servers,
// drawn headless by SDL: a character and the player in one row of map 1, the
// rail beside the stairs drawn over the player next to it, and the player in
// a mirror.
// VEXMORA_WORLD_SHOTS names a folder where copies go for a person to look at.
#include <algorithm>

#include "data/data.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/map/map_manager.h"
#include "world_shot_fixture.h"

namespace {

class ActorShot : public WorldShotScene {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(enterWorld({.createPlayer = [](map_manager&, bool inOutChange) {
      actor_module::createPlayer({.inOutChange = inOutChange});
    }}));
    player = actor_registry::player();
    ASSERT_NE(player, nullptr);
  }
  // A character of map 1 made from the fixture catalog, kept by the registry.
  actor& character(long long id, ActorOptions options) {
    options.npcNum = std::to_string(id);
    ActorPtr& slot = data().actors.characters[1][id];
    slot = actor::create(std::move(options));
    return *static_cast<actor*>(slot.get());
  }
  // Puts the player on a tile of map 1 and the view on it.
  void standPlayer(int x, int y, int facing) {
    player->x = x;
    player->y = y;
    player->turn(facing);
    const platform::Point at = player->placeOf(x, y);
    player->group()->x = at.x;
    player->group()->y = at.y;
    player->handleYLayer();
    data().mapManager->moveCameraTo("", 0, x, y, false);
  }
  const platform::Group& rowOf(int level, int y) const {
    return *data().mapManager->loadedMaps.at(1).rowGroups[static_cast<size_t>(level) - 1]
                                                         [static_cast<size_t>(y) - 1];
  }
  actor* player = nullptr;
};

}  // namespace

TEST_F(ActorShot, ACharacterArrivingInThePlayersRowStandsBelowThePlayer) {
  standPlayer(10, 8, 1);
  // Sprite 101's collision box is two rows tall: its row is the one above its tile.
  actor& neighbour = character(31, {.actorType = "npc", .spriteId = 101, .x = 11, .y = 9});
  const platform::Group& row = rowOf(1, 8);
  ASSERT_EQ(player->group()->parent(), &row);
  ASSERT_EQ(neighbour.group()->parent(), &row);
  EXPECT_LT(*row.indexOf(*neighbour.group()), *row.indexOf(*player->group()));
  capture("actor_row", 2, "VEXMORA_WORLD_SHOTS");
  const platform::Bounds body = neighbour.body->contentBounds();
  const Rgb drawn = pixel((body.xMin + body.xMax) / 2, body.yMax - 2);
  neighbour.group()->isVisible = false;
  capture("actor_row_without", 2);
  EXPECT_NE(pixel((body.xMin + body.xMax) / 2, body.yMax - 2), drawn) << "the character is drawn";
}

TEST_F(ActorShot, TheRailBesideThePlayerIsDrawnOverIt) {
  // Right of the stairs' right rail at (26, 6).
  standPlayer(27, 6, 2);
  player->checkForOverlay(27, 6);
  ASSERT_EQ(player->overlayTiles.size(), 1u);
  const OverlayTile& rail = player->overlayTiles[0];
  EXPECT_EQ(rail.column, 26);
  const platform::Group& row = rowOf(1, 6);
  ASSERT_EQ(rail.image->parent(), &row);
  EXPECT_GT(*row.indexOf(*rail.image), *row.indexOf(*player->group()));
  capture("actor_overlay", 2, "VEXMORA_WORLD_SHOTS");
  const double railX = (26 - 1) * 16 + 8;
  const double railY = (6 - 1) * 16 + 8;
  const Rgb covered = shown(railX, railY);
  rail.image->isVisible = false;
  capture("actor_overlay_without", 2);
  EXPECT_NE(shown(railX, railY), covered) << "the rail tile is drawn again";
}

TEST_F(ActorShot, AMirrorFromTheCatalogShowsThePlayersReflection) {
  standPlayer(10, 8, 3);
  actor& mirror =
      character(32, {.actorType = "object", .spriteId = 150, .specialActor = "mirror", .x = 10, .y = 6});
  ASSERT_TRUE(player->mirrorRefObj);
  EXPECT_EQ(player->mirrorRef.get(), &mirror);
  const Reflection& reflection = *player->mirrorRefObj;
  ASSERT_TRUE(reflection.body);
  capture("actor_mirror", 2, "VEXMORA_WORLD_SHOTS");
  const platform::Bounds glass = mirror.mirrorContainer->contentBounds();
  const platform::Bounds seen = reflection.group->contentBounds();
  const double x = std::clamp((seen.xMin + seen.xMax) / 2, glass.xMin + 1, glass.xMax - 1);
  const double y = std::clamp((seen.yMin + seen.yMax) / 2, glass.yMin + 1, glass.yMax - 1);
  const Rgb withReflection = pixel(x, y);
  reflection.group->isVisible = false;
  capture("actor_mirror_without", 2);
  EXPECT_NE(pixel(x, y), withReflection) << "the reflection shows in the glass";
}
