// The small pictures of the item popups and the funds panel: the "+" of the
// funds panel, the bag of the owned count and the avatar preview's turn arrow.
#include "generator.h"
#include "gui_paint.h"

namespace assetgen {

namespace {

using namespace gui;

const Icon icons[] = {
    {"assets/images/button/icons/plus_s.png", 5, 5, {"..o..", "..o..", "ooooo", "..o..", "..o.."}},
    {"assets/images/gui/icon/other/bag_8x8.png",
     8,
     8,
     {"..oooo..", ".o....o.", "oooooooo", "obbbbbbo", "obbyybbo", "obbbbbbo", "obbbbbbo", "oooooooo"}},
    {"menu/first_customization/turn.png",
     32,
     7,
     {"...o........................o...", "..oo........................oo..",
      ".owoooooooooooooooooooooooooowo.", "owwwwwwwwwwwwwwwwwwwwwwwwwwwwwwo",
      ".owoooooooooooooooooooooooooowo.", "..oo........................oo..",
      "...o........................o..."}},
};

bool generateItemImages(Output& out) {
  return writeIcons(out, icons, {{'o', ink}, {'w', paper}, {'b', brown}, {'y', yellow}});
}

[[maybe_unused]] const bool registered = registerGenerator("item_images", generateItemImages);

}  // namespace

}  // namespace assetgen
