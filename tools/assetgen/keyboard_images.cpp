// The keyboard's key faces and the text-entry icons: dark symbols that sit on
// the light key boxes.
#include "generator.h"
#include "gui_paint.h"

namespace assetgen {

namespace {

using namespace gui;

// The red is written out here because the shared palette has none.
const std::initializer_list<Key> keys = {{'o', ink}, {'w', paper}, {'r', {200, 50, 50, 255}}, {'b', blue}};

// The three shift pictures draw the arrow in the same rows, 0 to 7, so switching state does not
// move it. The locked one is 10 high instead of 9, its extra row being the bar at the bottom, so
// its height must count that row too.
const Icon icons[] = {
    {"module/keyboard/images/shift_upper.png",
     9,
     9,
     {"....o....", "...ooo...", "..ooooo..", ".ooooooo.", "ooooooooo", "..ooooo..", "..ooooo..", "..ooooo..",
      "........."}},
    {"module/keyboard/images/shift_lower.png",
     9,
     9,
     {"....o....", "...owo...", "..owwwo..", ".owwwwwo.", "oooowoooo", "..owwwo..", "..owwwo..", "..ooooo..",
      "........."}},
    {"module/keyboard/images/shift_upper_locked.png",
     9,
     10,
     {"....o....", "...ooo...", "..ooooo..", ".ooooooo.", "ooooooooo", "..ooooo..", "..ooooo..", "..ooooo..",
      ".........", "ooooooooo"}},
    {"module/keyboard/images/remove.png",
     12,
     9,
     {"...ooooooooo", "..o........o", ".o..o...o..o", "o....o.o...o", "o.....o....o", "o....o.o...o",
      ".o..o...o..o", "..o........o", "...ooooooooo"}},
    {"module/keyboard/images/enter.png",
     11,
     8,
     {"..........o", "..........o", "..o.......o", ".oo.......o", "ooooooooooo", ".oo........", "..o........",
      "..........."}},
    {"module/pixelFont/del.png",
     9,
     9,
     {".ooooooo.", "oroooooro", "orrooorro", "oorrorroo", "ooorrrooo", "oorrorroo", "orrooorro", "oroooooro",
      ".ooooooo."}},
    {"module/pixelFont/paste.png",
     9,
     10,
     {"...ooo...", "oooowoooo", "owwwwwwwo", "owooooowo", "owowwwwow", "owooooowo", "owowwwwow", "owooooowo",
      "owwwwwwwo", "ooooooooo"}},
};

// Returns false as soon as one picture cannot be written, without trying the rest.
bool generateKeyboardImages(Output& out) {
  return writeIcons(out, icons, keys);
}

// The tables above are defined earlier in the same file, so they are initialised before this
// registers the function that reads them. Keep that order when moving code.
[[maybe_unused]] const bool registered = registerGenerator("keyboard_images", generateKeyboardImages);

}  // namespace

}  // namespace assetgen
