// The contacts' and the surf ranking's pictures: the two tails of a chat
// bubble, the row's remove button and the ranking's two tab icons.
#include "generator.h"
#include "gui_paint.h"

namespace assetgen {

namespace {

using namespace gui;

constexpr Rgba red{210, 52, 60, 255};

// The letters used in the rows below; a new letter there needs an entry here. The array behind
// this list lives as long as the list only because it is initialised directly from braces.
const std::initializer_list<Key> keys = {{'o', ink},  {'w', paper}, {'y', yellow},    {'r', red},
                                         {'k', grey}, {'b', blue},  {'g', greenLight}};

// Each entry holds the output path, the width, the height and the rows. The sizes are written by
// hand, so they must change with the rows: a 14 x 14 icon has 14 strings of 14 characters. The two
// bubble tails are mirror images, so an edit to one belongs in the other too.
const Icon icons[] = {
    {"menu/contacts/panel_chat/bubble_end_right.png", 4, 4, {"o...", "wo..", "wwo.", "oooo"}},
    {"menu/contacts/panel_chat/bubble_end_left.png", 4, 4, {"...o", "..ow", ".oww", "oooo"}},
    {"assets/images/gui/button/delete_5x5.png", 5, 5, {"r...r", ".r.r.", "..r..", ".r.r.", "r...r"}},
    {"assets/images/gui/icon/button/league_14x14.png",
     14,
     14,
     {"..............", "..oooooooooo..", ".oyoyyyyyyoyo.", ".oyoyyyyyyoyo.", "..ooyyyyyyoo..",
      "....oyyyyo....", ".....oyyo.....", "......oo......", "......oo......", ".....oyyo.....",
      "....oooooo....", "....oyyyyo....", "....oooooo....", ".............."}},
    {"assets/images/gui/icon/button/other_14x14.png",
     14,
     14,
     {"..............", "..............", "......oo......", ".....obbo.....", ".....obbo.....",
      "..oo.obbo.....", ".obbo.obbo....", ".obbo.obbo.oo.", ".obbo.obbo.obo", ".obbo.obbo.obo",
      ".obbo.obbo.obo", ".oooooooooooo.", "..............", ".............."}},
};

bool generateContactsImages(Output& out) {
  return writeIcons(out, icons, keys);
}

// Nothing reads this constant; initialising it is what registers the generator.
[[maybe_unused]] const bool registered = registerGenerator("contacts_images", generateContactsImages);

}  // namespace

}  // namespace assetgen
