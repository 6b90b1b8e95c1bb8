#include "module/textbox/pagingKeys.h"

#include <limits>
#include <utility>

namespace textbox_keys {
namespace {

// The touch id of the key's made-up touches; no finger or mouse has it.
constexpr platform::TouchId keyTouchId = std::numeric_limits<platform::TouchId>::min();

}  // namespace

bool isPagingKey(const platform::KeyEvent& event) {
  return event.keyName == "space" || event.keyName == "enter";
}

void PagingKey::handle(const platform::KeyEvent& event, pixel_font_box::TextBox& text, bool textShown) {
  if (!isPagingKey(event)) return;
  using platform::KeyPhase, platform::TouchPhase;
  if (event.phase == KeyPhase::Down) {
    if (down) return;
    down = true;
    text.touch({.phase = TouchPhase::Began, .id = keyTouchId});
  } else if (std::exchange(down, false) && textShown) {
    text.touch({.phase = TouchPhase::Ended, .id = keyTouchId});
  }
}

}  // namespace textbox_keys
