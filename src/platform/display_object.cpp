/*
 * Keeps the display tree consistent and answers questions about it. A group owns its children
 * through unique_ptr and each child points back through parent_; adopt and detach change both
 * sides together, and insertion, reordering and removeSelf are built on them. Transforms are
 * composed on demand by walking up the parent_ chain, so a changed field counts from the next
 * query, while bounds are gathered downwards through the children. Destructors end the object's
 * lifetime before its children are released.
 */
#include "platform/display_object.h"

#include <algorithm>
#include <array>

#include "platform/console.h"

namespace platform {

// The names follow the order of DisplayKind, so a new kind needs its name at the same position. A
// value past the end makes at() throw.
std::string_view kindName(DisplayKind kind) {
  static constexpr std::array<std::string_view, 11> names = {
      "group",       "container", "image", "sheetFrame", "sprite", "rect",
      "roundedRect", "polygon",   "line",  "text",       "mesh"};
  return names.at(static_cast<size_t>(kind));
}

// For a group this is a second call, as ~Group has already ended the lifetime.
DisplayObject::~DisplayObject() {
  endLifetime();
}

void DisplayObject::removeSelf() {
  if (parent_ == nullptr) {
    console::print("removeSelf: the object has no parent (the stage is never removed)");
    return;
  }
  parent_->detach(*this);  // the returned owner destroys the object here
}

void DisplayObject::toFront() {
  // The index is taken before the object is detached: with 3 children it is 2, which is the end of
  // the 2 that remain.
  if (parent_ != nullptr) parent_->moveTo(*this, parent_->children.size() - 1);
}

void DisplayObject::toBack() {
  if (parent_ != nullptr) parent_->moveTo(*this, 0);
}

Affine DisplayObject::contentTransform() const {
  Affine transform = localTransform();
  // Each parent goes on the left so that it is applied last: an object at x 10 in a group at x 100
  // with xScale 2 has its origin at content x 120.
  for (const Group* p = parent_; p != nullptr; p = p->parent_) transform = p->localTransform() * transform;
  return transform;
}

Point DisplayObject::localToContent(double localX, double localY) const {
  return contentTransform().apply(Point{localX, localY});
}

Point DisplayObject::contentToLocal(double contentX, double contentY) const {
  return contentTransform().inverse().apply(Point{contentX, contentY});
}

Bounds DisplayObject::contentBounds() const {
  const Affine transform = contentTransform();
  Bounds bounds = boundsUnder(transform);
  // localBounds has no such fallback and may return an empty box.
  if (bounds.empty()) bounds.add(transform.apply(Point{}));
  return bounds;
}

Bounds DisplayObject::localBounds() const {
  return boundsUnder(Affine{});
}

// Enough for leaves, whose hit box is their extent; Group and Container override it because their
// hitBox is empty.
Bounds DisplayObject::boundsUnder(const Affine& toTarget) const {
  return toTarget.apply(hitBox());
}

void DisplayObject::addTouchListener(TouchListener listener) {
  // Shared ownership lets dispatch keep a running listener alive after the object and its list are
  // gone.
  touchListeners.push_back(std::make_shared<const TouchListener>(std::move(listener)));
}

void DisplayObject::addMouseListener(MouseListener listener) {
  mouseListeners.push_back(std::make_shared<const MouseListener>(std::move(listener)));
}

template <class Event, class Listener>
bool DisplayObject::dispatch(std::vector<std::shared_ptr<const Listener>>& listeners, const Event& event) {
  const Handle<DisplayObject> self(this);
  // The event is copied because the caller's is const and its target differs for each object.
  Event targeted = event;
  targeted.target = this;
  // An index stays valid when a listener adds another and the vector reallocates; the added one
  // then runs in this same pass. The expiry check below must come before the loop reads listeners
  // again, since the list is a member of the object.
  for (size_t i = 0; i < listeners.size(); ++i) {
    const std::shared_ptr<const Listener> listener = listeners[i];  // survives the object's removal
    if ((*listener)(targeted)) return true;
    if (self.expired()) return true;  // the listener removed its own object: the event is spent
  }
  return false;
}

bool DisplayObject::dispatchTouch(const TouchEvent& event) {
  return dispatch(touchListeners, event);
}
bool DisplayObject::dispatchMouse(const MouseEvent& event) {
  return dispatch(mouseListeners, event);
}

// The pointer leads into the object and is valid only while the object lives.
double* DisplayObject::numberProperty(std::string_view name) {
  if (name == "x") return &x;
  if (name == "y") return &y;
  if (name == "xScale") return &xScale;
  if (name == "yScale") return &yScale;
  if (name == "rotation") return &rotation;
  if (name == "alpha") return &alpha;
  if (name == "anchorX") return &anchorX;
  if (name == "anchorY") return &anchorY;
  return nullptr;
}

Group::~Group() {
  // Handles to the group expire before its children go, so nothing reaches a half-destroyed group.
  endLifetime();
  // Left to the vector's own destructor, the children would go while their parent_ still pointed
  // at a half-destroyed group.
  removeChildren();
}

std::optional<size_t> Group::indexOf(const DisplayObject& object) const {
  // From both ends at once: children leave mostly from the back (a letter
  // pool) or from the front (rows removed in the order they were made).
  for (size_t front = 0, back = children.size(); front < back; ++front) {
    if (children[front].get() == &object) return front;
    // back starts one past the end, so it is lowered before use: 5 children are tried as 0, 4, 1,
    // 3, 2.
    if (children[--back].get() == &object) return back;
  }
  return std::nullopt;
}

void Group::adopt(std::unique_ptr<DisplayObject> object, std::optional<size_t> index) {
  object->parent_ = this;
  // No index means the end, and too large an index is cut to it: 7 in a group of 3 becomes 3.
  const size_t at = std::min(index.value_or(children.size()), children.size());
  children.insert(children.begin() + static_cast<std::ptrdiff_t>(at), std::move(object));
}

bool Group::insert(DisplayObject& object, std::optional<size_t> index) {
  // Starts at this group itself, so both self-insertion and a cycle of owners are caught before
  // anything is detached.
  for (const DisplayObject* p = this; p != nullptr; p = p->parent_) {
    if (p == &object) {
      console::print("insert: a group cannot hold itself or its own ancestor");
      return false;
    }
  }
  if (object.parent_ == nullptr) {
    console::print("insert: the object has no owner to take it from");
    return false;
  }
  // Detaching comes first, so within one group the index counts the remaining siblings: A moved to
  // 1 in A, B, C gives B, A, C. The object itself is not recreated, so handles to it stay valid.
  adopt(object.parent_->detach(object), index);
  return true;
}

void Group::removeChildren() {
  // Back to front, each child detached before it is destroyed, so a handle
  // never sees a child that its parent still lists.
  while (!children.empty()) {
    std::unique_ptr<DisplayObject> last = std::move(children.back());
    children.pop_back();
    last->parent_ = nullptr;
  }
}

Bounds Group::boundsUnder(const Affine& toTarget) const {
  Bounds bounds;
  // Maps child space to group space and then to the target, recursively. Visibility is not looked
  // at, so hidden children count too.
  for (const auto& child : children) bounds.add(child->boundsUnder(toTarget * child->localTransform()));
  return bounds;
}

// Hands ownership to the caller, so ignoring the result destroys the object; nullptr means it was
// not a child of this group.
std::unique_ptr<DisplayObject> Group::detach(DisplayObject& object) {
  const auto at = indexOf(object);
  if (!at) return nullptr;
  std::unique_ptr<DisplayObject> owned = std::move(children[*at]);
  children.erase(children.begin() + static_cast<std::ptrdiff_t>(*at));
  owned->parent_ = nullptr;
  return owned;
}

void Group::moveTo(DisplayObject& object, size_t index) {
  std::unique_ptr<DisplayObject> owned = detach(object);
  if (owned) adopt(std::move(owned), index);
}

// Own fields are tried first, then the inherited ones. A transition on them moves the clipping
// edge, as clipBox is computed from both at each call.
double* Container::numberProperty(std::string_view name) {
  if (name == "width") return &width;
  if (name == "height") return &height;
  return Group::numberProperty(name);
}

}  // namespace platform
