#pragma once
// A wearable drawn as the wardrobe and the trade show it in a square cell:
// the part's first frame over a faint mannequin of the player's own gender.
#include "platform/display.h"
#include "platform/json.h"

namespace mannequin_figure {

// Clips to the cell's side from its top-left corner; both figures stand at
// x 9 and at `y`. An unknown part or a missing sheet leaves the mannequin
// alone, with a console line.
void draw(platform::Group& cell, double side, const Json& partId, double y);

}  // namespace mannequin_figure
