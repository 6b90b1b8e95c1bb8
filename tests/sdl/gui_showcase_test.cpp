// The toolkit's test screen drawn headless by SDL, saved as a PNG and checked
// at chosen pixels. VEXMORA_GUI_SHOT names a folder where a copy goes for a person to look at.
#include "support/gui_showcase.h"

#include "module/pixelFont/call_fonts.h"
#include "shot_fixture.h"

// At twice the content size, so every content pixel is a 2 x 2 block of the shot.
class GuiShowcaseShot : public ShotScene {
 protected:
  void SetUp() override {
    startShot(280, 200, 2, 1);
    call_fonts::load();
  }
};

TEST_F(GuiShowcaseShot, BoxesButtonsAndTheScrolledListLookRight) {
  support::GuiShowcase scene;
  scene.settle();
  capture("gui", 0, "VEXMORA_GUI_SHOT");

  // Boxes 1 to 3 (standard, white, blue) at x 4, 50, 96 of the first row; a
  // point of each centre piece away from the title; their top edges.
  EXPECT_EQ(pixel(8, 8), (Rgb{222, 228, 232}));
  EXPECT_EQ(pixel(54, 8), (Rgb{255, 255, 255}));
  EXPECT_EQ(pixel(100, 8), (Rgb{63, 111, 178}));
  EXPECT_EQ(pixel(100, 4), (Rgb{34, 64, 110}));
  EXPECT_EQ(pixel(96, 4), pixel(1, 1)) << "a clear corner shows the backdrop";
  // Box 9, the empty sheet, shows the backdrop through its frame.
  EXPECT_EQ(pixel(100, 32), pixel(1, 1));

  // Buttons of the first row (y 56): basic, pressed (the face one pixel
  // lower: its top row shows the dark lip), selected (lighter), grey.
  EXPECT_EQ(pixel(8, 60), (Rgb{70, 160, 64}));
  EXPECT_EQ(pixel(72, 57), (Rgb{28, 94, 52}));
  EXPECT_EQ(pixel(136, 60), (Rgb{134, 212, 96}));
  const Rgb grey = pixel(200, 60);
  EXPECT_TRUE(grey.r == grey.g && grey.g == grey.b) << grey.r << "," << grey.g << "," << grey.b;

  // The list (content area from (7, 115), 114 x 74) scrolled by 30: the
  // highlighted third row stands at its top, cut by the content area.
  EXPECT_EQ(pixel(30, 115), (Rgb{230, 126, 40}));
  EXPECT_EQ(pixel(30, 113), (Rgb{255, 255, 255})) << "the list box's own centre above the content area";
}
