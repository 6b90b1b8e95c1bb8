/*
 * Draws a value bar from three stacked images and shows a value by scaling the middle one.
 * Creation makes the group and images first, then applies position, value and colour through the
 * same setters that callers use later. Those setters check the group, so after remove they do
 * nothing.
 */
#include "module/gui/class_fillbar.h"

#include <algorithm>
#include <string>

#include "module/gui/widget.h"

namespace {

platform::Image* topLeftImage(platform::Group* group, const std::string& name, double width, double height,
                              double x, double y) {
  // Sizes are held at 0 or more, because the inner images are 2 smaller than the bar: a bar 1 wide
  // would otherwise ask for -1.
  platform::Image* made = platform::newImageRect(group, "module/gui/class_fillbar/" + name,
                                                 std::max(0.0, width), std::max(0.0, height));
  // With the anchor at the left edge, scaling the line in setView moves only its right end.
  made->anchorX = 0;
  made->anchorY = 0;
  made->x = x;
  made->y = y;
  return made;
}

}  // namespace

std::unique_ptr<class_fillbar> class_fillbar::create(const FillBarOptions& options, platform::Group* parent) {
  std::unique_ptr<class_fillbar> made(new class_fillbar(options));
  made->build(parent);
  return made;
}

class_fillbar::~class_fillbar() {
  remove();
}

void class_fillbar::build(platform::Group* parent) {
  platform::Group* own = platform::newGroup(parent);
  group = own;
  // Reports each touch as handled, so it does not pass on to what lies behind the bar.
  own->addTouchListener([](const platform::TouchEvent&) { return true; });
  barBack = topLeftImage(own, "vivo_hp_bar_background.png", width - 2, height - 2, 1, 1);
  barLine = topLeftImage(own, "vivo_hp_bar.png", width - 2, height - 2, 1, 1);
  barFore = topLeftImage(own, "vivo_hp_bar_frame.png", width, height, 0, 0);
  setPosition(xPosition, yPosition, anchorX, anchorY);
  setView(actualValue, maxValue);
  setColor(color);
}

void class_fillbar::setView(double value, double max) {
  if (!group) return;
  actualValue = value;
  maxValue = max;
  // Testing max first also keeps the division below from dividing by 0. A value of 25 out of 100
  // gives a scale of 0.25, or 12.5 of the default line's 50.
  const bool shown = value != 0 && max > 0;
  barLine->isVisible = shown;
  if (shown) barLine->xScale = value / max;
}

void class_fillbar::setColor(platform::Color tint) {
  if (!group) return;
  tint.a = 1;
  color = tint;
  barLine->fill = tint;
}

void class_fillbar::setPosition(double x, double y, double anchorX, double anchorY) {
  if (group) widget::setPosition(*group, width, height, {x, y, anchorX, anchorY});
}

void class_fillbar::setVisibility(double alpha, bool hitTestable) {
  if (group) widget::setVisibility(*group, alpha, hitTestable);
}

void class_fillbar::remove() {
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
  barBack = barLine = barFore = nullptr;
}
