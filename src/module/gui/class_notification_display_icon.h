#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"

class socket_manager;

struct BadgeOptions {
  std::string id{};  // the key the badge is registered under
  // The notification types it counts; not needed with `text`.
  std::vector<std::string> notificationTypes{};
  std::optional<std::string> targetId{};  // none: notifications about anything
  bool final = false;                     // an exclamation mark instead of a count
  std::optional<std::string> text{};      // a fixed text, shown always
  double width = 9;
  double height = 9;
  std::string imagePath = "module/gui/class_notification_display/display_empty.png";
  double xPosition = 0;
  double yPosition = 0;
  double anchorX = 0;
  double anchorY = 0;
};

// The notification badge over a button or a row: hidden, or a count, an
// exclamation mark or a fixed text, from the stored notifications of
// `playerData`. Every badge stands in one registry by its id, so a push
// refreshes all of them; a newer badge with the same id takes the entry.
class class_notification_display_icon : public BadgeOptions {
 public:
  static std::unique_ptr<class_notification_display_icon> create(BadgeOptions options,
                                                                 platform::Group& parent);
  ~class_notification_display_icon();
  class_notification_display_icon(const class_notification_display_icon&) = delete;
  class_notification_display_icon& operator=(const class_notification_display_icon&) = delete;

  // Recomputes the badge from the stored notifications.
  void updateDisplay();
  // updateDisplay of every registered badge.
  static void updateAllDisplay();
  // Installs the handlers of the pushes "addNotification" and "getNotifications" on a game link.
  static void recallFunctions(socket_manager& link);
  // A missing anchor takes the badge's own.
  void setPosition(double x, double y, std::optional<double> anchorX = std::nullopt,
                   std::optional<double> anchorY = std::nullopt);
  // Removes the count, the group and the registry entry while it still names this badge.
  void remove();

  platform::Handle<platform::Group> group;
  platform::Image* back = nullptr;
  std::unique_ptr<pixel_font_box::TextBox> countDisplay;
  Json actualNotification;  // the last matching notification found

 private:
  explicit class_notification_display_icon(BadgeOptions options) : BadgeOptions(std::move(options)) {}
  void build(platform::Group& parent);
  // For how many of the badge's types the notification counts (0: none, or another target).
  long long matches(const Json& notification) const;
  void show(const std::string& shown);
};
