#pragma once
// The idle check: the player's last touch or key, the away mark after
// `afkTime` and the logout after `logoutTime` without input.
namespace idle_check {

// Fills `checkIfUserIsAFK` of the record, starts the idle clock and listens
// to every key. Made before any other key listener, so it sees every key
// first; it consumes none.
void install();
// The invisible touch catcher over the whole content area, in front of
// everything; it records a touch and lets it go on to what lies beneath.
void coverContent();
// One check, as the keep-alive tick runs it.
void checkIfUserIsAFK();
// A touch or a key: the idle clock starts again and an away player is back.
void recordInteraction();

}  // namespace idle_check
