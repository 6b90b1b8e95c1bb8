// The icon of the world's heal notice: a white cross on a green drop, outlined.
#include "generator.h"
#include "gui_paint.h"

namespace assetgen {

namespace {

using namespace gui;

const std::initializer_list<Key> keys = {{'o', ink}, {'w', paper}, {'g', green}, {'l', greenLight}};

const Icon icons[] = {
    {"scene/battle/stats/images/icons/45.png",
     11,
     11,
     {"...ooooo...", "..ollgggo..", ".olggwgggo.", "olgggwggggo", "oggggwggggo", "ogwwwwwwwgo", "oggggwggggo",
      "oggggwggggo", ".ogggwgggo.", "..ogggggo..", "...ooooo..."}},
};

bool generateToastIcons(Output& out) {
  return writeIcons(out, icons, keys);
}

[[maybe_unused]] const bool registered = registerGenerator("toast_icons", generateToastIcons);

}  // namespace

}  // namespace assetgen
