/*
 * Draws one fixed scene through SDL, saves the frame as a PNG and compares chosen pixels with
 * exact colours. The same test body runs twice, in a window and headless, so both ways of drawing
 * must meet the same expectations. The parameter reaches the fixture's constructor, then the scene
 * is built, one frame runs, and only then is the picture saved and read back.
 */
#include <cstdlib>

#include "platform/display.h"
#include "platform/services.h"
#include "sdl_fixture.h"

using namespace platform;

namespace {

// One scene of every kind of object, drawn in a window and headless.
class SdlSceneInBoth : public SdlScene, public ::testing::WithParamInterface<bool> {
 protected:
  SdlSceneInBoth() : SdlScene(GetParam()) {}

  void build() {
    newRect(nullptr, 50, 25, 100, 50)->setFillColor(0.1, 0.2, 0.4);
    const std::string sheet =
        png("sheet.png", 4,
            {0xffffff, 0xffffff, 0xff0000, 0xff0000, 0xffffff, 0xffffff, 0xff0000, 0xff0000, 0x00ff00,
             0x00ff00, 0x0000ff, 0x0000ff, 0x00ff00, 0x00ff00, 0x0000ff, 0x0000ff});
    // Frames count from 1, left to right and then down, so on this 4 x 4 sheet frame 1 is the
    // white quarter and frame 4 the blue one.
    auto grid = ImageSheet::grid(sheet, 2, 2, 4, 4);
    for (int n = 1; n <= 4; ++n) {
      SheetFrame* frame = newImageRect(nullptr, grid, n, 8, 8);
      frame->x = 10 + 10 * n;
      frame->y = 10;
    }
    Image* tinted = newImageRect(nullptr, sheet, 8, 8);
    tinted->x = 70;
    tinted->y = 10;
    tinted->setFillColor(1, 0.5, 0.5);
    tinted->rotation = 45;
    newRoundedRect(nullptr, 20, 32, 16, 10, 4)->setFillColor(1, 0.8, 0.2);
    newPolygon(nullptr, 45, 32, {{0, 0}, {12, 0}, {12, 10}, {6, 5}, {0, 10}})->setFillColor(0.3, 0.9, 0.3);
    Line* line = newLine(nullptr, {{60, 28}, {90, 40}});
    line->strokeWidth = 2;
    line->setStrokeColor(1, 1, 1);
    // Clips its children to 10 x 6 around (80, 32), that is y 29 to 35, while the 30 x 30 child
    // alone would reach y 47.
    Container* clip = newContainer(nullptr, 10, 6);
    clip->x = 80;
    clip->y = 32;
    newRect(clip, 0, 0, 30, 30)->setFillColor(0.9, 0.2, 0.9);
    newText(nullptr, {.text = "SDL", .x = 12, .y = 44, .fontSize = 8});
  }
};

}  // namespace

TEST_P(SdlSceneInBoth, DrawsTheSameChosenPixels) {
  build();
  frames(1);
  const auto file = folder.path() / "scene.png";
  ASSERT_TRUE(screenCapture().saveFrame(file));
  // A person can look at it: VEXMORA_SCENE_SHOT names where a copy goes.
  if (const char* copy = std::getenv("VEXMORA_SCENE_SHOT")) screenCapture().saveFrame(copy);
  SDL_Surface* shot = IMG_Load(file.c_str());
  ASSERT_NE(shot, nullptr);
  // The saved picture has 4 pixels per content unit. Frame 1 is centred on x 20 and 8 wide, so it
  // starts at 16, and the extra 1 steps just inside its edge.
  EXPECT_EQ(at(shot, 4 * 16 + 1, 4 * 6 + 1), (Rgb{255, 255, 255})) << "frame 1";
  EXPECT_EQ(at(shot, 4 * 46 + 1, 4 * 6 + 1), (Rgb{0, 0, 255})) << "frame 4";
  EXPECT_EQ(at(shot, 4 * 20, 4 * 32), (Rgb{255, 204, 51})) << "the rounded rect";
  EXPECT_EQ(at(shot, 4 * 80, 4 * 32), (Rgb{230, 51, 230})) << "inside the clip";
  // y 37 is inside the child but below the clip's end at 35, so the backdrop shows: 0.1, 0.2, 0.4
  // of 255 round to 26, 51, 102.
  EXPECT_EQ(at(shot, 4 * 80, 4 * 37), (Rgb{26, 51, 102})) << "clipped away";
  SDL_FreeSurface(shot);
}

INSTANTIATE_TEST_SUITE_P(WindowAndHeadless, SdlSceneInBoth, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "headless" : "window"; });
