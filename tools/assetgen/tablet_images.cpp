// The tablet menu: the device picture, its connection icon, the nine apps in
// their three looks, the settings and exit icons beside it, and the world
// map's rescue icon.
#include <array>
#include <string>

#include "generator.h"
#include "gui_paint.h"

namespace assetgen {

namespace {

using namespace gui;

// Draws the tablet's pictures in code and writes them out as PNG files. Larger shapes are built
// from panels and rectangles on a canvas, while small symbols are rows of text whose letters stand
// for colours. The generator function is registered during static initialisation; when called, it
// writes the device and connection pictures, then the icon table, then the apps in their looks.
// Its steps share only constant tables and the output, and a failed write keeps the later ones
// from being tried.
constexpr int deviceWidth = 96;
constexpr int deviceHeight = 132;
constexpr int appSide = 21;
constexpr Rgba ringRed{214, 48, 40, 255};

// A dark handheld with a lit screen; the clock, balances and apps stand on the screen.
Canvas device() {
  // Outer panel first, or it would cover the screen. The screen leaves a rim of 5 pixels at the
  // top and sides and 11 below (132 - 5 - 116), where the grey bar takes rows 124 to 126.
  Canvas canvas(deviceWidth, deviceHeight);
  roundedPanel(canvas, 0, 0, deviceWidth, deviceHeight, 6, ink, greyDark);
  roundedPanel(canvas, 5, 5, deviceWidth - 10, deviceHeight - 16, 3, ink, blueDark);
  canvas.fillRect(deviceWidth / 2 - 6, deviceHeight - 8, 12, 3, grey);
  return canvas;
}

// Top and height change together so that the bars share a bottom edge: 4 + 2, 2 + 4 and 0 + 6 all
// make 6.
Canvas connection() {
  Canvas canvas(6, 6);
  for (int bar = 0; bar < 3; ++bar) canvas.fillRect(bar * 2, 4 - bar * 2, 1, 2 + bar * 2, paper);
  return canvas;
}

struct App {
  const char* name;
  Rgba colour;
  std::initializer_list<std::string_view> symbol;  // 9 x 9, white
};

const App apps[] = {
    {"pedia",
     orange,
     {"wwwwwww..", "w.....w..", "w.www.w..", "w.....w..", "w.www.w..", "w.....w..", "wwwwwww..", "", ""}},
    {"party",
     green,
     {"..www....", ".w...w...", "w.....w..", "wwwwwww..", "w..w..w..", "w.....w..", ".wwwww...", "", ""}},
    {"jobs",
     yellow,
     {"w.wwwww..", ".........", "w.wwwww..", ".........", "w.wwwww..", ".........", "w.wwwww..", "", ""}},
    {"rank",
     orangeDark,
     {"...w.....", "..www....", ".wwwww...", "...w.....", "wwwwwww..", ".wwwww...", "..www....", "", ""}},
    {"map",
     blueLight,
     {"wwwwwww..", "w..w..w..", "w.w.w.w..", "ww...ww..", "w.w.w.w..", "w..w..w..", "wwwwwww..", "", ""}},
    {"customization",
     orangePale,
     {"ww...ww..", "wwwwwww..", ".wwwww...", ".wwwww...", ".wwwww...", ".wwwww...", ".wwwww...", "", ""}},
    {"cont",
     blue,
     {".wwwww...", "w.....w..", "w.w.w.w..", "w.....w..", ".wwwww...", "..w......", ".w.......", "", ""}},
    {"bag",
     brown,
     {"..www....", ".w...w...", "wwwwwww..", "w.....w..", "w..w..w..", "w.....w..", "wwwwwww..", "", ""}},
    {"id",
     greenDark,
     {"wwwwwww..", "w.....w..", "w.ww..w..", "w.ww.ww..", "w.....w..", "w.wwwww..", "wwwwwww..", "", ""}},
};

// "basic" the plain app, "hold" lighter while pressed, "select" outlined in white.
Canvas appLook(const App& app, std::string_view look) {
  Canvas canvas(appSide, appSide);
  // A look that is neither "select" nor "hold" falls through to the plain app, so a misspelt one
  // gives no error.
  const Rgba edge = look == "select" ? paper : ink;
  const Rgba fill = look == "hold" ? withAlpha(app.colour, 200) : app.colour;
  roundedPanel(canvas, 0, 0, appSide, appSide, 4, edge, fill);
  // The symbols fill only the first 7 columns and rows of their grid, so an offset of 7 centres
  // them: 7 + 7 + 7 = 21.
  drawPicture(canvas, 7, 7, app.symbol, {{'w', paper}});
  return canvas;
}

const Icon icons[] = {
    {"assets/images/gui/icon/button/settings_14x14.png",
     14,
     14,
     {"......oo......", "..oo.owwo.oo..", ".owwoowwoowwo.", ".owwwwwwwwwwo.", "..owwwoowwwo..",
      ".oowwo..owwoo.", "owwwo....owwwo", "owwwo....owwwo", ".oowwo..owwoo.", "..owwwoowwwo..",
      ".owwwwwwwwwwo.", ".owwoowwoowwo.", "..oo.owwo.oo..", "......oo......"}},
    {"assets/images/gui/icon/button/turn_off.png",
     7,
     7,
     {"...w...", ".w.w.w.", "w..w..w", "w.....w", "w.....w", ".w...w.", "..www.."}},
    // A life ring, white with red sides.
    {"assets/images/tablet/apps/rescue_.png",
     13,
     11,
     {"....ooooo....", "..oowwwwwoo..", ".owwwooowwwo.", ".owwo...owwo.", "orro.....orro", "orro.....orro",
      "orro.....orro", ".owwo...owwo.", ".owwwooowwwo.", "..oowwwwwoo..", "....ooooo...."}},
};

bool generateTabletImages(Output& out) {
  bool written = out.writePng("assets/images/tablet/vezuzera-big.png", device()) &&
                 out.writePng("assets/images/tablet/connection.png", connection()) &&
                 writeIcons(out, icons, {{'o', ink}, {'w', paper}, {'r', ringRed}});
  // Once a write has failed, the loops still run on, but the test of written comes first and skips
  // both drawing and writing. File names join app and look, as in "pedia_hold.png".
  for (const App& app : apps)
    for (const char* look : {"basic", "hold", "select"})
      written =
          written && out.writePng(std::string("assets/images/tablet/apps/") + app.name + "_" + look + ".png",
                                  appLook(app, look));
  return written;
}

[[maybe_unused]] const bool registered = registerGenerator("tablet_images", generateTabletImages);

}  // namespace

}  // namespace assetgen
