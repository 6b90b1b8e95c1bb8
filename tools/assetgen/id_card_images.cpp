// The ID card's pictures: the prestige icon, a mini flag per
// language, the add-friend, report, location, win and title-edit icons,
// the empty badge, the pending-report icon, the red report button and the
// title list's check mark.
#include <string>

#include "generator.h"
#include "gui_paint.h"

namespace assetgen {

namespace {

using namespace gui;

// These reds belong to this file, since the shared palette has none; the icons, the flags and the
// report button draw on them.
constexpr Rgba red{210, 52, 60, 255};
constexpr Rgba redDark{130, 26, 36, 255};
constexpr Rgba redLight{240, 120, 120, 255};

// One key list serves all the icons below, so changing a colour here recolours each picture that
// uses its symbol.
const std::initializer_list<Key> keys = {{'o', ink},    {'w', paper}, {'b', blueLight}, {'g', greenLight},
                                         {'y', yellow}, {'r', red},   {'k', grey},      {'n', orange}};

// Each path is complete, so an entry can go to any directory, as the check mark does. Width and
// height must match the rows by hand.
const Icon icons[] = {
    {"assets/images/other/p.png",
     7,
     7,
     {".ooooo.", "oyyyyyo", "oyoooyo", "oyyyyyo", "oyoooo.", "oyo....", ".o....."}},
    {"assets/images/gui/icon/button/add_friend.png",
     14,
     14,
     {"..............", ".....oooo.....", "....owwwwo....", "....owwwwo....", "....owwwwo....",
      ".....oooo.....", "...oowwwwoo...", "..owwwwwwwwo..", "..owwwwwoooo..", "..owwwwwoggo..",
      "..oooooooggoo.", ".......oggggo.", "........oggo..", "........oooo.."}},
    {"assets/images/gui/icon/button/report.png",
     14,
     14,
     {"..............", "..oo..........", "..owoooooo....", "..owwwwwwwoo..", "..owwwwwwwwwo.",
      "..owwwwwwwwo..", "..owwwwwwwwwo.", "..owoooooooo..", "..owo.........", "..owo.........",
      "..owo.........", "..owo.........", "..ooo.........", ".............."}},
    {"assets/images/button/icons/help_s.png",
     14,
     14,
     {"..............", ".....oooo.....", "....owwwwo....", "...owwoowwo...", "...oooo.owo...",
      "......owwo....", ".....owwo.....", ".....owwo.....", ".....oooo.....", "..............",
      ".....oooo.....", ".....owwo.....", ".....oooo.....", ".............."}},
    {"assets/images/gui/icon/button/location.png",
     7,
     7,
     {".ooooo.", "orrrrro", "orrwrro", "orrrrro", ".orrro.", "..oro..", "...o..."}},
    {"assets/images/gui/icon/button/win.png",
     7,
     7,
     {"ooooooo", "oyyyyyo", ".oyyyo.", "..oyo..", "...o...", "..ooo..", ".ooooo."}},
    {"assets/images/gui/icon/button/customization_s.png",
     7,
     7,
     {".....oo", "....owo", "...owo.", "..owo..", ".owo...", "onoo...", "oo....."}},
    {"menu/customization_new/check.png",
     7,
     7,
     {"......o", ".....og", "o...og.", "go.og..", ".gogo..", "..go...", "......."}},
};

// Two colour bands a language's mini flag is told by.
struct MiniFlag {
  // Goes unchanged into the file name, so "EN-GB" becomes mini/EN-GB.png; two entries with the
  // same code would write to the same path.
  const char* code;
  Rgba top, bottom;
};
// The bands need not be unique: NL has those of EN-GB and PT-PT those of IT, so within each pair
// only the path differs.
const MiniFlag miniFlags[] = {
    {"EN", blue, red},   {"EN-GB", red, blue},       {"DE", ink, yellow},
    {"ES", red, yellow}, {"FR", blue, paper},        {"IT", greenLight, red},
    {"NL", red, blue},   {"PT-PT", greenLight, red}, {"PT-BR", greenLight, yellow},
    {"RU", paper, blue}, {"SV", blue, yellow},       {"PL", paper, red},
    {"TR", red, paper},
};

Canvas miniFlag(const MiniFlag& flag) {
  Canvas canvas(9, 6);
  // The six rows split evenly, 0 to 2 for the top band and 3 to 5 for the bottom one; a new height
  // needs both rectangles changed.
  canvas.fillRect(0, 0, 9, 3, flag.top);
  canvas.fillRect(0, 3, 9, 3, flag.bottom);
  return canvas;
}

Canvas badgeBack() {
  Canvas canvas(16, 16);
  // The panel covers pixels 1 to 14, which leaves a one-pixel margin around it in the 16 x 16
  // image.
  roundedPanel(canvas, 1, 1, 14, 14, 4, grey, greyLight);
  return canvas;
}

// The report button in its three looks: a raised red face, pressed one pixel lower, or lighter.
Canvas redButton(int pressed, Rgba face) {
  Canvas canvas(22, 22);
  roundedPanel(canvas, 0, 0, 22, 22, 2, redDark, face);
  // `pressed` is both an offset and a height, and must be 0 or 1. At 0 this rectangle has no rows;
  // at 1 it darkens row 1, above the lowered face.
  canvas.fillRect(1, 1, 20, pressed, redDark);
  // Starts at column 2 so that the outline pixel at (1,1), which closes the rounded corner, is
  // kept.
  canvas.fillRect(2, 1 + pressed, 18, 1, redLight);
  // The lip covers rows 19 and 20, or just row 20 when pressed. Its lower end stays put, so the
  // face between highlight and lip keeps 17 rows either way: 2 to 18, or 3 to 19.
  canvas.fillRect(1, 19 + pressed, 20, 2 - pressed, redDark);
  return canvas;
}

bool generateIdCardImages(Output& out) {
  // Icons come first, then flags, then the badge and buttons. The first failure skips whatever
  // follows but does not remove what was already written.
  if (!writeIcons(out, icons, keys)) return false;
  for (const MiniFlag& flag : miniFlags)
    if (!out.writePng("assets/images/gui/flags/mini/" + std::string(flag.code) + ".png", miniFlag(flag)))
      return false;
  const std::string button = "assets/images/gui/button/red_22x22";
  // The plain and "_basic" buttons are drawn with the same arguments and must stay identical. For
  // "_select" the face takes the highlight's colour, so the highlight row blends into it.
  return out.writePng("assets/images/gui/icon/other/badge_back.png", badgeBack()) &&
         out.writePng(button + ".png", redButton(0, red)) &&
         out.writePng(button + "_basic.png", redButton(0, red)) &&
         out.writePng(button + "_hold.png", redButton(1, red)) &&
         out.writePng(button + "_select.png", redButton(0, redLight));
}

[[maybe_unused]] const bool registered = registerGenerator("id_card_images", generateIdCardImages);

}  // namespace

}  // namespace assetgen
