// The menu pose, standing or seated.
#include "scene/world/actor/actor_menu_pose.h"

#include "scene/world/actor/actor.h"

namespace actor_menu_pose {

void menuPose(actor& a) {
  a.inMenu = true;
  if (a.isMoving || a.inJump) return;
  const bool seated = a.body && a.body->sequence() == "7";
  a.setLayeredSequence(seated ? "7-menu" : "6");
  a.setLayeredFrame(a.direction);
}

}  // namespace actor_menu_pose
