// The bubbles over an addressed actor's head: talk, inspect, use, the ID
// card, a duel and a trade request, and the blank one that carries an evo's icon.
#include <string>
#include <string_view>

#include "generator.h"
#include "gui_paint.h"

namespace assetgen {

namespace {

using namespace gui;

// Both sides are odd, which lets the glyph sit exactly in the middle of the bubble.
constexpr int side = 15;
constexpr int glyphSide = 7;

// The name becomes the file name. Every row needs at least glyphSide characters, because the
// drawing loop indexes them without a length check.
struct Glyph {
  std::string_view name;
  Rgba color;
  std::string_view rows[glyphSide];
};

// Only 'x' paints, so the colour given for "blank" is never used and its bubble stays a plain
// panel.
constexpr Glyph glyphs[] = {
    {"dialog", ink, {".......", ".......", ".......", "x.x.x.x", ".......", ".......", "......."}},
    {"inspect", blueDark, {"..xxx..", ".x...x.", ".x...x.", ".x...x.", "..xxx..", "....xx.", ".....xx"}},
    {"interact", orangeDark, {"..x....", "..x.x..", "..xxxx.", "x.xxxxx", "xxxxxxx", ".xxxxx.", "..xxx.."}},
    {"id", greenDark, {"xxxxxxx", "x.....x", "x.x.xxx", "xxx...x", "x.x.xxx", "x.....x", "xxxxxxx"}},
    {"vs", orangeDark, {"x.x....", "x.x.xxx", "x.x.x..", ".x..xxx", ".....x.", "....xxx", "......."}},
    {"trade", blue, {"..x....", ".xxxxxx", "..x....", ".......", "....x..", "xxxxxx.", "....x.."}},
    {"blank", paper, {".......", ".......", ".......", ".......", ".......", ".......", "......."}},
};

Canvas bubble(const Glyph& glyph) {
  Canvas canvas(side, side);
  roundedPanel(canvas, 0, 0, side, side, 3, ink, paper);
  // (15 - 7) / 2 = 4, so the glyph covers pixels 4 to 10 and keeps a four-pixel margin on each
  // side.
  const int at = (side - glyphSide) / 2;
  for (int y = 0; y < glyphSide; ++y)
    for (int x = 0; x < glyphSide; ++x)
      if (glyph.rows[y][static_cast<size_t>(x)] == 'x') canvas.set(at + x, at + y, glyph.color);
  return canvas;
}

bool generateHeadButtonImages(Output& out) {
  // A failed write ends the loop, leaving the bubbles before it written and the later ones not
  // attempted.
  for (const Glyph& glyph : glyphs)
    if (!out.writePng("assets/images/headButtons/" + std::string(glyph.name) + ".png", bubble(glyph)))
      return false;
  return true;
}

[[maybe_unused]] const bool registered = registerGenerator("head_button_images", generateHeadButtonImages);

}  // namespace

}  // namespace assetgen
