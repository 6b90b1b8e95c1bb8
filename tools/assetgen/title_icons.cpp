// The small pictures of the server rows (the clock, the ring of the status
// light, a flag for every server name the local servers announce) and of the
// terms popup (the view icon of its links and the figure beside its message).
#include "generator.h"
#include "gui_paint.h"

namespace assetgen {

namespace {

using namespace gui;

constexpr Rgba red{200, 40, 52, 255};

bool writeClock(Output& out) {
  Canvas clock(7, 7);
  drawPicture(clock, 0, 0, {".ooooo.", "owwowwo", "owwowwo", "owwooao", "owwwwwo", "owwwwwo", ".ooooo."},
              {{'o', ink}, {'w', paper}, {'a', greyDark}});
  return out.writePng("assets/images/other/clock.png", clock);
}

bool writeOnlineRing(Output& out) {
  Canvas ring(5, 5);
  drawPicture(ring, 0, 0, {".ooo.", "o...o", "o...o", "o...o", ".ooo."}, {{'o', ink}});
  return out.writePng("assets/images/gui/icon/other/online_outer.png", ring);
}

// A 16 x 11 flag of three bands, framed, so it reads on the cream rows.
Canvas bands(Rgba top, Rgba middle, Rgba bottom) {
  Canvas flag(16, 11);
  flag.fillRect(0, 0, 16, 11, ink);
  flag.fillRect(1, 1, 14, 3, top);
  flag.fillRect(1, 4, 14, 3, middle);
  flag.fillRect(1, 7, 14, 3, bottom);
  return flag;
}

struct Flag {
  const char* name;
  Rgba top, middle, bottom;
};

// The local servers name their flags after the first three letters of the server id.
const Flag flags[] = {
    {"flag_LIV", blue, paper, red},
    {"flag_DEV", greenDark, yellow, greenDark},
};

bool writeTermsImages(Output& out) {
  Canvas view(10, 10);
  drawPicture(view, 0, 0,
              {"..........", "...oooo...", "..owwwwo..", ".owwoowwo.", "owwobbowwo", "owwobbowwo",
               ".owwoowwo.", "..owwwwo..", "...oooo...", ".........."},
              {{'o', ink}, {'w', paper}, {'b', blueDark}});
  // A keeper of the rules with a scroll, 28 x 40.
  Canvas bob(28, 40);
  drawPicture(bob, 0, 0,
              {"..........oooooo............", ".........owwwwwwo...........", "........owwwwwwwwo..........",
               "........owwowwowwo..........", "........owwwwwwwwo..........", "........owwwoowwwo..........",
               ".........owwwwwwo...........", "..........oooooo............", ".........obbbbbbo...........",
               "........obbbbbbbbo..........", ".......obbbbbbbbbbo.........", "......obbbbbbbbbbbbo........",
               ".....obbbboobbbbbbbbo.......", ".....obbbo..obbbbbobo.......", ".....obbo...obbbbbo.o.......",
               ".....obbo...obbbbbo.oooooo..", ".....owwo...obbbbboocccccco.", ".....oooo...obbbbbo.occcccco",
               "............obbbbbo.occcccco", "............obbbbbo.occcccco", "............obbbbbo.oooooo..",
               "............obbbbbbo........", "...........obbbbbbbo........", "...........obbbbbbbbo.......",
               "..........obbbbbbbbbo.......", "..........obbbbbbbbbo.......", ".........obbbbbbbbbbbo......",
               ".........obbbbbbbbbbbo......", "........obbbbbbbbbbbbbo.....", "........obbbbbbbbbbbbbo.....",
               ".......obbbbbbbbbbbbbbbo....", ".......obbbbbbbbbbbbbbbo....", "......obbbbbbbbbbbbbbbbbo...",
               "......ooooooooooooooooooo...", "........ooo.......ooo.......", "........oao.......oao.......",
               "........oao.......oao.......", ".......ooao.......oaoo......", ".......oaaao.....oaaao......",
               ".......ooooo.....ooooo......"},
              {{'o', ink}, {'w', cream}, {'b', blue}, {'c', paper}, {'a', brown}});
  return out.writePng("module/popup_terms/view.png", view) &&
         out.writePng("module/popup_terms/bob_terms.png", bob);
}

bool generateTitleIcons(Output& out) {
  for (const Flag& flag : flags)
    if (!out.writePng("assets/images/gui/flags/" + std::string(flag.name) + ".png",
                      bands(flag.top, flag.middle, flag.bottom)))
      return false;
  return writeClock(out) && writeOnlineRing(out) && writeTermsImages(out);
}

[[maybe_unused]] const bool registered = registerGenerator("title_icons", generateTitleIcons);

}  // namespace

}  // namespace assetgen
