// The battle's description boxes: the arrow under a box, and the sheet of
// element badges (frames of 12 x 12, four a row, one colour per element).
#include <string>

#include "generator.h"
#include "gui_paint.h"

namespace assetgen {

namespace {

using namespace gui;

// In the sheet's frame order: basic, crystal, dark, earth, fire, spirit, ice,
// light, plant, poison, sound, steel, wind, water, bug, electric, psycic, empty.
const Rgba elementColours[] = {{200, 196, 186, 255}, {150, 230, 240, 255}, {70, 56, 96, 255},
                               {156, 112, 60, 255},  {230, 90, 40, 255},   {190, 150, 230, 255},
                               {176, 226, 250, 255}, {255, 244, 150, 255}, {90, 180, 70, 255},
                               {160, 70, 170, 255},  {240, 130, 190, 255}, {140, 150, 160, 255},
                               {200, 240, 210, 255}, {60, 130, 220, 255},  {150, 180, 40, 255},
                               {250, 210, 40, 255},  {230, 80, 150, 255},  {235, 235, 235, 255}};
constexpr int side = 12;
constexpr int columns = 4;
constexpr int rows = 5;

Canvas badgeSheet() {
  Canvas canvas(side * columns, side * rows);
  int frame = 0;
  for (const Rgba colour : elementColours) {
    const int x = frame % columns * side;
    const int y = frame / columns * side;
    roundedPanel(canvas, x, y, side, side, 2, ink, colour);
    ++frame;
  }
  return canvas;
}

// A downward wedge in the blue box's colours, 18 x 5.
Canvas descArrow() {
  Canvas canvas(18, 5);
  for (int row = 0; row < 5; ++row) {
    const int from = 2 * row;
    const int width = 18 - 4 * row;
    if (width <= 0) break;
    canvas.fillRect(from, row, width, 1, blueDark);
    if (width > 2) canvas.fillRect(from + 1, row, width - 2, 1, row == 0 ? blueDark : blue);
  }
  return canvas;
}

bool generateDescBoxImages(Output& out) {
  return out.writePng("assets/images/badges/sheet.png", badgeSheet()) &&
         out.writePng("scene/battle/buttons/images/descBoxArrow.png", descArrow());
}

[[maybe_unused]] const bool registered = registerGenerator("desc_box_images", generateDescBoxImages);

}  // namespace

}  // namespace assetgen
