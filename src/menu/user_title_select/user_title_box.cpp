/*
 * Draws one row as a panel, a check image and a line of text in a group of its own, which is
 * inserted into the caller's scroll view. create() constructs the object and then runs build() on
 * it; afterwards setChecked() only toggles the image's visibility, and remove() takes everything
 * down.
 */
#include "menu/user_title_select/user_title_box.h"

#include "module/gui/list_row.h"
#include "module/gui/widget.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"

namespace {

// A missing, non-string or empty id matches nothing, so no row is checked when no title is
// selected.
bool sameTitle(const Json& a, const Json& b) {
  const auto left = json::asString(a);
  return left && !left->empty() && left == json::asString(b);
}

}  // namespace

std::unique_ptr<user_title_box> user_title_box::create(UserTitleBoxOptions options, ::scrollView& list) {
  std::unique_ptr<user_title_box> made(new user_title_box(std::move(options)));
  made->build(list);
  return made;
}

user_title_box::~user_title_box() {
  remove();
}

void user_title_box::build(::scrollView& list) {
  platform::Group* own = platform::newGroup(nullptr);
  group = own;
  list.insert(*own);
  setPosition(x, y);
  back = list_row::makePanel(
      width, height, "mon_box_sheet", list, [this] { widget::invoke(onTouchEnd); }, own);
  check = platform::newImage(own, "menu/customization_new/check.png", 3, height / 2);
  check->anchorX = 0;
  setChecked(sameTitle(userTitleId, selectedUserTitleId));
  text = pixel_font_box::newTextBox(
      titleFont, inBlack(titleText),
      {.width = width - 16, .textAlign = pixel_font_box::Align::Left, .displayedLinesNum = 1, .layer = own});
  text->setPosition(12, height / 2, 0, 0.5);
  text->drawText();
}

void user_title_box::setChecked(bool on) {
  if (check != nullptr) check->isVisible = on;
}

void user_title_box::setPosition(double toX, double toY) {
  x = toX;
  y = toY;
  if (platform::Group* own = group.get()) {
    own->x = x;
    own->y = y;
  }
}

// Also run by the destructor; a second call finds the members already null and changes nothing.
void user_title_box::remove() {
  text.reset();
  back.reset();
  check = nullptr;
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
