// The new player's avatar screen and its popups: a 16 x 16 flag per
// language, the two gender icons, the eye button's three icons, the white
// colour swatch that screens tint, the name panel's edit icon and the right
// arrow.
#include <string>

#include "generator.h"
#include "gui_paint.h"

namespace assetgen {

namespace {

using namespace gui;

constexpr Rgba red{210, 52, 60, 255};
constexpr Rgba pink{236, 120, 170, 255};

const std::initializer_list<Key> keys = {{'o', ink},  {'w', paper}, {'b', blueLight},
                                         {'p', pink}, {'g', grey},  {'y', yellow}};

// The three eye icons share the size 10 x 8, and in the one-eyed ones the other eye is a plain
// block of 'g' without its outer outline. A row must be as long as the width given above it, and
// the number of rows must equal the height.
const Icon icons[] = {
    {"assets/images/gui/gender/male.png",
     16,
     16,
     {"................", ".........oooooo.", ".........obbbbo.", "..........oobbo.", ".........obobbo.",
      "...oooo.obo.oo..", "..obbbbobo......", ".obbooobbo......", ".obo...obo......", ".obo...obo......",
      ".obbooobbo......", "..obbbbbo.......", "...ooooo........", "................", "................",
      "................"}},
    {"assets/images/gui/gender/female.png",
     16,
     16,
     {"................", ".....oooo.......", "....oppppo......", "...oppoopp.o....", "...opo..opo.....",
      "...opo..opo.....", "...oppoopp.o....", "....oppppo......", ".....oppo.......", "....oooppooo....",
      "....opppppppo...", "....oooppooo....", ".......ppo......", "......oppo......", "......oooo......",
      "................"}},
    {"assets/images/gui/icon/button/eyes_both.png",
     10,
     8,
     {"..........", ".ooo..ooo.", "owwwooowwo", "owoowowoow", "owoowowoow", "owwwooowwo", ".ooo..ooo.",
      ".........."}},
    {"assets/images/gui/icon/button/eyes_left.png",
     10,
     8,
     {"..........", ".ooo..ooo.", "owwwooggg.", "owoowoggg.", "owoowoggg.", "owwwooggg.", ".ooo..ooo.",
      ".........."}},
    {"assets/images/gui/icon/button/eyes_right.png",
     10,
     8,
     {"..........", ".ooo..ooo.", ".gggooowwo", ".gggowoowo", ".gggowoowo", ".gggooowwo", ".ooo..ooo.",
      ".........."}},
    {"assets/images/gui/colors/base.png",
     12,
     12,
     {"oooooooooooo", "owwwwwwwwwwo", "owwwwwwwwwwo", "owwwwwwwwwwo", "owwwwwwwwwwo", "owwwwwwwwwwo",
      "owwwwwwwwwwo", "owwwwwwwwwwo", "owwwwwwwwwwo", "owwwwwwwwwwo", "owwwwwwwwwwo", "oooooooooooo"}},
    {"assets/images/gui/icon/button/edit.png",
     11,
     11,
     {"........oo.", ".......oyyo", "......oyyo.", ".....owwo..", "....owwo...", "...owwo....", "..owwo.....",
      ".owwo......", ".ooo.......", "oo.........", "..........."}},
    {"assets/images/gui/icon/button/direction_right.png",
     6,
     7,
     {".oo...", ".owo..", ".owwo.", ".owwwo", ".owwo.", ".owo..", ".oo..."}},
};

// A language's flag told by three bands, across or down.
struct Flag {
  // Goes into the file name as it stands, so "PT-BR" gives PT-BR.png; changing its case or hyphen
  // renames the picture.
  const char* code;
  Rgba first, second, third;
  // True puts the bands side by side from left to right, false stacks them from top to bottom.
  bool vertical;
};
// A flag with two fields repeats a colour in neighbouring bands, which then merge: PT-PT is green
// for 5 columns and red for the other 9.
const Flag flags[] = {
    {"EN", blue, paper, red, false},      {"DE", ink, red, yellow, false},
    {"ES", red, yellow, red, false},      {"FR", blue, paper, red, true},
    {"IT", greenLight, paper, red, true}, {"NL", red, paper, blue, false},
    {"PT-PT", green, red, red, true},     {"PT-BR", green, yellow, green, false},
    {"RU", paper, blue, red, false},      {"SV", blue, yellow, blue, false},
    {"PL", paper, paper, red, false},     {"TR", red, paper, red, true},
};

Canvas flag(const Flag& bands) {
  Canvas canvas(16, 16);
  const Rgba colours[] = {bands.first, bands.second, bands.third};
  // A 14 x 10 cloth in the middle, in an ink frame.
  canvas.fillRect(0, 2, 16, 12, ink);
  // The sizes add up to 14, the width of the cloth, so upright bands fill columns 1 to 5, 6 to 10
  // and 11 to 14.
  const int sizes[] = {5, 5, 4};
  int at = 0;
  for (int band = 0; band < 3; ++band) {
    // Stacked bands scale these fourteenths to the 10 rows of the cloth. The start rounds down and
    // the height rounds up, so no ink shows between bands; where two overlap, the later one wins.
    // The starts are rows 3, 6 and 10 and the heights 4, 4 and 3, so the second band takes row 6
    // from the first and the third ends on row 12, just inside the frame.
    if (bands.vertical)
      canvas.fillRect(1 + at, 3, sizes[band], 10, colours[band]);
    else
      canvas.fillRect(1, 3 + at * 10 / 14, 14, (sizes[band] * 10 + 13) / 14, colours[band]);
    // Counts in fourteenths for both directions; the scaling to rows happens at the drawing call
    // alone, so rounding errors do not add up.
    at += sizes[band];
  }
  return canvas;
}

bool generateNewPlayerImages(Output& out) {
  if (!writeIcons(out, icons, keys)) return false;
  // The first flag that cannot be written ends the run, and the flags after it are not tried.
  for (const Flag& bands : flags)
    if (!out.writePng("assets/images/gui/flags/" + std::string(bands.code) + ".png", flag(bands)))
      return false;
  return true;
}

[[maybe_unused]] const bool registered = registerGenerator("new_player_images", generateNewPlayerImages);

}  // namespace

}  // namespace assetgen
