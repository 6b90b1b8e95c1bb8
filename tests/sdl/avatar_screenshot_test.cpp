// Avatars built by the avatar builder facing down, left, up and right, then a
// white silhouette and a red copy of the first, drawn headless by SDL; saved
// as <build>/screenshots/avatar.png for a person to look at, and checked at
// chosen pixels.
#include <filesystem>

#include "data/data.h"
#include "module/shapeMaker.h"
#include "module/spriteColors.h"
#include "platform/display.h"
#include "scene/world/actor/avatar.h"
#include "shot_fixture.h"

namespace {

constexpr Rgb skin{255, 224, 196};  // skin colour 1 of the placeholder bodies
constexpr double standY = 50;

Rgb eyeColor(int index) {
  const platform::Color c = spriteColors::eyes()[static_cast<size_t>(index - 1)];
  return {static_cast<int>(c.r * 255 + 0.5), static_cast<int>(c.g * 255 + 0.5),
          static_cast<int>(c.b * 255 + 0.5)};
}

class AvatarShot : public ShotScene {
 protected:
  void SetUp() override { startShot(240, 100, 2, 2); }
  void TearDown() override {
    avatars.clear();
    ShotScene::TearDown();
  }

  // An avatar standing at x, showing facing d.
  platform::Group* avatarAt(double x, int facing) {
    platform::Group* group = platform::newGroup(world);
    group->x = x;
    group->y = standY;
    auto& layers = *avatars.emplace_back(std::make_unique<avatar::AvatarLayers>());
    const Json record = {{"body_type", 1}, {"gender", "male"},    {"skin_color", 1},
                         {"mimic", 1},     {"eye_color_left", 8}, {"eye_color_right", 8}};
    avatar::createSpriteLayers(layers, record, *group);
    for (platform::Sprite* layer : layers.layers()) layer->setFrame(facing);
    return group;
  }

  platform::Group* world = nullptr;  // over the ground, as a map's actors are
  std::vector<std::unique_ptr<avatar::AvatarLayers>> avatars;
};

}  // namespace

TEST_F(AvatarShot, FourFacingsASilhouetteAndARedCopy) {
  platform::newRect(nullptr, 120, 50, 240, 100)->setFillColor(0.3, 0.55, 0.35);
  world = platform::newGroup(nullptr);
  platform::Group* first = nullptr;
  for (int facing = 1; facing <= 4; ++facing) {
    platform::Group* made = avatarAt(24 + 40 * (facing - 1), facing);
    if (first == nullptr) first = made;
  }
  platform::Image* white = shapeMaker::create(first);
  platform::Image* red = shapeMaker::createColorShape(first, "red");
  ASSERT_NE(white, nullptr);
  ASSERT_NE(red, nullptr);
  white->x += 160;
  red->x += 200;
  const auto shots = std::filesystem::path(VEXMORA_RESOURCE_DIR).parent_path() / "screenshots";
  std::filesystem::create_directories(shots);
  capture("avatar", 1, nullptr, shots);

  // The head of each: its top-left corner 5 left of and 9 above the stand point.
  const auto head = [](double x, double dx, double dy) {
    return std::pair{x - 5 + dx + 0.5, standY - 9 + dy + 0.5};
  };
  const auto at = [&](std::pair<double, double> p) { return pixel(p.first, p.second); };
  EXPECT_EQ(at(head(24, 8, 7)), skin) << "facing down: the face";
  EXPECT_EQ(at(head(24, 3, 3)), eyeColor(8)) << "facing down: the left eye, tinted";
  EXPECT_EQ(at(head(24, 6, 3)), eyeColor(8)) << "facing down: the right eye";
  EXPECT_EQ(at(head(64, 2, 3)), eyeColor(8)) << "facing left: the eye towards us";
  EXPECT_EQ(at(head(104, 3, 3)), skin) << "facing up: the back of the head";
  EXPECT_EQ(at(head(144, 7, 3)), eyeColor(8)) << "facing right: the eye towards us";
  EXPECT_EQ(at(head(184, 8, 7)), (Rgb{255, 255, 255})) << "the silhouette";
  EXPECT_EQ(at(head(184, 3, 3)), (Rgb{255, 255, 255})) << "the silhouette has no eyes";
  EXPECT_EQ(at(head(224, 8, 7)), (Rgb{skin.r, 0, 0})) << "the red copy keeps the shading";
  EXPECT_EQ(at(head(224, 3, 3)), (Rgb{eyeColor(8).r, 0, 0}));
}
