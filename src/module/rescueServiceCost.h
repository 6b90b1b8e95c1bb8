#pragma once
// The rescue cost toast: "-5" with the D-Aroz icon slides in at the top of
// the screen after a paid rescue and goes by itself.
namespace rescueServiceCost {

// Shows the toast; it takes no touches and is not listed on the open menus.
void create();
// Fills the rescue reply's toast slot.
void install();

}  // namespace rescueServiceCost
