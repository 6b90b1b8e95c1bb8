/*
 * Draws one player as a row with avatar, name and online state, and holds the id and online
 * helpers that the contact panels share. build flattens the record, makes the parts from back to
 * front and places them by the mirrored and ranked layouts. The row then lists itself in
 * data().onlineBoxes, where its online state can be set through setOnlineStatus, until remove()
 * takes it out. Touches can open an id card or a confirmation popup, whose closing handlers reach
 * the row through a handle, since it may be gone by then.
 */
#include "menu/contacts/user_box.h"

#include <array>
#include <cmath>
#include <utility>

#include "data/data.h"
#include "menu/id/id.h"
#include "module/gui/list_row.h"
#include "module/gui/widget.h"
#include "module/net/client.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"
#include "platform/console.h"
#include "scene/world/actor_factories.h"
#include "scene/world/script/script_fields.h"

using pixel_font_box::Align;
using script_fields::fieldOf;

namespace {

struct Unit {
  double seconds;
  char letter;
};
// Must run from the largest to the smallest, because timeSince stops at the first unit that fits.
constexpr std::array<Unit, 5> units{{{604800, 'w'}, {86400, 'd'}, {3600, 'h'}, {60, 'm'}, {1, 's'}}};

// How far down the figure is set inside the avatar window, by body type; a record without one
// counts as 0 and gets 18.
double headDrop(const Json& record) {
  switch (json::getInt(record, "body_type", 0)) {
    case 5:
      return 16;
    case 6:
      return 12;
    default:
      return 18;
  }
}

// Only creates the text; the callers set its position and then draw it.
std::unique_ptr<pixel_font_box::TextBox> line(const char* font, const std::string& text, platform::Group& own,
                                              pixel_font_box::TextBoxOptions options = {}) {
  options.layer = &own;
  auto box = pixel_font_box::newTextBox(font, text, options);
  return box;
}

}  // namespace

std::string timeSince(double seconds) {
  for (const Unit& unit : units) {
    // 200000 seconds hold no full week but 2.3 days, so the result is "2d"; smaller units are
    // dropped. Anything below one second, negative spans included, fits no unit and gives "".
    const double count = std::floor(seconds / unit.seconds);
    if (count >= 1) return std::to_string(static_cast<long long>(count)) + unit.letter;
  }
  return "";
}

void OnlineDot::make(platform::Group& group, double x, double y) {
  inner = platform::newRect(&group, x, y, 3, 3);
  outer = platform::newImage(&group, "assets/images/gui/icon/other/online_outer.png", x, y);
}

void OnlineDot::show(bool online) const {
  // Before make, or after the row's remove() has reset the dot, there is nothing to colour.
  if (inner == nullptr) return;
  if (online)
    inner->setFillColor(0.1, 0.9, 0.3);
  else
    inner->setFillColor(0.9, 0.1, 0.3);
}

void AvatarWindow::make(platform::Group& group, WindowPlace place, const Json& record) {
  window = widget::atTopLeft(platform::newContainer(&group, place.width, place.height), place.x, place.y);
  figure = platform::newGroup(window);
  figure->x = 12;
  figure->y = headDrop(record);
  avatar::createSpriteLayers(*this, record, *figure);
}

void flattenCustomization(Json& record) {
  // Anything but an object becomes an empty one, so later code can look up and write fields by
  // name.
  if (!record.is_object()) record = Json::object();
  const Json* look = json::find(record, "customization");
  if (look == nullptr || !look->is_object()) return;
  // A copy, because writing into record while going through an object inside it could invalidate
  // the iteration. Fields of the customization replace those of the same name at the top level.
  const Json fields = *look;
  for (const auto& [key, value] : fields.items()) record[key] = value;
}

Json ownUserId() {
  return fieldOf(json::getObject(data().playerData, "misc"), "user_id");
}

bool sameUser(const Json& a, const Json& b) {
  const auto key = actor_factories::idKey(a);
  // The first test matters: two ids without a key would otherwise compare equal as two empty
  // optionals.
  return key && key == actor_factories::idKey(b);
}

// The last one listed under a key wins, which is how a built row takes the place of its
// listed_contact.
void listOnline(const std::string& key, ContactRow& row) {
  data().onlineBoxes[key] = &row;
}

void unlistOnline(const std::string& key, const ContactRow& row) {
  auto& boxes = data().onlineBoxes;
  // Erases only the caller's own entry. When a listed_contact goes after a built row has taken
  // over its key, that row's entry stays.
  if (const auto found = boxes.find(key); found != boxes.end() && found->second.get() == &row)
    boxes.erase(found);
}

