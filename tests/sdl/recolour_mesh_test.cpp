// Recoloured pictures and textured meshes as SDL draws them.
#include "module/shader.h"
#include "module/utility/meshtool.h"
#include "platform/display.h"
#include "shot_fixture.h"

using namespace platform;

namespace {

class RecolourAndMesh : public ShotScene {
 protected:
  void SetUp() override { startShot(40, 30, 1, 1); }
};

}  // namespace

TEST_F(RecolourAndMesh, KeyColoursTakeTheirNewColoursAndOthersStay) {
  // Red, green, and a blue that matches no key.
  Image* picture = newImageRect(nullptr, png("keys.png", 3, {0xff0000, 0x00ff00, 0x0000ff}), 30, 10);
  picture->anchorX = picture->anchorY = 0;
  shader::swap(*picture, {{255, 0, 0}, {0, 255, 0}}, {{255, 255, 0}, {255, 255, 255}});
  capture("recoloured");
  EXPECT_EQ(pixel(5, 5), (Rgb{255, 255, 0}));
  EXPECT_EQ(pixel(15, 5), (Rgb{255, 255, 255}));
  EXPECT_EQ(pixel(25, 5), (Rgb{0, 0, 255}));
}

TEST_F(RecolourAndMesh, ANinePatchKeepsItsCornersAndStretchesItsMiddle) {
  // 3 x 3: a red corner at the top left, blue in the middle, green elsewhere.
  const std::string source =
      png("patch.png", 3,
          {0xff0000, 0x00ff00, 0x00ff00, 0x00ff00, 0x0000ff, 0x00ff00, 0x00ff00, 0x00ff00, 0x00ff00});
  ASSERT_TRUE(meshtool::create9Patch(2, 2, 30, 20, {.imageName = source, .fillCenter = true}));
  capture("nine_patch");
  EXPECT_EQ(pixel(2.5, 2.5), (Rgb{255, 0, 0}));
  EXPECT_EQ(pixel(3.5, 2.5), (Rgb{0, 255, 0}));
  EXPECT_EQ(pixel(16, 12), (Rgb{0, 0, 255}));
  EXPECT_EQ(pixel(31.5, 21.5), (Rgb{0, 255, 0}));
  EXPECT_EQ(pixel(1, 1), (Rgb{0, 0, 0}));
}
