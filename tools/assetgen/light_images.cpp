// The night lights of the developer light tool: masks that open the night
// overlay around a lamp (black at the lamp, white away from it) and the
// warm glows drawn over lamps.
#include <algorithm>
#include <cmath>

#include "canvas.h"
#include "generator.h"

namespace assetgen {

namespace {

// An ellipse filling the canvas: `inside` at the centre fading to `outside` at the edge.
Canvas ellipse(int width, int height, Rgba inside, Rgba outside) {
  Canvas canvas(width, height);
  const double rx = width / 2.0;
  const double ry = height / 2.0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double dx = (x + 0.5 - rx) / rx;
      const double dy = (y + 0.5 - ry) / ry;
      const double t = std::clamp(std::sqrt(dx * dx + dy * dy), 0.0, 1.0);
      const auto mix = [t](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
      };
      canvas.set(x, y,
                 {mix(inside.r, outside.r), mix(inside.g, outside.g), mix(inside.b, outside.b),
                  mix(inside.a, outside.a)});
    }
  }
  return canvas;
}

constexpr Rgba glow{255, 214, 120, 200};
constexpr Rgba clear{255, 214, 120, 0};

bool generateLightImages(Output& out) {
  return out.writePng("assets/images/world/light_mask.png", ellipse(120, 80, black, white)) &&
         out.writePng("assets/images/world/light_mask_2.png", ellipse(96, 48, black, white)) &&
         out.writePng("assets/images/world/light.png", ellipse(48, 48, glow, clear)) &&
         out.writePng("assets/images/world/light_2.png", ellipse(48, 16, glow, clear));
}

[[maybe_unused]] const bool registered = registerGenerator("light_images", generateLightImages);

}  // namespace

}  // namespace assetgen
