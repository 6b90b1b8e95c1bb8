#pragma once
// What the battle's buttons share: following a press with the touch focus
// (a command only follows a release over the button), and the slide with
// its fade that the party and item buttons run.
#include <functional>
#include <string_view>

#include "platform/display_object.h"
#include "platform/events.h"
#include "platform/transition.h"

namespace button_press {

enum class Step { none, began, left, released };

class Press {
 public:
  // A press that begins on the group takes the focus (unless `focus` is
  // false); sliding off or lifting ends it, a lift over the group is a release.
  Step follow(platform::DisplayObject& group, const platform::TouchEvent& event, bool focus = true);
  // follow with the press look: `look` gets "big" while held and "small"
  // after; true when the press ends in a release over the group.
  bool tap(platform::DisplayObject& group, const platform::TouchEvent& event,
           const std::function<void(std::string_view state)>& look, bool focus = true);
  // Gives the focus up, as a fade that takes no commands does.
  void release();
  bool held() const { return pressed; }

 private:
  bool pressed = false;
  bool focused = false;
  platform::TouchId touch = 0;
};

// The button's slide to `to` along x or y in 100 ms (the completion at its
// end) while its alpha goes to `alpha` in 80 ms, after 20 ms when it
// appears; running slides and fades of the group are cancelled first.
enum class Axis { x, y };
void slide(platform::DisplayObject& group, Axis axis, double to, double alpha,
           std::function<void()> completion);

}  // namespace button_press
