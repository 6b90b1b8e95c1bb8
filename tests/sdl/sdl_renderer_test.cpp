/*
 * Draws small scenes with the SDL renderer and compares single window pixels with colours worked
 * out by hand. Each test builds display objects, runs a frame and reads the result back, where
 * content (x, y) begins at window (4x, 25 + 4y). Expected values are exact, so the sample points
 * sit just inside or just outside an edge. Two tests look elsewhere: at the size of saved pictures
 * and at the texture memory in use.
 */
#include "platform/sdl/sdl_renderer.h"

#include "platform/console.h"
#include "platform/display.h"
#include "platform/services.h"
#include "sdl_fixture.h"

using namespace platform;

namespace {

constexpr std::uint32_t white = 0xffffff, red = 0xff0000, green = 0x00ff00, blue = 0x0000ff, black = 0;
// A fill of 0.5 is 127.5 of 255, drawn as 128.
const Rgb grey{128, 128, 128};

// A grey content background, so the bars (black) show where the content ends.
void background() {
  newRect(nullptr, 50, 25, 100, 50)->setFillColor(0.5, 0.5, 0.5);
}

}  // namespace

using SdlRendering = SdlScene;

TEST_F(SdlRendering, ATintedSheetFrameLandsOnWholePixelsScaledByFourBetweenTheBars) {
  background();
  // Frames of 2 x 2: 1 white, 2 red, 3 green, 4 blue.
  const std::string path = png("sheet.png", 4,
                               {white, white, red, red, white, white, red, red,  //
                                green, green, blue, blue, green, green, blue, blue});
  // Frame 1 is the white one, so the tint shows unchanged: white times (1, 1, 0) is yellow.
  auto frame = newImageRect(nullptr, ImageSheet::grid(path, 2, 2, 4, 4), 1, 2, 2);
  frame->anchorX = frame->anchorY = 0;
  frame->x = 10;
  frame->y = 10;
  frame->setFillColor(1, 1, 0);
  frames(1);
  EXPECT_EQ(windowPixel(200, 24), (Rgb{0, 0, 0})) << "the bar above the content";
  EXPECT_EQ(windowPixel(200, 25), grey);
  EXPECT_EQ(windowPixel(40, 65), (Rgb{255, 255, 0})) << "content (10, 10) at 4 × (10, 10) + (0, 25)";
  // The frame covers content 10 to 12, which is window x 40 to 47 and y 65 to 72. This is its last
  // pixel; 39 and 48 lie just outside.
  EXPECT_EQ(windowPixel(47, 72), (Rgb{255, 255, 0}));
  EXPECT_EQ(windowPixel(39, 65), grey);
  EXPECT_EQ(windowPixel(48, 72), grey);
  EXPECT_EQ(windowPixel(200, 225), (Rgb{0, 0, 0})) << "the bar below";

  frame->frame = 4;
  frame->setFillColor(1, 1, 1);
  frame->xScale = -1;  // flipped about its left edge: now covers content x 8 to 10
  frames(1);
  // Flipped, the frame fills window x 32 to 39, so its former first column at 40 is background
  // again.
  EXPECT_EQ(windowPixel(32, 65), (Rgb{0, 0, 255}));
  EXPECT_EQ(windowPixel(40, 65), grey);
}

TEST_F(SdlRendering, NestedContainersClipTheirChildrenAndAlphaZeroDrawsNothing) {
  background();
  Container* outer = newContainer(nullptr, 20, 20);
  outer->anchorX = outer->anchorY = 0;
  outer->x = 40;
  outer->y = 10;
  // The inner box is narrower but taller than the outer one. What stays visible is the overlap of
  // both: content x 40 to 48 and y 10 to 30.
  Container* inner = newContainer(outer, 8, 40);
  inner->anchorX = inner->anchorY = 0;
  // Centred on the inner corner and reaching 30 each way, the child overruns both clips, so the
  // edges seen are those of the containers.
  Rect* child = newRect(inner, 0, 0, 60, 60);
  child->setFillColor(0, 0, 1);
  // Two red squares share one spot, one transparent by its own alpha and one through its group's.
  // Red there would mean that either was drawn.
  Rect* hidden = newRect(nullptr, 80, 40, 10, 10);
  hidden->setFillColor(1, 0, 0);
  hidden->alpha = 0;
  Group* transparent = newGroup(nullptr);
  transparent->alpha = 0;
  newRect(transparent, 80, 40, 10, 10)->setFillColor(1, 0, 0);
  frames(1);
  EXPECT_EQ(windowPixel(4 * 40, 25 + 4 * 10), (Rgb{0, 0, 255}));
  EXPECT_EQ(windowPixel(4 * 48 - 1, 25 + 4 * 30 - 1), (Rgb{0, 0, 255}));
  EXPECT_EQ(windowPixel(4 * 48, 25 + 4 * 10), grey) << "cut by the inner width";
  EXPECT_EQ(windowPixel(4 * 40, 25 + 4 * 30), grey) << "cut by the outer height";
  EXPECT_EQ(windowPixel(4 * 80, 25 + 4 * 40), grey);
}

