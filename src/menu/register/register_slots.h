#pragma once

// Puts the title screen and the server list into the session's hook slots.
namespace register_slots {

void install();

}  // namespace register_slots
