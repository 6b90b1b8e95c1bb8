// The league's and the report popup's pictures: the two tab icons of the
// league, the entry's edit icon, the speech bubble's left arrow and the
// agent who thanks the player for a report.
#include "generator.h"
#include "gui_paint.h"

namespace assetgen {

namespace {

using namespace gui;

// The letters in the rows below take their colours from this list, so a new letter there needs an
// entry here; the dots have none. As a namespace-scope object the list keeps its backing array
// alive until the program ends, so generateLeagueImages can still read it when main runs it.
const std::initializer_list<Key> keys = {{'o', ink},   {'w', paper},     {'y', yellow},
                                         {'b', blue},  {'l', blueLight}, {'n', orange},
                                         {'c', cream}, {'k', greyDark},  {'g', green}};

// An entry holds the path under the output folder, the width, the height and one string per pixel
// row, and these must agree: the arrow is 4 x 7, so it has seven strings of four letters. Its last
// column is 'w' in rows 1 to 5, which leaves the fill open at the right edge.
const Icon icons[] = {
    {"assets/images/gui/icon/button/rank_league_14x14.png",
     14,
     14,
     {"..............", "......oo......", ".....oyyo.....", "....oyyyyo....", "oooooyyyyooooo",
      "oyyyyyyyyyyyyo", ".oyyyyyyyyyyo.", "..oyyyyyyyyo..", "...oyyyyyyo...", "...oyyyooyyo..",
      "..oyyo..oyyo..", "..oyo....oyo..", "..oo......oo..", ".............."}},
    {"assets/images/gui/icon/button/rank_top_14x14.png",
     14,
     14,
     {"..............", ".....oooo.....", ".....oyyo.....", ".....oyyo.....", ".oooooyyo.....",
      ".obbooyyo.....", ".obbooyyoooo..", ".obbooyyoggo..", ".obbooyyoggo..", ".obbooyyoggo..",
      ".obbooyyoggo..", ".oooooooooooo.", "..............", ".............."}},
    {"assets/images/gui/icon/button/customization_edit_9x9.png",
     9,
     9,
     {"......oo.", ".....owwo", "....owwo.", "...owwo..", "..owwo...", ".onwo....", ".onno....", "oooo.....",
      "........."}},
    {"assets/images/gui/box/white_arrow_left.png",
     4,
     7,
     {"...o", "..ow", ".oww", "owww", ".oww", "..ow", "...o"}},
    {"menu/report_popup/df.png",
     16,
     24,
     {"....oooooooo....", "...okkkkkkkko...", "..okkkkkkkkkko..", "..okkoooooookko.", "..okocccccccoko.",
      "..ooccoccocccoo.", "...occoccocco...", "...occccccccco..", "....occcooccco..", ".....occcccco...",
      "......oooooo....", "....ollllllllo..", "...ollloollllo..", "..olllowwolllo..", "..olllowwollllo.",
      "..ollloowollllo.", "..olllllwollllo.", "..ollllllllllllo", "..oollllllllloo.", "...obbbbbbbbbo..",
      "...obbbbobbbbo..", "...obbbo.obbbo..", "...ooooo.ooooo..", "................"}},
};

bool generateLeagueImages(Output& out) {
  return writeIcons(out, icons, keys);
}

// Nothing reads this object; its initialiser runs for the side effect of registering the
// generator.
[[maybe_unused]] const bool registered = registerGenerator("league_images", generateLeagueImages);

}  // namespace

}  // namespace assetgen
