// A row of the monitor list.
#include "menu/monitor_select/monitor_box.h"

#include "module/gui/list_row.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"

std::unique_ptr<monitor_box> monitor_box::create(MonitorBoxOptions options, ::scrollView& list) {
  // The row takes over the options before build reads them, and build puts the finished row into
  // the list, which keeps only the row's group; the caller owns the row itself.
  std::unique_ptr<monitor_box> row(new monitor_box(std::move(options)));
  row->build(list);
  return row;
}

monitor_box::~monitor_box() {
  remove();
}

void monitor_box::build(::scrollView& list) {
  group = platform::newGroup(nullptr);
  panel = list_row::makePanel(width, height, "whiteBoxSheet", list, onTouchEnd, group.get());
  top = pixel_font_box::newTextBox(titleFont, inBlack(topText), {.layer = group.get()});
  // The two texts are centred 4 above and 4 below the middle, at y 6 and 14 in a row 20 high.
  top->setPosition(width / 2, height / 2 - 4, 0.5, 0.5);
  top->drawText();
  bottom = pixel_font_box::newTextBox(titleFont, inBlack(bottomText), {.layer = group.get()});
  bottom->setPosition(width / 2, height / 2 + 4, 0.5, 0.5);
  bottom->drawText();
  if (monitorName == selectedMonitor) {
    check = platform::newImage(group.get(), "assets/images/button/icons/check.png", 2, 2);
    check->anchorX = check->anchorY = 0;
  }
  list.insert(*group);
  setPosition(xPosition, yPosition);
}

void monitor_box::setPosition(double x, double y, double anchorX, double anchorY) {
  if (!group) return;
  // The anchor is a fraction of the row's size: an anchorX of 0.5 on a width of 114 moves the
  // group 57 to the left.
  group->x = x - anchorX * width;
  group->y = y - anchorY * height;
}

void monitor_box::remove() {
  top.reset();
  bottom.reset();
  panel.reset();
  // The image belongs to the group removed below, so the bare pointer is cleared first and
  // isChecked answers false from here on.
  check = nullptr;
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
