#pragma once
// A world avatar drawn again from its record after a change of look.
class actor;

namespace avatar_rebuild {

// Rebuilds every avatar layer of the actor from the record it draws; a
// body that showed the tablet pose "7-menu" shows it again, any other the
// standing pose 6, both at the frame of the actor's facing.
void rebuildWorldAvatar(actor& a);

}  // namespace avatar_rebuild
