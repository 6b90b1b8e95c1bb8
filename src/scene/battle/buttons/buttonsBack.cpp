// The Back button of the party list.
#include "scene/battle/buttons/buttonsBack.h"

#include "module/gui/widget.h"
#include "module/sound/sound_service.h"

namespace {

// Draws the Back button and calls onEnded for a tap at full opacity. create() places the group and
// then notes its resting height, from which the pressed look is measured. The menu reads opacity()
// to learn whether the party list is open.
constexpr double pressScale = 1.2;
constexpr double pressRise = 5.5;

}  // namespace

std::unique_ptr<buttonsBack> buttonsBack::create(ButtonsBackOptions options, platform::Group* parent) {
  std::unique_ptr<buttonsBack> made(new buttonsBack(std::move(options)));
  platform::Group* own = platform::newGroup(parent);
  made->group = own;
  own->alpha = made->alpha;
  widget::atTopLeft(
      platform::newImageRect(own, "scene/battle/buttons/images/back.png", made->width, made->height), 0, 0);
  widget::setPosition(*own, made->width, made->height,
                      {made->xPosition, made->yPosition, made->anchorX, made->anchorY});
  // Must follow setPosition(), since changeButtonState() returns the button to this height.
  made->restY = own->y;
  own->addTouchListener([back = made.get()](const platform::TouchEvent& e) { return back->touch(e); });
  return made;
}

buttonsBack::~buttonsBack() {
  remove();
}

void buttonsBack::fade(std::string_view mode) {
  platform::Group* own = group.get();
  if (own == nullptr) return;
  // Drops a press under way, so it cannot end as a tap on a faded button.
  if (mode != "in") press.release();
  own->alpha = mode == "in" ? 1 : mode == "outHalf" ? 0.5 : 0;
}

// A removed button counts as hidden, with opacity 0.
double buttonsBack::opacity() const {
  const platform::Group* own = group.get();
  return own != nullptr ? own->alpha : 0;
}

void buttonsBack::changeButtonState(std::string_view state) {
  platform::Group* own = group.get();
  if (own == nullptr) return;
  const bool big = state == "big";
  own->xScale = own->yScale = big ? pressScale : 1;
  // Counted from restY and not from the present y, so repeated calls cannot make the button drift.
  own->y = restY - (big ? pressRise : 0);
}

bool buttonsBack::touch(const platform::TouchEvent& event) {
  platform::Group* own = group.get();
  if (!press.tap(*own, event, [this](std::string_view state) { changeButtonState(state); })) return true;
  sound_service::playSound("tap3");
  // A half-faded button still plays its sound but does not go back.
  if (own->alpha >= 1) widget::invoke(onEnded);
  return true;
}

void buttonsBack::remove() {
  if (platform::Group* own = group.get()) own->removeSelf();
  group = {};
}
