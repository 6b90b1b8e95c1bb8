/*
 * Checks what the null renderer records for a frame and how it finds the natural size of an image.
 * The scene tests build display objects on the fixture's runtime, step frames and then read
 * lastFrame, whose entries hold positions, bounds and clips in stage coordinates. The size tests
 * cover PNG headers in the resource folder and which answers are kept between calls.
 */
#include "platform/null/null_renderer.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/display.h"
#include "platform/files.h"
#include "runtime_fixture.h"
#include "temp_folder.h"

using namespace platform;

using NullRendering = RuntimeTest;

TEST_F(NullRendering, RecordsVisibleLeavesBackToFrontWithTheirLooks) {
  auto& renderer = static_cast<NullRenderer&>(rt.renderer());
  Group* g = newGroup(nullptr);
  g->alpha = 0.5;
  g->x = 100;
  Rect* rect = newRect(g, 10, 0, 4, 4);
  rect->setFillColor(1, 0, 0);
  rect->effect = FillEffect::Grayscale;
  auto sheet = ImageSheet::grid("sheet.png", 8, 8, 4, 32);
  newImageRect(g, sheet, 3, 16, 16);
  newRect(g, 0, 0, 1, 1)->isVisible = false;
  Container* clip = newContainer(nullptr, 20, 10);
  clip->x = 50;
  newText(clip, {.text = "hi"});
  Group* hidden = newGroup(nullptr);
  hidden->isVisible = false;
  newRect(hidden, 0, 0, 1, 1);

  frames(2);
  const auto& list = renderer.lastFrame();
  // Five leaves were made, but the invisible rect and the rect inside the hidden group are left
  // out.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].kind, DisplayKind::Rect);
  EXPECT_EQ(list[0].frame, 2);
  // The group's x of 100 is added to the rect's own 10.
  EXPECT_EQ(list[0].position, (Point{110, 0}));
  EXPECT_EQ(list[0].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(list[0].alpha, 0.5);
  EXPECT_EQ(list[0].effect, FillEffect::Grayscale);
  EXPECT_EQ(list[1].kind, DisplayKind::SheetFrame);
  EXPECT_EQ(list[1].sheetFrame, 3);
  EXPECT_EQ(list[1].source, "sheet.png");
  // The image is centred on its position, so half of its 16 goes to each side of x = 100: 92 to
  // 108.
  EXPECT_EQ(list[1].bounds, (Bounds{92, -8, 108, 8}));
  EXPECT_EQ(list[2].kind, DisplayKind::Text);
  EXPECT_EQ(list[2].source, "hi");
  // The container is 20 x 10 and centred on (50, 0), which gives 40 to 60 across and -5 to 5 down.
  EXPECT_EQ(list[2].clip, (Bounds{40, -5, 60, 5}));
}

TEST_F(NullRendering, ReadsNaturalSizesFromPngHeadersInTheResourceFolder) {
  TempFolder resources;
  files::setFolder(Folder::resource, resources.path());
  // The signature and the IHDR chunk of a 640 x 480 image.
  const std::uint8_t header[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00,
                                 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x02, 0x80, 0x00, 0x00,
                                 0x01, 0xe0, 0x08, 0x02, 0x00, 0x00, 0x00, 0xba, 0xb3, 0x4b, 0xb3};
  ASSERT_TRUE(files::createFolder(resources.path() / "assets"));
  ASSERT_TRUE(files::writeBytes(resources.path() / "assets/bg.png", header));
  EXPECT_EQ(rt.renderer().imageSize("assets/bg.png"), (Size{640, 480}));
  // A relative name is looked up in the resource folder, while an absolute path is used as it
  // stands.
  EXPECT_EQ(rt.renderer().imageSize((resources.path() / "assets/bg.png").string()), (Size{640, 480}));
  EXPECT_FALSE(rt.renderer().imageSize("assets/none.png"));
  files::resetFolders();
}

TEST_F(NullRendering, ReadsAResourceSizeOnceAndADocumentEveryTime) {
  std::map<std::string, int> reads;
  NullRenderer renderer([&reads](const std::string& path) -> std::optional<Size> {
    ++reads[path];
    if (path.find("none") != std::string::npos) return std::nullopt;
    return Size{8, 4};
  });
  for (int i = 0; i < 3; ++i)
    for (const char* path : {"assets/mark.png", "/documents/world/map/1.png", "assets/none.png"})
      renderer.imageSize(path);
  // Only a resource size that was found is kept: three calls read mark.png once, but the document
  // and the missing resource are read at each call.
  EXPECT_EQ(reads, (std::map<std::string, int>{
                       {"assets/mark.png", 1}, {"/documents/world/map/1.png", 3}, {"assets/none.png", 3}}));
}

TEST_F(NullRendering, RecordsTheSwapColoursAndTheMeshLists) {
  auto& renderer = static_cast<NullRenderer&>(rt.renderer());
  Image* image = newImageRect(nullptr, "a.png", 4, 4);
  auto swap = std::make_shared<Multiswap>();
  swap->keys[0] = {1, 0, 0, 1};
  image->effect = FillEffect::Multiswap;
  image->multiswap = swap;
  Mesh* mesh = newMesh(nullptr, 10, 20, "m.png", {{0, 0}, {8, 0}, {0, 4}, {8, 4}},
                       {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {0, 1, 2, 2, 1, 3, 1, 2, 9});
  // With both anchors at 0 the position is the mesh's top left corner, so the vertex (8, 4) lands
  // on (18, 24).
  mesh->anchorX = mesh->anchorY = 0;

  frames(1);
  const auto& list = renderer.lastFrame();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].effect, FillEffect::Multiswap);
  ASSERT_TRUE(list[0].multiswap);
  EXPECT_EQ(*list[0].multiswap, *swap);
  EXPECT_EQ(list[1].kind, DisplayKind::Mesh);
  EXPECT_EQ(list[1].source, "m.png");
  EXPECT_EQ(list[1].bounds, (Bounds{10, 20, 18, 24}));
  EXPECT_EQ(list[1].vertices, (std::vector<Point>{{10, 20}, {18, 20}, {10, 24}, {18, 24}}));
  EXPECT_EQ(list[1].uv.back(), (Point{1, 1}));
  // The triangle naming a vertex that does not exist is dropped.
  EXPECT_EQ(list[1].indices, (std::vector<int>{0, 1, 2, 2, 1, 3}));
}
