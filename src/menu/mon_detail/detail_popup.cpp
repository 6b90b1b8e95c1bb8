/*
 * Assembles a popup frame from back to front, backdrop, then group, then box, and hands it to the
 * caller, who fills the group.
 */
#include "menu/mon_detail/detail_popup.h"

#include <utility>

#include "data/data.h"
#include "module/gui/popup_panel.h"
#include "module/gui/widget.h"

namespace detail_popup {

Frame make(double width, double height, std::function<void()> onBackdrop) {
  const Data& d = data();
  Frame frame;
  frame.backdrop = popup_panel::makeBackdrop("black", 0.8, std::move(onBackdrop));
  frame.group = popup_panel::makeGroup(nullptr);
  // Size and centre are both scaled: at scaleN 2 a 100 by 60 frame is centred as 200 by 120.
  widget::setPosition(*frame.group, width * d.scaleN, height * d.scaleN,
                      {d.displayCenterX * d.scaleN, d.displayCenterY * d.scaleN, 0.5, 0.5});
  frame.back = class_box::create(
      {.width = width, .height = height, .sheetImageName = "blueBoxSheet", .touchBlocker = true},
      frame.group);
  return frame;
}

}  // namespace detail_popup
