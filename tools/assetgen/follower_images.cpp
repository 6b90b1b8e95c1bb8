// The follower's summon box: its button, the party strip's three pieces,
// the KO mark and placeholder icons of the fixture evos' sprites (also the
// EVO screen's row icons).
#include <string>

#include "generator.h"
#include "gui_paint.h"

namespace assetgen {

namespace {

using namespace gui;

constexpr int iconSide = 19;
constexpr Rgba koRed{200, 40, 40, 255};

Canvas summonButton() {
  Canvas canvas(19, 20);
  roundedPanel(canvas, 0, 0, 19, 20, 3, ink, withAlpha(blueDark, 200));
  canvas.fillRect(2, 17, 15, 1, blueLight);
  return canvas;
}

// The strip's left cap, its stretched middle and its right cap.
Canvas stripPiece(int width, int height) {
  Canvas canvas(width, height);
  canvas.fillRect(0, 0, width, height, ink);
  canvas.fillRect(0, 1, width, height - 2, withAlpha(greyDark, 220));
  return canvas;
}

Canvas koMark() {
  Canvas canvas(iconSide, iconSide);
  for (int i = 3; i < iconSide - 3; ++i) {
    canvas.fillRect(i, i, 2, 1, koRed);
    canvas.fillRect(iconSide - 2 - i, i, 2, 1, koRed);
  }
  return canvas;
}

// A round face in a colour of its own per sprite id.
Canvas evoIcon(int spriteId) {
  const Rgba colours[] = {yellow, blueLight, orange};
  Canvas canvas(iconSide, iconSide);
  roundedPanel(canvas, 3, 3, 13, 13, 4, ink, colours[spriteId % 3]);
  canvas.fillRect(7, 8, 1, 2, ink);
  canvas.fillRect(11, 8, 1, 2, ink);
  return canvas;
}

bool generateFollowerImages(Output& out) {
  for (const int spriteId : {101, 102, 103, 104, 105, 201})
    if (!out.writePng("assets/images/mon/icons/" + std::to_string(spriteId) + ".png", evoIcon(spriteId)))
      return false;
  return out.writePng("module/hud/images/summon_button.png", summonButton()) &&
         out.writePng("assets/images/gui/button/summon_1.png", stripPiece(2, 18)) &&
         out.writePng("assets/images/gui/button/summon_2.png", stripPiece(1, 18)) &&
         out.writePng("assets/images/gui/button/summon_3.png", stripPiece(2, 16)) &&
         out.writePng("assets/images/mon/icons/ko.png", koMark());
}

[[maybe_unused]] const bool registered = registerGenerator("follower_images", generateFollowerImages);

}  // namespace

}  // namespace assetgen
