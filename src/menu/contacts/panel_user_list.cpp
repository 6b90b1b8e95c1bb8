/*
 * Lists the contact records as selectable rows and keeps the stored contact notifications in step
 * with them. build fixes the order once, and order, positions, listed and the lazy rows share that
 * numbering, so an index from one fits the others. A touch on a row leads to setSelection, which
 * gets the row built, clears its notifications, moves the highlight and hands the record to
 * onSelection. build ends with a selection of its own, so onSelection can run before init has
 * returned.
 */
#include "menu/contacts/panel_user_list.h"

#include <algorithm>
#include <utility>

#include "data/data.h"
#include "module/net/client.h"
#include "module/pixelFont/pixel_font_box.h"
#include "scene/world/actor_factories.h"
#include "scene/world/script/script_fields.h"

using script_fields::fieldOf;

namespace {

constexpr const char* notificationType = "contactNotification";

// The stored contact notifications, by notification id, with their target's key.
std::vector<std::pair<std::string, std::string>> contactNotifications() {
  // Gathered into a list of its own because the callers erase from the same stored object while
  // they go through the result.
  std::vector<std::pair<std::string, std::string>> found;
  const Json* stored = json::find(data().playerData, "notification");
  if (stored == nullptr || !stored->is_object()) return found;
  for (const auto& [id, record] : stored->items())
    if (json::getString(record, "notification_type") == notificationType)
      found.emplace_back(id, actor_factories::idKey(fieldOf(record, "target_id")).value_or(""));
  return found;
}

// Changes the local copy only; the callers tell the server themselves.
void forget(const std::string& notificationId) {
  data().playerData["notification"].erase(notificationId);
}

// A record without its own user_id falls back to the key it is stored under, as text.
Json userIdOf(const Json& record, const std::string& key) {
  const Json userId = fieldOf(record, "user_id");
  return userId.is_null() ? Json(key) : userId;
}

}  // namespace

listed_contact::listed_contact(std::string rowKey, Json contact)
    : key(std::move(rowKey)), record(std::move(contact)), userId(userIdOf(record, key)) {
  // The address is what gets listed, so the object must not move; this is why the panel holds
  // these through unique_ptr.
  listOnline(key, *this);
}

listed_contact::~listed_contact() {
  unlistOnline(key, *this);
}

std::unique_ptr<panel_user_list> panel_user_list::init(PanelUserListOptions options,
                                                       platform::Group& parent) {
  std::unique_ptr<panel_user_list> made(new panel_user_list(std::move(options)));
  made->build(parent);
  return made;
}

panel_user_list::~panel_user_list() {
  remove();
}

// With sortedList naming 7, 3, 9 and records for 3, 5, 7, the result is 7, 3, 5: 9 has no record,
// and 5 follows because the list does not name it.
std::vector<std::string> panel_user_list::rowOrder(const Json& contactsData, const Json& sortedList) {
  std::vector<std::string> keys;
  const auto add = [&](const std::string& key) {
    // The search drops repeats, both within sortedList and when the records are gone through
    // afterwards.
    if (json::has(contactsData, key) && std::find(keys.begin(), keys.end(), key) == keys.end())
      keys.push_back(key);
  };
  for (const Json& entry : json::asList(sortedList))
    if (const auto key = actor_factories::idKey(fieldOf(entry, "other_user_id"))) add(*key);
  if (contactsData.is_object())
    for (const auto& [key, record] : contactsData.items()) add(key);
  return keys;
}

void panel_user_list::build(platform::Group& parent) {
  platform::Group* own = platform::newGroup(&parent);
  group = own;
  back = class_box::create({.width = width,
                            .height = height,
                            .sheetImageName = "blueBoxSheet",
                            .scrollAble = true,
                            .touchBlocker = true},
                           own);
  ::scrollView& list = *back->scrollView;
  headline = pixel_font_box::newTextBox("font_7normal_outlined", "Friends");
  list.insert(*headline->getGroup());
  headline->setPosition(list.window().width / 2, 3, 0.5, 0);
  headline->drawText();
  const Json misc = json::getObject(data().playerData, "misc");
  order = rowOrder(contactsData, fieldOf(misc, "sortedList"));
  for (const std::string& key : order) {
    // Taken before the push, so the size is the index the new entry is about to get.
    positions[key] = listed.size();
    listed.push_back(std::make_unique<listed_contact>(key, contactsData[key]));
  }
  // listed must be filled by now, since makeRow reads it by index as soon as a row is wanted.
  userBox.show(
      list, order.size(),
      {.x = 4, .top = firstRowTop, .width = list.window().width - 8, .rowHeight = 24, .step = rowStep},
      [this](size_t index, platform::Group& layer) { return makeRow(index, layer); });
  dropStaleNotifications();
  setPosition(x, y, anchorX, anchorY);
  setSelection();
}

