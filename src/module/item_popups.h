#pragma once
// Fills the slots through which the world's pushes, the script steps and
// the evo detail panel open the grant, title and item information popups.
namespace item_popups {

void install();

}  // namespace item_popups
