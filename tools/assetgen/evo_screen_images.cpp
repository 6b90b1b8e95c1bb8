// The EVO screen's pictures: the detail panel's tab icons, the ground
// shadow, the small stat icons, the summon and release buttons, the party
// row's boost badge, bar core and grip, and placeholder type badges and
// ability icons for the fixture world's types and abilities.
#include <string>

#include "generator.h"
#include "gui_paint.h"

namespace assetgen {

namespace {

using namespace gui;

constexpr Rgba red{210, 52, 60, 255};
constexpr Rgba purple{150, 90, 200, 255};

// One palette shared by the icon table and the summon button's diamond, so changing a colour here
// affects both.
const std::initializer_list<Key> keys = {{'o', ink},    {'w', paper},   {'b', blueLight}, {'g', greenLight},
                                         {'y', yellow}, {'r', red},     {'p', purple},    {'n', orange},
                                         {'k', grey},   {'d', greyDark}};

// Sizes are stated apart from the rows and have to agree with them: the 11 x 8 entry has eight
// strings of eleven characters.
const Icon icons[] = {
    {"assets/images/gui/icon/button/vivo_stats_14x14.png",
     14,
     14,
     {"..............", "..oooooooooo..", "..owwwwwwwwo..", "..owoooooowo..", "..owwwwwwwwo..",
      "..owoooowwwo..", "..owwwwwwwwo..", "..owoooooowo..", "..owwwwwwwwo..", "..owooowwwwo..",
      "..owwwwwwwwo..", "..oooooooooo..", "..............", ".............."}},
    {"assets/images/gui/icon/button/vivo_growth_14x14.png",
     14,
     14,
     {"..............", "......oo......", ".....ogwo.....", "....oggwwo....", "...ooogwooo...",
      ".....ogwo.....", "..oo.ogwo.oo..", ".ogwoogwoogwo.", ".ogggoggoggwo.", "..ooogggooo...",
      ".....oggo.....", ".....oggo.....", "....oooooo....", ".............."}},
    {"assets/images/gui/icon/button/vivo_attack_14x14.png",
     14,
     14,
     {"..............", "..........ooo.", ".........owwo.", "........owwo..", ".......owwo...",
      "......owwo....", ".oo..owwo.....", ".oyooowo......", "..oyywo.......", "...oyyo.......",
      "..oyoooyo.....", ".oyo...oo.....", ".oo...........", ".............."}},
    {"assets/images/gui/icon/other/arrow_up_7x7.png",
     7,
     7,
     {"...o...", "..obo..", ".obbbo.", "oobbboo", "..obo..", "..obo..", "..ooo.."}},
    {"assets/images/gui/icon/other/arrow_up_5x5.png", 5, 5, {"..o..", ".obo.", "obbbo", ".obo.", ".ooo."}},
    {"assets/images/gui/icon/other/heart_5x5.png", 5, 5, {"oo.oo", "orrro", "orrro", ".oro.", "..o.."}},
    {"assets/images/gui/icon/other/dna_7x7.png",
     7,
     7,
     {"ob...bo", ".ob.bo.", "..opo..", ".ob.bo.", "ob...bo", ".ob.bo.", "..opo.."}},
    {"assets/images/gui/icon/button/release_14x14.png",
     14,
     14,
     {"..............", ".....oooo.....", "...oowwwwoo...", "..owwwwwwwwo..", "..oooooooooo..",
      "...owowowwo...", "...owowowwo...", "...owowowwo...", "...owowowwo...", "...owowowwo...",
      "...owwwwwwo...", "....oooooo....", "..............", ".............."}},
    {"menu/mon_detail/mon_box/xp_boost_active.png",
     10,
     10,
     {"....oo....", "...oyyo...", "..oyyyyo..", ".oyyoyyyo.", "oyyooyyyyo", "ooyooyyyoo", "..oooyyo..",
      "...oyyo...", "...oyyo...", "...oooo..."}},
    {"menu/levelup/mon_box/back_deco_center.png",
     11,
     8,
     {"...........", "..ddddddd..", "...........", "..ddddddd..", "...........", "..ddddddd..", "...........",
      "..........."}},
};

Canvas groundShadow() {
  Canvas canvas(128, 128);
  // A flat ellipse under the evo's feet, darker towards its middle.
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      // Scaling by the half-widths 44 and 10 turns the ellipse into a unit circle around (64,
      // 112), so r is the squared distance, with 1 at the rim.
      const double dx = (x - 64.0) / 44.0;
      const double dy = (y - 112.0) / 10.0;
      const double r = dx * dx + dy * dy;
      // Alpha falls from 160 in the centre to just above 40 at the rim, within a byte's range.
      // Halfway out r is 0.25, which gives 130.
      if (r < 1) canvas.set(x, y, withAlpha(black, static_cast<uint8_t>(120 * (1 - r) + 40)));
    }
  // Lighter on the left, so a mirrored shadow shows.
  canvas.fillRect(22, 110, 6, 3, withAlpha(ink, 200));
  return canvas;
}

// The panel goes down first because it would cover the rest. The 7 x 7 diamond then fills rows 3
// to 9, which leaves row 12 free for the light line.
Canvas summonSmall() {
  Canvas canvas(15, 16);
  roundedPanel(canvas, 0, 0, 15, 16, 2, ink, blue);
  drawPicture(canvas, 3, 3, {"...o...", "..owo..", ".owwwo.", "owwwwwo", ".owwwo.", "..owo..", "...o..."},
              keys);
  canvas.fillRect(2, 12, 11, 1, blueLight);
  return canvas;
}

// The core of the party row's bars: white, tinted by the row.
Canvas barCore() {
  Canvas canvas(4, 2);
  canvas.fillRect(0, 0, 4, 1, paper);
  canvas.fillRect(0, 1, 4, 1, greyLight);
  return canvas;
}

// The panel is 9 wide on an 11 wide canvas and starts at column 1, so columns 0 and 10 stay
// transparent.
Canvas gripEnd() {
  Canvas canvas(11, 16);
  roundedPanel(canvas, 1, 0, 9, 16, 1, greyDark, cream);
  return canvas;
}

// One element's badge: the name becomes part of the file name and the colour fills the inner
// panel.
struct TypeLook {
  const char* name;
  Rgba color;
};
// The fixture world's types.
const TypeLook types[] = {{"electric", yellow}, {"water", blueLight}, {"fire", orange}};

// The coloured panel sits at (3, 3) in both versions, with a margin of 3 + 10 + 3 = 16 pixels, so
// framed and plain badges line up. Without the frame that margin stays transparent. The frame has
// to be painted first, or it would hide the colour.
Canvas typeBadge(Rgba color, bool framed) {
  Canvas canvas(16, 16);
  if (framed) roundedPanel(canvas, 0, 0, 16, 16, 2, ink, paper);
  roundedPanel(canvas, 3, 3, 10, 10, 3, ink, color);
  return canvas;
}

// One numbered symbol per fixture ability: a coloured disc with n dots.
Canvas abilityIcon(int id) {
  const Rgba colours[] = {yellow, blueLight, orange, greenLight, purple};
  Canvas canvas(12, 12);
  // Ids start at 1; an id of 0 would give index -1. From 6 on the colours repeat.
  roundedPanel(canvas, 0, 0, 12, 12, 3, ink, colours[(id - 1) % 5]);
  // Dots are one pixel wide and two apart, so id 3 puts them at columns 2, 4 and 6. The cap of
  // four keeps the last at column 8, inside the 12 pixel icon; ids above 4 therefore differ by
  // colour alone.
  for (int dot = 0; dot < id && dot < 4; ++dot) canvas.fillRect(2 + 2 * dot, 5, 1, 2, ink);
  return canvas;
}

// Writes the table's icons, then the badges, the ability icons and the single pictures, and gives
// up at the first failed write, so later pictures are not attempted.
bool generateEvoScreenImages(Output& out) {
  if (!writeIcons(out, icons, keys)) return false;
  for (const TypeLook& type : types) {
    // Each type yields two files from this stem: water gives water.png and water_framed.png.
    const std::string base = std::string("assets/images/badges/") + type.name;
    if (!out.writePng(base + ".png", typeBadge(type.color, false)) ||
        !out.writePng(base + "_framed.png", typeBadge(type.color, true)))
      return false;
  }
  // Raising this limit is enough to add an ability icon, since the colour and the dots both follow
  // from the id.
  for (int id = 1; id <= 3; ++id)
    if (!out.writePng("assets/images/gui/icon/ability/" + std::to_string(id) + ".png", abilityIcon(id)))
      return false;
  return out.writePng("assets/images/other/ground_shadow.png", groundShadow()) &&
         out.writePng("module/hud/images/summon_small.png", summonSmall()) &&
         out.writePng("assets/images/bars/vivo_hp_bar.png", barCore()) &&
         out.writePng("menu/levelup/mon_box/back_deco.png", gripEnd());
}

// Registration happens as a side effect of initialising this constant, whose value is not used
// here.
[[maybe_unused]] const bool registered = registerGenerator("evo_screen_images", generateEvoScreenImages);

}  // namespace

}  // namespace assetgen
