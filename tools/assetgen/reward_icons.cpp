// The bundled item icons the sphere's reward list prefers to the downloaded
// ones: the Super Potion, the Shiny Pebble and the Herb of the fixture world.
#include "generator.h"
#include "gui_paint.h"

namespace assetgen {

namespace {

using namespace gui;

const Icon icons[] = {
    {"assets/images/gui/icon/item/2.png",
     12,
     12,
     {"....oooo....", "....owwo....", "....oooo....", "...o....o...", "..o.rrrr.o..", ".o.rrrrrr.o.",
      ".orrrwwrrro.", ".orrrwwrrro.", ".orrrrrrrro.", ".orrrrrrrro.", "..orrrrrro..", "...oooooo..."}},
    {"assets/images/gui/icon/item/30.png",
     12,
     12,
     {"............", "....oooo....", "..oobbbboo..", ".obbwwbbbbo.", ".obwwbbbbbo.", "obbbbbbbbbbo",
      "obbbbbbbbbbo", "obbbbbbbbbbo", ".obbbbbbbbo.", "..oobbbboo..", "....oooo....", "............"}},
    {"assets/images/gui/icon/item/43.png",
     12,
     12,
     {"......oo....", ".....ogo....", "....oggo.oo.", "..ooggoogo..", ".ogggooggo..", ".ogglggggo..",
      "..ogglgggo..", "...oogglo...", ".....oolo...", "......olo...", "......olo...", ".......o...."}},
};

bool generateRewardIcons(Output& out) {
  return writeIcons(out, icons,
                    {{'o', ink}, {'w', paper}, {'r', orange}, {'b', blue}, {'g', green}, {'l', greenDark}});
}

[[maybe_unused]] const bool registered = registerGenerator("reward_icons", generateRewardIcons);

}  // namespace

}  // namespace assetgen
