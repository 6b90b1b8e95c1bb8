#pragma once
// The contact list: the player's contacts and pending requests as player
// rows under "Friends", in the server's order first, each with a badge
// while a contact notification about that player is pending.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "menu/contacts/user_box.h"
#include "module/gui/class_box.h"
#include "module/gui/class_notification_display_icon.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"

struct PanelUserListOptions {
  Json contactsData = Json::object();  // the records by user id text
  double x = 0;
  double y = 0;
  double width = 120;
  double height = 170;
  double anchorX = 0;
  double anchorY = 0;
  Json actualSelection{};  // the user id to select first
  std::function<void(const Json& record)> onSelection{};
};

class panel_user_list final : public PanelUserListOptions {
 public:
  static constexpr double firstRowTop = 20;
  static constexpr double rowStep = 25;

  static std::unique_ptr<panel_user_list> init(PanelUserListOptions options, platform::Group& parent);
  ~panel_user_list();
  panel_user_list(const panel_user_list&) = delete;
  panel_user_list& operator=(const panel_user_list&) = delete;

  // The user ids of `sortedList` that have a record, then the other records' ids.
  static std::vector<std::string> rowOrder(const Json& contactsData, const Json& sortedList);

  void setPosition(double x, double y, double anchorX, double anchorY);
  // Selects that user id (none: the kept selection, else the top row).
  void setSelection(std::optional<Json> userId = std::nullopt);
  void remove();

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> back;
  std::unique_ptr<pixel_font_box::TextBox> headline;
  std::vector<std::string> order;  // the rows' keys, top to bottom
  std::map<std::string, std::unique_ptr<user_box>> userBox;
  std::map<std::string, std::unique_ptr<class_notification_display_icon>> badges;

 private:
  explicit panel_user_list(PanelUserListOptions options) : PanelUserListOptions(std::move(options)) {}
  void build(platform::Group& parent);
  void makeRow(const std::string& key);
  void dropStaleNotifications();
  void readNotifications(const std::string& key);
};
