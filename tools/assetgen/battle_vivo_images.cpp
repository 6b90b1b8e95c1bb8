// The battle evo sprite's pictures (the fixture evos seen from the front and
// from behind, the portal, the markers and the shiny sparkle) and the
// trainer bar's frame and slot marks.
#include <algorithm>
#include <cmath>
#include <string>

#include "generator.h"
#include "gui_paint.h"

namespace assetgen {

namespace {

using namespace gui;

constexpr int side = 128;  // an evo picture, a portal frame and a sparkle frame
constexpr Rgba violet{120, 60, 200, 255};
constexpr Rgba violetPale{200, 170, 250, 255};
constexpr Rgba red{210, 40, 40, 255};
constexpr Rgba flame{250, 150, 30, 255};
constexpr Rgba poison{150, 60, 190, 255};

// Fills the pixels within an ellipse; with a rim colour its outer band.
void oval(Canvas& c, double cx, double cy, double rx, double ry, Rgba inside, Rgba rim = transparent,
          double rimShare = 0) {
  for (int y = static_cast<int>(cy - ry); y <= static_cast<int>(cy + ry) + 1; ++y)
    for (int x = static_cast<int>(cx - rx); x <= static_cast<int>(cx + rx) + 1; ++x) {
      const double dx = (x + 0.5 - cx) / rx;
      const double dy = (y + 0.5 - cy) / ry;
      const double d = dx * dx + dy * dy;
      if (d > 1) continue;
      c.set(x, y, rim.a != 0 && d > 1 - rimShare ? rim : inside);
    }
}

// A four-pointed star of that reach around (cx, cy).
void star(Canvas& c, int cx, int cy, int reach, Rgba colour) {
  for (int i = -reach; i <= reach; ++i) {
    c.set(cx + i, cy, colour);
    c.set(cx, cy + i, colour);
  }
  if (reach > 2) c.fillRect(cx - 1, cy - 1, 3, 3, colour);
}

// A round evo of its own colour standing on the picture's bottom edge: its
// face from the front, its back and tail from behind.
Canvas evo(int spriteId, bool front) {
  const Rgba colours[] = {yellow, blueLight, orange, greenLight, violetPale};
  constexpr Rgba rare{250, 150, 200, 255};  // variants wear their own colour
  const Rgba body = spriteId >= 200 ? rare : colours[spriteId % 5];
  Canvas c(side, side);
  oval(c, 64, 126, 40, 6, withAlpha(ink, 90));
  oval(c, 40, 116, 12, 10, body, ink, 0.25);
  oval(c, 88, 116, 12, 10, body, ink, 0.25);
  oval(c, 64, 80, 44, 42, body, ink, 0.08);
  oval(c, 34, 40, 10, 16, body, ink, 0.2);
  oval(c, 94, 40, 10, 16, body, ink, 0.2);
  if (front) {
    oval(c, 48, 72, 7, 9, ink);
    oval(c, 80, 72, 7, 9, ink);
    c.fillRect(46, 67, 3, 3, paper);
    c.fillRect(78, 67, 3, 3, paper);
    c.fillRect(56, 96, 16, 3, ink);
    return c;
  }
  const auto paler = [](uint8_t channel) { return static_cast<uint8_t>(channel + (255 - channel) * 2 / 5); };
  oval(c, 64, 90, 26, 22, {paler(body.r), paler(body.g), paler(body.b), 255});
  oval(c, 104, 100, 14, 8, body, ink, 0.3);
  return c;
}

// 16 frames: 1-6 a ring opening on the ground, 7-16 its swirl turning.
Canvas portal() {
  return paintFrames(side, side, 4, 4, [](Canvas& c, int x, int y, int row, int column) {
    const int frame = row * 4 + column + 1;
    const int open = std::min(frame, 6);
    oval(c, x + 64, y + 110, 8 + open * 7, 2 + open * 2, withAlpha(violetPale, 170), violet, 0.35);
    if (frame <= 6) return;
    for (int spark = 0; spark < 3; ++spark) {
      const double angle = (frame - 7) * 2 * M_PI / 10 + spark * 2 * M_PI / 3;
      star(c, x + 64 + static_cast<int>(std::lround(std::cos(angle) * 40)),
           y + 110 + static_cast<int>(std::lround(std::sin(angle) * 11)), 3, yellow);
    }
  });
}

Canvas hoardNut() {
  Canvas c(12, 17);
  oval(c, 6, 11, 5.5, 6, orange, brown, 0.3);
  c.fillRect(1, 4, 10, 3, brown);
  c.fillRect(5, 0, 2, 4, brown);
  return c;
}

// Eight 16 x 16 frames of something that rises and fades: flames or bubbles.
Canvas risingSheet(Rgba colour, bool bubbles) {
  return paintFrames(16, 16, 4, 2, [&](Canvas& c, int x, int y, int row, int column) {
    const int frame = row * 4 + column;  // 0 to 7
    const uint8_t alpha = static_cast<uint8_t>(255 - frame * 25);
    for (int piece = 0; piece < 3; ++piece) {
      const double px = x + 3.5 + piece * 4.5;
      const double py = y + 13 - frame * 1.2 - (piece % 2) * 3;
      const double r = bubbles ? 2 : 1.5 + (7 - frame) * 0.3;
      if (bubbles)
        oval(c, px, py, r, r, withAlpha(paper, alpha / 2), withAlpha(colour, alpha), 0.5);
      else
        oval(c, px, py, r, r * 1.8, withAlpha(yellow, alpha), withAlpha(colour, alpha), 0.5);
    }
  });
}

// 15 frames: 1 empty (the sparkle's rest), 2-15 stars that flare and fade.
Canvas shinySparkle() {
  return paintFrames(side, side, 3, 5, [](Canvas& c, int x, int y, int row, int column) {
    const int frame = row * 3 + column + 1;
    if (frame == 1) return;
    const int spots[][2] = {{34, 30}, {94, 44}, {52, 88}, {100, 96}, {70, 20}};
    for (int i = 0; i < 5; ++i) {
      const int phase = (frame + i * 3) % 14;
      const int reach = phase < 7 ? phase : 14 - phase;
      if (reach > 0) star(c, x + spots[i][0], y + spots[i][1], reach + 1, i % 2 ? yellow : paper);
    }
  });
}

// The bar's frame: a dark strip with its point to the right; the player's bar mirrors it.
Canvas barFrame() {
  Canvas c(89, 17);
  roundedPanel(c, 0, 0, 84, 17, 3, ink, withAlpha(blueDark, 220));
  for (int i = 0; i < 8; ++i) c.fillRect(84, 1 + i, 5 - i / 2, 15 - 2 * i, ink);
  c.fillRect(2, 14, 80, 1, blueLight);
  return c;
}

Canvas slotMark(Rgba fill, Rgba rim) {
  Canvas c(13, 13);
  oval(c, 6.5, 6.5, 6.5, 6.5, fill, rim, 0.3);
  return c;
}

Canvas covered() {
  Canvas c = slotMark(greyDark, ink);
  drawPicture(c, 4, 3, {".ww.", "w..w", "..w.", ".w..", "....", ".w.."}, {{'w', paper}});
  return c;
}

Canvas cross() {
  Canvas c(13, 13);
  for (int i = 1; i < 12; ++i) {
    c.fillRect(i - 1, i, 3, 1, red);
    c.fillRect(11 - i, i, 3, 1, red);
  }
  return c;
}

bool generateBattleVivoImages(Output& out) {
  // The fixture's species 101 to 105, the variant 201 and the attack preview's foe 118.
  for (const int spriteId : {101, 102, 103, 104, 105, 201, 118}) {
    const std::string stem = "assets/images/mon/" + std::to_string(spriteId);
    if (!out.writePng(stem + "_f.png", evo(spriteId, true)) ||
        !out.writePng(stem + "_b.png", evo(spriteId, false)))
      return false;
  }
  const std::string vivo = "scene/battle/vivo/images/";
  const std::string stats = "scene/battle/stats/images/";
  return out.writePng(vivo + "portal_sheet.png", portal()) &&
         out.writePng(vivo + "hoard_nut.png", hoardNut()) &&
         out.writePng(vivo + "heat_sheet.png", risingSheet(flame, false)) &&
         out.writePng(vivo + "poison_charge_sheet.png", risingSheet(poison, true)) &&
         out.writePng(vivo + "shiny_effect.png", shinySparkle()) &&
         out.writePng(stats + "monBar.png", barFrame()) &&
         out.writePng(stats + "hidden_new.png", covered()) &&
         out.writePng(stats + "cross_new.png", cross()) &&
         out.writePng(stats + "empty_new.png", slotMark(withAlpha(ink, 90), withAlpha(grey, 160)));
}

[[maybe_unused]] const bool registered = registerGenerator("battle_vivo_images", generateBattleVivoImages);

}  // namespace

}  // namespace assetgen
