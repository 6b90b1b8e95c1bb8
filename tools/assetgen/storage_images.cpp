// The storage screen's and the evolution cut-scene's pictures: the empty
// cell square, the selection frame, the box tab numbers 1 to 10, the stage
// sheets of the cut-scene (each frame marked with its number so passes and
// loops can be told apart), the gradient, and the fixture's colour variants
// of the evolving line (icons and fronts).
#include <algorithm>
#include <string>

#include "generator.h"
#include "gui_paint.h"
#include "tiny_glyphs.h"

namespace assetgen {

namespace {

using namespace gui;

const std::string stageFolder = "scene/evolution/images/";

// The number's 3 x 5 digits from (x, y), one pixel apart.
void drawNumber(Canvas& canvas, int x, int y, int number, Rgba color) {
  for (const char digit : std::to_string(number)) {
    if (const auto glyph = tinyGlyph(static_cast<char32_t>(digit)))
      for (int gy = 0; gy < glyph->height(); ++gy)
        for (int gx = 0; gx < glyph->width(); ++gx)
          if (glyph->at(gx, gy)) canvas.set(x + gx, y + gy, color);
    x += 4;
  }
}

// White, for the tints the cells give it; the margin keeps the overlapping cells apart.
Canvas whiteSquare() {
  Canvas canvas(38, 38);
  roundedPanel(canvas, 6, 6, 26, 26, 4, paper, paper);
  return canvas;
}

Canvas selectionFrame() {
  Canvas canvas(28, 28);
  roundedPanel(canvas, 0, 0, 28, 28, 4, orange, withAlpha(orangePale, 120));
  return canvas;
}

Canvas boxNumber(int box) {
  Canvas canvas(14, 14);
  const int digits = box >= 10 ? 2 : 1;
  drawNumber(canvas, (14 - (4 * digits - 1)) / 2, 4, box, paper);
  return canvas;
}

// A sheet of `count` frames, each a filled band with its number in a corner.
template <class Paint>
Canvas numberedSheet(int frameWidth, int frameHeight, int columns, int count, Paint&& paint) {
  const int rows = (count + columns - 1) / columns;
  return paintFrames(frameWidth, frameHeight, columns, rows,
                     [&](Canvas& c, int x, int y, int row, int column) {
                       const int frame = row * columns + column + 1;
                       if (frame > count) return;
                       paint(c, x, y, frame);
                       drawNumber(c, x + 2, y + 2, frame, ink);
                     });
}

// The indicator fills clockwise-ish: frame n shows n of 18 ticks.
Canvas skipSheet() {
  return paintFrames(16, 16, 3, 6, [](Canvas& c, int x, int y, int row, int column) {
    const int frame = row * 3 + column + 1;
    roundedPanel(c, x + 1, y + 1, 14, 14, 3, ink, withAlpha(paper, 160));
    c.fillRect(x + 3, y + 11, std::max(1, frame * 10 / 18), 2, green);
  });
}

Canvas backgroundSheet() {
  return numberedSheet(464, 150, 2, 6, [](Canvas& c, int x, int y, int frame) {
    c.fillRect(x, y, 464, 150, blueDark);
    for (int stripe = 0; stripe < 464; stripe += 48)
      c.fillRect(x + (stripe + frame * 8) % 464, y, 8, 150, blue);
  });
}

Canvas groundSheet(int count, Rgba base, Rgba mark) {
  return numberedSheet(464, 80, 2, count, [&](Canvas& c, int x, int y, int frame) {
    c.fillRect(x, y, 464, 80, base);
    c.fillRect(x, y + (frame * 7) % 72, 464, 6, mark);
  });
}

Canvas energySheet() {
  return numberedSheet(128, 128, 3, 18, [](Canvas& c, int x, int y, int frame) {
    const Rgba colours[] = {yellow, blueLight, greenLight};
    const int loop = (frame - 1) / 3;
    const int width = 16 + 6 * ((frame - 1) % 3);
    c.fillRect(x + (128 - width) / 2, y + 8 + 4 * loop, width, 120 - 4 * loop,
               withAlpha(colours[loop % 3], 170));
  });
}

Canvas auraSheet() {
  return numberedSheet(128, 40, 3, 14, [](Canvas& c, int x, int y, int frame) {
    const int inset = 4 + ((frame - 1) % 7) * 4;
    roundedPanel(c, x + inset, y + 8, 128 - 2 * inset, 24, 10, frame <= 7 ? yellow : orange, transparent);
  });
}

Canvas gradient() {
  Canvas canvas(4, 64);
  for (int y = 0; y < 64; ++y) canvas.fillRect(0, y, 4, 1, withAlpha(ink, static_cast<uint8_t>(160 - 2 * y)));
  return canvas;
}

// A round body in its form's colour, with its id on the belly.
Canvas variantPicture(int side, int spriteId) {
  const Rgba colours[] = {greenLight, orange, blueLight, yellow};
  Canvas canvas(side, side);
  const int margin = side / 8;
  roundedPanel(canvas, margin, margin, side - 2 * margin, side - 2 * margin, side / 4, ink,
               colours[(spriteId / 100) % 4]);
  drawNumber(canvas, side / 2 - 5, side / 2 - 2, spriteId, ink);
  return canvas;
}

bool generateStorageImages(Output& out) {
  bool written = out.writePng("assets/images/gui/back/square_white_38x38.png", whiteSquare()) &&
                 out.writePng("assets/images/gui/selector/orange_28x28.png", selectionFrame());
  for (int box = 1; box <= 10 && written; ++box)
    written =
        out.writePng("assets/images/gui/icon/button/" + std::to_string(box) + "_14x14.png", boxNumber(box));
  // The fixture's variants of species 3, 4 and 5 (the last has one only).
  for (const int spriteId : {301, 302, 303, 401, 402, 403, 501}) {
    if (!written) break;
    const std::string id = std::to_string(spriteId);
    written = out.writePng("assets/images/mon/icons/" + id + ".png", variantPicture(20, spriteId)) &&
              out.writePng("assets/images/mon/" + id + "_f.png", variantPicture(64, spriteId));
  }
  return written && out.writePng(stageFolder + "skip_sheet.png", skipSheet()) &&
         out.writePng(stageFolder + "background.png", backgroundSheet()) &&
         out.writePng(stageFolder + "ground_sheet_wave.png", groundSheet(10, greenDark, greenLight)) &&
         out.writePng(stageFolder + "ground_sheet_pattern.png", groundSheet(8, green, greenPale)) &&
         out.writePng(stageFolder + "energy_sheet.png", energySheet()) &&
         out.writePng(stageFolder + "aura_sheet.png", auraSheet()) &&
         out.writePng(stageFolder + "gardient.png", gradient());
}

[[maybe_unused]] const bool registered = registerGenerator("storage_images", generateStorageImages);

}  // namespace

}  // namespace assetgen
