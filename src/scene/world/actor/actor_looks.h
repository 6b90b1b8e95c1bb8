#pragma once
// The looks an actor takes on for a while: translucent while it is not part
// of the player's own event, and the away face of an idle player.
#include <string_view>

class actor;

namespace actor_looks {

// What "hide" does to a speech box that shows.
enum class SpeechBox { dim, hide };

// "hide" makes the actor translucent and takes its head buttons away; any
// other mode brings its full look back (a speech box stays as it is).
void inOwnEvent(actor& a, std::string_view mode, SpeechBox speech = SpeechBox::dim);
// The away look on an avatar: the sleeping face and the slowed idle pose.
void afk(actor& a);
// The avatar's own face and pose back.
void resetAfk(actor& a);
// Fills the actor's look slots.
void load();

}  // namespace actor_looks
