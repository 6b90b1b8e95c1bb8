// Bitmap-font text drawn by the SDL renderer, headless.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "module/pixelFont/call_fonts.h"
#include "module/pixelFont/pixel_font_box.h"
#include "platform/display.h"
#include "sdl_fixture.h"

namespace {

using pixel_font_box::Align;

// Loading the fonts comes after the base SetUp, which resets the content to 100 x 50 in a 400 x
// 250 window. The tests here rely on that scale of 4 and the 25-pixel bar when they turn content
// positions into window pixels.
class PixelFontScene : public SdlScene {
 protected:
  void SetUp() override {
    SdlScene::SetUp();
    call_fonts::load();
  }

  // A full-screen backdrop, so glyph pixels and their outlines both show.
  void backdrop(double width, double height) {
    // The position is the middle of the rectangle, so half the size puts its top-left corner at
    // (0, 0).
    platform::Rect* back = platform::newRect(nullptr, width / 2, height / 2, width, height);
    back->setFillColor(0.2, 0.3, 0.6);
  }

  // A box placed with its top-left corner at (x, y), drawn.
  static std::unique_ptr<pixel_font_box::TextBox> text(std::string_view font, std::string_view content,
                                                       double x, double y) {
    auto box = pixel_font_box::newTextBox(font, content, {.textAlign = Align::Left});
    box->setPosition(x, y, 0, 0);
    box->drawText();
    return box;
  }
};

TEST_F(PixelFontScene, AShortRedTextLandsGlyphByGlyphOnTheScreen) {
  backdrop(100, 50);
  auto box = text("font_5normal", "<span color={1,0,0}>HI</span>", 10, 10);
  frames(1);
  // Window (2, 27) is content (0.5, 0.5), since 2 / 4 = 0.5 and (27 - 25) / 4 = 0.5: a corner the
  // text at (10, 10) doesn't reach.
  const Rgb back = windowPixel(2, 27);
  // A red backdrop would make ink and empty pixels look alike, and the loop below would prove
  // nothing.
  ASSERT_NE(back, (Rgb{255, 0, 0}));

  SDL_Surface* loaded = IMG_Load(platform::imageFile("module/pixelFont/font_5normal.png").c_str());
  ASSERT_NE(loaded, nullptr);
  // The conversion fixes the layout, so that shifting a pixel right by 24 leaves its alpha,
  // whatever format the PNG was stored in.
  SDL_Surface* sheet = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  const auto font = pixel_font_box::findFont("font_5normal");
  // "H" starts after one pixel of letter spacing; "I" one pixel after H's advance.
  double left = 10 + 1;
  int inked = 0;
  for (const char32_t c : {U'H', U'I'}) {
    const auto& frame = *font->imageSheet->frame(font->letterData.at(c).number);
    // A glyph is centred on the font's height: with height 8 and a frame 6 high, top is 10 + 4 - 3
    // = 11.
    const double top = 10 + font->height / 2 - frame.height / 2;
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x) {
        // The pitch is in bytes and may include padding, so a row is pitch / 4 pixels long, not
        // the sheet's width.
        const auto alpha =
            static_cast<std::uint32_t*>(sheet->pixels)[(static_cast<int>(frame.y) + y) * (sheet->pitch / 4) +
                                                       static_cast<int>(frame.x) + x] >>
            24;
        // A content pixel is a 4 x 4 block in the window, and + 2 samples inside it, away from the
        // edges. Content (11, 11) is read at (46, 71).
        const int windowX = 4 * static_cast<int>(left + x) + 2;
        const int windowY = 25 + 4 * static_cast<int>(top + y) + 2;
        SCOPED_TRACE(testing::Message() << "glyph pixel " << x << "," << y);
        // Transparent glyph pixels must show the backdrop, so stray ink fails as well as missing
        // ink.
        const Rgb expected = alpha > 0 ? Rgb{255, 0, 0} : back;
        EXPECT_EQ(windowPixel(windowX, windowY), expected);
        inked += alpha > 0 ? 1 : 0;
      }
    left += frame.width + 1;
  }
  SDL_FreeSurface(sheet);
  // Keeps the test from passing on glyph frames that are wholly transparent.
  EXPECT_GT(inked, 10);
}

// Saves a frame with a line in every font, in two columns, for a person to
// look at (<build>/screenshots/pixel_fonts.png), and checks that every line drew ink.
class PixelFontScreenshot : public PixelFontScene {
 protected:
  // Replaces the parent's SetUp instead of calling it, because the backend has to start with a
  // larger window. 480 x 240 content fills 960 x 480 exactly, without bars.
  void SetUp() override {
    backend = platform::sdl::Backend::start(
        rt, {.width = 960, .height = 480, .headless = true, .renderer = testRenderer()});
    ASSERT_TRUE(backend);
    backend->setContentSize(480, 240);  // scale 2
    call_fonts::load();
  }
};

TEST_F(PixelFontScreenshot, EveryFontDrawsALine) {
  backdrop(480, 240);
  std::vector<std::unique_ptr<pixel_font_box::TextBox>> lines;
  double x = 4;
  double y = 4;
  for (const auto& font : call_fonts::fonts) {
    const bool tiny = font.charset == call_fonts::Charset::Short;
    // One box is added per font in table order; the check further down pairs lines[i] with
    // fonts[i].
    lines.push_back(
        text(font.name, tiny ? "DUV 123 XYZ" : "Duv 123 ÄÖÜ ßё Ğş ₽₺ ⁴⁵ ∫∨∧", x, y));
    // Small fonts still get a step of 12: a line height of 5 counts as 8, plus 4 of gap.
    y += std::max(font.lineHeight, 8) + 4;
    // The second column starts just right of the middle. The table has to fit two columns, as
    // another overflow would return to this same spot.
    if (y > 200) x = 244, y = 4;
  }
  frames(1);
  const auto folder = std::filesystem::path(VEXMORA_RESOURCE_DIR).parent_path() / "screenshots";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(renderer().saveFrame(folder / "pixel_fonts.png"));

  SDL_Surface* shot = loadArgb(folder / "pixel_fonts.png");
  ASSERT_NE(shot, nullptr);
  const auto pixel = [shot](int px, int py) {
    return static_cast<std::uint32_t*>(shot->pixels)[py * (shot->pitch / 4) + px] & 0xffffff;
  };
  // The bottom-right pixel stands for the backdrop, so no line of text may reach it.
  const std::uint32_t back = pixel(959, 479);
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(std::string(call_fonts::fonts[i].name));
    const auto& letters = lines[i]->activeLines.at(0).letters;
    ASSERT_FALSE(letters.empty());
    // The first letter alone is examined. Its bounds are in content units, hence the factor 2 for
    // the saved picture.
    const platform::Bounds box = letters.front()->contentBounds();
    int inked = 0;
    for (int py = static_cast<int>(box.yMin) * 2; py < static_cast<int>(box.yMax) * 2; ++py)
      for (int px = static_cast<int>(box.xMin) * 2; px < static_cast<int>(box.xMax) * 2; ++px)
        inked += pixel(px, py) == back ? 0 : 1;
    EXPECT_GT(inked, 4);
  }
  SDL_FreeSurface(shot);
}

}  // namespace
