// The button and tab backgrounds: a raised face with a rounded outline, a
// light top edge and a dark lip below. Each comes as "_basic" (also written
// without suffix, the image of plain and fading buttons), "_hold" (pressed: the
// face one pixel lower) and "_select" (a lighter face).
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "generator.h"
#include "gui_paint.h"

namespace assetgen {

namespace {

using namespace gui;

struct Colours {
  Rgba outline, face, highlight, lip;
};

enum class Look { Basic, Hold, Select };

// The sizes of the green buttons that the screens name.
const std::vector<std::pair<int, int>> greenSizes = {
    {12, 12}, {16, 16}, {22, 22}, {44, 21},  {52, 16},  {60, 14},  {60, 16}, {66, 22},  {80, 22},
    {86, 16}, {86, 21}, {92, 22}, {102, 16}, {114, 30}, {122, 22}, {58, 22}, {114, 22},  // the paid rename
    {60, 21},                                                                            // the incubators
};
// The settings window's.
const std::vector<std::pair<int, int>> settingsSizes = {{80, 16}, {114, 16}};

constexpr Colours greenButton{greenDark, green, greenLight, greenDark};
constexpr Colours greenSelected{greenDark, greenLight, greenPale, greenDark};
constexpr Colours blueTab{blueDark, blue, blueLight, blueDark};
constexpr Colours blueTabSelected{blueDark, blueLight, paper, blueDark};

// A raised face; `openBottom` leaves the bottom edge without outline or
// rounding, for tabs that stand on a panel.
Canvas raisedFace(int width, int height, const Colours& colours, Look look, bool openBottom) {
  Canvas canvas(width, height);
  const int radius = std::min(width, height) < 16 ? 1 : 2;
  const int drawnHeight = openBottom ? height + radius + 1 : height;
  roundedPanel(canvas, 0, 0, width, drawnHeight, radius, colours.outline, colours.face);
  const int pressed = look == Look::Hold ? 1 : 0;
  const int lip = openBottom ? 0 : 2 - pressed;
  canvas.fillRect(1, 1, width - 2, pressed, colours.lip);
  canvas.fillRect(radius, 1 + pressed, width - 2 * radius, 1, colours.highlight);
  canvas.fillRect(1, height - 1 - lip, width - 2, lip, colours.lip);
  cutCorners(canvas, 0, 0, width, drawnHeight, radius);
  return canvas;
}

bool writeLooks(Output& out, const std::string& base, int width, int height, const Colours& normal,
                const Colours& selected, bool openBottom) {
  return out.writePng(base + "_basic.png", raisedFace(width, height, normal, Look::Basic, openBottom)) &&
         out.writePng(base + "_hold.png", raisedFace(width, height, normal, Look::Hold, openBottom)) &&
         out.writePng(base + "_select.png", raisedFace(width, height, selected, Look::Select, openBottom));
}

bool generateButtons(Output& out) {
  for (const auto* sizes : {&greenSizes, &settingsSizes})
    for (const auto& [width, height] : *sizes) {
      const std::string base =
          "assets/images/gui/button/green_" + std::to_string(width) + "x" + std::to_string(height);
      if (!out.writePng(base + ".png", raisedFace(width, height, greenButton, Look::Basic, false)))
        return false;
      if (!writeLooks(out, base, width, height, greenButton, greenSelected, false)) return false;
    }
  return writeLooks(out, "assets/images/gui/tap/empty", 22, 20, blueTab, blueTabSelected, true);
}

[[maybe_unused]] const bool registered = registerGenerator("gui_buttons", generateButtons);

}  // namespace

}  // namespace assetgen
