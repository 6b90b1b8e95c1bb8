// The pedia's pictures: the seen eye and the caught marks of the species
// list, the blank icon and picture of a species not met, the entry panel's
// size and weight icons, the switch's two icons, the research list's
// separator and tick, and the D-Ivuz coin of a reward.
#include <string>

#include "generator.h"
#include "gui_paint.h"

namespace assetgen {

namespace {

using namespace gui;

constexpr Rgba red{210, 52, 60, 255};
constexpr Rgba teal{60, 180, 170, 255};

const std::initializer_list<Key> keys = {{'o', ink},  {'w', paper}, {'b', blueLight}, {'g', greenLight},
                                         {'r', red},  {'k', grey},  {'d', greyDark},  {'y', yellow},
                                         {'n', blue}, {'G', green}};

const Icon icons[] = {
    {"assets/images/gui/icon/button/evo_seen_14x14.png",
     14,
     14,
     {"..............", "..............", "..............", "....oooooo....", "..oowwwwwwoo..",
      ".owwwwoowwwwo.", "owwwwonnowwwwo", "owwwwonnowwwwo", ".owwwwoowwwwo.", "..oowwwwwwoo..",
      "....oooooo....", "..............", "..............", ".............."}},
    {"assets/images/gui/icon/button/evo_catched.png",
     10,
     10,
     {"...oooo...", ".oorrrroo.", ".orrrrrro.", "orrrrrrrro", "oooowwoooo", "oooowwoooo", "owwwwwwwwo",
      ".owwwwwwo.", ".oowwwwoo.", "...oooo..."}},
    {"assets/images/gui/icon/button/evo_uncatched.png",
     10,
     10,
     {"...kkkk...", ".kk....kk.", ".k......k.", "k........k", "kkkk..kkkk", "kkkk..kkkk", "k........k",
      ".k......k.", ".kk....kk.", "...kkkk..."}},
    {"assets/images/gui/icon/button/vivo_research_14x14.png",
     14,
     14,
     {"..............", "...oooooooo...", "...owwwwwwo...", "...owoooowo...", "...owwwwwwo...",
      "...owoooowo...", "...owwwwwwo...", "...owoowwwo...", "...owwwwwoo...", "...owwwwoko...",
      "...owwwwokko..", "...oooooo.oko.", "...........oo.", ".............."}},
    {"assets/images/gui/icon/button/vivo_info_14x14.png",
     14,
     14,
     {"..............", "......oo......", ".....owwo.....", "......oo......", "..............",
      ".....oooo.....", ".....owwo.....", ".....owwo.....", ".....owwo.....", ".....owwo.....",
      "....oowwoo....", "....owwwwo....", "....oooooo....", ".............."}},
    {"assets/images/gui/icon/button/accept_14x14.png",
     14,
     14,
     {"..............", "..........oo..", ".........oGGo.", "........oGGo..", ".......oGGo...",
      "..oo..oGGo....", ".oGGooGGo.....", "..oGGGGo......", "...oGGo.......", "....oo........",
      "..............", "..............", "..............", ".............."}},
    {"assets/images/other/icon_size.png",
     5,
     9,
     {"..o..", ".ooo.", "o.o.o", "..o..", "..o..", "..o..", "o.o.o", ".ooo.", "..o.."}},
    {"assets/images/other/icon_weight.png",
     6,
     9,
     {"..oo..", ".o..o.", "..oo..", ".oooo.", "oddddo", "oddddo", "oddddo", "oddddo", "oooooo"}},
};

// A species not met: a question mark on a dim disc.
Canvas blankIcon() {
  Canvas canvas(19, 19);
  roundedPanel(canvas, 3, 3, 13, 13, 4, greyDark, grey);
  drawPicture(canvas, 7, 5, {".ooo.", "o...o", "...o.", "..o..", ".....", "..o.."}, keys);
  return canvas;
}

// The picture of a species not met: a grey silhouette with a question mark.
Canvas emptyPicture() {
  Canvas canvas(128, 128);
  for (int y = 40; y < 114; ++y)
    for (int x = 34; x < 94; ++x) {
      const double dx = (x - 64.0) / 30.0;
      const double dy = (y - 77.0) / 37.0;
      if (dx * dx + dy * dy < 1) canvas.set(x, y, withAlpha(grey, 150));
    }
  // The question mark at four times the icon's size.
  const char* mark[] = {".ooo.", "o...o", "...o.", "..o..", ".....", "..o.."};
  for (int row = 0; row < 6; ++row)
    for (int column = 0; column < 5; ++column)
      if (mark[row][column] == 'o') canvas.fillRect(54 + 4 * column, 62 + 4 * row, 4, 4, paper);
  return canvas;
}

Canvas separator() {
  Canvas canvas(8, 1);
  canvas.fillRect(0, 0, 8, 1, blueLight);
  return canvas;
}

Canvas ivuzCoin() {
  Canvas canvas(7, 7);
  roundedPanel(canvas, 0, 0, 7, 7, 2, ink, teal);
  canvas.fillRect(3, 2, 1, 3, paper);
  return canvas;
}

bool generatePediaImages(Output& out) {
  return writeIcons(out, icons, keys) && out.writePng("assets/images/mon/icons/none.png", blankIcon()) &&
         out.writePng("assets/images/mon/empty.png", emptyPicture()) &&
         out.writePng("assets/images/other/seperator_white_blue.png", separator()) &&
         out.writePng("assets/images/money/currency_3.png", ivuzCoin());
}

[[maybe_unused]] const bool registered = registerGenerator("pedia_images", generatePediaImages);

}  // namespace

}  // namespace assetgen
