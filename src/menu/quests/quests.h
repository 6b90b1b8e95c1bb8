#pragma once
// The jobs screen of the tablet's JOBS app: the job detail panel on the left
// and the job list on the right over a black backdrop, or "NO JOBS" while
// the player has no job to show.
#include <functional>
#include <memory>

#include "data/screens.h"
#include "menu/quests/quest_detail.h"
#include "menu/quests/quest_list.h"
#include "module/gui/class_popup.h"
#include "module/gui/class_touch_blocker.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "platform/listeners.h"

struct QuestsOptions {
  std::function<void()> onRemoveCallback{};  // first when the screen closes
  std::function<void()> callback{};          // last, unless told otherwise
};

class quests final : public Menu, public QuestsOptions, public std::enable_shared_from_this<quests> {
 public:
  static constexpr double panelWidth = 120;
  static constexpr double panelMaxHeight = 170;
  static constexpr double detailShorter = 30;

  static std::shared_ptr<quests> create(QuestsOptions options = {}, platform::Group* parent = nullptr);
  // Fills the tablet's JOBS app.
  static void install();
  // Some job of that list is listed, or is finished at another step than 106.
  static bool hasShownJob(const Json& jobs);

  void remove() override { remove(false); }
  void remove(bool noCallback);
  void setPosition(double x, double y);
  void setVisibility(double alpha, bool hitTestable = false);
  bool isOpen() const { return open; }

  std::unique_ptr<class_touch_blocker> backdrop;
  std::unique_ptr<quest_detail> questDetail;
  std::unique_ptr<quest_list> questList;
  std::shared_ptr<class_popup> noJobsPopup;
  platform::Handle<platform::Group> group;
  bool blockEscape = false;

 private:
  explicit quests(QuestsOptions options) : QuestsOptions(std::move(options)) {}
  void build(platform::Group* parent);
  void showNoJobs(platform::Group& own);
  void showPanels(platform::Group& own);
  bool key(const platform::KeyEvent& event);

  bool open = false;
  platform::Subscription onKeyEvent;
};
