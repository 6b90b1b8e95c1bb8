// The number pad's digit and delete icons and currency coins, and the volume
// slider's sheet.
#include <string>

#include "generator.h"
#include "gui_paint.h"
#include "tiny_glyphs.h"

namespace assetgen {

namespace {

using namespace gui;

// A 3 x 5 digit drawn twice as large, centred on a 14 x 14 icon.
Canvas digitIcon(char digit) {
  Canvas canvas(14, 14);
  if (const auto glyph = tinyGlyph(static_cast<char32_t>(digit)))
    for (int y = 0; y < glyph->height(); ++y)
      for (int x = 0; x < glyph->width(); ++x)
        if (glyph->at(x, y)) canvas.fillRect(4 + 2 * x, 2 + 2 * y, 2, 2, ink);
  return canvas;
}

Canvas deleteIcon() {
  Canvas canvas(14, 14);
  drawPicture(canvas, 0, 2,
              {"....oooooooooo", "...o.........o", "..o..o....o..o", ".o....o..o...o", "o......oo....o",
               "o......oo....o", ".o....o..o...o", "..o..o....o..o", "...o.........o", "....oooooooooo"},
              {{'o', ink}});
  return canvas;
}

// A round coin of `size` pixels with a light rim and a mark in the middle.
Canvas coin(int size, Rgba face, Rgba rim) {
  Canvas canvas(size, size);
  roundedPanel(canvas, 0, 0, size, size, 2, rim, face);
  canvas.fillRect(size / 2 - 1, 2, 2, size - 4, rim);
  return canvas;
}

// Five frames in a row: left cap (0), track (3), right cap (11), fill (14), thumb (22).
Canvas sliderSheet() {
  Canvas canvas(30, 12);
  const auto band = [&canvas](int x, int width, Rgba inside, Rgba top) {
    canvas.fillRect(x, 2, width, 1, ink);
    canvas.fillRect(x, 3, width, 6, inside);
    canvas.fillRect(x, 3, width, 1, top);
    canvas.fillRect(x, 9, width, 1, ink);
  };
  band(1, 2, greyLight, grey);
  canvas.fillRect(0, 3, 1, 6, ink);
  band(3, 8, greyLight, grey);
  band(11, 2, greyLight, grey);
  canvas.fillRect(13, 3, 1, 6, ink);
  band(14, 8, green, greenLight);
  roundedPanel(canvas, 22, 0, 8, 12, 2, ink, paper);
  canvas.fillRect(25, 3, 2, 6, grey);
  return canvas;
}

bool generatePads(Output& out) {
  const std::string icons = "assets/images/gui/icon/button/";
  for (char d = '0'; d <= '9'; ++d)
    if (!out.writePng(icons + d + "_14x14.png", digitIcon(d))) return false;
  constexpr Rgba silver{200, 208, 220, 255};
  constexpr Rgba violet{120, 70, 190, 255};
  constexpr Rgba teal{60, 200, 190, 255};
  return out.writePng(icons + "del_14x14.png", deleteIcon()) &&
         out.writePng("assets/images/money/currency_1.png", coin(7, yellow, orangeDark)) &&
         out.writePng("assets/images/money/currency_2.png", coin(7, violet, silver)) &&
         out.writePng("assets/images/money/currency_11.png", coin(9, yellow, orangeDark)) &&
         out.writePng("assets/images/money/currency_22.png", coin(9, violet, silver)) &&
         out.writePng("assets/images/money/currency_3.png", coin(7, teal, blueDark)) &&
         out.writePng("assets/images/money/currency_33.png", coin(9, teal, blueDark)) &&
         out.writePng("menu/settings/images/widget-slider_new.png", sliderSheet());
}

[[maybe_unused]] const bool registered = registerGenerator("keyboard_pads", generatePads);

}  // namespace

}  // namespace assetgen