// The caller must keep the token for as long as it wants the reply, and the record must outlive
// the token, because the handler writes into it by reference. Without a link an empty token is
// returned and onMerged does not run.
HandlerToken askIdData(const Json& userId, Json& record, std::function<void()> onMerged) {
  const auto& link = client::socket();
  if (!link) {
    platform::console::print("getIdData: no game link");
    return {};
  }
  HandlerToken token = link->functionList().bind("getIdData", [&record, onMerged](Json& reply) {
    const Json result = json::getObject(reply, "result");
    // Fields of the reply overwrite those in the record, and the others stay.
    for (const auto& [key, value] : result.items()) record[key] = value;
    onMerged();
  });
  link->send({{"action", "getIdData"}, {"space", "user"}, {"userId", userId}});
  return token;
}

// Only a stored boolean true counts as online; a missing entry, another type or an id without a
// key means offline.
bool listedOnline(const Json& userId) {
  const auto key = actor_factories::idKey(userId);
  const Json& list = data().onlineUserList;
  if (!key || !list.is_object()) return false;
  const Json* flag = json::find(list, *key);
  return flag != nullptr && flag->is_boolean() && flag->get<bool>();
}

std::unique_ptr<user_box> user_box::create(UserBoxOptions options, platform::Group& parent,
                                           ::scrollView* list) {
  std::unique_ptr<user_box> made(new user_box(std::move(options)));
  made->build(parent, list);
  return made;
}

user_box::~user_box() {
  remove();
}

double user_box::nameWidth() const {
  // Tested first because a ranked row can be mirrored as well, and the mirrored layout then sets
  // the width.
  if (mirrored()) return width - 40;
  if (ranked()) return width - 48;
  if (extraButtons) return width - 54;
  return width - 28;
}

double user_box::avatarX() const {
  if (mirrored()) return width - 34;
  // A ranked row moves the avatar from 4 to 12 to make room for the rank at its left edge.
  return ranked() ? 12 : 4;
}

void user_box::build(platform::Group& parent, ::scrollView* list) {
  // Comes first because the name and the avatar are read from the record's top level.
  flattenCustomization(UserBoxOptions::contactsData);
  platform::Group* own = platform::newGroup(&parent);
  group = own;
  own->x = x;
  own->y = y;
  makeBack(list);
  selectionLight =
      class_box::create({.width = width, .height = height, .sheetImageName = "mon_box_selected_sheet"}, own);
  if (extraButtons)
    removeButton = class_button::create({.width = 5,
                                         .height = 5,
                                         .imageBackPath = "assets/images/gui/button/delete_5x5",
                                         .onTouch = [this](const platform::TouchEvent&) { askRemove(); }},
                                        own);
  makeRank();
  makeName();
  makePrestige();
  dot.make(*own, width - 6, 6);
  if (lastSeen) {
    lastSeenText = line("font_5normal", "", *own, {.textAlign = Align::Right});
    lastSeenText->setPosition(width - 6 - 4.5, 1.5, 1, 0);
  }
  // The dot and the last-seen text must exist by now, since registering draws the current state
  // into them.
  registerRow();
  avatar.make(*own, {.x = avatarX()}, UserBoxOptions::contactsData);
}

void user_box::makeBack(::scrollView* list) {
  platform::Group* own = group.get();
  // Rows in a scrolling list get their panel from list_row, which is handed the list. Otherwise
  // preventTouch wins over onTouch: the touch then opens the id card and the given callback is not
  // used.
  if (onTouch && !preventTouch && list != nullptr) {
    back = list_row::makePanel(
        width, height, "mon_box_sheet", *list, [this] { widget::invoke(onTouch); }, own);
    return;
  }
  BoxOptions options{.width = width, .height = height, .sheetImageName = "mon_box_sheet"};
  if (preventTouch) {
    options.onEnded = [this](const platform::TouchEvent&) { openIdCard(); };
    options.outsideBounds = true;
    options.blockTouchBehind = true;
  } else if (onTouch) {
    options.onTouchEnd = [this] { widget::invoke(onTouch); };
    options.touchSound = true;
    options.blockTouchBehind = true;
  }
  back = class_box::create(std::move(options), own);
}

void user_box::makeRank() {
  if (!ranked()) return;
  rankText = line("font_5normal", inBlack(script_fields::textOf(index)), *group, {.textAlign = Align::Left});
  rankText->setPosition(3, height / 2 + (mirrored() ? 5.5 : 0), 0, 0.5);
  rankText->drawText();
}

void user_box::makeName() {
  nameText = line("font_5normal_outlined", json::getString(UserBoxOptions::contactsData, "user_name"), *group,
                  {.width = nameWidth(),
                   .textAlign = mirrored() ? Align::Right : Align::Left,
                   .displayedLinesNum = 1,
                   .literal = true,
                   .textCutOff = true,
                   .textCutOffText = "..."});
  // A ranked row raises the name to leave room for the prestige line: at height 24 the name is
  // centred at 7 and the prestige at 16.
  const double middle = height / 2 - (ranked() ? 5 : 0);
  if (mirrored())
    nameText->setPosition(width - 36, middle, 1, 0.5);
  else
    nameText->setPosition(avatarX() + 32, middle, 0, 0.5);
  nameText->drawText();
}

