/*
 * Puts a stretched background image in a group whose listener claims every touch, and reports the
 * end of a touch through an optional callback. Placement, visibility and removal all go through
 * the group's handle and do nothing once it has expired.
 */
#include "module/gui/class_touch_blocker.h"

#include "data/data.h"
#include "module/gui/widget.h"

std::unique_ptr<class_touch_blocker> class_touch_blocker::create(TouchBlockerOptions options,
                                                                 platform::Group* parent) {
  std::unique_ptr<class_touch_blocker> made(new class_touch_blocker(std::move(options)));
  made->build(parent);
  return made;
}

class_touch_blocker::~class_touch_blocker() {
  remove();
}

void class_touch_blocker::build(platform::Group* parent) {
  // The resolved size is stored back, since both the image and each later setPosition read it.
  width = width.value_or(data().contentWidth);
  height = height.value_or(data().contentHeight);
  platform::Group* own = platform::newGroup(parent);
  group = own;
  // The callback is copied out of the options at each touch, so it may remove this blocker.
  own->addTouchListener([this](const platform::TouchEvent& event) {
    // Other phases are claimed as well but do not reach the callback, so one press gives one call.
    if (event.phase == platform::TouchPhase::Ended) widget::invoke(touchCallback);
    return true;
  });
  image = platform::newImageRect(own, "assets/images/gui/background/" + background + ".png", *width, *height);
  image->anchorX = 0;
  image->anchorY = 0;
  image->alpha = alpha;
  setPosition(xPosition, yPosition, anchorX, anchorY);
}

void class_touch_blocker::setPosition(double x, double y, double anchorX, double anchorY) {
  if (group) widget::setPosition(*group, *width, *height, {x, y, anchorX, anchorY});
}

void class_touch_blocker::setVisibility(double alpha, bool hitTestable) {
  if (group) widget::setVisibility(*group, alpha, hitTestable);
}

void class_touch_blocker::remove() {
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
  // The image belongs to the group, so this plain pointer must not outlive it.
  image = nullptr;
}
