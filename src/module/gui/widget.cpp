/*
 * Places and fades a widget's group: x 100, width 40 and anchorX 0.5 put group.x at 80.
 */
#include "module/gui/widget.h"

namespace widget {

void setPosition(platform::DisplayObject& group, double width, double height, const Placement& at) {
  group.x = at.x - width * at.anchorX;
  group.y = at.y - height * at.anchorY;
}

void setVisibility(platform::DisplayObject& group, double alpha, bool hitTestable) {
  group.alpha = alpha;
  group.isHitTestable = hitTestable;
}

}  // namespace widget
