// The trade screen's pictures: the exchange arrows between the panels, the
// grey "+" of an empty own slot, the small "+" button of the currency rows,
// the quit cross, and the slot menu's white button, its five icons and the
// arrow that points down at the slot; the confirmation's tick beside a name
// and the tick icon of its accept button.
#include <string>

#include "generator.h"
#include "gui_paint.h"

namespace assetgen {

namespace {

using namespace gui;

const std::string folder = "menu/trade/";

Canvas picture(int width, int height, std::initializer_list<std::string_view> rows, Rgba colour) {
  Canvas canvas(width, height);
  drawPicture(canvas, 0, 0, rows, {{'w', colour}});
  return canvas;
}

// Two arrows, one to each panel.
Canvas arrows() {
  return picture(7, 11,
                 {"...w...", "....w..", "wwwwww.", "....w..", "...w...", ".......", ".w.....", "w......",
                  ".wwwwww", "w......", ".w....."},
                 paper);
}

Canvas greyPlus() {
  return picture(7, 7, {"...w...", "...w...", "...w...", "wwwwwww", "...w...", "...w...", "...w..."}, grey);
}

Canvas plusButton() {
  Canvas canvas(8, 8);
  roundedPanel(canvas, 0, 0, 8, 8, 1, greenDark, green);
  canvas.fillRect(2, 3, 4, 1, paper);
  canvas.fillRect(3, 2, 1, 4, paper);
  return canvas;
}

Canvas cross() {
  return picture(7, 7, {"w.....w", ".w...w.", "..w.w..", "...w...", "..w.w..", ".w...w.", "w.....w"}, paper);
}

Canvas tick(Rgba colour) {
  return picture(7, 6, {"......w", ".....ww", "w...ww.", "ww.ww..", ".www...", "..w...."}, colour);
}

Canvas slotButton() {
  Canvas canvas(18, 18);
  roundedPanel(canvas, 0, 0, 18, 18, 2, ink, paper);
  return canvas;
}

Canvas menuArrow() {
  return picture(7, 4, {"wwwwwww", ".wwwww.", "..www..", "...w..."}, blue);
}

struct Icon {
  const char* name;
  Rgba colour;
  std::initializer_list<std::string_view> rows;  // 14 x 14 at most
};

const Icon icons[] = {
    {"item",
     brown,
     {"", "", "....wwwwww", "...w......w", "..wwwwwwwwww", "..w........w", "..w...ww...w", "..w...ww...w",
      "..w........w", "..wwwwwwwwww"}},
    {"evo",
     green,
     {"", "", "....wwwwww", "...w......w", "..w...ww...w", "..w..wwww..w", "..wwwwwwwwww", "..w........w",
      "...w......w", "....wwwwww"}},
    {"style",
     orange,
     {"", "", "...ww....ww", "..wwww..wwww", "..wwwwwwwwww", "....wwwwww", "....wwwwww", "....wwwwww",
      "....wwwwww", "....wwwwww"}},
    {"view",
     blue,
     {"", "", "", "....wwwwww", "..ww......ww", ".w....ww....w", ".w...wwww...w", "..ww..ww..ww",
      "....wwwwww"}},
    {"del",
     orangeDark,
     {"", "", "..w........w", "...w......w", "....w....w", ".....w..w", "......ww", ".....w..w", "....w....w",
      "...w......w", "..w........w"}},
};

bool generateTradeImages(Output& out) {
  bool written =
      out.writePng(folder + "arrows.png", arrows()) && out.writePng(folder + "plus_grey.png", greyPlus()) &&
      out.writePng(folder + "plus_button.png", plusButton()) && out.writePng(folder + "close.png", cross()) &&
      out.writePng(folder + "slot_button.png", slotButton()) &&
      out.writePng(folder + "menu_arrow.png", menuArrow()) &&
      out.writePng(folder + "tick.png", tick(green)) && out.writePng(folder + "icon_tick.png", tick(paper));
  for (const Icon& icon : icons) {
    if (!written) break;
    Canvas canvas(14, 14);
    drawPicture(canvas, 0, 0, icon.rows, {{'w', icon.colour}});
    written = out.writePng(folder + "icon_" + icon.name + ".png", canvas);
  }
  return written;
}

[[maybe_unused]] const bool registered = registerGenerator("trade_images", generateTradeImages);

}  // namespace

}  // namespace assetgen
