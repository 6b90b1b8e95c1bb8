#pragma once
// The contact list: the player's contacts and pending requests as player
// rows under "Friends", in the server's order first, each with a badge
// while a contact notification about that player is pending. Rows are built
// as they come near the view.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "menu/contacts/user_box.h"
#include "module/gui/class_box.h"
#include "module/gui/class_notification_display_icon.h"
#include "module/gui/row_window.h"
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

// One player of the list, listed in `onlineBoxes` under the row's key from
// the start: the online push writes into its record while the row is not
// built, and the row, built from the record, draws the state from it and
// from `onlineUserList`. A built row takes the key over.
class listed_contact final : public ContactRow {
 public:
  listed_contact(std::string key, Json record);
  ~listed_contact() override;
  listed_contact(const listed_contact&) = delete;
  listed_contact& operator=(const listed_contact&) = delete;

  // Stands in for the row, whose dot is drawn once it is built.
  bool hasOnlineDot() const override { return true; }
  Json& contactsData() override { return record; }
  void setOnlineStatus(const Json&) override {}

  const std::string key;
  Json record;
  Json userId;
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
  // The row of that user id text, built now if it was not yet; null when none is listed.
  user_box* rowOf(const std::string& key);
  void remove();

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> back;
  std::unique_ptr<pixel_font_box::TextBox> headline;
  std::vector<std::string> order;                       // the rows' keys, top to bottom
  std::vector<std::unique_ptr<listed_contact>> listed;  // in that order
  lazy_rows<user_box> userBox;                          // in that order
  std::map<std::string, std::unique_ptr<class_notification_display_icon>> badges;  // of the built rows

 private:
  explicit panel_user_list(PanelUserListOptions options) : PanelUserListOptions(std::move(options)) {}
  void build(platform::Group& parent);
  std::unique_ptr<user_box> makeRow(size_t index, platform::Group& layer);
  std::optional<size_t> positionOf(const std::string& key) const;
  void dropStaleNotifications();
  void readNotifications(size_t index);

  std::map<std::string, size_t> positions;  // by key
  std::optional<size_t> selected;
};
