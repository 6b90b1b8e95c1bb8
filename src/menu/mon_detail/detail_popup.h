#pragma once
// The frame the detail panel's small popups stand in: a black backdrop at
// 0.8 that runs onBackdrop when tapped, the popup's group centred on the
// display and scaled, and its blue box, which swallows touches.
#include <functional>
#include <memory>

#include "module/gui/class_box.h"
#include "module/gui/class_touch_blocker.h"
#include "platform/display.h"

namespace detail_popup {

struct Frame {
  std::unique_ptr<class_touch_blocker> backdrop;
  platform::Group* group = nullptr;  // on the stage, above everything made before
  std::unique_ptr<class_box> back;
};
Frame make(double width, double height, std::function<void()> onBackdrop);

}  // namespace detail_popup