std::unique_ptr<user_box> panel_user_list::makeRow(size_t index, platform::Group& layer) {
  ::scrollView& list = *back->scrollView;
  const listed_contact& contact = *listed[index];
  const double rowWidth = list.window().width - 8;
  auto row = user_box::create({.x = 4,
                               .y = static_cast<double>(index) * rowStep + firstRowTop,
                               .width = rowWidth,
                               .height = 24,
                               .contactsData = contact.record,
                               .userId = contact.userId,
                               .index = contact.userId,
                               .onTouch = [this, userId = contact.userId] { setSelection(userId); },
                               .lastSeen = true},
                              layer, &list);
  // A row built after the selection was made has missed the loop in setSelection, so it takes its
  // highlight here.
  row->setSelection(selected == index);
  badges[contact.key] = class_notification_display_icon::create({.id = "vezuzeraContacts",
                                                                 .notificationTypes = {notificationType},
                                                                 .targetId = contact.key,
                                                                 .final = true,
                                                                 .xPosition = rowWidth - 2,
                                                                 .yPosition = 2,
                                                                 .anchorX = 1},
                                                                *row->group);
  return row;
}

std::optional<size_t> panel_user_list::positionOf(const std::string& key) const {
  const auto found = positions.find(key);
  if (found == positions.end()) return std::nullopt;
  return found->second;
}

user_box* panel_user_list::rowOf(const std::string& key) {
  const auto index = positionOf(key);
  return index ? &userBox.at(*index) : nullptr;
}

// Drops notifications about players who are not in the list, as no row could ever be selected to
// clear them. It needs positions to be complete.
void panel_user_list::dropStaleNotifications() {
  bool dropped = false;
  for (const auto& [id, target] : contactNotifications()) {
    if (positionOf(target)) continue;
    client::send({{"action", "removeNotification"}, {"space", "user"}, {"notification_id", id}});
    forget(id);
    dropped = true;
  }
  if (dropped) class_notification_display_icon::updateAllDisplay();
}

// The row at this index must already be built, because its badge is used without a check;
// setSelection sees to that.
void panel_user_list::readNotifications(size_t index) {
  const listed_contact& contact = *listed[index];
  bool pending = false;
  for (const auto& [id, target] : contactNotifications())
    if (target == contact.key) {
      forget(id);
      pending = true;
    }
  if (!pending) return;
  class_notification_display_icon::updateAllDisplay();
  badges[contact.key]->updateDisplay();
  // One request by target covers all the notifications forgotten above, unlike the stale ones,
  // which are removed by their own ids.
  client::send({{"action", "removeContactNotification"}, {"space", "user"}, {"target_id", contact.userId}});
}

void panel_user_list::setPosition(double newX, double newY, double newAnchorX, double newAnchorY) {
  x = newX;
  y = newY;
  anchorX = newAnchorX;
  anchorY = newAnchorY;
  if (back) back->setPosition(x, y, anchorX, anchorY);
}

void panel_user_list::setSelection(std::optional<Json> userId) {
  if (userId) actualSelection = std::move(*userId);
  // An unknown or missing id gives no position, and the top row is taken instead. With an empty
  // list nothing is selected and onSelection is not called.
  selected = positionOf(actor_factories::idKey(actualSelection).value_or(""));
  if (!selected) {
    if (order.empty()) return;
    selected = 0;
    actualSelection = listed.front()->userId;
  }
  // at() builds the row if needed, which also makes the badge that readNotifications updates.
  user_box& chosen = userBox.at(*selected);
  readNotifications(*selected);
  // Rows not built yet are empty here and are skipped.
  for (size_t i = 0; i < userBox.size(); ++i)
    if (const auto& row = userBox[i]) row->setSelection(i == selected);
  if (onSelection) onSelection(chosen.contactsData());
}

// Badges stand in the rows' groups and the rows in the back's scroll area, so they go in that
// order. Each step also works on an already emptied panel, as when the destructor follows an
// explicit call.
void panel_user_list::remove() {
  badges.clear();
  userBox.clear();
  listed.clear();
  positions.clear();
  selected.reset();
  order.clear();
  headline.reset();
  back.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
