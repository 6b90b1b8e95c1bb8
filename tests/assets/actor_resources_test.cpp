// The generated images around the world's actors, at the sizes their sheets
// are cut by, and the avatar layers' tablet per body type.
#include <gtest/gtest.h>

#include <string>

#include "assets/resource_images.h"

namespace {

using resource_images::expectSize;
using resource_images::Pixels;

// Empty when the image cannot be read, so the tests assert the result before using its pixels.
std::optional<Pixels> pixels(const std::string& path) {
  return resource_images::readPng(resource_images::resources + path);
}

// Whether a frame of a sheet (frames numbered from 1, row by row) has a visible pixel.
bool frameHasInk(const Pixels& image, int frameWidth, int frameHeight, int frame) {
  const int perRow = image.width / frameWidth;
  // Frame 41 of a sheet 192 wide with 48 by 48 frames has four frames per row, giving left 0 and
  // top 480. The frame must lie inside the image, since the loop does not check the bounds.
  const int left = (frame - 1) % perRow * frameWidth, top = (frame - 1) / perRow * frameHeight;
  for (int y = top; y < top + frameHeight; ++y)
    for (int x = left; x < left + frameWidth; ++x)
      if (image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 3] != 0) return true;
  // Reached only when each pixel of the frame has an alpha of 0; colour alone does not count.
  return false;
}

}  // namespace

// The sizes are whole multiples of the frames: the water sheet's 192 by 624 is 4 columns by 13
// rows of 48, which makes 52 frames.
TEST(ActorResources, SheetsHaveTheSizesTheyAreCutBy) {
  expectSize("assets/images/world/cut_mask.png", 48, 48);
  for (const char* grass : {"grass_sheet_back", "grass_sheet_front", "grass_mon_sheet"})
    expectSize("assets/images/actor/" + std::string(grass) + ".png", 144, 192);
  expectSize("assets/images/actor/water_sheet_front.png", 192, 624);
  expectSize("assets/images/world/bush.png", 64, 48);
  expectSize("assets/images/world/flower.png", 64, 48);
  expectSize("assets/images/actor/portal_sheet.png", 192, 96);
  expectSize("module/hud/images/rage_button_sheet.png", 156, 13);
  expectSize("module/textbox/images/typing.png", 16, 28);
  expectSize("assets/images/actor/in_duel.png", 13, 13);
  expectSize("assets/images/world/attackable.png", 7, 7);
  for (const char* body : {"normal", "big", "strong", "teenager", "child", "senior"})
    expectSize("assets/images/actor/body/vezuzera/vezuzera_" + std::string(body) + ".png", 192, 624);
}

TEST(ActorResources, EveryPlayedFrameShowsSomething) {
  // The frame count is that of the frames tested, not of the cells: the bush sheet has room for
  // six of 32 by 16, but five are checked.
  struct Sheet {
    const char* path;
    int frameWidth, frameHeight, frames;
  };
  for (const Sheet& s :
       {Sheet{"assets/images/actor/grass_sheet_front.png", 48, 48, 12},
        Sheet{"assets/images/actor/water_sheet_front.png", 48, 48, 52},
        Sheet{"assets/images/world/bush.png", 32, 16, 5}, Sheet{"assets/images/world/flower.png", 32, 16, 6},
        Sheet{"assets/images/actor/portal_sheet.png", 48, 32, 12},
        Sheet{"module/hud/images/rage_button_sheet.png", 13, 13, 12},
        Sheet{"module/textbox/images/typing.png", 16, 7, 4}}) {
    const auto rgba = pixels(s.path);
    // Stops the whole test at the first unreadable sheet, so the sheets after it go unchecked in
    // that run.
    ASSERT_TRUE(rgba) << s.path;
    for (int frame = 1; frame <= s.frames; ++frame)
      EXPECT_TRUE(frameHasInk(*rgba, s.frameWidth, s.frameHeight, frame)) << s.path << " frame " << frame;
  }
}

TEST(ActorResources, TheCutMaskHidesOnlyTheFeetAndTheTabletShowsInTheMenuPoses) {
  const auto mask = pixels("assets/images/world/cut_mask.png");
  ASSERT_TRUE(mask);
  // Reads the first of four bytes per pixel and takes the mask as 48 wide, the width the size test
  // expects; (24, 10) is byte 2016.
  const auto red = [&](int x, int y) { return mask->rgba[(static_cast<size_t>(y) * 48 + x) * 4]; };
  EXPECT_EQ(red(24, 10), 255);
  EXPECT_EQ(red(24, 44), 0);

  const auto tablet = pixels("assets/images/actor/body/vezuzera/vezuzera_normal.png");
  ASSERT_TRUE(tablet);
  // The tablet layer must be empty in poses that do not show it, so both directions are tested.
  // With four frames per row, 41 and 42 are neighbours in the eleventh row, and 52 is the last
  // frame of the thirteenth.
  EXPECT_FALSE(frameHasInk(*tablet, 48, 48, 1)) << "standing";
  EXPECT_TRUE(frameHasInk(*tablet, 48, 48, 41)) << "menu pose facing down";
  EXPECT_FALSE(frameHasInk(*tablet, 48, 48, 42)) << "menu pose facing away";
  EXPECT_TRUE(frameHasInk(*tablet, 48, 48, 52)) << "seated menu pose facing left";
}
