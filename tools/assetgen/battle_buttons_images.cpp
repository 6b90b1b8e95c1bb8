// The command menu's pictures: the side, party, item, Back and attack
// buttons with their marks, the side buttons' icons, and the attack icons
// of the fixture attacks with the empty slot's.
#include <string>

#include "generator.h"
#include "gui_paint.h"

namespace assetgen {

namespace {

using namespace gui;

// Paints the battle command menu's buttons, marks and attack icons and writes them as PNG files.
// Buttons, frames and numbered icons are computed from rounded panels and plain lines, while the
// marks are rows of letters coloured through a short key list. The generator writes the marks,
// then the numbered icons, then the empty slot and the buttons, and returns false as soon as one
// write fails.
constexpr Rgba red{210, 52, 60, 255};
// Alpha 235 keeps the buttons slightly see-through; the Back button uses the same alpha with a
// reddish colour.
constexpr Rgba panel{44, 58, 92, 235};
// The limit is exclusive and numbering starts at 1, so icons 1 to 19 are written. The preview
// generator writes 900 and 901 into the same folder, so this range must stay below them.
constexpr int attackIconCount = 20;  // the fixture's attacks are numbered below this

Canvas button(int width, int height, Rgba fill) {
  Canvas c(width, height);
  roundedPanel(c, 0, 0, width, height, 3, ink, fill);
  // A faint highlight under the top edge, kept two columns clear of either side so that it stays
  // off the rounded corners.
  c.fillRect(2, 1, width - 4, 1, withAlpha(paper, 90));
  return c;
}

// The side button: a tab whose open side lies against the screen's edge.
Canvas side() {
  Canvas c(33, 28);
  // The panel starts 4 columns left of the canvas, as far as its corner radius, so both left
  // corners fall outside and that side looks cut straight. Its right end, -4 + 37, meets the
  // canvas width of 33.
  roundedPanel(c, -4, 0, 37, 28, 4, ink, panel);
  c.fillRect(0, 1, 30, 1, withAlpha(paper, 90));
  return c;
}

Canvas selector() {
  // The same size as atk.png, so the frame fits that button exactly. Only the border is painted;
  // the inside stays as the new canvas left it.
  Canvas c(76, 25);
  for (int x = 0; x < 76; ++x) {
    c.set(x, 0, yellow);
    c.set(x, 24, yellow);
  }
  for (int y = 0; y < 25; ++y) {
    c.set(0, y, yellow);
    c.set(75, y, yellow);
  }
  return c;
}

Canvas blend() {
  Canvas c(18, 21);
  roundedPanel(c, 0, 0, 18, 21, 3, withAlpha(ink, 200), withAlpha(blueDark, 200));
  return c;
}

// A numbered attack: a coloured disc by its type's turn, with a bar per tens.
Canvas attackIcon(int id) {
  const Rgba colours[] = {orange, yellow, blueLight};
  Canvas c(13, 13);
  // The colour repeats every three ids and the bar count every five, so the pair repeats every 15.
  // Id 14 is light blue with five bars.
  roundedPanel(c, 0, 0, 13, 13, 4, ink, colours[id % 3]);
  // One to five bars at columns 3, 5, 7, 9 and 11; a sixth would start at 13, outside the icon.
  for (int i = 0; i < id % 5 + 1; ++i) c.fillRect(3 + 2 * i, 6, 1, 3, ink);
  // A single line marks every id from 10 up, whatever its tens. It tells 1 from 16 and 4 from 19,
  // which otherwise look alike; from 25 on, icons would start to repeat.
  if (id >= 10) c.fillRect(3, 3, 7, 1, paper);
  return c;
}

Canvas emptyIcon() {
  Canvas c(13, 13);
  // Size and corner radius match the numbered icons, so either kind fills the same slot.
  roundedPanel(c, 0, 0, 13, 13, 4, greyDark, withAlpha(ink, 120));
  return c;
}

// The paths are complete because some marks belong outside the battle folder.
const Icon marks[] = {
    {"scene/battle/buttons/images/dmg.png", 5, 5, {"..r..", ".rrr.", "rrwrr", ".rrr.", "..r.."}},
    {"scene/battle/buttons/images/enCost.png", 5, 5, {"..yy.", ".yy..", "yyyyy", "..yy.", ".yy.."}},
    {"scene/battle/buttons/images/hoard.png", 5, 5, {".oo..", "onno.", "onnno", "onnno", ".ooo."}},
    {"scene/battle/buttons/images/defeated.png",
     12,
     12,
     {"rr........rr", "rrr......rrr", ".rrr....rrr.", "..rrr..rrr..", "...rrrrrr...", "....rrrr....",
      "....rrrr....", "...rrrrrr...", "..rrr..rrr..", ".rrr....rrr.", "rrr......rrr", "rr........rr"}},
    {"assets/images/gui/icon/button/party_14x14.png",
     14,
     14,
     {"..............", "....oo........", "...owwo..oo...", "...owwo.owwo..", "....oo..owwo..",
      "...owwo..oo...", "..owwwwo.owo..", "..owwwwoowwwo.", "..owwwwoowwwo.", "...oooo.oooo..",
      "..............", "..............", "..............", ".............."}},
    {"assets/images/button/icons/run.png",
     14,
     14,
     {"..............", ".......oo.....", "......owwo....", ".......oo.....", ".....oowo.....",
      "....owwwwoo...", "...owo.wo.wo..", ".....owwo.....", "....owoowo....", "...owo..owo...",
      "..owo....owo..", "..oo......oo..", "..............", ".............."}},
    {"assets/images/button/icons/give_up.png",
     14,
     14,
     {"..............", "..oo..........", "..owooooooo...", "..owwwwwwwwo..", "..owwwwwwwwo..",
      "..owwwwwwwwo..", "..owooooooo...", "..owo.........", "..owo.........", "..owo.........",
      "..owo.........", "..oo..........", "..............", ".............."}},
    {"assets/images/gui/icon/other/bag.png",
     14,
     14,
     {"..............", ".....oooo.....", "....o....o....", "..oooooooooo..", ".onnnnnnnnnno.",
      ".onnnnnnnnnno.", ".onnnooonnnno.", ".onnnowonnnno.", ".onnnooonnnno.", ".onnnnnnnnnno.",
      ".onnnnnnnnnno.", "..oooooooooo..", "..............", ".............."}},
};

}  // namespace

bool generateBattleButtonsImages(Output& out) {
  const std::string folder = "scene/battle/buttons/images/";
  // These keys are separate from the bag pictures' list: here n is orange, there it is brown.
  if (!writeIcons(out, marks, {{'o', ink}, {'w', paper}, {'r', red}, {'y', yellow}, {'n', orange}}))
    return false;
  for (int id = 1; id < attackIconCount; ++id)
    if (!out.writePng(folder + "attackIcons/" + std::to_string(id) + ".png", attackIcon(id))) return false;
  return out.writePng(folder + "attackIcons/empty.png", emptyIcon()) &&
         out.writePng(folder + "side.png", side()) &&
         out.writePng(folder + "swap_new.png", button(48, 22, panel)) &&
         out.writePng(folder + "square.png", button(28, 28, panel)) &&
         out.writePng(folder + "back.png", button(32, 28, {120, 60, 60, 235})) &&
         out.writePng(folder + "atk.png", button(76, 25, panel)) &&
         out.writePng(folder + "atk_selector.png", selector()) &&
         out.writePng(folder + "atk_icon_blend.png", blend());
}

// The generator sits outside the unnamed namespace, so its name must be unique across the program;
// this constant is still private to the file because it is const.
[[maybe_unused]] const bool registeredButtons =
    registerGenerator("battle_buttons_images", generateBattleButtonsImages);

}  // namespace assetgen
