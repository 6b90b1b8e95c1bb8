// The battle screen's layout by environment and time of day, and the camera sway.
#include "scene/battle/battle_screen.h"

#include <gtest/gtest.h>

#include "module/gui/screen_fixture.h"
#include "scene/battle/battle_sway.h"
#include "scene/battle/duel_view.h"

namespace {

// The sway keeps its centre in module state that outlives a test, so it is reset before and after
// each one. Without that, a centre left by one test would decide where the camera of the next one
// drifts.
class BattleScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    battle_sway::reset();
    // Map 1 is outdoors and map 3 is inside. The flag decides whether the hour counts: "rooftop"
    // on map 3 at 23 still takes day.png.
    data().mapList = {{"1", {{"inside", false}}}, {"3", {{"inside", true}}}};
  }
  void TearDown() override {
    // The cancel stops the running timer, and the reset then forgets the centre. A timer left
    // running could go on moving a camera whose screen is gone.
    battle_sway::cancel();
    battle_sway::reset();
    ScreenTest::TearDown();
  }
  static void at(int mapId, int hour) {
    data().playerData["localization"] = {{"map_id", mapId}};
    data().currentTime = {{"hours", hour}};
  }
  // The user list is empty, so these screens are built without trainers or evos and hold just the
  // scenery and the empty groups.
  static DuelView duelIn(const std::string& environment) {
    return {.duel = {{"backgroundEnvironment", environment}, {"user", Json::array()}}};
  }
};

}  // namespace

TEST_F(BattleScreenTest, EnvironmentsTimesAndInsideMapsChooseThePicturesAndFramings) {
  struct Case {
    std::string environment;
    int map;
    int hour;
    std::string background;
    battle_screen::Framing framing;
  };
  // The hours sit on both sides of the switches: 5 is night and 6 is day, and 20 is already night.
  // The environment called "inside" on map 1 at 5 still gets night.png, because the map's flag
  // decides and not the environment's name.
  const std::vector<Case> cases = {
      {"arena", 1, 12, "scene/battle/images/backgrounds/arena/day.png", {0.88, -32, -16}},
      {"arena", 1, 21, "scene/battle/images/backgrounds/arena/night.png", {0.88, -32, -16}},
      {"inside", 1, 5, "scene/battle/images/backgrounds/inside/night.png", {0.88, -32, 8}},
      {"beach", 1, 6, "scene/battle/images/backgrounds/beach/day.png", {1, -32, 0}},
      {"rooftop", 3, 23, "scene/battle/images/backgrounds/rooftop/day.png", {1, -32, -22}},
      {"forest", 3, 2, "scene/battle/images/backgrounds/forest/day.png", {1, 0, 36}},
      {"forest", 1, 20, "scene/battle/images/backgrounds/forest/night.png", {1, 0, 36}},
  };
  const double n = data().scaleN;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment + " on map " + std::to_string(c.map) + " at " + std::to_string(c.hour));
    at(c.map, c.hour);
    EXPECT_EQ(battle_screen::framingOf(c.environment), c.framing);
    const battle_screen::Layers layers = battle_screen::buildBattleScreen(duelIn(c.environment), false);
    const platform::Group& background = *layers.backgroundGroup;
    ASSERT_EQ(background.numChildren(), 1u);
    // A cast to a reference throws when the child is no Image, so a wrong kind of child fails the
    // test here and is not read as a picture.
    const auto& picture = dynamic_cast<const platform::Image&>(background.child(0));
    EXPECT_EQ(picture.path, c.background);
    EXPECT_DOUBLE_EQ(background.xScale, c.framing.scale * n);
    // Offsets are in unscaled units from the point 240, 160 and grow with scaleN. For the arena x
    // is 240 - 32n and y is 160 - 16n, while the scale is 0.88n.
    EXPECT_DOUBLE_EQ(background.x, 240 + c.framing.offsetX * n);
    EXPECT_DOUBLE_EQ(background.y, 160 + c.framing.offsetY * n);
    std::string ground = c.background;
    // The 11 is the length of "backgrounds", so just that folder is swapped:
    // .../backgrounds/arena/day.png becomes .../grounds/arena/day.png. The grounds thus follow the
    // same environment and time as the picture.
    ground.replace(ground.find("backgrounds"), 11, "grounds");
    EXPECT_EQ(layers.playerGround->path, ground);
    EXPECT_EQ(layers.enemyGround->path, ground);
    // Each pass builds a whole new screen, so the old one is taken down by hand, the touch blocker
    // by its own call.
    layers.mainGroup->removeSelf();
    layers.touchBlocker->remove();
  }
}

