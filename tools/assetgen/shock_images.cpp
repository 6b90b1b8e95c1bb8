// The follower's electric shock: eight 48 x 64 frames in one row, two per
// facing (down, left, up, right), bolts leaping from the body that way.

#include <utility>

#include "generator.h"
#include "gui_paint.h"

namespace assetgen {

namespace {

using namespace gui;

constexpr int frameWidth = 48;
constexpr int frameHeight = 64;
constexpr Rgba glow{255, 250, 190, 150};

// The step of a facing: down, left, up, right.
constexpr int stepX[] = {0, -1, 0, 1};
constexpr int stepY[] = {1, 0, -1, 0};

// A zigzag from (x, y) along (dx, dy), swinging sideways by `swing` every
// four pixels: its glow first, then its core over it.
void bolt(Canvas& c, int x, int y, int dx, int dy, int length, int swing) {
  const auto at = [&](int i) {
    const int side = (i / 4) % 2 == 0 ? swing : -swing;
    return std::pair{x + dx * i + (dx == 0 ? side : 0), y + dy * i + (dy == 0 ? side : 0)};
  };
  for (int i = 0; i < length; ++i) c.fillRect(at(i).first - 1, at(i).second - 1, 3, 3, glow);
  for (int i = 0; i < length; ++i) c.set(at(i).first, at(i).second, yellow);
  c.fillRect(at(length).first - 1, at(length).second - 1, 3, 3, paper);
}

Canvas shock() {
  return paintFrames(frameWidth, frameHeight, 8, 1, [](Canvas& c, int x, int y, int, int column) {
    const int facing = column / 2;
    const int swing = column % 2 == 0 ? 2 : -2;
    const int cx = x + frameWidth / 2;
    const int cy = y + frameHeight - 20;  // the middle of a body standing on the frame's floor
    bolt(c, cx, cy, stepX[facing], stepY[facing], 16, swing);
    bolt(c, cx + swing * 3, cy - 6, stepX[facing], stepY[facing], 10, -swing);
    c.fillRect(cx - 1 + swing * 4, cy + 4, 2, 2, yellow);
  });
}

bool generateShockImages(Output& out) {
  return out.writePng("assets/images/overworld_effects/electro.png", shock());
}

[[maybe_unused]] const bool registered = registerGenerator("shock_images", generateShockImages);

}  // namespace

}  // namespace assetgen
