// The attack sprite sheets in their layouts, each frame showing its number
// so that a screenshot tells which frame plays, the inferno's flame strip,
// and the environment's heat and sun pictures.
#include <cmath>
#include <set>
#include <string>

#include "canvas.h"
#include "generator.h"
#include "gui_paint.h"
#include "scene/battle/attacks/attacks_animations.h"
#include "tiny_glyphs.h"

namespace assetgen {

namespace {

using namespace gui;

constexpr Rgba palette[] = {
    orange, blueLight, greenLight, yellow, Rgba{200, 120, 230, 255}, Rgba{240, 90, 90, 255}};

// A number in the 3 x 5 digits at `scale`, centred on (cx, cy), with a dark rim.
void drawNumber(Canvas& c, int number, int cx, int cy, int scale, Rgba colour) {
  const std::string digits = std::to_string(number);
  const int width = (static_cast<int>(digits.size()) * 4 - 1) * scale;
  const int left = cx - width / 2;
  const int top = cy - 5 * scale / 2;
  for (const int pass : {0, 1})
    for (size_t i = 0; i < digits.size(); ++i) {
      const auto glyph = tinyGlyph(static_cast<char32_t>(digits[i]));
      if (!glyph) continue;
      for (int gy = 0; gy < glyph->height(); ++gy)
        for (int gx = 0; gx < glyph->width(); ++gx) {
          if (!glyph->at(gx, gy)) continue;
          const int x = left + (static_cast<int>(i) * 4 + gx) * scale;
          const int y = top + gy * scale;
          if (pass == 0) {
            c.fillRect(x - 1, y - 1, scale + 2, scale + 2, ink);
          } else {
            c.fillRect(x, y, scale, scale, colour);
          }
        }
    }
}

// A ring around the frame's centre, wider in later frames.
void ring(Canvas& c, int x0, int y0, int size, double share, Rgba colour) {
  const double centre = size / 2.0;
  const double outer = centre * (0.35 + 0.6 * share);
  const double inner = outer - std::max(2.0, size / 16.0);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double d = std::hypot(x + 0.5 - centre, y + 0.5 - centre);
      if (d <= outer && d >= inner) c.set(x0 + x, y0 + y, withAlpha(colour, 200));
    }
}

Canvas sheet(const attacks_animations::SheetLayout& l, Rgba colour) {
  const int size = static_cast<int>(l.frameSize);
  const int columns = static_cast<int>(l.sheetWidth / l.frameSize);
  const int rows = static_cast<int>(l.sheetHeight / l.frameSize);
  return paintFrames(size, size, columns, rows, [&](Canvas& c, int x, int y, int row, int column) {
    const int frame = row * columns + column + 1;
    if (frame > l.frames) return;
    ring(c, x, y, size, static_cast<double>(frame) / l.frames, colour);
    drawNumber(c, frame, x + size / 2, y + size / 2, size / 20, colour);
  });
}

// Five flame frames of 568 x 64 in one column, the flames taller in later frames.
Canvas flames() {
  return paintFrames(568, 64, 1, 5, [](Canvas& c, int x0, int y0, int row, int) {
    for (int x = 0; x < 568; ++x) {
      const double wave = 0.5 + 0.5 * std::sin(x / (9.0 + row) + row);
      const int height = static_cast<int>(16 + (20 + 5 * row) * wave);
      for (int y = 64 - height; y < 64; ++y) c.set(x0 + x, y0 + y, y > 64 - height / 2 ? orange : yellow);
    }
    drawNumber(c, row + 1, x0 + 284, y0 + 40, 3, paper);
  });
}

// Soft vertical heat bands over the whole width.
Canvas heat() {
  Canvas c(600, 320);
  for (int y = 0; y < 320; ++y)
    for (int x = 0; x < 600; ++x) {
      const double band = 0.5 + 0.5 * std::sin((x + 12 * std::sin(y / 20.0)) / 14.0);
      c.set(x, y, withAlpha(orange, static_cast<uint8_t>(30 + 60 * band)));
    }
  return c;
}

// A sun disc with twelve rays, mostly transparent.
Canvas sun() {
  constexpr int size = 1136;
  constexpr double centre = size / 2.0;
  Canvas c(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double dx = x + 0.5 - centre;
      const double dy = y + 0.5 - centre;
      const double d = std::hypot(dx, dy);
      const double angle = std::atan2(dy, dx);
      const bool ray = d < 560 && std::cos(12 * angle) > 0.9;
      if (d < 150) {
        c.set(x, y, yellow);
      } else if (ray) {
        c.set(x, y, withAlpha(yellow, 160));
      }
    }
  return c;
}

bool generateAttackImages(Output& out) {
  std::set<std::string> written;
  size_t colour = 0;
  for (const auto& sprite : attacks_animations::table()) {
    if (!written.insert(sprite.file).second) continue;
    if (!out.writePng(std::string(attacks_animations::sheetFolder) + sprite.file,
                      sheet(sprite.layout, palette[colour++ % std::size(palette)])))
      return false;
  }
  return out.writePng(std::string(attacks_animations::sheetFolder) + "inferno-flame.png", flames()) &&
         out.writePng("scene/battle/environment/heat.png", heat()) &&
         out.writePng("scene/battle/environment/sun.png", sun());
}

}  // namespace

[[maybe_unused]] const bool registered = registerGenerator("attack_images", generateAttackImages);

}  // namespace assetgen
