/*
 * Builds one row of the species list and switches its highlight. The row's group goes into the
 * given layer, while its back panel is tied to the scroll view and passes taps to onTouch. Picture
 * and mark are chosen once, from caughtStatus, so a change of status needs a new row.
 */
#include "menu/pedia/selection_box.h"

#include <cstdio>

#include "module/gui/list_row.h"
#include "module/gui/widget.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"

namespace {

constexpr std::string_view iconFolder = "assets/images/mon/icons/";
constexpr std::string_view markFolder = "assets/images/gui/icon/button/";
constexpr double textLeft = 4;  // from the icon's right edge

}  // namespace

std::unique_ptr<selection_box> selection_box::create(SelectionBoxOptions options, ::scrollView& list,
                                                     platform::Group& layer) {
  std::unique_ptr<selection_box> made(new selection_box(std::move(options)));
  made->build(list, layer);
  return made;
}

selection_box::~selection_box() {
  remove();
}

// 7 becomes "007" and 1234 stays "1234"; the buffer has room for any 32-bit int.
std::string selection_box::numberText(int index) {
  char text[16];
  std::snprintf(text, sizeof text, "%03d", index);
  return text;
}

void selection_box::build(::scrollView& list, platform::Group& layer) {
  platform::Group* own = platform::newGroup(&layer);
  group = own;
  own->x = x;
  own->y = y;
  back = list_row::makePanel(
      width, height, "mon_box_sheet", list, [this] { widget::invoke(onTouch); }, own);
  highlight =
      class_box::create({.width = width, .height = height, .sheetImageName = "mon_box_selected_sheet"}, own);
  // A new row starts unselected; this must follow the highlight's creation, or it would only
  // record the flag.
  setSelection(false);
  // At height 26 the icon is 22 wide and starts at 6, so the text starts at 32.
  const double side = height - 4;
  iconShadow = platform::newRect(own, 4, 1, height - 2, height - 2);
  iconShadow->setFillColor(0, 0, 0, 0.1);
  // A species not met gets the "none" picture whatever its spriteId.
  const std::string iconName = caughtStatus > 0 ? std::to_string(spriteId) : std::string("none");
  icon = widget::atTopLeft(
      platform::newImageRect(own, std::string(iconFolder) + iconName + ".png", side, side), 6, 2);
  const double left = 6 + side + textLeft;
  numberLine = pixel_font_box::newTextBox("font_5normal_box", inBlack(numberText(index)),
                                          {.textAlign = pixel_font_box::Align::Left, .layer = own});
  numberLine->setPosition(left, 4, 0, 0);
  numberLine->drawText();
  nameLine = pixel_font_box::newTextBox(
      "font_7normal_outlined", name,
      {.textAlign = pixel_font_box::Align::Left, .displayedLinesNum = 1, .layer = own, .literal = true});
  nameLine->setPosition(left, 11, 0, 0);
  nameLine->drawText();
  // Only status 2 earns the caught mark; seen and not met share the other one.
  const std::string markName = caughtStatus == 2 ? "evo_catched.png" : "evo_uncatched.png";
  mark = platform::newImage(own, std::string(markFolder) + markName, width - 4, height / 2);
  mark->anchorX = 1;
}

// Without a highlight, as after remove, only the flag changes.
void selection_box::setSelection(bool on) {
  selected = on;
  if (highlight) highlight->setVisibility(on ? 1 : 0, true);
}

// The raw image pointers are nulled, not deleted; the images leave with the group.
void selection_box::remove() {
  numberLine.reset();
  nameLine.reset();
  highlight.reset();
  back.reset();
  iconShadow = nullptr;
  icon = mark = nullptr;
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
