/*
 * Turns queued input into listener calls. Each frame process() takes the whole queue and routes
 * every item by its type: touches and scrolls are hit-tested against the stage, while keys and
 * system events go straight to the runtime. The map of touches keeps where each live touch began,
 * where it is now and who holds its focus. While a touch listener runs, its object and touch id
 * are noted, which lets setFocus tell an object letting go from one that loses its focus to
 * another.
 */
#include "platform/input.h"

#include <tuple>
#include <utility>

#include "platform/guard.h"
#include "platform/runtime.h"

namespace platform {

namespace {

bool wants(const DisplayObject& object, HitListeners kind) {
  return kind == HitListeners::Touch ? object.hasTouchListeners() : object.hasMouseListeners();
}

// Returns whether the point lies on the object (or, for a group, on one of its children).
bool collect(const DisplayObject& object, const Affine& parent, Point point, HitListeners kind,
             std::vector<Handle<DisplayObject>>& out) {
  if (!object.takesTouches()) return false;
  const Affine transform = parent * object.localTransform();
  // The point is brought into the object's own space, so its boxes can be tested without being
  // transformed themselves.
  const Point local = transform.inverse().apply(point);
  bool hit = false;
  if (object.kind() == DisplayKind::Group || object.kind() == DisplayKind::Container) {
    // A point outside the clip box ends the search for the whole subtree, even where a child
    // reaches beyond the box.
    if (object.kind() == DisplayKind::Container &&
        !static_cast<const Container&>(object).clipBox().contains(local))
      return false;
    const auto& group = static_cast<const Group&>(object);
    // Runs from the last child to the first to get front-to-back order. The call stands left of
    // the ||, so children behind a hit are still visited and collected.
    for (size_t i = group.numChildren(); i-- > 0;)
      hit = collect(group.child(i), transform, point, kind, out) || hit;
  } else {
    hit = object.hitBox().contains(local);
  }
  // Added after its children, so a child's listener comes before its group's. The hit is returned
  // even when the object has no listeners, because the parent group counts as hit all the same.
  if (hit && wants(object, kind)) out.emplace_back(const_cast<DisplayObject*>(&object));
  return hit;
}

}  // namespace

std::vector<Handle<DisplayObject>> hitTest(const Group& root, Point point, HitListeners kind) {
  std::vector<Handle<DisplayObject>> found;
  collect(root, Affine{}, point, kind, found);
  return found;
}

void Input::touch(TouchPhase phase, double x, double y, TouchId id) {
  queue.emplace_back(TouchInput{phase, x, y, id});
}
void Input::key(KeyEvent event) {
  queue.emplace_back(std::move(event));
}
void Input::scroll(double x, double y, double scrollX, double scrollY) {
  queue.emplace_back(ScrollInput{x, y, scrollX, scrollY});
}
void Input::system(SystemEventType type) {
  queue.emplace_back(type);
}

// Null both for a touch that is not live and for one that nobody holds.
DisplayObject* Input::focus(TouchId id) const {
  const auto found = touches.find(id);
  return found == touches.end() ? nullptr : found->second.owner.get();
}

void Input::setFocus(DisplayObject* object, TouchId id) {
  const auto found = touches.find(id);
  if (found == touches.end()) return;  // the touch is over (or never began)
  DisplayObject* previous = found->second.owner.get();
  const bool byListener = handling != nullptr && id == handlingId;
  // A listener releasing a focus it does not hold (say, one that was just
  // taken from it) changes nothing.
  if (object == nullptr && byListener && previous != handling) return;
  // The new owner is stored before the old one is told, so a "cancelled" listener that asks for
  // the focus sees the new state. For example, when A holds touch 1 and B's listener takes it, A
  // is cancelled; when A's own listener passes nullptr, the focus just ends.
  found->second.owner = object;
  const bool givesUpItself = object == nullptr && byListener;
  if (previous != nullptr && previous != object && !givesUpItself) cancelOwner(previous, id, found->second);
}

void Input::clearFocus() {
  // All owners are taken out before the first listener runs. Listeners can change the focus, so
  // telling them inside the first loop would mix old holders with new ones; each touch is looked
  // up again for the same reason.
  std::vector<std::pair<TouchId, Handle<DisplayObject>>> held;
  for (auto& [id, touch] : touches)
    if (touch.owner) held.emplace_back(id, std::exchange(touch.owner, {}));
  for (auto& [id, owner] : held) {
    const auto found = touches.find(id);
    if (owner && found != touches.end()) cancelOwner(owner.get(), id, found->second);
  }
}

bool Input::handle(DisplayObject& object, const TouchEvent& event) {
  // Calls can nest: a listener that takes a focus makes the earlier holder's "cancelled" listener
  // run inside its own. Putting the outer pair back keeps later setFocus calls of the outer
  // listener credited to the right object.
  const auto outer = std::pair(handling, handlingId);
  handling = &object;
  handlingId = event.id;
  bool handled = false;
  guarded("touch listener", [&] { handled = object.dispatchTouch(event); });
  std::tie(handling, handlingId) = outer;
  return handled;
}

// The event carries the touch's last known position and the time of the latest process() call, as
// no new input came with it.
void Input::cancelOwner(DisplayObject* previous, TouchId id, const Touch& touch) {
  handle(*previous,
         TouchEvent{TouchPhase::Cancelled, touch.x, touch.y, touch.xStart, touch.yStart, id, time, previous});
}

void Input::process(Runtime& runtime) {
  // One reading of the clock serves the whole batch, so touches delivered in the same frame carry
  // the same time.
  time = runtime.clock().now();
  std::vector<Queued> pending;
  pending.swap(queue);  // events queued by a listener wait for the next frame
  for (const Queued& item : pending) {
    if (const auto* t = std::get_if<TouchInput>(&item)) {
      deliver(runtime, *t);
    } else if (const auto* k = std::get_if<KeyEvent>(&item)) {
      runtime.dispatchKey(*k);
    } else if (const auto* s = std::get_if<ScrollInput>(&item)) {
      deliver(runtime, *s);
    } else {
      runtime.dispatchSystem(std::get<SystemEventType>(item));
    }
  }
}

void Input::deliver(Runtime& runtime, const TouchInput& input) {
  const auto known = touches.find(input.id);
  if (input.phase == TouchPhase::Began && known != touches.end() && known->second.owner) {
    // The touch's end was lost (say, released outside the window): its holder lets go first.
    const Touch lost = std::exchange(known->second, Touch{});
    cancelOwner(lost.owner.get(), input.id, lost);
  }
  // A touch first seen in a later phase, such as "moved", also gets a record; its start is then
  // the place where it was first seen.
  if (input.phase == TouchPhase::Began || !touches.contains(input.id))
    touches[input.id] = Touch{input.x, input.y, input.x, input.y, {}};
  Touch& touch = touches[input.id];
  touch.x = input.x;
  touch.y = input.y;
  const TouchEvent event{input.phase, input.x, input.y, touch.xStart, touch.yStart, input.id, time, nullptr};
  // The holder gets the event without a hit test, and what its listener returns does not matter:
  // nobody else is asked.
  if (DisplayObject* owner = touch.owner.get()) {
    handle(*owner, event);
  } else {
    // Only a true result stops the loop. A listener that takes the focus but returns false still
    // lets the objects behind it see this event. Handles are checked before each call, since an
    // earlier listener may have removed an object.
    for (const auto& candidate : hitTest(runtime.stage(), {input.x, input.y}, HitListeners::Touch))
      if (candidate && handle(*candidate.get(), event)) break;
  }
  // Erased only after delivery, so the focus can still be read while "ended" is handled. From then
  // on setFocus for this id does nothing.
  if (input.phase == TouchPhase::Ended || input.phase == TouchPhase::Cancelled) touches.erase(input.id);
}

void Input::deliver(Runtime& runtime, const ScrollInput& input) {
  const MouseEvent event{"scroll", input.x, input.y, input.scrollX, input.scrollY, nullptr};
  for (const auto& candidate : hitTest(runtime.stage(), {input.x, input.y}, HitListeners::Mouse)) {
    bool handled = false;
    if (candidate) guarded("mouse listener", [&] { handled = candidate.get()->dispatchMouse(event); });
    if (handled) return;
  }
  // The runtime's own mouse listeners come last, and only when no object under the point has taken
  // the scroll.
  runtime.dispatchMouse(event);
}

void setFocus(DisplayObject* object, TouchId id) {
  runtime().input().setFocus(object, id);
}
// A bare nullptr without a touch id releases every touch, not just one.
void setFocus(std::nullptr_t) {
  runtime().input().clearFocus();
}

}  // namespace platform