TEST_F(BattleScreenTest, TheCameraHoldsItsLayersInDrawingOrderAtTheirPlaces) {
  at(1, 12);
  const battle_screen::Layers layers = battle_screen::buildBattleScreen(duelIn("arena"), false);
  const platform::Group& camera = *layers.cameraGroup;
  EXPECT_DOUBLE_EQ(camera.x, 60);
  EXPECT_DOUBLE_EQ(camera.y, 80);
  EXPECT_DOUBLE_EQ(camera.xScale, 0.9);
  // The list runs from the back to the front. As the child count must match too, a new layer in
  // the camera fails the test until it is given its place here.
  const std::vector<const platform::DisplayObject*> order = {
      layers.backgroundGroup.get(),    layers.enemyGround->parent(),    layers.enemyEvoGroup.get(),
      layers.playerGround->parent(),   layers.atkSpriteGroupBack.get(), layers.playerEvoGroup.get(),
      layers.atkSpriteGroupFront.get()};
  ASSERT_EQ(camera.numChildren(), order.size());
  for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(&camera.child(i), order[i]) << i;
  EXPECT_DOUBLE_EQ(layers.enemyEvoGroup->xScale, 1.5);
  EXPECT_DOUBLE_EQ(layers.enemyEvoGroup->x, 340);
  EXPECT_DOUBLE_EQ(layers.enemyEvoGroup->y, 100);
  EXPECT_DOUBLE_EQ(layers.playerEvoGroup->x, 80);
  EXPECT_DOUBLE_EQ(layers.playerEvoGroup->y, 140);
  EXPECT_DOUBLE_EQ(layers.atkSpriteGroupFront->y, 120);
  EXPECT_DOUBLE_EQ(layers.playerStatsGroup->x, 72);
  EXPECT_DOUBLE_EQ(layers.enemyStatsGroup->x, 408);
  EXPECT_DOUBLE_EQ(layers.enemyStatsGroup->y, 34);
  const platform::Group& main = *layers.mainGroup;
  EXPECT_EQ(&main.child(main.numChildren() - 1), layers.emoteGroup.get()) << "the emotes on top";
  EXPECT_FALSE(layers.emoteGroup->isVisible);
  EXPECT_FALSE(layers.spectatorCounter->getGroup()->isVisible);
  EXPECT_DOUBLE_EQ(battle_screen::buildBattleScreen(duelIn("arena"), true).cameraGroup->y, 100)
      << "a watched battle";
}

TEST_F(BattleScreenTest, AServerEnvironmentThatIsNoPlainNameHasNoPicture) {
  // These names hold a slash or are empty. They must give nullopt and not a path, since the name
  // is put into a file path and comes from the server.
  for (const char* name : {"../title", "a/b", ""})
    EXPECT_EQ(battle_screen::picturePath("backgrounds", name, "day"), std::nullopt) << name;
}

TEST_F(BattleScreenTest, TheSwayDriftsTwentyFivePixelsEachWayAndKeepsItsCentreForTheRun) {
  platform::Group* camera = platform::newGroup(nullptr);
  camera->x = 60;
  camera->y = 80;
  // The flag tells whether the battle is watched. An own battle (false) sways around the centre
  // kept for the run, a watched one around the place where its camera stands.
  battle_sway::start(*camera, false);
  frames(1);
  EXPECT_NEAR(camera->x, 59.8, 1e-9) << "left first, 0.2 a frame";
  EXPECT_NEAR(camera->y, 80.02, 1e-9) << "down first, 0.02 a frame";
  double least = camera->x;
  double most = camera->x;
  // At 0.2 a frame the camera needs 125 frames from 60 to 35 and 250 more to 85, so 600 frames
  // pass both turning points. The tolerances below leave room for a turn that comes a step late.
  for (int i = 0; i < 600; ++i) {
    frames(1);
    least = std::min(least, camera->x);
    most = std::max(most, camera->x);
  }
  EXPECT_NEAR(least, 60 - 25 - 0.2, 0.21);
  EXPECT_NEAR(most, 60 + 25, 0.41);
  data().battleCameraTimer.pause();
  const double held = camera->x;
  frames(5);
  EXPECT_EQ(camera->x, held) << "paused";

  // The cancel ends the timer but keeps the centre, which just the reset forgets. The second
  // camera at 10 is left of the range 35 to 85, so it moves right, where a fresh centre would have
  // sent it left first.
  battle_sway::cancel();
  EXPECT_FALSE(data().battleCameraTimer.isActive());
  platform::Group* second = platform::newGroup(nullptr);
  second->x = 10;
  second->y = 10;
  battle_sway::start(*second, false);
  frames(1);
  EXPECT_GT(second->x, 10) << "a second battle sways around the first one's centre, far to its left";
  platform::Group* watched = platform::newGroup(nullptr);
  watched->x = 60;
  watched->y = 100;
  battle_sway::start(*watched, true);
  frames(1);
  EXPECT_NEAR(watched->x, 59.8, 1e-9) << "a watched battle keeps its own centre";
}
