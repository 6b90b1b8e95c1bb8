// Two evos on the field, a third coming out of its portal, and both trainer
// bars, drawn headless by SDL; saved as <build>/screenshots/battle_vivo.png
// for a person to look at, and checked at chosen pixels.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "data/data.h"
#include "module/pixelFont/call_fonts.h"
#include "platform/display.h"
#include "scene/battle/stats/monBar.h"
#include "scene/battle/vivo/vivo.h"
#include "shot_fixture.h"

namespace {

class VivoShot : public ShotScene {
 protected:
  void SetUp() override {
    startShot(480, 320, 2, 1);
    call_fonts::load();
    Data& d = data();
    d.playerData = {{"misc", {{"user_name", "Tester"}}}, {"preferences", {{"user_language", "EN-US"}}}};
    d.evoCatalog = {{"1", {{"evo_id", 1}, {"sprite_id", 101}}}, {"2", {{"evo_id", 2}, {"sprite_id", 102}}}};
  }
  void TearDown() override {
    sprites.clear();
    bars.clear();
    ShotScene::TearDown();
  }

  // Shown at once, as the battle shows a wild evo.
  vivo& standing(const std::string& trainer, int num, double x, double y) {
    sprites.push_back(vivo::create({.trainer = trainer, .num = num, .party = party}, nullptr));
    vivo& made = *sprites.back();
    made.group->x = x;
    made.group->y = y;
    made.image->alpha = 1;
    return made;
  }
  monBar& bar(const std::string& name, const std::string& trainer, double x, double y) {
    bars.push_back(monBar::create(
        {.name = name, .party = &party, .trainer = trainer, .xPosition = x, .yPosition = y}, nullptr));
    monBar& made = *bars.back();
    made.setVisibility(1);
    made.uncover(1);
    made.showReady();
    return made;
  }

  Json party =
      Json::array({{{"evo_id", 1}, {"hp_left", 10}}, {{"evo_id", 2}, {"hp_left", 0}, {"variant", 201}}});
  std::vector<std::unique_ptr<vivo>> sprites;
  std::vector<std::unique_ptr<monBar>> bars;
};

}  // namespace

TEST_F(VivoShot, EvosStandThePortalOpensAndBothBarsShowTheirNames) {
  platform::Rect* back = platform::newRect(nullptr, 240, 160, 480, 320);
  back->setFillColor(0.35, 0.6, 0.35);
  const Rgb ground = {89, 153, 89};
  standing("player", 1, 100, 220);
  standing("enemy", 2, 380, 130);
  vivo& coming = standing("player", 1, 240, 200);
  coming.image->alpha = 0;
  coming.portalShow();
  bar("<username></username>", "player", 10, 250).updateSwapTimerBar(10, 5);
  bar("Rival", "enemy", 380, 10);
  frames(35);
  ASSERT_TRUE(coming.shape) << "the silhouette grows in the open portal";
  const platform::Bounds shape = coming.shape->contentBounds();
  const auto shots = std::filesystem::path(VEXMORA_RESOURCE_DIR).parent_path() / "screenshots";
  std::filesystem::create_directories(shots);
  capture("battle_vivo", 1, nullptr, shots);

  // The bodies: the own evo's blue back, the rare variant's pink front.
  EXPECT_EQ(pixel(100, 220 - 14), (Rgb{120, 168, 226}));
  EXPECT_EQ(pixel(380, 130 - 14), (Rgb{250, 150, 200}));
  // The portal's violet rim on the ground, the white silhouette in it.
  EXPECT_EQ(pixel(240 + 47, 200 + 46), (Rgb{120, 60, 200}));
  EXPECT_EQ(pixel((shape.xMin + shape.xMax) / 2, (shape.yMin + shape.yMax) / 2), (Rgb{255, 255, 255}));
  // The own bar's timer at half: orange on the left half only (its row 276.5 drawn from 276).
  const auto orange = [](const Rgb& p) {
    return std::abs(p.r - 237) <= 1 && std::abs(p.g - 140) <= 1 && std::abs(p.b - 59) <= 1;
  };
  EXPECT_TRUE(orange(pixel(30, 276)));
  EXPECT_FALSE(orange(pixel(80, 276)));
  // Each bar's name above its frame.
  int ownName = 0;
  int otherName = 0;
  for (int x = 13; x < 102; ++x)
    for (int y = 251; y < 258; ++y) ownName += pixel(x, y) != ground;
  for (int x = 377; x < 466; ++x)
    for (int y = 11; y < 18; ++y) otherName += pixel(x, y) != ground;
  EXPECT_GT(ownName, 10);
  EXPECT_GT(otherName, 10);
}
