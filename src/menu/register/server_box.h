#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "module/gui/class_box.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"

class pannel_server_list;

struct ServerBoxOptions {
  int index = 0;
  std::string serverId{};
  Json serverData = Json::object();  // the server's record as the list was built
  double x = 0;
  double y = 0;
  double width = 120;
  double height = 24;
  const pannel_server_list* panelRef = nullptr;
  std::function<void()> onTouch{};
};

// One server row of the server list: id (or region and range), flag, name,
// clock, user count and status light. Rows list themselves by server id so
// the gateway's pushes reach the rows on screen.
class server_box : public ServerBoxOptions {
 public:
  // `parent` is the list's scroll view, which a vertical drag hands the touch to.
  static std::unique_ptr<server_box> create(ServerBoxOptions options, ::scrollView& parent);
  ~server_box();
  server_box(const server_box&) = delete;
  server_box& operator=(const server_box&) = delete;

  // The light's colour from the row's record: green online, orange full, red otherwise.
  void setOnlineStatus();
  // Shows the time; the colon blinks from one call to the next.
  void updateTime(const Json& time);
  void setSelection(bool on);
  // Removes the row; as every row removal does, it empties the registry.
  void remove();

  // ---- the gateway's pushes ----
  static void onUserCountUpdate(const Json& message);
  static void onServerStatusUpdate();
  static void onServerTimeUpdate(const Json& message);
  // The live row of a server, by id as text.
  static server_box* boxReference(const std::string& serverId);

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> backPanel;
  std::unique_ptr<class_box> selectionLight;
  std::unique_ptr<pixel_font_box::TextBox> id;
  std::unique_ptr<pixel_font_box::TextBox> amountSubs;
  std::unique_ptr<pixel_font_box::TextBox> serverName;
  std::unique_ptr<pixel_font_box::TextBox> time;
  std::unique_ptr<pixel_font_box::TextBox> userCountText;
  platform::Image* flag = nullptr;
  platform::Image* timeIcon = nullptr;
  platform::Rect* onlineInner = nullptr;
  platform::Image* onlineOuter = nullptr;
  bool secSwitch = true;
  bool online = false;
  bool isGrouped = false;               // the region's row in the main view
  std::vector<std::string> relatedIds;  // its sub-servers, summed into its user count

 private:
  explicit server_box(ServerBoxOptions options) : ServerBoxOptions(std::move(options)) {}
  void build(::scrollView& parent);
  void makeTouchArea(::scrollView& parent);
  void makeId();
  double makeFlag();  // the name's left edge
  void makeClock(double nameX);
  void showUserCount();
  std::unique_ptr<pixel_font_box::TextBox> text(const char* font, const std::string& content,
                                                pixel_font_box::TextBoxOptions options) const;

  static std::map<std::string, server_box*>& registry();
};
