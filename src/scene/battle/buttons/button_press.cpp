// The battle buttons' press and slide.
#include "scene/battle/buttons/button_press.h"

#include <utility>

#include "module/gui/widget.h"
#include "platform/input.h"

namespace button_press {
namespace {

// A press is followed from its first touch until it is lifted or slides off, and the state kept in
// Press ties the phases together. tap wraps follow and turns its steps into the pressed look, and
// both end a press through release. The slide is separate from this and runs a movement and a fade
// side by side.
constexpr double slideMs = 100;
constexpr double fadeMs = 80;
constexpr double appearDelayMs = 20;

}  // namespace

Step Press::follow(platform::DisplayObject& group, const platform::TouchEvent& event, bool focus) {
  const bool inside = group.contentBounds().contains({event.x, event.y});
  if (event.phase == platform::TouchPhase::Began) {
    pressed = true;
    focused = focus;
    touch = event.id;
    if (focus) platform::setFocus(&group, event.id);
    return Step::began;
  }
  // Phases without a press begun here are ignored, and moving within the group changes nothing.
  // Whatever else arrives ends the press, but only a lift inside counts as a release.
  if (!pressed || (event.phase == platform::TouchPhase::Moved && inside)) return Step::none;
  const bool released = event.phase == platform::TouchPhase::Ended && inside;
  release();
  return released ? Step::released : Step::left;
}

bool Press::tap(platform::DisplayObject& group, const platform::TouchEvent& event,
                const std::function<void(std::string_view state)>& look, bool focus) {
  const Step step = follow(group, event, focus);
  if (step == Step::began) look("big");
  if (step == Step::left || step == Step::released) look("small");
  return step == Step::released;
}

void Press::release() {
  // The focus is returned only if this press took it, so a press without focus doesn't take it
  // from another object.
  if (focused) platform::setFocus(nullptr, touch);
  pressed = focused = false;
}

void slide(platform::DisplayObject& group, Axis axis, double to, double alpha,
           std::function<void()> completion) {
  // An earlier slide still running would pull the same coordinate towards its own target.
  platform::transition::cancel(&group);
  const auto done = [completion = std::move(completion)] { widget::invoke(completion); };
  platform::TransitionOptions move{.time = slideMs, .onComplete = done};
  (axis == Axis::x ? move.x : move.y) = to;
  platform::transition::to(&group, std::move(move));
  // When appearing, the fade runs from 20 to 100 ms and ends together with the slide; when
  // vanishing, it starts at once and is over at 80 ms.
  platform::transition::to(&group, {.time = fadeMs, .delay = alpha > 0 ? appearDelayMs : 0, .alpha = alpha});
}

}  // namespace button_press
