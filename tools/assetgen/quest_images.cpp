// The jobs screen's pictures: the two tab icons, the main job's star, the
// done daily job's check mark and the detail panel's first icon.
#include "generator.h"
#include "gui_paint.h"

namespace assetgen {

namespace {

using namespace gui;

// The star alone uses 'y', the check mark alone 'g' and the default picture alone 'b', so changing
// one of these entries recolours a single picture.
const std::initializer_list<Key> keys = {
    {'o', ink}, {'w', paper}, {'y', yellow}, {'g', greenLight}, {'b', blue}};

// The paths are relative to the output folder and need not share a root: the check mark goes under
// scene/, the others under assets/. Blank rows and columns count towards the size, as in the check
// mark, whose seventh row is empty but still needed for its height of 7.
const Icon icons[] = {
    {"assets/images/gui/icon/button/jobs_14x14.png",
     14,
     14,
     {"..............", "...oooooooo...", "..owwwwwwwwo..", "..owoooooowo..", "..owwwwwwwwo..",
      "..owoooooowo..", "..owwwwwwwwo..", "..owoooowwwo..", "..owwwwwwwwo..", "..owooooowwo..",
      "..owwwwwwwwo..", "..owwwwwwwwo..", "...oooooooo...", ".............."}},
    {"assets/images/gui/icon/button/dailyJobs_14x14.png",
     14,
     14,
     {"..............", ".....oooo.....", "...oowwwwoo...", "..owwwwwwwwo..", "..owwwwowwwo..",
      ".owwwwwowwwwo.", ".owwwwwowwwwo.", ".owwwwwoooowo.", ".owwwwwwwwwwo.", "..owwwwwwwwo..",
      "..owwwwwwwwo..", "...oowwwwoo...", ".....oooo.....", ".............."}},
    {"assets/images/gui/icon/other/star_7x6.png",
     7,
     6,
     {"...o...", "..oyo..", "ooyyyoo", ".oyyyo.", ".oyoyo.", ".o...o."}},
    {"scene/battle/buttons/images/chosenCheck.png",
     7,
     7,
     {"......o", ".....og", "o...og.", "go.og..", ".gog...", "..g....", "......."}},
    {"assets/images/quest/default.png",
     16,
     16,
     {"................", "................", "......oooo......", ".....obbbbo.....", "....obboobbo....",
      "....obo..obo....", ".......obbo.....", "......obbo......", "......obo.......", "......obo.......",
      ".......o........", "......oo........", "......obo.......", ".......o........", "................",
      "................"}},
};

// Passes on the result of writeIcons, from which main takes its message and exit code.
bool generateQuestImages(Output& out) {
  return writeIcons(out, icons, keys);
}

// Stands after keys and icons, so both are initialised before the generator is registered.
[[maybe_unused]] const bool registered = registerGenerator("quest_images", generateQuestImages);

}  // namespace

}  // namespace assetgen
