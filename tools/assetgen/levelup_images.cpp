// The result screen's row pictures: the icon's shadow, the level-up arrow
// and the evo candy.
#include <string>

#include "generator.h"
#include "gui_paint.h"

namespace assetgen {

namespace {

using namespace gui;

constexpr Rgba leaf{70, 200, 90, 255};
constexpr Rgba pink{235, 110, 170, 255};

const Icon pictures[] = {
    {"menu/levelup/mon_box/arrow_icon.png",
     12,
     12,
     {".....oo.....", "....oggo....", "...oggggo...", "..oggggggo..", ".oggggggggo.", "oooogggoooo.",
      "...oggggo...", "...oggggo...", "...oggggo...", "...oggggo...", "...oooooo...", "............"}},
    {"menu/levelup/mon_box/candy_icon.png",
     12,
     12,
     {"............", "o.........o.", "oo..oooo.oo.", "opoopppppoo.", "oppppwppppo.", "opppwpppppo.",
      "oppppppppo..", "opoopppppoo.", "oo..oooo.oo.", "o.........o.", "............", "............"}},
};

// The shadow is a flat ellipse low in the 38 x 38 picture, centred on (19, 32) with radii 15 and
// 4, so it touches columns 5 to 33 and rows 29 to 35.
Canvas iconShadow() {
  Canvas canvas(38, 38);
  for (int y = 0; y < 38; ++y)
    for (int x = 0; x < 38; ++x) {
      const double dx = (x - 19.0) / 15.0;
      const double dy = (y - 32.0) / 4.0;
      const double r = dx * dx + dy * dy;
      // r is the squared distance, 0 at the centre and 1 on the rim, so alpha falls from 140 to
      // about 30 and then stops sharply. At (26, 32) r is about 0.218 and alpha 116. The test also
      // keeps 1 - r positive, so the cast stays in range.
      if (r < 1) canvas.set(x, y, withAlpha(ink, static_cast<uint8_t>(110 * (1 - r) + 30)));
    }
  return canvas;
}

}  // namespace

bool generateLevelupImages(Output& out) {
  return writeIcons(out, pictures, {{'o', ink}, {'g', leaf}, {'p', pink}, {'w', paper}}) &&
         out.writePng("menu/levelup/mon_box/mon_shadow.png", iconShadow());
}

[[maybe_unused]] const bool registeredLevelup = registerGenerator("levelup_images", generateLevelupImages);

}  // namespace assetgen
