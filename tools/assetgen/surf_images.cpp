// The surf game's images: the boost's wake behind a surfer, the boost button
// that fills with the fish collected, and the away animation over an idle
// player's head.
#include <algorithm>

#include "generator.h"
#include "gui_paint.h"

namespace assetgen {

namespace {

using namespace gui;

constexpr Rgba foam{236, 248, 255, 230};
constexpr Rgba spray{150, 200, 245, 200};

// ---- the wake: 45 frames of 112 x 96, 5 to a row ----

constexpr int wakeWidth = 112;
constexpr int wakeHeight = 96;
constexpr int wakeColumns = 5;
constexpr int wakeFrames = 45;

// Which way a frame's wake trails, and how far it has grown (1 to 8; 9 to 11 the loop's phases).
struct Wake {
  int dx = 0;
  int dy = 0;
  int step = 0;
};

// Frames 1-11 trail up, 12-22 down, 23-33 right, 34-43 left; the start's
// frames grow, the loop's three follow them.
Wake wakeOf(int frame) {
  struct Run {
    int first, dx, dy;
  };
  constexpr Run runs[] = {{1, 0, -1}, {12, 0, 1}, {23, 1, 0}, {34, -1, 0}};
  for (int i = 3; i >= 0; --i)
    if (frame >= runs[i].first) return {runs[i].dx, runs[i].dy, frame - runs[i].first + 1};
  return {};
}

void bubble(Canvas& canvas, int cx, int cy, int radius, Rgba color) {
  for (int y = -radius; y <= radius; ++y)
    for (int x = -radius; x <= radius; ++x)
      if (x * x + y * y <= radius * radius) canvas.set(cx + x, cy + y, color);
}

void paintWake(Canvas& canvas, int left, int top, int frame) {
  const Wake wake = wakeOf(frame);
  if (wake.step == 0) return;
  const int length = std::min(wake.step, 8);
  const int phase = wake.step > 8 ? wake.step - 8 : 0;
  for (int i = 0; i < length; ++i) {
    const int along = 6 + i * 5 + phase;
    const int across = (i % 2 == 0 ? 1 : -1) * (3 + i);
    const int cx = left + wakeWidth / 2 + wake.dx * along + (wake.dx == 0 ? across : 0);
    const int cy = top + wakeHeight / 2 + 8 + wake.dy * along + (wake.dy == 0 ? across / 2 : 0);
    bubble(canvas, cx, cy, std::max(1, 4 - i / 2), i % 3 == 0 ? foam : spray);
  }
}

Canvas boostWake() {
  const int rows = (wakeFrames + wakeColumns - 1) / wakeColumns;
  return paintFrames(wakeWidth, wakeHeight, wakeColumns, rows,
                     [](Canvas& c, int x, int y, int row, int column) {
                       paintWake(c, x, y, row * wakeColumns + column + 1);
                     });
}

// ---- the boost button: 52 frames of 27 x 29, 8 to a row ----

constexpr int buttonWidth = 27;
constexpr int buttonHeight = 29;
constexpr int buttonColumns = 8;
constexpr int buttonFrames = 52;
constexpr int fishMax = 25;

// Frame 2n + 1 shows n fish released, 2n + 2 the same held.
void paintBoostButton(Canvas& canvas, int left, int top, int frame) {
  const int fish = (frame - 1) / 2;
  const bool held = frame % 2 == 0;
  const int drop = held ? 1 : 0;
  roundedPanel(canvas, left, top + drop, buttonWidth, buttonHeight - 1, 4, ink, held ? blueDark : blue);
  // A fish pointing right in the middle.
  drawPicture(canvas, left + 7, top + 6 + drop,
              {"..oooo..o", ".oyyyyooo", "oyiyyyyyo", ".oyyyyooo", "..oooo..o"},
              {{'o', ink}, {'y', orange}, {'i', paper}});
  // The catch as a bar filling from the left.
  const int bar = buttonWidth - 8;
  canvas.fillRect(left + 4, top + 18 + drop, bar, 5, ink);
  canvas.fillRect(left + 5, top + 19 + drop, (bar - 2) * fish / fishMax, 3, yellow);
}

Canvas boostButton() {
  const int rows = (buttonFrames + buttonColumns - 1) / buttonColumns;
  Canvas canvas(buttonWidth * buttonColumns, buttonHeight * rows);
  for (int frame = 1; frame <= buttonFrames; ++frame)
    paintBoostButton(canvas, (frame - 1) % buttonColumns * buttonWidth,
                     (frame - 1) / buttonColumns * buttonHeight, frame);
  return canvas;
}

// ---- the away animation: 4 frames of 18 x 5, one above the other ----

// Frame 1 is empty; frames 2 to 4 show one to three small z's.
Canvas awayAnimation() {
  return paintFrames(18, 5, 1, 4, [](Canvas& c, int x, int y, int row, int) {
    for (int z = 0; z < row; ++z) {
      const int zx = x + 3 + z * 5;
      const int zy = y + 2 - z % 2 * 2;
      drawPicture(c, zx, zy, {"ooo", ".o.", "ooo"}, {{'o', paper}});
    }
  });
}

bool generateSurfImages(Output& out) {
  return out.writePng("assets/images/actor/surfboard_boost.png", boostWake()) &&
         out.writePng("module/hud/images/surf_sheet.png", boostButton()) &&
         out.writePng("assets/images/actor/afk_animation.png", awayAnimation());
}

[[maybe_unused]] const bool registered = registerGenerator("surf_images", generateSurfImages);

}  // namespace

}  // namespace assetgen
