#pragma once
// The league screen: the weekly ranking of the player's league with the
// rewards of its places and the time left in the week, and the all-time top
// 100 on a second tab, beside the card of the selected player. It closes and
// opens again when a new week starts and after a collected reward.
#include <functional>
#include <memory>

#include "data/screens.h"
#include "menu/league/panel_commander.h"
#include "menu/league/panel_info.h"
#include "module/gui/class_popup.h"
#include "module/gui/class_touch_blocker.h"
#include "module/net/socket_manager.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "platform/listeners.h"

struct LeagueOptions {
  std::weak_ptr<Menu> vezuzeraRef{};  // the tablet
  std::function<void()> onRemoveCallback{};
};

class league final : public Menu, public LeagueOptions, public std::enable_shared_from_this<league> {
 public:
  static constexpr double cardWidth = 130;
  static constexpr double cardHeight = 120;
  static constexpr double listWidth = 120;

  static std::shared_ptr<league> init(LeagueOptions options);
  // Fills the tablet's RANK app with the league.
  static void install();

  // Closes the league without its close callback and opens a new one with the same options.
  void refresh();
  // Hides the whole screen while the world map opened from the card stands over it.
  void hide(bool hidden);
  void remove() override;
  bool isOpen() const { return open; }
  bool loading() const { return touchBlocker != nullptr; }

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_touch_blocker> backdrop;
  std::unique_ptr<rank::panel_info> panelInfo;
  std::unique_ptr<rank::panel_commander> panelCommander;
  std::unique_ptr<class_touch_blocker> touchBlocker;  // while a list is loading
  std::shared_ptr<class_popup> classPopup;            // "NO RANKING"
  std::weak_ptr<Menu> mapScreen;                      // opened from the card

 private:
  explicit league(LeagueOptions options) : LeagueOptions(std::move(options)) {}
  void build();
  void raiseBlocker();
  void onWeekly(const Json& reply);
  void onAllTime(const Json& reply);
  void showNoRanking();
  bool key(const platform::KeyEvent& event);

  bool open = false;
  HandlerToken weeklyReply;
  HandlerToken topReply;
  platform::Subscription onKeyEvent;
};
