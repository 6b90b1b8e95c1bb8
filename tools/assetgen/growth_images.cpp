// The growth view's pictures: the skill nodes' type frames and the fixture
// abilities' node icons, the inner border, the links between nodes, the row
// kinds, the arrow into a candy row, the opening lock, the candy slot's back,
// the busy animation of the learn button, the bag icon, and the fixture
// attacks' icons.
#include <string>

#include "generator.h"
#include "gui_paint.h"

namespace assetgen {

namespace {

using namespace gui;

constexpr Rgba red{210, 52, 60, 255};
constexpr Rgba linkInk{41, 66, 74, 255};

const std::initializer_list<Key> keys = {{'o', ink},    {'w', paper},     {'b', blueLight}, {'y', yellow},
                                         {'n', orange}, {'k', grey},      {'d', greyDark},  {'r', red},
                                         {'c', cream},  {'g', greenLight}};

const Icon icons[] = {
    {"assets/images/gui/icon/other/fist.png",
     7,
     7,
     {".ooooo.", "owowowo", "owowowo", "owwwwwo", "owwwwo.", ".owwwo.", ".ooooo."}},
    {"assets/images/gui/icon/other/arrow_up_white_7x7.png",
     7,
     7,
     {"...o...", "..owo..", ".owwwo.", "oowwwoo", "..owo..", "..owo..", "..ooo.."}},
    {"assets/images/gui/icon/other/arrow_down_6x5.png",
     6,
     5,
     {"oooooo", "owwwwo", ".owwo.", "..oo..", "......"}},
    {"assets/images/gui/icon/other/bag_8x8.png",
     8,
     8,
     {"..oooo..", ".o....o.", "oooooooo", "onnnnnno", "onnyynno", "onnnnnno", "onnnnnno", "oooooooo"}},
    {"assets/images/gui/icon/item/ravuzedu_back.png",
     11,
     11,
     {".ooooooooo.", "okkkkkkkkko", "okdddddddko", "okd.....dko", "okd.....dko", "okd.....dko", "okd.....dko",
      "okd.....dko", "okdddddddko", "okkkkkkkkko", ".ooooooooo."}},
};

struct TypeLook {
  const char* name;
  Rgba color;
};
// The fixture world's types.
const TypeLook types[] = {{"electric", yellow}, {"water", blueLight}, {"fire", orange}};

// A node's frame in its type's colour around an empty middle, where the attack's picture goes.
Canvas typeFrame(Rgba color) {
  Canvas canvas(18, 18);
  roundedPanel(canvas, 0, 0, 18, 18, 2, ink, color);
  canvas.fillRect(2, 2, 14, 14, paper);
  return canvas;
}

// An ability node: a light disc with one to three marks of the id.
Canvas abilityNode(int id, int side) {
  const Rgba colours[] = {greenLight, blueLight, orangePale};
  Canvas canvas(side, side);
  roundedPanel(canvas, 0, 0, side, side, 2, ink, colours[(id - 1) % 3]);
  for (int mark = 0; mark < id && mark < 3; ++mark)
    canvas.fillRect(side / 2 - 4 + 3 * mark, side / 2 - 2, 2, 4, ink);
  return canvas;
}

Canvas innerBorder() {
  Canvas canvas(18, 18);
  for (int i = 1; i < 17; ++i) {
    canvas.set(i, 1, withAlpha(paper, 160));
    canvas.set(1, i, withAlpha(paper, 160));
    canvas.set(i, 16, withAlpha(ink, 120));
    canvas.set(16, i, withAlpha(ink, 120));
  }
  return canvas;
}

// An elbow two pixels thick: along the bottom, then up one side to the top.
Canvas elbow(bool upOnRight) {
  Canvas canvas(17, 16);
  canvas.fillRect(0, 14, 17, 2, linkInk);
  canvas.fillRect(upOnRight ? 15 : 0, 0, 2, 16, linkInk);
  return canvas;
}

Canvas straightLink() {
  Canvas canvas(2, 4);
  canvas.fillRect(0, 0, 2, 4, linkInk);
  return canvas;
}

// Five frames of a padlock whose shackle swings open.
Canvas lockSheet() {
  return paintFrames(5, 7, 5, 1, [](Canvas& canvas, int x, int y, int, int frame) {
    canvas.fillRect(x, y + 3, 5, 4, yellow);
    canvas.set(x + 2, y + 5, ink);
    const int lift = frame < 4 ? frame / 2 : 2;
    canvas.fillRect(x + 1, y + 1 - lift, 1, 2, greyDark);
    if (frame < 3) canvas.fillRect(x + 3, y + 1, 1, 2, greyDark);
    canvas.fillRect(x + 1, y - lift, 3, 1, greyDark);
  });
}

// Four frames of a dot running round a ring.
Canvas inProgress() {
  return paintFrames(14, 14, 4, 1, [](Canvas& canvas, int x, int y, int, int frame) {
    const int spots[4][2] = {{6, 2}, {10, 6}, {6, 10}, {2, 6}};
    for (int i = 0; i < 4; ++i)
      canvas.fillRect(x + spots[i][0], y + spots[i][1], 2, 2, i == frame ? paper : withAlpha(paper, 90));
  });
}

bool generateGrowthImages(Output& out) {
  if (!writeIcons(out, icons, keys)) return false;
  const std::string buttons = "assets/images/gui/icon/button/";
  for (const TypeLook& type : types)
    if (!out.writePng(buttons + "skill_" + type.name + "_empty_18x18.png", typeFrame(type.color)))
      return false;
  for (int id = 1; id <= 3; ++id) {
    const std::string base = buttons + "skill_ability_" + std::to_string(id);
    if (!out.writePng(base + "_18x18.png", abilityNode(id, 18)) ||
        !out.writePng(base + "_16x16.png", abilityNode(id, 16)))
      return false;
  }
  const std::string bar = "assets/images/gui/bar/";
  return out.writePng(buttons + "innerborder_18x18.png", innerBorder()) &&
         out.writePng(bar + "center_left_turkish_17x16.png", elbow(true)) &&
         out.writePng(bar + "center_right_turkish_17x16.png", elbow(false)) &&
         out.writePng(bar + "bot_right_turkish_17x16.png", elbow(true)) &&
         out.writePng(bar + "bot_left_turkish_17x16.png", elbow(false)) &&
         out.writePng(bar + "center_turkish_2x4.png", straightLink()) &&
         out.writePng("assets/images/gui/icon/other/lock_closed_5x7_sheet.png", lockSheet()) &&
         out.writePng("assets/images/gui/animation/in_progress.png", inProgress());
}

[[maybe_unused]] const bool registered = registerGenerator("growth_images", generateGrowthImages);

}  // namespace

}  // namespace assetgen
