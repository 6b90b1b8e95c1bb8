// The title screen: its landscape, the shadow in front of it, the logo in a
// large pixel font, the three creature silhouettes and the two-piece title
// buttons; the credits roll shows the logo and one silhouette too.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

#include "generator.h"
#include "gui_paint.h"
#include "pcf_font.h"

namespace assetgen {

namespace {

using namespace gui;

constexpr std::string_view folder = "menu/register/";
constexpr std::string_view logoFont = "/usr/share/fonts/X11/misc/9x15B-ISO8859-1.pcf.gz";

Rgba mix(Rgba a, Rgba b, double t) {
  const auto channel = [t](uint8_t x, uint8_t y) {
    return static_cast<uint8_t>(std::lround(x + (y - x) * t));
  };
  return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

// A ridge line: the height of the hills above `base` at column x.
int ridge(int x, double base, double amplitude, double wave, double phase) {
  return static_cast<int>(
      base - amplitude * (std::sin(x / wave + phase) + 0.5 * std::sin(x / (wave * 0.37) + phase)));
}

void fillBelow(Canvas& canvas, double base, double amplitude, double wave, double phase, Rgba color) {
  for (int x = 0; x < canvas.width(); ++x) {
    const int top = ridge(x, base, amplitude, wave, phase);
    canvas.fillRect(x, top, 1, canvas.height() - top, color);
  }
}

// Sky in bands, two rows of hills and a meadow; wide enough for every screen shape.
Canvas background() {
  Canvas canvas(400, 240);
  const Rgba skyTop{58, 92, 170, 255};
  const Rgba skyLow{170, 210, 240, 255};
  for (int y = 0; y < canvas.height(); ++y) {
    const double t = std::min(1.0, std::floor(y / 12.0) * 12 / 150.0);
    canvas.fillRect(0, y, canvas.width(), 1, mix(skyTop, skyLow, t));
  }
  for (int i = 0; i < 9; ++i)
    canvas.fillRect(30 + i * 43, 20 + (i * 37) % 60, 1, 1, paper);  // stars fading out
  fillBelow(canvas, 150, 14, 40, 0.5, mix(blue, skyLow, 0.45));
  fillBelow(canvas, 172, 10, 26, 2.0, greenDark);
  fillBelow(canvas, 190, 5, 18, 1.0, green);
  for (int x = 0; x < canvas.width(); x += 7)
    canvas.set(x, ridge(x, 190, 5, 18, 1.0) + 3 + (x / 7) % 4, greenLight);  // grass tufts
  return canvas;
}

// A dark hill whose top fades out, laid over the landscape's lower right.
Canvas shadow() {
  Canvas canvas(220, 110);
  for (int x = 0; x < canvas.width(); ++x) {
    const int top = std::max(0, ridge(x, 60, 18, 30, 4.0) - x / 6);
    for (int y = top; y < canvas.height(); ++y) {
      const double depth = std::min(1.0, (y - top) / 24.0);
      canvas.set(x, y, withAlpha(ink, static_cast<uint8_t>(90 + 120 * depth)));
    }
  }
  return canvas;
}

// The system's name in the bold 9 x 15 font, doubled, filled from yellow to
// orange with a dark outline and a drop shadow.
bool writeLogo(Output& out) {
  const auto font = PcfFont::open(std::string(logoFont));
  if (!font) return false;
  constexpr std::string_view name = "VEXMORA";
  constexpr int scale = 2;
  constexpr int margin = 3;
  const int cell = 9;
  Bitmap letters(static_cast<int>(name.size()) * cell * scale, font->cellHeight() * scale);
  for (size_t i = 0; i < name.size(); ++i) {
    const auto glyph = font->glyph(static_cast<char32_t>(name[i]));
    if (!glyph) return false;
    for (int y = 0; y < glyph->height(); ++y)
      for (int x = 0; x < glyph->width(); ++x)
        if (glyph->at(x, y))
          for (int dy = 0; dy < scale; ++dy)
            for (int dx = 0; dx < scale; ++dx)
              letters.set(static_cast<int>(i) * cell * scale + x * scale + dx, y * scale + dy);
  }
  const Bitmap outline = letters.dilated().dilated();
  const Bitmap::Span rows = outline.inkRows();
  const Bitmap::Span columns = outline.inkColumns();
  Canvas logo(columns.size() + 2 * margin, rows.size() + 2 * margin);
  const auto paint = [&](const Bitmap& shape, int shift, auto color) {
    for (int y = rows.first; y <= rows.last; ++y)
      for (int x = columns.first; x <= columns.last; ++x)
        if (shape.at(x, y))
          logo.set(x - columns.first + margin + shift, y - rows.first + margin + shift, color(y));
  };
  paint(outline, 2, [](int) { return withAlpha(ink, 140); });
  paint(outline, 0, [](int) { return ink; });
  const double height = rows.size();
  paint(letters.crop(-2, -2, outline.width(), outline.height()), 0,
        [&](int y) { return mix(yellow, orange, std::clamp((y - rows.first) / height, 0.0, 1.0)); });
  // The credits roll ends on the same logo.
  return out.writePng(std::string(folder) + "images/vexmora_logo_2.png", logo) &&
         out.writePng("menu/credits/logo.png", logo);
}

// A creature seen against the light: a round body, ears, a tail and one bright eye.
Canvas silhouette(int width, int height, double earLength, bool longTail) {
  Canvas canvas(width, height);
  const double cx = width * 0.45;
  const double cy = height * 0.62;
  const double rx = width * 0.33;
  const double ry = height * 0.34;
  const Rgba body{40, 36, 62, 255};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const double dx = (x - cx) / rx;
      const double dy = (y - cy) / ry;
      const bool inBody = dx * dx + dy * dy <= 1;
      const bool inEar = y < cy - ry * 0.5 && y > cy - ry - earLength &&
                         (std::abs(x - (cx - rx * 0.5)) < (y - (cy - ry - earLength)) * 0.35 ||
                          std::abs(x - (cx + rx * 0.45)) < (y - (cy - ry - earLength)) * 0.35);
      const double tailX = x - (cx + rx);
      const bool inTail = tailX > -2 && tailX < width - cx - rx &&
                          std::abs(y - (cy - (longTail ? tailX * 0.9 : tailX * 0.3))) < 2.5;
      const bool inFeet =
          y > cy + ry * 0.7 && (std::abs(x - (cx - rx * 0.5)) < 3 || std::abs(x - (cx + rx * 0.4)) < 3);
      if (inBody || inEar || inTail || inFeet) canvas.set(x, y, body);
    }
  // A rim of light along the top edges, and the eye.
  for (int x = 0; x < width; ++x)
    for (int y = 1; y < height; ++y)
      if (canvas.get(x, y).a > 0 && canvas.get(x, y - 1).a == 0) {
        canvas.set(x, y, blueLight);
        break;
      }
  const int eyeX = static_cast<int>(cx + rx * 0.35);
  const int eyeY = static_cast<int>(cy - ry * 0.25);
  canvas.fillRect(eyeX, eyeY, 2, 2, yellow);
  return canvas;
}

// The left piece is stretched to the label's width; the right piece closes it with a point.
bool writeButtons(Output& out) {
  const Rgba face = withAlpha(ink, 190);
  Canvas left(8, 20);
  left.fillRect(0, 1, 8, 18, face);
  left.fillRect(0, 0, 8, 1, yellow);
  left.fillRect(0, 19, 8, 1, orange);
  Canvas right(12, 20);
  for (int y = 0; y < 20; ++y) {
    const int reach = 11 - std::abs(y * 2 - 19) / 4;
    right.fillRect(0, y, reach, 1, face);
    right.set(reach, y, y < 10 ? yellow : orange);
  }
  return out.writePng(std::string(folder) + "images/button_left.png", left) &&
         out.writePng(std::string(folder) + "images/button_right.png", right);
}

bool generateTitleImages(Output& out) {
  const std::string images = std::string(folder) + "images/";
  return out.writePng(std::string(folder) + "background.png", background()) &&
         out.writePng(images + "title_shadow_01.png", shadow()) && writeLogo(out) &&
         out.writePng(images + "mon_01.png", silhouette(40, 34, 8, false)) &&
         out.writePng(images + "mon_02.png", silhouette(48, 44, 14, true)) &&
         out.writePng(images + "mon_03.png", silhouette(60, 50, 10, true)) && writeButtons(out) &&
         out.writePng("menu/credits/zived_deco.png", silhouette(34, 30, 8, true));
}

[[maybe_unused]] const bool registered = registerGenerator("title_images", generateTitleImages);

}  // namespace

}  // namespace assetgen
