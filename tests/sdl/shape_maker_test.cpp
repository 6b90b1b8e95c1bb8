// Silhouettes drawn by SDL: a white shape that keeps the object's soft edge,
// and a red copy that keeps its shading.
#include <gtest/gtest.h>

#include "module/shapeMaker.h"
#include "platform/display.h"
#include "platform/files.h"
#include "sdl_fixture.h"
#include "support/png.h"

using namespace platform;

namespace {

// 8 x 8: the left half clear, then a half-transparent column, then two shades.
std::string picture(const std::filesystem::path& folder) {
  const std::string png = support::pngBytes(8, 8, [](int x, int) -> support::Color {
    if (x < 4) return {0, 0, 0, 0};
    if (x == 4) return {200, 100, 50, 128};
    return x < 6 ? support::Color{200, 100, 50, 255} : support::Color{128, 128, 128, 255};
  });
  const auto file = folder / "evo.png";
  EXPECT_TRUE(files::writeText(file, png));
  return file.string();
}

}  // namespace

using SdlShapes = SdlScene;

TEST_F(SdlShapes, ASilhouetteIsWhiteWithTheEdgeKeptAndARedCopyKeepsItsShading) {
  Group* holder = newGroup(nullptr);
  Image* evo = newImageRect(holder, picture(folder.path()), 8, 8);
  evo->anchorX = evo->anchorY = 0;
  evo->x = 10;
  evo->y = 10;
  evo->alpha = 0.4;
  Image* white = shapeMaker::create(evo);
  Image* red = shapeMaker::createColorShape(evo, "red");
  ASSERT_NE(white, nullptr);
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(white->x, 14);
  EXPECT_EQ(white->width, 8);
  white->x += 30;
  red->x += 60;
  evo->isVisible = false;
  frames(1);
  const auto at = [&](double x, double y) {
    return windowPixel(static_cast<int>(4 * x + 1), static_cast<int>(25 + 4 * y + 1));
  };
  EXPECT_EQ(at(40 + 2, 12), (Rgb{0, 0, 0})) << "clear stays clear";
  EXPECT_EQ(at(40 + 5, 12), (Rgb{255, 255, 255}));
  EXPECT_EQ(at(40 + 7, 17), (Rgb{255, 255, 255}));
  const Rgb edge = at(40 + 4, 12);
  EXPECT_NEAR(edge.r, 128, 3) << "the half-transparent edge";
  EXPECT_EQ(edge.r, edge.b);
  EXPECT_EQ(at(70 + 5, 12), (Rgb{200, 0, 0}));
  EXPECT_EQ(at(70 + 7, 12), (Rgb{128, 0, 0}));
  EXPECT_EQ(at(70 + 2, 12), (Rgb{0, 0, 0}));
}

TEST_F(SdlShapes, ACapturedPictureLivesAsLongAsItsImageEvenUndrawn) {
  Group* holder = newGroup(nullptr);
  Image* evo = newImageRect(holder, picture(folder.path()), 8, 8);
  evo->x = 14;  // covers 10 to 18, opaque from 15
  evo->y = 12;
  frames(1);
  const std::size_t before = platform::window().memoryStats().textureBytes;
  Image* white = shapeMaker::create(evo);
  evo->isVisible = false;
  ASSERT_NE(white, nullptr);
  white->alpha = 0;  // waiting to fade in: not drawn
  frames(240);
  const std::size_t picture = 4 * 8 * 4 * 8 * 4;  // the object at the window's scale of 4
  EXPECT_EQ(platform::window().memoryStats().textureBytes, before + picture);
  white->alpha = 1;
  frames(1);
  EXPECT_EQ(windowPixel(4 * 16 + 2, 25 + 4 * 12 + 2), (Rgb{255, 255, 255}));
  white->removeSelf();
  frames(240);
  EXPECT_EQ(platform::window().memoryStats().textureBytes, before);
}
