#pragma once
// The surf ranking: the player's own ranking and the top ten of the surf
// mini-game's best times under two tabs, each row opening that player's ID
// card; the waiting script goes on once it closes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/screens.h"
#include "menu/surf_rank/surf_user_box.h"
#include "module/gui/class_box.h"
#include "module/gui/class_tapbar.h"
#include "module/gui/class_touch_blocker.h"
#include "module/net/socket_manager.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "platform/listeners.h"
#include "platform/timer.h"
#include "scene/world/script/script_screens.h"

class surf_rank final : public Menu, public std::enable_shared_from_this<surf_rank> {
 public:
  // How long the ranking waits for its data before the player may close it.
  static constexpr double answerWait = 15000;
  // The offset per position of the scroll to the own row.
  static constexpr double positionStep = 27.5;

  // `firstTab`: "league" (the player's ranking) or "other" (the top ten), shown once the data came.
  static std::shared_ptr<surf_rank> init(script_screens::SurfRankOptions options,
                                         const std::string& firstTab = "league");
  // Fills the script step's slot with the ranking.
  static void install();

  void setPosition(double x, double y, double anchorX, double anchorY);
  void remove() override;
  bool isOpen() const { return open; }
  // Where the list scrolls for the own position (0: not in the list), kept within the list.
  double ownRowOffset(size_t position) const;

  std::function<void()> onRemoveCallback;
  std::string selectedList = "userRank";
  std::string mode = "br";
  bool preventEsc = false;
  bool isOpening = true;
  Json lists = Json::object();  // the reply's four lists, prepared

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_touch_blocker> backdrop;
  std::unique_ptr<class_box> panel;
  std::unique_ptr<class_tapbar> tapbar;
  std::unique_ptr<pixel_font_box::TextBox> heading;
  std::unique_ptr<pixel_font_box::TextBox> lap;
  std::vector<std::unique_ptr<surf_user_box>> box;
  std::unique_ptr<pixel_font_box::TextBox> noRankText;

 private:
  surf_rank(script_screens::SurfRankOptions options, const std::string& firstTab)
      : onRemoveCallback(std::move(options.onRemoveCallback)),
        selectedList(firstTab == "other" ? "top10" : "userRank") {}
  void start();
  void onData(const Json& reply);
  void prepareLists(const Json& reply);
  void build();
  void showTab(const std::string& tab);
  void makeRows();
  void scrollToOwnRow(size_t position);
  void openIdCard(surf_user_box& row);
  bool closable() const { return !isOpening || waitedOut; }
  bool key(const platform::KeyEvent& event);

  bool open = false;
  bool waitedOut = false;
  HandlerToken rankReply;
  HandlerToken idReply;
  platform::ScopedTimer waitTimer;
  platform::ScopedTimer scrollStart;
  platform::Subscription onKeyEvent;
};
