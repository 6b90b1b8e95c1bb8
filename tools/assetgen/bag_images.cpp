// The bag's pictures: the item list's tab icons, the shop row's stock mark,
// the preview's placed mark, the checkout's "-", and the exchange offers'
// stacks of D-Arozs.
#include <string>

#include "generator.h"
#include "gui_paint.h"

namespace assetgen {

namespace {

using namespace gui;

// Paints the small pictures of the bag, shop and exchange and writes them as PNG files. The icons
// are drawn by hand as rows of letters, which writeIcons colours through one shared list of keys,
// while the coin stacks are computed by coinStacks. The generator writes the icon table first and
// the three stack pictures after it, and gives up at the first write that fails.
constexpr Rgba red{210, 52, 60, 255};
constexpr Rgba violet{150, 90, 200, 255};

// One list serves the whole icon table, and case matters: o is the ink outline but O is orange, g
// is light green but G is green. The dot has no entry. The braces initialise the list directly, so
// its backing array lives as long as the list; copying it from a list returned by a function would
// leave it pointing at a dead array.
const std::initializer_list<Key> keys = {{'o', ink},    {'w', paper},     {'b', blueLight}, {'g', greenLight},
                                         {'r', red},    {'k', grey},      {'y', yellow},    {'n', brown},
                                         {'G', green},  {'v', violet},    {'c', cream},     {'p', orangePale},
                                         {'O', orange}, {'d', orangeDark}};

// An entry is the output path, the width, the height and then the rows from top to bottom, one
// letter per pixel. Where a file name carries a size, the two numbers repeat it, so resizing an
// icon means changing name, numbers and rows together.
const Icon icons[] = {
    {"assets/images/gui/icon/button/inventory_all_14x14.png",
     14,
     14,
     {"..............", "..oooo..oooo..", ".owwwwooggggo.", ".owwwwooggggo.", ".owwwwooggggo.",
      "..oooo..oooo..", "..............", "..............", "..oooo..oooo..", ".oyyyyooriro..",
      ".oyyyyoorrro..", ".oyyyyoorrro..", "..oooo..oooo..", ".............."}},
    {"assets/images/gui/icon/button/inventory_sphere_14x14.png",
     14,
     14,
     {"..............", ".....oooo.....", "...oovvvvoo...", "..ovvvwvvvvo..", "..ovvwvvvvvo..",
      ".ovvvvvvvvvvo.", ".oooooowoooo..", ".owwwwowowwwo.", ".owwwwwowwwwo.", "..owwwwwwwwo..",
      "..owwwwwwwwo..", "...oowwwwoo...", ".....oooo.....", ".............."}},
    {"assets/images/gui/icon/button/inventory_ravuzedu_14x14.png",
     14,
     14,
     {"..............", "......oo......", ".....oGGo.....", "....oGGGGo....", "...oGGgGGGo...",
      "...oGgGGGGo...", "..oGGGGGGGGo..", "..oGGGGGgGGo..", "...oGGGGGGo...", "....oooooo....",
      "......on......", "......on......", ".....oooo.....", ".............."}},
    {"assets/images/gui/icon/button/inventory_collectible_14x14.png",
     14,
     14,
     {"..............", "......oo......", ".....oyyo.....", ".....oyyo.....", "..ooooyyoooo..",
      "..oyyyyyyyyo..", "...oyyyyyyo...", "....oyyyyo....", "....oyyyyo....", "...oyyooyyo...",
      "...oyo..oyo...", "...oo....oo...", "..............", ".............."}},
    {"assets/images/gui/icon/button/inventory_furniture_14x14.png",
     14,
     14,
     {"..............", "..oooooooooo..", "..onnnnnnnno..", "..onccccccno..", "..onccccccno..",
      "..onnnnnnnno..", "..oooooooooo..", "..onnnnnnnno..", "..oooooooooo..", "..on......no..",
      "..on......no..", "..oo......oo..", "..............", ".............."}},
    {"assets/images/gui/icon/button/inventory_egg_14x14.png",
     14,
     14,
     {"..............", ".....oooo.....", "....owwwwo....", "...owwwwwwo...", "...owwpwwwo...",
      "..owwwwwwwwo..", "..owwwwwpwwo..", "..owwpwwwwwo..", "..owwwwwwwwo..", "..owwwwwwwwo..",
      "...owwwwwwo...", "....oooooo....", "..............", ".............."}},
    {"assets/images/gui/icon/button/inventory_special_14x14.png",
     14,
     14,
     {"..............", "......oo......", "......oo......", ".....oyyo.....", "ooooooyyoooooo",
      ".oyyyyyyyyyyo.", "..oyyyyyyyyo..", "...oyyyyyyo...", "...oyyyyyyo...", "..oyyyoooyyo..",
      "..oyyo...oyyo.", "..ooo.....ooo.", "..............", ".............."}},
    {"assets/images/gui/icon/button/inventory_drinks_14x14.png",
     14,
     14,
     {"..............", "...oooooooo...", "...owwwwwwo...", "...owwwwwwo...", "...oOOOOOOoo..",
      "...oOOOOOOowo.", "...oOOOOOOo.o.", "...oOOOOOOo.o.", "...oOOOOOOowo.", "...oOOOOOOoo..",
      "...oOOOOOOo...", "...oooooooo...", "..............", ".............."}},
    {"assets/images/gui/icon/other/stock_7x7.png",
     7,
     7,
     {"ooooooo", "onnnnno", "onccnno", "onnnnno", "onnccno", "onnnnno", "ooooooo"}},
    {"assets/images/gui/icon/other/placed.png",
     13,
     14,
     {".............", "......o......", ".....ono.....", "....onnno....", "...onnnnno...", "..onnnnnnno..",
      ".ooooooooooo.", "..occoooono..", "..occoooono..", "..ooooooono..", "..onnnoonno..", "..onnnoonno..",
      "..ooooooooo..", "............."}},
    {"assets/images/button/icons/minus_s.png", 5, 5, {".....", ".....", "ooooo", ".....", "....."}},
};

// An exchange offer: stacks of coins, one more for each offer.
Canvas coinStacks(int stacks) {
  // Three stacks are the limit for this width: the third covers columns 14 to 20, and a fourth
  // would run from 20 to 26, past the last column, 21.
  Canvas canvas(22, 22);
  for (int stack = 0; stack < stacks; ++stack) {
    // Stacks are 7 wide but 6 apart, so neighbours share one column of outline.
    const int left = 2 + stack * 6;
    // The bound is inclusive, so the first stack has two coins and each later one has one more:
    // the three pictures show 2, 5 and 9 coins.
    for (int coin = 0; coin <= stack + 1; ++coin) {
      // Coins are 4 high but rise by 3, so each one covers the top row of the coin below. The
      // highest, the fourth of the third stack, starts at row 7.
      const int top = 16 - coin * 3;
      roundedPanel(canvas, left, top, 7, 4, 1, orangeDark, yellow);
    }
  }
  return canvas;
}

bool generateBagImages(Output& out) {
  // The chain stops at the first false, and files already written by then stay in place.
  return writeIcons(out, icons, keys) && out.writePng("menu/atm/images/DC1.png", coinStacks(1)) &&
         out.writePng("menu/atm/images/DC2.png", coinStacks(2)) &&
         out.writePng("menu/atm/images/DC3.png", coinStacks(3));
}

// The initialiser is run for its side effect, and nothing here reads the variable, hence the
// attribute.
[[maybe_unused]] const bool registered = registerGenerator("bag_images", generateBagImages);

}  // namespace

}  // namespace assetgen
