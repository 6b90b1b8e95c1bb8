/*
 * Draws one player's row in the ranking list and keeps its online dot up to date. build() stacks
 * the parts from the bottom up: touchable panel, selection light, texts, dot and avatar. The row
 * enters itself in the online list under its player's key, and remove() takes it out again before
 * its parts are freed, so no status update reaches a row that has gone.
 */
#include "menu/surf_rank/surf_user_box.h"

#include <utility>

#include "data/data.h"
#include "module/gui/list_row.h"
#include "module/gui/widget.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"
#include "scene/world/actor_factories.h"

using pixel_font_box::Align;

namespace {

constexpr double textLeft = 39;

// The sign is not counted, and 0 has one digit.
size_t digits(long long number) {
  return std::to_string(number < 0 ? -number : number).size();
}

}  // namespace

std::string surfTime(long long milliseconds) {
  // The milliseconds are padded to three digits, so "45" becomes "045". The size test keeps the
  // unsigned subtraction from wrapping when there are already three or more.
  const TimeParts parts = Data::getTimeFromTimestamps(milliseconds);
  // Under a tenth of a second the parts drop the leading zeros.
  const std::string ms = std::string(parts.milliseconds.size() < 3 ? 3 - parts.milliseconds.size() : 0, '0') +
                         parts.milliseconds;
  // 83045 milliseconds come out as "1 : 23 . 045".
  return std::to_string(parts.minutes) + " : " + parts.seconds + " . " + ms;
}

std::unique_ptr<surf_user_box> surf_user_box::create(SurfUserBoxOptions options, ::scrollView& list) {
  std::unique_ptr<surf_user_box> made(new surf_user_box(std::move(options)));
  made->build(list);
  return made;
}

surf_user_box::~surf_user_box() {
  remove();
}

bool surf_user_box::isOwn() const {
  return sameUser(userId, ownUserId());
}

void surf_user_box::build(::scrollView& list) {
  // Done first, since the name, the time and the avatar are all read from this record afterwards.
  flattenCustomization(SurfUserBoxOptions::contactsData);
  platform::Group* own = platform::newGroup(nullptr);
  list.insert(*own);
  group = own;
  own->x = x;
  own->y = y;
  back = list_row::makePanel(
      width, height, isOwn() ? "mon_box_selected_sheet" : "mon_box_sheet", list,
      [this] { widget::invoke(onTouch); }, own);
  selectionLight =
      class_box::create({.width = width, .height = height, .sheetImageName = "mon_box_selected_sheet"}, own);
  setSelection(false);
  makeTexts();
  dot.make(*own, width - 6, 6);
  // A null status is no boolean, so setOnlineStatus() falls back to what the online list says
  // about this player.
  setOnlineStatus(Json());
  // Kept as a member so that remove() unlists the row under the same name.
  boxDataName = actor_factories::idKey(userId).value_or("");
  listOnline(boxDataName, *this);
  // Each further digit of the rank pushes the avatar 2 to the right: rank 7 puts it at 12, rank
  // 100 at 16.
  avatar.make(*own, {.x = 12 + 2 * static_cast<double>(digits(index) - 1)}, SurfUserBoxOptions::contactsData);
}

void surf_user_box::makeTexts() {
  platform::Group* own = group.get();
  rankText = pixel_font_box::newTextBox("font_5normal", inBlack(std::to_string(index)),
                                        {.textAlign = Align::Left, .layer = own});
  rankText->setPosition(5, height / 2 + 1, 0, 0.5);
  rankText->drawText();
  // The name starts at 39 and is 48 narrower than the row, which leaves 9 free on the right for
  // the online dot. Longer names are cut with dots instead of wrapping.
  nameText = pixel_font_box::newTextBox("font_5normal_outlined",
                                        json::getString(SurfUserBoxOptions::contactsData, "user_name"),
                                        {.width = width - 48,
                                         .textAlign = Align::Left,
                                         .displayedLinesNum = 1,
                                         .layer = own,
                                         .literal = true,
                                         .textCutOff = true,
                                         .textCutOffText = "..."});
  nameText->setPosition(textLeft, height / 2 - 5, 0, 0.5);
  nameText->drawText();
  clock = widget::atTopLeft(platform::newImage(own, "assets/images/other/clock.png"), textLeft, 14);
  const long long score = json::getInt(SurfUserBoxOptions::contactsData, "score_time", 0);
  timeText = pixel_font_box::newTextBox("font_5normal_box", inBlack(surfTime(score)),
                                        {.textAlign = Align::Left, .layer = own});
  // Starts 2 past the clock's right edge and is centred on the clock's height, whose top is at 14.
  timeText->setPosition(textLeft + clock->width + 2, 14 + clock->height / 2, 0, 0.5);
  timeText->drawText();
}

void surf_user_box::setOnlineStatus(const Json& status) {
  dot.show(status.is_boolean() ? status.get<bool>() : listedOnline(userId));
}

void surf_user_box::setSelection(bool on) {
  if (selectionLight) selectionLight->setVisibility(on ? 1 : 0, true);
}

void surf_user_box::remove() {
  // An empty group means the row was removed before, so the destructor may call this again.
  if (!group) return;
  unlistOnline(boxDataName, *this);
  rankText.reset();
  nameText.reset();
  timeText.reset();
  selectionLight.reset();
  back.reset();
  dot = {};
  // The clock is a plain pointer to a child of the group, which goes with the group below; it is
  // cleared so nothing keeps pointing at it.
  clock = nullptr;
  avatar.window = nullptr;
  avatar.figure = nullptr;
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
