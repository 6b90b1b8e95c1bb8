#pragma once

// The world's part in the session's slots: what the start-up, the keep-alive
// tick and the dialog boxes reach of the map manager.
namespace world_slots {

// Fills the slots of the map manager. Each does nothing while there is none.
void install();
// Removes the HUD, the actors and the maps (at exit, while what they use is
// still there).
void close();

}  // namespace world_slots
