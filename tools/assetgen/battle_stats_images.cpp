// The status panel's pictures: both frames, the bar line, the catch rows'
// icons, bars, end caps and backs, the caught mark and one effect icon for
// every state key and boosted stat the server sends.
#include <string>
#include <string_view>

#include "generator.h"
#include "gui_paint.h"

namespace assetgen {

namespace {

using namespace gui;

constexpr Rgba red{210, 52, 60, 255};
constexpr Rgba purple{150, 90, 200, 255};
constexpr Rgba cyan{90, 200, 220, 255};

// The frame of a panel: a rim around the dark back, with a notch towards
// the panel's own edge of the screen.
Canvas panelFrame(int height, bool own) {
  Canvas c(83, height);
  for (int x = 0; x < 83; ++x) {
    c.set(x, 0, ink);
    c.set(x, height - 1, ink);
  }
  for (int y = 0; y < height; ++y) {
    c.set(0, y, ink);
    c.set(1, y, y == 0 || y == height - 1 ? ink : blueLight);
    c.set(81, y, y == 0 || y == height - 1 ? ink : blueLight);
    c.set(82, y, ink);
  }
  const int notch = own ? 70 : 4;
  c.fillRect(notch, 1, 9, 1, blueLight);
  return c;
}

Canvas solid(int width, int height, Rgba colour) {
  Canvas c(width, height);
  c.fillRect(0, 0, width, height, colour);
  return c;
}

// A catch bar: a light top row over its colour.
Canvas catchBar(Rgba colour, Rgba light) {
  Canvas c(8, 6);
  c.fillRect(0, 0, 8, 6, colour);
  c.fillRect(0, 0, 8, 1, light);
  return c;
}

Canvas catchBack(int rows) {
  Canvas c(80, 7 * rows);
  c.fillRect(0, 0, 80, 7 * rows, withAlpha(ink, 200));
  for (int row = 1; row < rows; ++row) c.fillRect(0, 7 * row, 80, 1, greyDark);
  return c;
}

struct EffectIcon {
  std::string_view name;
  Rgba colour;
  std::string_view mark;  // three rows of three: the white sign in the middle
};

// Red and purple for harm, green and blue for help, yellow for the boosted stats.
constexpr EffectIcon effectIcons[] = {
    {"trapped", red, "w.ww.ww.w"},        {"ringoffire", red, "www.w.www"},
    {"contacthurt", red, ".w.www.w."},    {"sweetscent", purple, "w.w.w.w.w"},
    {"waterbarrier", blue, "www...www"},  {"heat", red, ".w.w.w.w."},
    {"focus", green, "w.w.w.w.w"},        {"shield", blue, "www.w..w."},
    {"sight", green, ".w.w.w.w."},        {"poisoned", purple, "www.w.www"},
    {"prank", purple, "ww..w..ww"},       {"pranked", purple, "ww..w..ww"},
    {"infest", purple, ".w.www.w."},      {"fog", greyDark, "www...www"},
    {"lowerEnergy", red, "www.w...."},    {"raiseEnergy", green, "....w.www"},
    {"lowerDamage", red, "www.w...."},    {"raiseDamage", green, "....w.www"},
    {"paralysis", yellow, "w...w...w"},   {"abilityRestistance", blue, ".w.w.w.w."},
    {"hoard", orange, ".w.www.w."},       {"raise", green, ".w.www.w."},
    {"electrified", yellow, "..w.w.w.."}, {"dmg", yellow, "....w.www"},
    {"def", yellow, "www.w...."},         {"en", yellow, "w.w.w.w.w"},
    {"sun", yellow, ".w.www.w."},         {"heatwave", orange, "w.w.w.w.w"},
    {"inferno", red, "www.w.www"},        {"stunned", yellow, "w.w...w.w"},
    {"burn", red, ".w.w.w..."},           {"cyanide", cyan, "w.w.w.w.w"},
};

Canvas effectIcon(const EffectIcon& icon) {
  Canvas c(7, 7);
  roundedPanel(c, 0, 0, 7, 7, 1, ink, icon.colour);
  for (int i = 0; i < 9; ++i)
    if (icon.mark[static_cast<size_t>(i)] == 'w') c.set(2 + i % 3, 2 + i / 3, paper);
  return c;
}

const Icon pictures[] = {
    {"scene/battle/stats/images/icon_classic.png", 5, 5, {".ooo.", "orrro", "owowo", "owwwo", ".ooo."}},
    {"scene/battle/stats/images/icon_pro.png", 5, 5, {".ooo.", "opppo", "owowo", "owwwo", ".ooo."}},
    {"assets/images/gui/icon/button/evo_catched.png",
     7,
     7,
     {".ooooo.", "orrrrro", "orrorro", "ooowooo", "owwowwo", "owwwwwo", ".ooooo."}},
};

}  // namespace

bool generateBattleStatsImages(Output& out) {
  const std::string folder = "scene/battle/stats/images/";
  if (!writeIcons(out, pictures, {{'o', ink}, {'w', paper}, {'r', red}, {'p', purple}})) return false;
  for (const EffectIcon& icon : effectIcons)
    if (!out.writePng(folder + "icons/" + std::string(icon.name) + ".png", effectIcon(icon))) return false;
  return out.writePng(folder + "player_new.png", panelFrame(18, true)) &&
         out.writePng(folder + "enemy_new.png", panelFrame(16, false)) &&
         out.writePng(folder + "statsline.png", solid(4, 3, paper)) &&
         out.writePng(folder + "bar_classic.png", catchBar(red, {240, 120, 120, 255})) &&
         out.writePng(folder + "bar_classic_end.png", solid(1, 6, paper)) &&
         out.writePng(folder + "bar_pro.png", catchBar(purple, {200, 160, 240, 255})) &&
         out.writePng(folder + "bar_pro_end.png", solid(1, 6, paper)) &&
         out.writePng(folder + "catch_line_1.png", catchBack(1)) &&
         out.writePng(folder + "catch_line_2.png", catchBack(2));
}

[[maybe_unused]] const bool registeredStats =
    registerGenerator("battle_stats_images", generateBattleStatsImages);

}  // namespace assetgen