TEST_F(SdlRendering, AMissingImageDrawsThePlaceholderAndSaysSoOnce) {
  console::Capture console;
  background();
  // Two objects with the same missing path, drawn for two frames, must still give one console
  // line.
  for (int i = 0; i < 2; ++i) {
    auto image = newImageRect(nullptr, "no/such.png", 8, 8);
    image->anchorX = image->anchorY = 0;
    image->x = 20 * i;
  }
  frames(2);
  EXPECT_EQ(console.count("Image: cannot load no/such.png"), 1u);
  EXPECT_EQ(windowPixel(0, 25), (Rgb{255, 0, 255}));
  // Window x 96 is content 24, halfway across the second image, where the checker has changed from
  // magenta to black.
  EXPECT_EQ(windowPixel(4 * 20 + 16, 25), (Rgb{0, 0, 0})) << "its checker squares";
}

TEST_F(SdlRendering, AFrameScreenshotIsTheContentTimesTheScaleAndAnObjectIsSavedWhole) {
  background();
  Rect* wide = newRect(nullptr, 0, 10, 40, 6);  // half of it left of the screen
  wide->setFillColor(0, 1, 0);
  frames(1);
  const auto frameFile = folder.path() / "frame.png";
  ASSERT_TRUE(screenCapture().saveFrame(frameFile));
  SDL_Surface* shot = IMG_Load(frameFile.c_str());
  ASSERT_NE(shot, nullptr);
  // The frame picture is 100 x 50 times 4, without the window's bars, so its pixel (0, 0) is
  // already background.
  EXPECT_EQ(shot->w, 400);
  EXPECT_EQ(shot->h, 200);
  EXPECT_EQ(at(shot, 0, 0), grey);
  SDL_FreeSurface(shot);

  const auto objectFile = folder.path() / "object.png";
  ASSERT_TRUE(screenCapture().saveObject(*wide, objectFile));
  SDL_Surface* object = IMG_Load(objectFile.c_str());
  ASSERT_NE(object, nullptr);
  // 40 x 6 at scale 4. The object spans content x -20 to 20, and a picture cut at the screen's
  // edge would be 80 wide.
  EXPECT_EQ(object->w, 160);
  EXPECT_EQ(object->h, 24);
  EXPECT_EQ(at(object, 0, 0), (Rgb{0, 255, 0})) << "the part off the screen too";
  SDL_FreeSurface(object);
}

TEST_F(SdlRendering, AMaskShowsTheObjectWhereItsImageIsLight) {
  background();
  // The left half of the mask is white and the right half black.
  const std::string mask = png("mask.png", 4,
                               {white, white, black, black, white, white, black, black, white, white, black,
                                black, white, white, black, black});
  Group* masked = newGroup(nullptr);
  masked->x = 50;
  masked->y = 25;
  // The 20 x 20 mask lies on content x 40 to 60 and y 15 to 35, and its light half ends at x 50.
  masked->mask = Mask{.path = mask, .xScale = 5, .yScale = 5};  // 20 x 20 around the group's origin
  // At 40 x 40 the square reaches past the mask on every side, so grey near it comes from masking
  // and not from its own edge.
  newRect(masked, 0, 0, 40, 40)->setFillColor(1, 0, 0);
  frames(1);
  EXPECT_EQ(windowPixel(4 * 41, 25 + 4 * 20), (Rgb{255, 0, 0}));
  EXPECT_EQ(windowPixel(4 * 51, 25 + 4 * 20), grey) << "dark half of the mask";
  EXPECT_EQ(windowPixel(4 * 41, 25 + 4 * 36), grey) << "outside the mask image";
}