void user_box::makePrestige() {
  if (!ranked()) return;
  const std::string value = inBlack(std::to_string(std::llround(*prestige)));
  prestigeText = line("font_5normal", value, *group, {.textAlign = mirrored() ? Align::Right : Align::Left});
  const double below = height / 2 + 4;
  if (mirrored()) {
    prestigeText->setPosition(width - 36, below, 1, 0.5);
    prestigeText->drawText();
    // The text grows leftwards from its right edge, so the icon's place depends on the drawn
    // width. In a row 120 wide with text 20 wide, the text spans 64 to 84 and the icon starts at
    // 58.
    const double iconX = width - 36 - prestigeText->getWidth() - 6;
    prestigeIcon =
        widget::atTopLeft(platform::newImage(group.get(), "assets/images/other/p.png"), iconX, below - 3);
    return;
  }
  const double left = avatarX() + 32;
  prestigeIcon =
      widget::atTopLeft(platform::newImage(group.get(), "assets/images/other/p.png"), left, below - 3);
  prestigeText->setPosition(left + 7, below, 0, 0.5);
  prestigeText->drawText();
}

void user_box::registerRow() {
  // A null status makes the row take its state from the stored online list, as no push has reached
  // it yet.
  setOnlineStatus(Json());
  // The suffix keeps a header row apart from the list's row for the same player; under one key,
  // the later would replace the earlier.
  boxDataName = actor_factories::idKey(userId).value_or("") + (preventTouch ? "_2" : "");
  listOnline(boxDataName, *this);
}

void user_box::setOnlineStatus(const Json& status) {
  // A boolean from a push is used as it is; anything else falls back to the stored list.
  const bool online = status.is_boolean() ? status.get<bool>() : listedOnline(userId);
  dot.show(online);
  if (!lastSeenText) return;
  const double since = json::getNumber(data().currentTime, "timestamp") -
                       json::getNumber(UserBoxOptions::contactsData, "last_logoff");
  // The time since the last logoff is shown only while the player is offline. It is worked out
  // when this runs and does not count on by itself.
  lastSeenText->setText(online ? "" : inBlack(timeSince(since)));
  lastSeenText->drawText();
}

void user_box::setSelection(bool on) {
  if (selectionLight) selectionLight->setVisibility(on ? 1 : 0, true);
}

void user_box::askRemove() {
  preventEsc = true;
  // Held by value, so the YES button does not depend on the row still being there.
  const Json friendId = fieldOf(UserBoxOptions::contactsData, "user_id");
  removeConfirm = class_popup::create(
      {.title = "ARE YOU SURE?",
       .message = "YOUR FRIEND AND YOUR JOINT CHAT WILL BE DELETED!",
       .leftButtonText = "YES",
       .leftButtonFunction =
           [friendId] {
             client::send({{"action", "removeContact"}, {"space", "user"}, {"friend_id", friendId}});
           },
       .rightButtonText = "NO",
       .onCancel =
           [row = platform::Handle<user_box>(this)] {
             if (user_box* shown = row.get()) shown->preventEsc = false;
           }});
}

void user_box::openIdCard() {
  preventEsc = true;
  Json& record = UserBoxOptions::contactsData;
  // record refers to this row's own options, and remove() gives up idReply, so the handler does
  // not outlive what it captures.
  idReply = askIdData(fieldOf(record, "user_id"), record, [this, &record] {
    // Set after the merge, so the card gets the name as the reply left it.
    record["onlineName"] = fieldOf(record, "user_name");
    id::init({.contactData = record, .onRemoveCallback = [row = platform::Handle<user_box>(this)] {
                if (user_box* shown = row.get()) shown->preventEsc = false;
              }});
  });
}

void user_box::remove() {
  if (!group) return;
  // Unlisted first, so that no online update is sent to a row that is being taken apart.
  unlistOnline(boxDataName, *this);
  idReply = {};
  if (removeConfirm) removeConfirm->remove();
  removeConfirm.reset();
  rankText.reset();
  nameText.reset();
  prestigeText.reset();
  lastSeenText.reset();
  removeButton.reset();
  selectionLight.reset();
  back.reset();
  // The dot, the icon and the avatar are plain pointers to objects inside the group, so they are
  // cleared before the group is removed.
  dot = {};
  prestigeIcon = nullptr;
  avatar.window = nullptr;
  avatar.figure = nullptr;
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
