// The button icons of the toolkit's screens: white symbols with a dark
// outline, drawn to sit on the green buttons.
#include "generator.h"
#include "gui_paint.h"

namespace assetgen {

namespace {

using namespace gui;

// Maps the characters used in the pictures below to colours. A character without an entry here,
// such as '.', draws nothing and leaves the pixel as the new canvas had it. The backing array
// lives as long as this namespace-scope list, so the generator can still read it long after
// start-up.
const std::initializer_list<Key> keys = {{'o', ink}, {'w', paper}, {'b', blueLight}, {'g', greenLight}};

// The canvas is sized from the width and height alone, and nothing compares them with the rows, so
// keep both in step: direction_left.png states 6 by 7 and has seven rows of six characters. The
// speaker fills the same pixels of columns 0 to 7 in both volume pictures, so swapping one for the
// other changes only the part to its right.
const Icon icons[] = {
    {"assets/images/gui/icon/button/direction_left.png",
     6,
     7,
     {"...oo.", "..owo.", ".owwo.", "owwwo.", ".owwo.", "..owo.", "...oo."}},
    {"assets/images/button/icons/close.png",
     14,
     14,
     {"..............", ".oo........oo.", "owwo......owwo", "owwwo....owwwo", ".owwwo..owwwo.",
      "..owwwoowwwo..", "...owwwwwwo...", "...owwwwwwo...", "..owwwoowwwo..", ".owwwo..owwwo.",
      "owwwo....owwwo", "owwo......owwo", ".oo........oo.", ".............."}},
    {"assets/images/button/icons/accept.png",
     14,
     14,
     {"..............", "...........oo.", "..........owwo", ".........owwwo", "........owwwo.",
      ".oo....owwwo..", "owwo..owwwo...", "owwwoowwwo....", ".owwwwwwo.....", "..owwwwo......",
      "...owwo.......", "....oo........", "..............", ".............."}},
    // The trade lock's info button: a white "i" on a blue disc.
    {"assets/images/gui/button/info_8x8.png",
     8,
     8,
     {"..oooo..", ".obbwbo.", "obbbbbbo", "obbwwbbo", "obbbwbbo", "obbbwbbo", ".obwwwo.", "..oooo.."}},
    {"assets/images/button/icons/volumeOn.png",
     14,
     14,
     {"..............", "......oo...o..", ".....owo....o.", "....owwo..o..o", "ooooowwo...o.o",
      "owwwwwwo.o.o.o", "owwwwwwo.o.o.o", "owwwwwwo.o.o.o", "owwwwwwo.o.o.o", "ooooowwo...o.o",
      "....owwo..o..o", ".....owo....o.", "......oo...o..", ".............."}},
    {"assets/images/button/icons/volumeOff.png",
     14,
     14,
     {"..............", "......oo......", ".....owo......", "....owwo......", "ooooowwoo....o",
      "owwwwwwo.o..o.", "owwwwwwo..oo..", "owwwwwwo..oo..", "owwwwwwo.o..o.", "ooooowwoo....o",
      "....owwo......", ".....owo......", "......oo......", ".............."}},
    {"assets/images/button/icons/world.png",
     11,
     11,
     {"...ooooo...", "..obbgbbo..", ".obggggbbo.", "obbbggbbgbo", "obbbbgbggbo", "obbbbbbbgbo", "oggbbbbbbbo",
      "obggbbbbbbo", ".obgbbbbbo.", "..obbbbbo..", "...ooooo..."}},
    // The catch screen's nickname button: a pencil.
    {"assets/images/gui/icon/button/customization_edit_14x14.png",
     14,
     14,
     {"..........oo..", ".........owwo.", "........owwwwo", ".......owwwwo.", "......owwwwo..",
      ".....owwwwo...", "....owwwwo....", "...owwwwo.....", "..owwwwo......", ".owwwwo.......",
      ".owwwo........", "owwoo.........", "ooo...........", ".............."}},
};

// Writes in table order and stops at the first failure, so icons before the failing one have
// already been written.
bool generateIcons(Output& out) {
  return writeIcons(out, icons, keys);
}

// Initialising this constant is what registers the generator; nothing here reads its value, hence
// the attribute.
[[maybe_unused]] const bool registered = registerGenerator("gui_icons", generateIcons);

}  // namespace

}  // namespace assetgen
