#pragma once
#include <utility>

#include "platform/display_object.h"

// The shape every widget class shares. A widget is made by `create` (options,
// parent) of its class; the options become fields of the object. It owns one
// display group (`group`), put into the parent when one is given (else onto the
// stage), that holds all its parts, so moving, fading or removing the group
// moves, fades or removes the whole widget. `remove` (also run by the
// destructor) takes away what the widget made and then the group.
namespace widget {

// Where a widget goes: the point (x, y) of the parent lies at the fractions
// anchorX, anchorY of the widget's declared size (0: left / top edge, 0.5: centre).
struct Placement {
  double x = 0;
  double y = 0;
  double anchorX = 0;
  double anchorY = 0;
};

// Places the group at x - width * anchorX, y - height * anchorY.
void setPosition(platform::DisplayObject& group, double width, double height, const Placement& at);
// Sets the group's opacity; an invisible group still takes touches only when hitTestable.
void setVisibility(platform::DisplayObject& group, double alpha, bool hitTestable);

// Places a part by its top-left corner at (x, y) of its group.
template <class T>
T* atTopLeft(T* object, double x, double y) {
  object->anchorX = 0;
  object->anchorY = 0;
  object->x = x;
  object->y = y;
  return object;
}

// Calls a copy of a callback option (when set), so that a callback that
// removes its own widget does not destroy itself while it runs.
template <class Callback, class... Args>
void invoke(const Callback& callback, Args&&... args) {
  if (!callback) return;
  Callback copy = callback;
  copy(std::forward<Args>(args)...);
}

}  // namespace widget
