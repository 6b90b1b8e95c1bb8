// The images around the world's actors: the cut mask that tall grass puts on
// a body, the grass and wading sheets, the bush and flower puffs, the
// summoning portal, the action and typing markers over heads, the in-duel box
// and the attackable icon.
#include <algorithm>
#include <cmath>
#include <string>

#include "generator.h"
#include "gui_paint.h"

namespace assetgen {

namespace {

using namespace gui;

constexpr int avatarFrame = 48;
constexpr Rgba waterLight{190, 226, 255, 220};
constexpr Rgba water{96, 160, 230, 200};
constexpr Rgba petal{250, 150, 190, 255};
constexpr Rgba red{200, 40, 40, 255};
constexpr Rgba violet{150, 90, 230, 255};
constexpr Rgba violetPale{214, 190, 255, 255};

// White where the body shows, black over the feet that tall grass hides; one avatar frame.
Canvas cutMask() {
  Canvas canvas(avatarFrame, avatarFrame);
  canvas.fillRect(0, 0, avatarFrame, 36, white);
  canvas.fillRect(0, 36, avatarFrame, avatarFrame - 36, black);
  return canvas;
}

// One blade of grass from its root upwards, its tip bent by `sway`.
void blade(Canvas& canvas, int x, int rootY, int height, int sway, Rgba color) {
  for (int i = 0; i < height; ++i) canvas.set(x + (i >= height - 2 ? sway : 0), rootY - i, color);
}

// Grass around the feet, 48 x 48 frames: rows face down, left, right, up and
// columns sway the tips. The back sheet stands behind the body, the front one
// before its feet; the wild evos' sheet is taller and hides a whole body.
Canvas grass(int rootY, int height, Rgba color, int spacing) {
  return paintFrames(avatarFrame, avatarFrame, 3, 4, [&](Canvas& c, int x, int y, int row, int column) {
    const int sway = column - 1;
    for (int bx = 12 + row % 2; bx < 36; bx += spacing)
      blade(c, x + bx, y + rootY, height - (bx / spacing) % 3, sway, color);
  });
}

// A ring of ripples around the feet in every avatar frame, widening row by row.
Canvas wading() {
  return paintFrames(avatarFrame, avatarFrame, 4, 13, [](Canvas& c, int x, int y, int row, int) {
    const int half = 9 + row % 3;
    c.fillRect(x + 24 - half, y + 43, 2 * half, 3, water);
    c.fillRect(x + 24 - half + 1, y + 43, 2 * half - 2, 1, waterLight);
  });
}

// Six 32 x 16 frames of pieces flying up and out from the middle of a tile.
Canvas puff(Rgba color, Rgba light) {
  return paintFrames(32, 16, 2, 3, [&](Canvas& c, int x, int y, int row, int column) {
    const int frame = row * 2 + column;  // 0 to 5
    for (int piece = 0; piece < 5; ++piece) {
      const double angle = (piece * 72 + frame * 15) * M_PI / 180;
      const int px = x + 16 + static_cast<int>(std::lround(std::cos(angle) * (2 + frame * 2.2)));
      const int py = y + 12 - frame - static_cast<int>(std::lround(std::sin(angle) * (1 + frame)));
      c.fillRect(px, py, 2, 2, piece % 2 == 0 ? color : light);
    }
  });
}

// A flat ellipse of the given half-widths with a one-pixel rim.
void ellipse(Canvas& canvas, int cx, int cy, int rx, int ry, Rgba rim, Rgba inside) {
  for (int y = -ry; y <= ry; ++y)
    for (int x = -rx; x <= rx; ++x) {
      const double d = static_cast<double>(x * x) / (rx * rx) + static_cast<double>(y * y) / (ry * ry);
      if (d <= 1) canvas.set(cx + x, cy + y, d > 0.6 ? rim : inside);
    }
}

// 48 x 32 frames: 1-5 the portal opening, 6-12 its swirl turning.
Canvas portal() {
  return paintFrames(48, 32, 4, 3, [](Canvas& c, int x, int y, int row, int column) {
    const int frame = row * 4 + column + 1;
    const int open = std::min(frame, 5);
    ellipse(c, x + 24, y + 24, 4 + open * 4, 1 + open, violet, withAlpha(violetPale, 160));
    if (frame <= 5) return;
    const double angle = (frame - 6) * 2 * M_PI / 7;
    c.fillRect(x + 24 + static_cast<int>(std::lround(std::cos(angle) * 16)),
               y + 24 + static_cast<int>(std::lround(std::sin(angle) * 4)), 3, 2, paper);
  });
}

// Twelve 13 x 13 frames of a round marker filling with red from the bottom.
Canvas rageMarker() {
  return paintFrames(13, 13, 12, 1, [](Canvas& c, int x, int y, int, int column) {
    const int level = 12 - column;  // rows above it are empty
    for (int py = 0; py < 13; ++py)
      for (int px = 0; px < 13; ++px) {
        const int dx = px - 6, dy = py - 6;
        const int d = dx * dx + dy * dy;
        if (d > 36) continue;
        c.set(x + px, y + py, d > 25 ? ink : py >= level ? red : paper);
      }
  });
}

// Four 16 x 7 frames of a small bubble with none to three dots.
Canvas typing() {
  return paintFrames(16, 7, 1, 4, [](Canvas& c, int x, int y, int row, int) {
    roundedPanel(c, x, y, 16, 7, 1, ink, paper);
    for (int dot = 0; dot < row; ++dot) c.fillRect(x + 4 + dot * 3, y + 3, 2, 1, ink);
  });
}

bool writeMarkers(Output& out) {
  const Icon icons[] = {
      {"assets/images/actor/in_duel.png",
       13,
       13,
       {"ooooooooooooo", "owwwwwwwwwwwo", "owowwwwwwwowo", "owwowwwwwowwo", "owwwowwwowwwo", "owwwwowowwwwo",
        "owwwwwowwwwwo", "owwwwowowwwwo", "owwwowwwowwwo", "owrowwwwworwo", "owrrwwwwwrrwo", "owwwwwwwwwwwo",
        "ooooooooooooo"}},
      {"assets/images/world/attackable.png",
       7,
       7,
       {"..ooo..", ".orrro.", "orrrrro", "orwrwro", "orrrrro", ".orrro.", "..ooo.."}},
  };
  return writeIcons(out, icons, {{'o', ink}, {'w', paper}, {'r', red}});
}

bool generateActorImages(Output& out) {
  return out.writePng("assets/images/world/cut_mask.png", cutMask()) &&
         out.writePng("assets/images/actor/grass_sheet_back.png", grass(40, 9, greenDark, 3)) &&
         out.writePng("assets/images/actor/grass_sheet_front.png", grass(47, 7, green, 4)) &&
         out.writePng("assets/images/actor/grass_mon_sheet.png", grass(47, 16, green, 2)) &&
         out.writePng("assets/images/actor/water_sheet_front.png", wading()) &&
         out.writePng("assets/images/world/bush.png", puff(green, greenLight)) &&
         out.writePng("assets/images/world/flower.png", puff(petal, yellow)) &&
         out.writePng("assets/images/actor/portal_sheet.png", portal()) &&
         out.writePng("module/hud/images/rage_button_sheet.png", rageMarker()) &&
         out.writePng("module/textbox/images/typing.png", typing()) && writeMarkers(out);
}

[[maybe_unused]] const bool registered = registerGenerator("actor_images", generateActorImages);

}  // namespace

}  // namespace assetgen
