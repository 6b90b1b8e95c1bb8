/*
 * Makes the building blocks of a list row: a touchable panel, a selectable panel with a frame,
 * text lines and square icon cells. Each function creates its parts under the parent it is given
 * and hands them to the caller, keeping no state here. The panel links a row to its list by
 * passing drags on to the scroll view, while a completed touch runs the row's action.
 */
#include "module/gui/list_row.h"

#include "module/pixelFont/pixel_font_box.h"
#include "module/sound/sound_service.h"
#include "module/text_color.h"
#include "platform/handle.h"

namespace list_row {

std::unique_ptr<class_box> makePanel(double width, double height, const std::string& sheet,
                                     ::scrollView& list, std::function<void()> onTouch,
                                     platform::Group* parent) {
  // The callback holds a handle, not a reference, so a drag after the list has gone is simply
  // ignored.
  const platform::Handle<::scrollView> scroll(&list);
  return class_box::create({.width = width,
                            .height = height,
                            .sheetImageName = sheet,
                            .onMoved =
                                [scroll](const platform::TouchEvent& event, bool) {
                                  if (::scrollView* view = scroll.get()) view->takeFocusOnDrag(event);
                                },
                            .onEnded =
                                [onTouch = std::move(onTouch)](const platform::TouchEvent&) {
                                  // The sound plays even when the row has no action.
                                  sound_service::playSound("tap");
                                  if (onTouch) onTouch();
                                },
                            .noSelector = true,
                            .blockTouchBehind = true},
                           parent);
}

Selectable makeSelectable(double width, double height, double y, ::scrollView& list,
                          std::function<void()> onTouch, platform::Group& layer) {
  Selectable made;
  made.group = platform::newGroup(&layer);
  // The offset goes on the group, so the panel and the frame both stay at its origin and move
  // together.
  made.group->y = y;
  made.back = makePanel(width, height, "mon_box_sheet", list, std::move(onTouch), made.group);
  // Created after the panel in the same group and with the same size, so it lies exactly over it.
  // It is visible from the start as far as this function goes, and showing or hiding it is up to
  // the caller.
  made.frame = class_box::create(
      {.width = width, .height = height, .sheetImageName = "mon_box_selected_sheet"}, made.group);
  return made;
}

std::unique_ptr<pixel_font_box::TextBox> nameLine(const std::string& name, double room, double x, double y,
                                                  double anchorY, platform::Group& parent) {
  // A name wider than `room` is cut to one line ending in "...". It is drawn literally, so markup
  // characters inside a name show as they are.
  auto made = pixel_font_box::newTextBox("font_5normal_outlined", name,
                                         {.width = room,
                                          .textAlign = pixel_font_box::Align::Left,
                                          .displayedLinesNum = 1,
                                          .layer = &parent,
                                          .literal = true,
                                          .textCutOff = true,
                                          .textCutOffText = "..."});
  // x is the left edge of the line, while the caller chooses which part of its height y refers to.
  made->setPosition(x, y, 0, anchorY);
  made->drawText();
  return made;
}

std::unique_ptr<pixel_font_box::TextBox> blackText(const std::string& text, double x, double y,
                                                   double anchorX, platform::Group& parent) {
  using pixel_font_box::Align;
  // The alignment follows the anchor: 0 gives left-aligned text, and anything above 0, including
  // 0.5, gives right-aligned text. The line is centred vertically on y.
  auto made =
      pixel_font_box::newTextBox("font_5normal", inBlack(text),
                                 {.textAlign = anchorX > 0 ? Align::Right : Align::Left, .layer = &parent});
  made->setPosition(x, y, anchorX, 0.5);
  made->drawText();
  return made;
}

std::unique_ptr<class_box> whiteCell(double side, double inset, platform::Group& parent) {
  // One inset serves both axes: side 20 and inset 2 put the cell's corner at (2, 2).
  return class_box::create({.width = side,
                            .height = side,
                            .xPosition = inset,
                            .yPosition = inset,
                            .sheetImageName = "whiteBoxSheet"},
                           &parent);
}

std::unique_ptr<class_box> iconCell(const std::optional<std::string>& file, double side, double iconSide,
                                    double inset, platform::Group& parent) {
  auto cell = whiteCell(side, inset, parent);
  // Without a file the result is an empty white cell, so rows keep the same layout.
  if (file) {
    platform::Image* icon = platform::newImageRect(cell->group.get(), *file, iconSide, iconSide);
    // The icon is placed by its centre in the cell's own coordinates: an icon of 16 in a cell of
    // 24 has its centre at 12 and spans 4 to 20 on both axes.
    icon->x = icon->y = side / 2;
  }
  return cell;
}

}  // namespace list_row
