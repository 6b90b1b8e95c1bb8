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
  std::vector<std::pair<std::string, std::string>> found;
  const Json* stored = json::find(data().playerData, "notification");
  if (stored == nullptr || !stored->is_object()) return found;
  for (const auto& [id, record] : stored->items())
    if (json::getString(record, "notification_type") == notificationType)
      found.emplace_back(id, actor_factories::idKey(fieldOf(record, "target_id")).value_or(""));
  return found;
}

void forget(const std::string& notificationId) {
  data().playerData["notification"].erase(notificationId);
}

}  // namespace

std::unique_ptr<panel_user_list> panel_user_list::init(PanelUserListOptions options,
                                                       platform::Group& parent) {
  std::unique_ptr<panel_user_list> made(new panel_user_list(std::move(options)));
  made->build(parent);
  return made;
}

panel_user_list::~panel_user_list() {
  remove();
}

std::vector<std::string> panel_user_list::rowOrder(const Json& contactsData, const Json& sortedList) {
  std::vector<std::string> keys;
  const auto add = [&](const std::string& key) {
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
  for (const std::string& key : order) makeRow(key);
  dropStaleNotifications();
  setPosition(x, y, anchorX, anchorY);
  setSelection();
}

void panel_user_list::makeRow(const std::string& key) {
  ::scrollView& list = *back->scrollView;
  const Json& record = contactsData[key];
  platform::Group* holder = platform::newGroup(nullptr);
  list.insert(*holder);
  const double rowWidth = list.window().width - 8;
  const Json userId = fieldOf(record, "user_id").is_null() ? Json(key) : fieldOf(record, "user_id");
  auto row = user_box::create({.x = 4,
                               .y = static_cast<double>(userBox.size()) * rowStep + firstRowTop,
                               .width = rowWidth,
                               .height = 24,
                               .contactsData = record,
                               .userId = userId,
                               .index = userId,
                               .onTouch = [this, userId] { setSelection(userId); },
                               .lastSeen = true},
                              *holder, &list);
  badges[key] = class_notification_display_icon::create({.id = "vezuzeraContacts",
                                                         .notificationTypes = {notificationType},
                                                         .targetId = key,
                                                         .final = true,
                                                         .xPosition = rowWidth - 2,
                                                         .yPosition = 2,
                                                         .anchorX = 1},
                                                        *row->group);
  userBox[key] = std::move(row);
}

void panel_user_list::dropStaleNotifications() {
  bool dropped = false;
  for (const auto& [id, target] : contactNotifications()) {
    if (userBox.count(target) != 0) continue;
    client::send({{"action", "removeNotification"}, {"space", "user"}, {"notification_id", id}});
    forget(id);
    dropped = true;
  }
  if (dropped) class_notification_display_icon::updateAllDisplay();
}

void panel_user_list::readNotifications(const std::string& key) {
  bool pending = false;
  for (const auto& [id, target] : contactNotifications())
    if (target == key) {
      forget(id);
      pending = true;
    }
  if (!pending) return;
  class_notification_display_icon::updateAllDisplay();
  badges[key]->updateDisplay();
  client::send(
      {{"action", "removeContactNotification"}, {"space", "user"}, {"target_id", userBox[key]->userId}});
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
  std::string key = actor_factories::idKey(actualSelection).value_or("");
  if (userBox.count(key) == 0) {
    if (order.empty()) return;
    key = order.front();
    actualSelection = userBox[key]->userId;
  }
  readNotifications(key);
  for (const auto& [rowKey, row] : userBox) row->setSelection(rowKey == key);
  if (onSelection) onSelection(userBox[key]->contactsData());
}

void panel_user_list::remove() {
  badges.clear();
  userBox.clear();
  order.clear();
  headline.reset();
  back.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