TEST_F(SdlRendering, FillEffectsAndShapesAndTextDraw) {
  background();
  Rect* gray = newRect(nullptr, 10, 10, 10, 10);
  gray->setFillColor(1, 0, 0);
  gray->effect = FillEffect::Grayscale;
  // 0x20 is 32, dark enough that adding half of 255 doesn't run into the upper limit.
  const std::string path = png("dark.png", 1, {0x202020});
  Image* bright = newImageRect(nullptr, path, 10, 10);
  bright->x = 30;
  bright->y = 10;
  bright->effect = FillEffect::Brightness;
  bright->effectIntensity = 0.5;
  newRoundedRect(nullptr, 55, 15, 20, 20, 8)->setFillColor(0, 1, 0);
  // The shape is centred by its bounds, so it spans content x 70 to 80 and y 5 to 15. The point
  // (5, 5) lands on (75, 10), leaving a notch open below it.
  newPolygon(nullptr, 75, 10, {{0, 0}, {10, 0}, {10, 10}, {5, 5}, {0, 10}})->setFillColor(0, 0, 1);
  Line* line = newLine(nullptr, {{0, 30}, {100, 30}});
  line->strokeWidth = 2;
  line->setStrokeColor(1, 1, 1);
  Text* text = newText(nullptr, {.text = "Hi", .x = 20, .y = 40, .fontSize = 10});
  // The text's size is known before a frame has been drawn.
  EXPECT_GT(text->width, 5);
  EXPECT_GT(text->height, 8);
  frames(1);
  // Red has a weight of 0.299 in the grey value: 0.299 × 255 is about 76.
  EXPECT_EQ(windowPixel(4 * 10, 25 + 4 * 10), (Rgb{76, 76, 76})) << "red in grey";
  EXPECT_EQ(windowPixel(4 * 30, 25 + 4 * 10), (Rgb{159, 159, 159})) << "0x20 + 0.5 × 255";
  EXPECT_EQ(windowPixel(4 * 50, 25 + 4 * 10), (Rgb{0, 255, 0}));
  EXPECT_EQ(windowPixel(4 * 45, 25 + 4 * 5), grey) << "a rounded corner";
  EXPECT_EQ(windowPixel(4 * 45, 25 + 4 * 15), (Rgb{0, 255, 0})) << "the middle of its left side";
  EXPECT_EQ(windowPixel(4 * 71, 25 + 4 * 6), (Rgb{0, 0, 255}));
  EXPECT_EQ(windowPixel(4 * 75, 25 + 4 * 14), grey) << "the polygon's notch";
  // A stroke of 2 around y 30 covers 29 to 31.
  EXPECT_EQ(windowPixel(4 * 50, 25 + 4 * 30), (Rgb{255, 255, 255}));
  bool inked = false;
  // Glyph shapes depend on the font, so a patch around the text's centre is searched for any pixel
  // that isn't background.
  for (int y = 4 * 35; y < 4 * 45; ++y) {
    for (int x = 4 * 16; x < 4 * 24; ++x) inked = inked || windowPixel(x, 25 + y) != grey;
  }
  EXPECT_TRUE(inked) << "the text put pixels down";
}

TEST_F(SdlRendering, ImagesOfRemovedObjectsAreFreed) {
  const std::string path = png("big.png", 64, std::vector<std::uint32_t>(64 * 64, red));
  frames(1);
  // The baseline is taken after a frame has run, so the differences below come from the one image.
  const std::size_t empty = platform::window().memoryStats().textureBytes;
  Group* screen = newGroup(nullptr);
  newImageRect(screen, path, 10, 10);
  frames(1);
  // Memory follows the picture's own 64 x 64 pixels at 4 bytes each, 16384 in total, and not the
  // 10 x 10 it is drawn at.
  EXPECT_EQ(platform::window().memoryStats().textureBytes, empty + 64 * 64 * 4);
  newImageRect(nullptr, path, 10, 10)->isVisible = false;  // alive, never drawn, so not a user
  screen->removeSelf();
  // Freeing may lag behind the removal; the texture has to be gone within these 240 frames.
  frames(240);
  EXPECT_EQ(platform::window().memoryStats().textureBytes, empty);
}
