#pragma once

// Puts the server list into the session's hook slots.
namespace register_slots {

void install();

}  // namespace register_slots
