#pragma once
// Fills the script steps' slots of the evo screens: the EVO screen in breed
// mode, the evo offer screen and the starter choice.
namespace evo_screen_slots {

void install();

}  // namespace evo_screen_slots
