// The rebuild of a world avatar that keeps its menu pose.
#include "scene/world/actor/avatar_rebuild.h"

#include "scene/world/actor/actor.h"

namespace avatar_rebuild {

void rebuildWorldAvatar(actor& a) {
  const bool inTabletPose = a.body && a.body->sequence() == "7-menu";
  if (platform::Group* parts = a.spritePartGroup.get())
    avatar::createSpriteLayers(a, a.avatarRecord(), *parts);
  a.setLayeredSequence(inTabletPose ? "7-menu" : "6");
  a.setLayeredFrame(a.direction);
}

}  // namespace avatar_rebuild
