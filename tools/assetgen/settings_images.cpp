// The settings window's icons: the two middle volume levels beside the
// toolkit's on and off, zoom and window mode, the eye, the heart, the check
// mark of the monitor list, the link and support buttons.
#include "generator.h"
#include "gui_paint.h"

namespace assetgen {

namespace {

using namespace gui;

// Opaque, and used by the heart alone.
constexpr Rgba red{214, 48, 56, 255};
// Opaque too, and used by one icon alone, the 8 x 8 face near the end of the table.
constexpr Rgba violet{104, 110, 220, 255};

// One alphabet for all the pictures below, so a colour changed here changes in each icon that uses
// its letter. Case matters: 'b' and 'B' are two blues, 'g' and 'G' two greens, but 'o' is the ink
// outline and 'O' is orange. The dot that pads the pictures has no entry. The elements live as
// long as the program, because the list is a namespace-scope constant initialised from braces.
const std::initializer_list<Key> keys = {{'o', ink},    {'w', paper},      {'b', blueLight},
                                         {'B', blue},   {'g', greenLight}, {'G', green},
                                         {'O', orange}, {'r', red},        {'v', violet}};

// Each entry holds the output path, the width, the height and the picture, one string per pixel
// row. The strings must agree with the sizes: the heart says 5, 5 and has five strings of five
// letters. Related icons repeat a shape and should be edited together: both volume levels draw the
// same speaker and the second adds an outer arc, while zoomIn is zoomOut with two ink pixels above
// and below the bar, which turn the minus into a plus.
const Icon icons[] = {
    {"assets/images/button/icons/volumeOnOneThird.png",
     14,
     14,
     {"..............", "......oo......", ".....owo......", "....owwo......", "ooooowwo......",
      "owwwwwwo.o....", "owwwwwwo.o....", "owwwwwwo.o....", "owwwwwwo.o....", "ooooowwo......",
      "....owwo......", ".....owo......", "......oo......", ".............."}},
    {"assets/images/button/icons/volumeOnTwoThird.png",
     14,
     14,
     {"..............", "......oo......", ".....owo......", "....owwo..o...", "ooooowwo...o..",
      "owwwwwwo.o.o..", "owwwwwwo.o.o..", "owwwwwwo.o.o..", "owwwwwwo.o.o..", "ooooowwo...o..",
      "....owwo..o...", ".....owo......", "......oo......", ".............."}},
    {"assets/images/button/icons/zoomOut.png",
     10,
     10,
     {"..oooo....", ".owwwwo...", "owwwwwwo..", "owoooowo..", "owwwwwwo..", ".owwwwo...", "..oooooo..",
      "......ooo.", ".......ooo", "........o."}},
    {"assets/images/button/icons/zoomIn.png",
     10,
     10,
     {"..oooo....", ".owwwwo...", "owwoowwo..", "owoooowo..", "owwoowwo..", ".owwwwo...", "..oooooo..",
      "......ooo.", ".......ooo", "........o."}},
    {"assets/images/button/icons/maximize.png",
     10,
     10,
     {"oooooooooo", "owwwwwwwwo", "owoooooowo", "owo....owo", "owo....owo", "owo....owo", "owo....owo",
      "owoooooowo", "owwwwwwwwo", "oooooooooo"}},
    {"assets/images/button/icons/minimize.png",
     10,
     10,
     {"..........", "..........", "..oooooo..", "..owwwwo..", "..owoowo..", "..owoowo..", "..owwwwo..",
      "..oooooo..", "..........", ".........."}},
    {"assets/images/button/icons/eye.png",
     10,
     10,
     {"..........", "..........", "...oooo...", ".oowwwwoo.", "owwwoowwwo", "owwwoowwwo", ".oowwwwoo.",
      "...oooo...", "..........", ".........."}},
    {"assets/images/button/icons/heart.png", 5, 5, {"rr.rr", "rrrrr", "rrrrr", ".rrr.", "..r.."}},
    {"assets/images/button/icons/check.png",
     8,
     8,
     {".......o", "......oG", ".....oGo", "o...oGo.", "Go.oGo..", ".oGGo...", "..oo....", "........"}},
    {"assets/images/button/icons/website.png",
     10,
     10,
     {"..oooooo..", ".obbggbbo.", "obgggbbbbo", "obbggbbgbo", "obbbbbggbo", "obbbbbbgbo", "oggbbbbbbo",
      "obggbbbbbo", ".obgbbbbo.", "..oooooo.."}},
    {"assets/images/button/icons/x.png",
     10,
     10,
     {"oooooooooo", "owwwwwwwwo", "owowwwwowo", "owwowwowwo", "owwwoowwwo", "owwwoowwwo", "owwowwowwo",
      "owowwwwowo", "owwwwwwwwo", "oooooooooo"}},
    {"assets/images/button/icons/facebook.png",
     10,
     10,
     {"oooooooooo", "oBBBBBBBBo", "oBBBBwwwBo", "oBBBwBBBBo", "oBBwwwwBBo", "oBBBwBBBBo", "oBBBwBBBBo",
      "oBBBwBBBBo", "oBBBwBBBBo", "oooooooooo"}},
    {"assets/images/button/icons/instagram.png",
     10,
     10,
     {".oooooooo.", "oOOOOOOwOo", "oOOwwwwOOo", "oOwOOOOwOo", "oOwOOOOwOo", "oOwOOOOwOo", "oOwOOOOwOo",
      "oOOwwwwOOo", "oOOOOOOOOo", ".oooooooo."}},
    {"assets/images/button/icons/reddit.png",
     10,
     10,
     {"...oooo...", "..oOOOOo..", ".oOwwwwOo.", "oOwwwwwwOo", "oOwowwowOo", "oOwwwwwwOo", "oOwwoowwOo",
      ".oOwwwwOo.", "..oOOOOo..", "...oooo..."}},
    {"assets/images/button/icons/discord.png",
     8,
     8,
     {".oooooo.", "ovvvvvvo", "ovwvvwvo", "ovwvvwvo", "ovvvvvvo", "ovvvvvvo", ".ovvvvo.", "..oooo.."}},
    {"assets/images/button/icons/help.png",
     8,
     8,
     {".oooooo.", "obbwwbbo", "obwbbwbo", "obbbbwbo", "obbbwbbo", "obbbbbbo", "obbbwbbo", ".oooooo."}},
};

// The whole table goes through one key list, and the outcome of the batch becomes the generator's
// own result.
bool generateSettingsImages(Output& out) {
  return writeIcons(out, icons, keys);
}

// The function above is local to this source file, so this initialiser is what hands it out. It
// stands below keys and icons because objects in one source file that need run-time initialisation
// get it from top to bottom.
[[maybe_unused]] const bool registered = registerGenerator("settings_images", generateSettingsImages);

}  // namespace

}  // namespace assetgen
