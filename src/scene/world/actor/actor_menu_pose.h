#pragma once
// The pose of a player looking at a menu (the tablet, an ID card).
class actor;

namespace actor_menu_pose {

// Sets `inMenu`; at rest every layer shows the menu pose 6 at the facing
// frame, seated "7-menu"; a moving or jumping actor keeps its pose.
void menuPose(actor& a);

}  // namespace actor_menu_pose
