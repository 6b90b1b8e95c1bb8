/*
 * Builds nine-patch meshes from a 30 x 30 image in a temporary folder and compares their corner,
 * UV and index lists with worked numbers. The lists are read from the builder's shared state,
 * which the next build replaces, so each check follows its own build. One test reads what the null
 * renderer recorded for a drawn frame instead.
 */
#include "module/utility/meshtool.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/null/null_renderer.h"
#include "platform/runtime_fixture.h"
#include "platform/temp_folder.h"
#include "support/png.h"

using namespace platform;

namespace {

class Meshtool : public RuntimeTest {
 protected:
  TempFolder folder;
  std::string source = (folder.path() / "panel.png").string();

  void SetUp() override { files::writeText(source, support::solidPng(30, 30, {})); }
};

// The two triangles of rectangle n (from 0) as the builder numbers corners, from 1.
std::vector<int> trianglesOf(int n) {
  // Each rectangle has four corners of its own: n = 7 starts at 29 and gives 29, 30, 31, 31, 30,
  // 32.
  const int b = 1 + 4 * n;
  return {b, b + 1, b + 2, b + 2, b + 1, b + 3};
}

}  // namespace

TEST_F(Meshtool, ANinePatchWithoutItsCentreHasEightRectanglesAndTheCentreMakesNine) {
  ASSERT_TRUE(
      meshtool::create9Patch(5, 6, 50, 40, {.imageName = source, .borderWidth = 10, .borderHeight = 10}));
  const auto& s = meshtool::state();
  // Eight rectangles of four x, y pairs make 64 numbers. The two counters below stand one past
  // their lists, at 65 and 49.
  EXPECT_EQ(s.vertices.size(), 8u * 8);
  EXPECT_EQ(s.numVertices, 1 + 8 * 8);
  EXPECT_EQ(s.numIndices, 1 + 8 * 6);
  EXPECT_EQ(std::vector<int>(s.indices.end() - 6, s.indices.end()), trianglesOf(7));
  // The top piece stretches 30 units across the source's middle 10.
  EXPECT_EQ(std::vector<double>(s.vertices.begin() + 8, s.vertices.begin() + 16),
            (std::vector<double>{10, 0, 40, 0, 10, 10, 40, 10}));
  EXPECT_NEAR(s.uv[8], 10 * (1.0 / 30 - 0.0000001), 1e-12);

  ASSERT_TRUE(
      meshtool::create9Patch(0, 0, 50, 40, {.imageName = source, .borderWidth = 10, .fillCenter = true}));
  EXPECT_EQ(s.vertices.size(), 9u * 8);
  // With the centre filled, it is the fifth rectangle: its indices start at 4 * 6 = 24 and its
  // coordinates at 4 * 8 = 32.
  EXPECT_EQ(std::vector<int>(s.indices.begin() + 24, s.indices.begin() + 30), trianglesOf(4));
  // The centre: target (10, 10) of 30 x 20 from the source's middle.
  EXPECT_EQ(std::vector<double>(s.vertices.begin() + 32, s.vertices.begin() + 40),
            (std::vector<double>{10, 10, 40, 10, 10, 30, 40, 30}));
}

TEST_F(Meshtool, TheMeshIsDrawnWithItsListsAtItsPlace) {
  auto& renderer = static_cast<NullRenderer&>(rt.renderer());
  Mesh* mesh = meshtool::create9Patch(5, 6, 50, 40, {.imageName = source, .fillCenter = true});
  ASSERT_NE(mesh, nullptr);
  frames(1);
  ASSERT_EQ(renderer.lastFrame().size(), 1u);
  const DrawRecord& drawn = renderer.lastFrame()[0];
  EXPECT_EQ(drawn.kind, DisplayKind::Mesh);
  EXPECT_EQ(drawn.source, source);
  EXPECT_EQ(drawn.bounds, (Bounds{5, 6, 55, 46}));
  EXPECT_EQ(drawn.indices.size(), 9u * 6);
  // The builder counts corners from 1, the drawn record from 0.
  EXPECT_EQ(drawn.indices.front(), 0);
  EXPECT_EQ(drawn.vertices.back(), (Point{55, 46}));
}

TEST_F(Meshtool, SizesAreReadOnceAndAMissingImageMakesNoMesh) {
  ASSERT_EQ(meshtool::getTextureSize(source), (ImageSize{30, 30}));
  // The file now holds 8 x 8 pixels, yet the size first read for this path still answers.
  files::writeText(source, support::solidPng(8, 8, {}));
  EXPECT_EQ(meshtool::getTextureSize(source), (ImageSize{30, 30}));
  EXPECT_EQ(meshtool::create9Patch(0, 0, 9, 9, {.imageName = source + ".missing"}), nullptr);
}
