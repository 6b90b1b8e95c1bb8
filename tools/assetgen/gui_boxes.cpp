// The box sheets: 9 x 9 images with a 3 x 3 grid of one-pixel cells at 1, 4
// and 7 (edges in the middle of each side, corners at the ends, the centre in
// the middle), the layout of the "standardBoxSheet" frame table. The corner
// cells are left clear, so a box with one-pixel borders has rounded corners;
// its square-corner options run an edge under the clear corner.
#include <array>
#include <string>

#include "generator.h"
#include "gui_paint.h"

namespace assetgen {

namespace {

struct BoxSheet {
  const char* name;
  Rgba edge;
  Rgba centre;
};

using namespace gui;

constexpr std::array<BoxSheet, 11> sheets{{
    {"standardBoxSheet", greyDark, greyLight},
    {"whiteBoxSheet", greyDark, paper},
    {"blueBoxSheet", blueDark, blue},
    {"mon_box_sheet", brown, cream},
    {"mon_box_selected_sheet", yellow, withAlpha(paper, 90)},
    {"mon_box_selected_sheet_2", orange, cream},
    {"mon_box_sheet_orange", orangeDark, orangePale},
    {"mon_box_selected_sheet_orange", orange, withAlpha(orangePale, 90)},
    {"emptyBoxSheet", transparent, transparent},
    {"whiteGreenBoxSheet", greenDark, paper},
    {"transparentBoxSheet", withAlpha(ink, 128), transparent},
}};

Canvas boxSheet(const BoxSheet& sheet) {
  Canvas canvas(9, 9);
  for (const int y : {1, 4, 7}) {
    for (const int x : {1, 4, 7}) {
      const bool corner = x != 4 && y != 4;
      const bool centre = x == 4 && y == 4;
      canvas.set(x, y, corner ? transparent : centre ? sheet.centre : sheet.edge);
    }
  }
  return canvas;
}

bool generateBoxSheets(Output& out) {
  for (const BoxSheet& sheet : sheets)
    if (!out.writePng("assets/images/gui/box/" + std::string(sheet.name) + ".png", boxSheet(sheet)))
      return false;
  return true;
}

[[maybe_unused]] const bool registered = registerGenerator("gui_boxes", generateBoxSheets);

}  // namespace

}  // namespace assetgen
