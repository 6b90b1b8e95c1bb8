#pragma once
// The evo detail panel: a strip of three tabs ("stats", "growth",
// "attack") over a frame that shows one evo in the chosen view. Every
// screen that shows an evo's details makes its own; the options say whose
// it is (the EVO screen, storage, the catch screen or a read-only preview).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "module/gui/class_box.h"
#include "module/gui/class_notification_display_icon.h"
#include "module/gui/class_tapbar.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "platform/transition.h"

class mon_detail;
class panel_right;

// A view of the panel, drawn into its frame; it reads the panel that opened it.
class PanelView {
 public:
  virtual ~PanelView() = default;
  // Closes whatever the view opened and removes its group.
  virtual void remove() = 0;
};

struct PanelRightOptions {
  std::string viewMode = "vezuzera";    // "vezuzera", "storage" or "catch"
  Json monData = Json::object();        // a copy of the record shown
  int monIndex = 1;                     // party position, or store_index from storage
  bool calledFromFirstEvoMenu = false;  // the read-only previews
  bool trade = false;
  bool breed = false;
  std::optional<std::string> nickname{};  // shown instead of the record's (the catch screen)
  // The owner's view switch; without one a tab opens its view itself.
  std::function<void(const std::string& view)> changeView{};
  std::function<void(bool blocked)> blockEscape{};
  std::function<void(long long storeIndex, const std::string& storeLocation)> onEvoRemove{};
  std::function<void(std::string_view direction)> monDetailFade{};
  mon_detail* monDetailRef = nullptr;  // the EVO screen, which reopens the growth view after an evolution
  double width = 120;                  // the tab strip included
  double height = 173;
  double xPosition = 0;
  double yPosition = 0;
  double anchorX = 0;
  double anchorY = 0;
  bool topLeftCorner = false;
};

class panel_right : public PanelRightOptions {
 public:
  // The height of the tab strip; a view gets the panel's height less this.
  static constexpr double tapHeight = 20;
  // True while a release confirmation is open: storage does not close the panel on Escape.
  static bool preventEsc;
  // The panel made last, while it lives: the one an evolution reopens.
  static panel_right* current;

  // Builds the tabs, the growth badge and the frame and places the panel in
  // `parent` (none: on the stage, scaled). No view until openView.
  static std::unique_ptr<panel_right> init(PanelRightOptions options, platform::Group* parent = nullptr);
  ~panel_right();
  panel_right(const panel_right&) = delete;
  panel_right& operator=(const panel_right&) = delete;

  // Shows "stats" (also for an unknown name), "growth" or "attack" for monData and monIndex.
  void openView(const std::string& view);
  // Removes the view shown and whatever it opened.
  void clearView();
  void setPosition(double x, double y, double anchorX = 0, double anchorY = 0);
  // Cancels every animation the panel and its views started.
  void cancelTransitions();
  void remove();

  // The frame's inside, where the views draw; nullptr once removed.
  platform::Group* viewParent() const;
  double viewHeight() const { return height - tapHeight; }
  bool isPreview() const { return calledFromFirstEvoMenu; }

  platform::Handle<platform::Group> group;
  std::vector<platform::ScopedTransition> transitions;
  std::unique_ptr<class_tapbar> tapbar;
  std::unique_ptr<class_box> commanderPanel;
  std::unique_ptr<class_notification_display_icon> notificationVezuzera;
  std::unique_ptr<PanelView> view;
  std::string currentView;

 private:
  explicit panel_right(PanelRightOptions options) : PanelRightOptions(std::move(options)) {}
  void build(platform::Group* parent);
  void makeTabs();
  void makeGrowthBadge();
  void tabTouched(const std::string& tab);
};
