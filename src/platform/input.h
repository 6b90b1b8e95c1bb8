#pragma once
#include <map>
#include <optional>
#include <variant>
#include <vector>

#include "platform/display_object.h"
#include "platform/events.h"
#include "platform/handle.h"

// Input as queued data: backends (and tests) push events, the frame loop
// delivers them at the start of the next frame.
//
// Touches are hit-tested front to back through objects that take touches
// (visible, or hit-testable when invisible), stopping at the first listener
// that returns true. A touch whose focus an object holds goes to that object
// alone, wherever it is. A touch nobody holds is hit-tested again on every
// phase, so a finger sliding onto an object reaches it with "moved".
namespace platform {

class Runtime;

class Input {
 public:
  // Queueing, for backends and tests.
  void touch(TouchPhase phase, double x, double y, TouchId id = 0);
  void key(KeyEvent event);
  void scroll(double x, double y, double scrollX, double scrollY);
  void system(SystemEventType type);

  // Gives the focus of a touch to an object (nullptr: to nobody). The object
  // that held it before receives "cancelled", unless it gives the focus up
  // itself while handling that touch.
  void setFocus(DisplayObject* object, TouchId id);
  // Takes the focus of every touch from its holder, which receives "cancelled".
  void clearFocus();
  DisplayObject* focus(TouchId id) const;

  // Delivers the queued events (the frame loop calls it).
  void process(Runtime& runtime);

 private:
  struct TouchInput {
    TouchPhase phase;
    double x, y;
    TouchId id;
  };
  struct ScrollInput {
    double x, y, scrollX, scrollY;
  };
  struct Touch {
    double xStart = 0, yStart = 0, x = 0, y = 0;
    Handle<DisplayObject> owner;
  };
  using Queued = std::variant<TouchInput, KeyEvent, ScrollInput, SystemEventType>;

  void deliver(Runtime& runtime, const TouchInput& input);
  void deliver(Runtime& runtime, const ScrollInput& input);
  // Calls the object's touch listeners, noting whom a setFocus comes from meanwhile.
  bool handle(DisplayObject& object, const TouchEvent& event);
  void cancelOwner(DisplayObject* previous, TouchId id, const Touch& touch);

  std::vector<Queued> queue;
  std::map<TouchId, Touch> touches;
  double time = 0;
  // The object whose listener is handling a touch right now, and that touch.
  DisplayObject* handling = nullptr;
  TouchId handlingId = 0;
};

// Shorthands on the runtime's input.
void setFocus(DisplayObject* object, TouchId id);
void setFocus(std::nullptr_t);

// The objects under a content point that have listeners of the kind asked
// for, front to back, a group after its children (a group is hit when one of
// its children is). Containers clip hits to their box.
enum class HitListeners { Touch, Mouse };
std::vector<Handle<DisplayObject>> hitTest(const Group& root, Point point, HitListeners kind);

}  // namespace platform
