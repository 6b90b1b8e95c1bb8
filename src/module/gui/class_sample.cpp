/*
 * Builds a bare widget: a group with a declared size, an opacity and a touch listener, placed
 * through the shared widget helpers. The group is held by a handle, and the later calls do nothing
 * once it is gone.
 */
#include "module/gui/class_sample.h"

#include "data/data.h"
#include "module/gui/widget.h"

std::unique_ptr<class_sample> class_sample::create(const SampleOptions& options, platform::Group* parent) {
  std::unique_ptr<class_sample> made(new class_sample(options));
  made->build(parent);
  return made;
}

class_sample::~class_sample() {
  remove();
}

void class_sample::build(platform::Group* parent) {
  // Fills in a missing size for good, because setPosition dereferences both values without a
  // check.
  width = width.value_or(data().contentWidth);
  height = height.value_or(data().contentHeight);
  platform::Group* own = platform::newGroup(parent);
  group = own;
  own->alpha = alpha;
  own->addTouchListener([](const platform::TouchEvent&) { return true; });
  setPosition(xPosition, yPosition, anchorX, anchorY);
}

void class_sample::setPosition(double x, double y, double anchorX, double anchorY) {
  if (group) widget::setPosition(*group, *width, *height, {x, y, anchorX, anchorY});
}

void class_sample::setVisibility(double alpha, bool hitTestable) {
  if (group) widget::setVisibility(*group, alpha, hitTestable);
}

void class_sample::remove() {
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
