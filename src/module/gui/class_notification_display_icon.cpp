/*
 * Keeps the player's notifications in the shared player data and shows badges that count or flag
 * the matching ones. Socket messages change the store first, then refresh each registered badge,
 * which reads the store afresh. Badges register under their id when built and leave the list in
 * remove. recallFunctions has to be called on a socket link for its messages to arrive here.
 */
#include "module/gui/class_notification_display_icon.h"

#include <algorithm>
#include <map>

#include "data/data.h"
#include "module/gui/widget.h"
#include "module/net/socket_manager.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/sound/sound_service.h"

namespace {

using Badge = class_notification_display_icon;

// Badge id to the badge that refreshes under it. Never destroyed, so a badge
// that goes late at exit still finds it.
std::map<std::string, Badge*>& referenceList() {
  static auto* list = new std::map<std::string, Badge*>();
  return *list;
}

// The stored notifications by notification_id, made an object when it is not one.
Json& storedNotifications() {
  Json& player = data().playerData;
  // Anything stored in place of an object is replaced, so callers can index the result by id at
  // once.
  if (!player.is_object()) player = Json::object();
  Json& stored = player["notification"];
  if (!stored.is_object()) stored = Json::object();
  return stored;
}

void store(const Json& record) {
  const std::string id = json::getString(record, "notification_id");
  // A record without an id is dropped, and one with a known id replaces the older record, so a
  // repeated message is not counted twice.
  if (!id.empty()) storedNotifications()[id] = record;
}

void onAddNotification(const Json& message) {
  const Json* record = json::find(message, "notificationData");
  if (record != nullptr && record->is_object()) {
    if (json::getString(*record, "notification_type") == "contactNotification")
      sound_service::playSound("notification");
    store(*record);
  }
  Badge::updateAllDisplay();
}

void onGetNotifications(const Json& message) {
  // The message carries the full list, so old records go first; one without a list leaves the
  // store empty.
  storedNotifications() = Json::object();
  if (const Json* list = json::find(message, "notificationData"))
    for (const Json& record : json::asList(*list)) store(record);
  Badge::updateAllDisplay();
}

}  // namespace

std::unique_ptr<Badge> Badge::create(BadgeOptions options, platform::Group& parent) {
  std::unique_ptr<Badge> made(new Badge(std::move(options)));
  made->build(parent);
  return made;
}

Badge::~class_notification_display_icon() {
  remove();
}

void Badge::build(platform::Group& parent) {
  // A later badge with the same id takes over the entry, and updateAllDisplay then no longer
  // reaches the earlier one.
  referenceList()[id] = this;
  platform::Group* own = platform::newGroup(&parent);
  group = own;
  if (final) imagePath = "module/gui/class_notification_display/display_exclamation.png";
  back = widget::atTopLeft(platform::newImageRect(own, imagePath, width, height), 0, 0);
  countDisplay = pixel_font_box::newTextBox("font_4normal", "", {.letterSpacing = 1, .layer = own});
  countDisplay->drawText();
  setPosition(xPosition, yPosition, anchorX, anchorY);
  // Comes last because it needs the group and the count text to exist.
  updateDisplay();
}

long long Badge::matches(const Json& notification) const {
  if (targetId && json::getString(notification, "target_id") != *targetId) return 0;
  const std::string type = json::getString(notification, "notification_type");
  // Counts how often the type is listed, so a type listed twice makes one notification count as
  // two. Without a targetId the target is not checked.
  return std::count(notificationTypes.begin(), notificationTypes.end(), type);
}

void Badge::show(const std::string& shown) {
  countDisplay->setText(shown);
  countDisplay->setPosition(2, 4, 0, 0.5);
  group->alpha = 1;
}

void Badge::updateDisplay() {
  if (!group) return;
  // Hidden first, so each path below that finds nothing to show can simply return.
  group->alpha = 0;
  const Json& stored = json::getObject(data().playerData, "notification");
  if (final) {
    for (const Json& notification : stored) {
      if (matches(notification) == 0) continue;
      // A final badge only flags that something matches, so the first match is enough and no
      // number is set.
      actualNotification = notification;
      group->alpha = 1;
      return;
    }
    return;
  }
  // A fixed text is shown whatever the store holds, and actualNotification is left untouched.
  if (text) return show(*text);
  long long count = 0;
  for (const Json& notification : stored) {
    const long long matching = matches(notification);
    if (matching == 0) continue;
    // With types "a" and "b" listed once each, two stored "a", one "b" and one "c" give 3.
    // actualNotification ends as the last match, and keeps its earlier value when there is none.
    count += matching;
    actualNotification = notification;
  }
  if (count > 0) show(std::to_string(count));
}

void Badge::updateAllDisplay() {
  // Refreshing must not create or remove badges, since that would change the map during this walk.
  for (const auto& [id, badge] : referenceList()) badge->updateDisplay();
}

void Badge::recallFunctions(socket_manager& link) {
  FunctionList& handlers = link.functionList();
  // The handlers capture no badge, so they keep working whichever badges come and go.
  handlers.set("addNotification", [](Json& message) { onAddNotification(message); });
  handlers.set("getNotifications", [](Json& message) { onGetNotifications(message); });
}

void Badge::setPosition(double x, double y, std::optional<double> ax, std::optional<double> ay) {
  if (group) widget::setPosition(*group, width, height, {x, y, ax.value_or(anchorX), ay.value_or(anchorY)});
}

void Badge::remove() {
  countDisplay.reset();
  const auto entry = referenceList().find(id);
  // The check keeps a badge whose id was taken over from removing its successor's entry.
  if (entry != referenceList().end() && entry->second == this) referenceList().erase(entry);
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
  back = nullptr;
}
