#pragma once
// The league's list panel: the two tabs, the weekly view with its band
// headers and countdown, the all-time view with the own row's strip, the
// scroll to the own row and the row selection that fills the card.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/screens.h"
#include "menu/contacts/user_box.h"
#include "menu/league/rewards_box.h"
#include "module/gui/class_box.h"
#include "module/gui/class_tapbar.h"
#include "module/gui/row_window.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "platform/timer.h"

enum class LeagueView { weekly, allTime };

namespace rank {

struct PanelCommanderOptions {
  std::weak_ptr<Menu> vezuzeraRef{};
  double x = 0;
  double y = 0;
  double width = 120;
  double height = 170;
  double anchorX = 0;
  double anchorY = 0.5;
  std::function<void()> callTouchBlocker{};
  std::function<void(user_box& row)> onSelection{};
};

class panel_commander final : public PanelCommanderOptions {
 public:
  static constexpr double rowPitch = 25;
  static constexpr double rowHeight = 24;

  // The countdown line for that many seconds left.
  static std::string countdownText(double secondsLeft, bool finished, std::string_view language = "EN-US");
  // Where the weekly row at a position (from 1) stands in the list.
  static double weeklyRowTop(size_t position);
  // Where the band header before position 1, 4 or 11 stands in the list.
  static double headerTop(size_t position);
  // How far the list moves up for the own row at position k of n, on a list area h high.
  static double ownRowShift(LeagueView view, size_t k, size_t n, double h);
  // The avatar fields of an entry gathered into its `customization`.
  static void gatherCustomization(Json& entry);

  static std::unique_ptr<panel_commander> init(PanelCommanderOptions options, platform::Group& parent);
  ~panel_commander();
  panel_commander(const panel_commander&) = delete;
  panel_commander& operator=(const panel_commander&) = delete;

  // Stores a weekly reply's fields; the list is `list` with its avatars gathered.
  void storeWeekly(const Json& result);
  void storeAllTime(const Json& result);
  // As a tap on that tab ("league" or "top") does.
  void selectTab(const std::string& tab);
  void setViewLeague();
  void setViewAllTime();
  void setSelection(size_t position);
  void setPosition(double x, double y, double anchorX, double anchorY);
  void deleteStuff();
  void removeBoxes();
  void remove();

  // The position lit now (0: none).
  size_t selected() const { return lit; }
  // The list area's content offset (negative once scrolled).
  double listOffset() const;

  std::string mode = "league";
  Json list = Json::array();
  bool finished = false;
  bool selfInTop = true;
  Json userTotalPrestige{};
  Json userGlobalRank{};
  lazy_rows<user_box> box;
  size_t initSelect = 1;
  std::unique_ptr<user_box> selfBox;
  std::vector<std::unique_ptr<rewards_box>> headers;
  std::unique_ptr<class_tapbar> tapbar;
  std::unique_ptr<class_box> panel;
  std::unique_ptr<pixel_font_box::TextBox> title;
  std::unique_ptr<pixel_font_box::TextBox> countdown;
  platform::Handle<platform::Group> group;

 private:
  explicit panel_commander(PanelCommanderOptions options) : PanelCommanderOptions(std::move(options)) {}
  void build(platform::Group& parent);
  void tabTapped(const std::string& tab);
  void makePanel(double top, double bottom);
  void makeTitle(const std::string& text);
  void drawCountdown();
  void makeHeaders();
  void makeRows(LeagueView view);
  std::unique_ptr<user_box> makeRow(size_t index, platform::Group& layer, double top);
  void makeSelfBox();
  void separator(platform::Group& parent, double x, double y, double width) const;
  void scrollToOwnRow(LeagueView view);
  size_t ownPosition() const;

  size_t lit = 0;
  platform::ScopedTimer scrollStart;
};

}  // namespace rank
