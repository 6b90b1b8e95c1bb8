#pragma once
// A developer overlay of the memory and texture memory in use, refreshed
// every second once started. Nothing in the client shows it.

namespace memory {

// Makes the two texts (replacing earlier ones).
void show();
// Brings the texts to the front, fills them from the window's memory figures
// and writes both figures to the console.
void refresh();
// Refreshes every 1000 ms, without end.
void starter();

}  // namespace memory
