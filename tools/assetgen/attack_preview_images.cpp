// The attack preview's park: a 568 x 384 backdrop and a 128 x 128 patch of
// lawn, by day (blue sky, sun, green trees) and by night (dark sky, moon and
// stars, dim trees); and the icons of the preview's fixture attacks 900 and 901.
#include <algorithm>
#include <cmath>
#include <string>

#include "canvas.h"
#include "generator.h"
#include "gui_paint.h"

namespace assetgen {
namespace {

using namespace gui;

constexpr int parkWidth = 568;
constexpr int parkHeight = 384;
constexpr int lawnSide = 128;
constexpr int horizon = 200;

struct Park {
  Rgba skyTop, skyBottom, trees, trunk, lawn, lawnEdge, light;
};

constexpr Park day{{90, 160, 235, 255}, {190, 225, 250, 255}, {46, 130, 60, 255}, {110, 72, 46, 255},
                   {110, 190, 80, 255}, {70, 140, 55, 255},   {255, 230, 90, 255}};
constexpr Park night{{10, 14, 40, 255}, {40, 50, 95, 255}, {20, 48, 40, 255},   {50, 36, 30, 255},
                     {36, 70, 50, 255}, {24, 50, 36, 255}, {235, 235, 250, 255}};

Rgba mix(Rgba a, Rgba b, int step, int steps) {
  const auto channel = [&](uint8_t x, uint8_t y) { return static_cast<uint8_t>(x + (y - x) * step / steps); };
  return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), 255};
}

void disc(Canvas& c, int cx, int cy, int r, Rgba colour) {
  for (int y = -r; y <= r; ++y)
    for (int x = -r; x <= r; ++x)
      if (x * x + y * y <= r * r) c.set(cx + x, cy + y, colour);
}

Canvas backdrop(const Park& p, bool atNight) {
  Canvas c(parkWidth, parkHeight);
  for (int y = 0; y < horizon; ++y) c.fillRect(0, y, parkWidth, 1, mix(p.skyTop, p.skyBottom, y, horizon));
  if (atNight) {
    for (int k = 0; k < 60; ++k) c.set(k * 97 % parkWidth, k * 53 % (horizon - 40), p.light);
    disc(c, 460, 60, 22, p.light);
    disc(c, 470, 52, 20, p.skyTop);  // the crescent's shadow
  } else {
    disc(c, 460, 60, 26, p.light);
  }
  // A row of round trees on trunks along the horizon.
  for (int x = 10; x < parkWidth; x += 46) {
    c.fillRect(x + 14, horizon - 24, 6, 24, p.trunk);
    disc(c, x + 17, horizon - 38, 20 + x % 7, p.trees);
  }
  for (int y = horizon; y < parkHeight; ++y)
    c.fillRect(0, y, parkWidth, 1, mix(p.lawn, p.lawnEdge, y - horizon, 3 * parkHeight));
  return c;
}

// A lawn ellipse in the lower half of the square, filled row by row, a
// darker rim row at its ends and tufts of grass along its top.
Canvas lawn(const Park& p) {
  Canvas c(lawnSide, lawnSide);
  const int top = lawnSide * 54 / 100;
  const int bottom = lawnSide * 90 / 100;
  const double half = (bottom - top) / 2.0;
  for (int y = top; y <= bottom; ++y) {
    const double dy = (y - top - half) / half;
    const int reach = static_cast<int>(lawnSide * 0.48 * std::sqrt(std::max(0.0, 1 - dy * dy)));
    const bool rim = y < top + 3 || y > bottom - 3;
    c.fillRect(lawnSide / 2 - reach, y, 2 * reach, 1, rim ? p.lawnEdge : p.lawn);
    c.set(lawnSide / 2 - reach, y, p.lawnEdge);
    c.set(lawnSide / 2 + reach - 1, y, p.lawnEdge);
  }
  for (int x = 20; x < lawnSide - 20; x += 9) c.fillRect(x, top + 4, 1, 3, p.lawnEdge);
  return c;
}

// A star on a rounded square: three strikes (900) or a stash (901).
Canvas previewAttackIcon(int id) {
  Canvas c(13, 13);
  roundedPanel(c, 0, 0, 13, 13, 4, ink, id == 900 ? orange : greenLight);
  drawPicture(c, 3, 3, {"..w..", ".www.", "wwwww", ".w.w.", "w...w"}, {{'w', paper}});
  return c;
}

bool generateAttackPreviewImages(Output& out) {
  for (const bool atNight : {false, true}) {
    const Park& park = atNight ? night : day;
    const std::string file = std::string("park/") + (atNight ? "night" : "day") + ".png";
    if (!out.writePng("scene/battle/images/backgrounds/" + file, backdrop(park, atNight)) ||
        !out.writePng("scene/battle/images/grounds/" + file, lawn(park)))
      return false;
  }
  for (const int id : {900, 901})
    if (!out.writePng("scene/battle/buttons/images/attackIcons/" + std::to_string(id) + ".png",
                      previewAttackIcon(id)))
      return false;
  return true;
}

[[maybe_unused]] const bool registered =
    registerGenerator("attack_preview_images", generateAttackPreviewImages);

}  // namespace
}  // namespace assetgen
