// The battlefield's pictures: a 668 x 384 background and a 128 x 128 ground
// under each evo, for every environment the battle frames on its own and
// one that takes the default framing, by day and by night.
#include <algorithm>
#include <string>

#include "canvas.h"
#include "generator.h"

namespace assetgen {
namespace {

constexpr int backgroundWidth = 668;
constexpr int backgroundHeight = 384;
constexpr int groundSide = 128;

struct Palette {
  Rgba skyTop, skyBottom, far, floor, groundTop, groundEdge;
};

struct Environment {
  const char* name;
  Palette day;
  int horizon;  // background row where the floor begins
};

constexpr Environment environments[] = {
    {"arena",
     {{96, 150, 220, 255},
      {170, 205, 240, 255},
      {150, 120, 100, 255},
      {196, 170, 120, 255},
      {214, 190, 140, 255},
      {150, 120, 80, 255}},
     170},
    {"inside",
     {{120, 100, 90, 255},
      {160, 140, 120, 255},
      {110, 80, 70, 255},
      {170, 130, 90, 255},
      {190, 150, 110, 255},
      {120, 90, 60, 255}},
     150},
    {"beach",
     {{80, 170, 240, 255},
      {180, 225, 250, 255},
      {40, 120, 200, 255},
      {236, 214, 160, 255},
      {245, 228, 180, 255},
      {200, 170, 110, 255}},
     190},
    {"rooftop",
     {{110, 140, 200, 255},
      {200, 190, 210, 255},
      {90, 90, 110, 255},
      {120, 120, 130, 255},
      {150, 150, 160, 255},
      {80, 80, 90, 255}},
     160},
    {"forest",
     {{100, 170, 210, 255},
      {170, 215, 200, 255},
      {40, 110, 60, 255},
      {90, 160, 70, 255},
      {110, 180, 80, 255},
      {60, 110, 50, 255}},
     180},
};

// Night keeps the shapes and dims them to a blue cast.
Rgba night(Rgba c) {
  return {static_cast<uint8_t>(c.r * 35 / 100), static_cast<uint8_t>(c.g * 40 / 100),
          static_cast<uint8_t>(std::min(255, c.b * 60 / 100 + 30)), c.a};
}

Palette paletteOf(const Environment& environment, bool atNight) {
  const Palette& p = environment.day;
  if (!atNight) return p;
  return {night(p.skyTop), night(p.skyBottom), night(p.far),
          night(p.floor),  night(p.groundTop), night(p.groundEdge)};
}

Rgba blend(Rgba a, Rgba b, int step, int steps) {
  const auto mix = [&](uint8_t x, uint8_t y) { return static_cast<uint8_t>(x + (y - x) * step / steps); };
  return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), 255};
}

Canvas background(const Environment& environment, const Palette& p) {
  Canvas canvas(backgroundWidth, backgroundHeight);
  const int horizon = environment.horizon;
  for (int y = 0; y < horizon; ++y)
    canvas.fillRect(0, y, backgroundWidth, 1, blend(p.skyTop, p.skyBottom, y, horizon));
  // A row of far shapes along the horizon: hills, walls or waves by their colour.
  for (int x = 0; x < backgroundWidth; ++x) {
    const int height = 14 + (x * 7 % 23) + ((x / 40) % 3) * 6;
    canvas.fillRect(x, horizon - height, 1, height, p.far);
  }
  for (int y = horizon; y < backgroundHeight; ++y)
    canvas.fillRect(0, y, backgroundWidth, 1, blend(p.floor, p.far, y - horizon, 4 * backgroundHeight));
  return canvas;
}

// An oval patch of ground with a darker rim, in the lower half of the square.
Canvas ground(const Palette& p) {
  Canvas canvas(groundSide, groundSide);
  const double cx = groundSide / 2.0;
  const double cy = groundSide * 0.72;
  const double rx = groundSide * 0.48;
  const double ry = groundSide * 0.18;
  for (int y = 0; y < groundSide; ++y)
    for (int x = 0; x < groundSide; ++x) {
      const double dx = (x + 0.5 - cx) / rx;
      const double dy = (y + 0.5 - cy) / ry;
      const double d = dx * dx + dy * dy;
      if (d <= 1) canvas.set(x, y, d > 0.7 ? p.groundEdge : p.groundTop);
    }
  return canvas;
}

bool generateBattleImages(Output& out) {
  for (const Environment& environment : environments)
    for (const bool atNight : {false, true}) {
      const std::string file = std::string(environment.name) + "/" + (atNight ? "night" : "day") + ".png";
      const Palette palette = paletteOf(environment, atNight);
      if (!out.writePng("scene/battle/images/backgrounds/" + file, background(environment, palette)) ||
          !out.writePng("scene/battle/images/grounds/" + file, ground(palette)))
        return false;
    }
  return true;
}

[[maybe_unused]] const bool registered = registerGenerator("battle_images", generateBattleImages);

}  // namespace
}  // namespace assetgen
