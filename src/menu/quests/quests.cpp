/*
 * Opens and closes the jobs screen. build registers it in `data`, then shows either the detail
 * panel with the job list or a popup saying there are no jobs, and listens for the escape key. The
 * backdrop, the key and the popup all end in remove, which takes the parts down once and runs the
 * two callbacks around that work. The screen is held by shared pointers, one of them in
 * data().menus, so remove has to keep it alive while it delists itself.
 */
#include "menu/quests/quests.h"

#include <algorithm>
#include <utility>

#include "data/data.h"
#include "menu/quests/quest_texts.h"
#include "module/gui/widget.h"
#include "module/hooks.h"
#include "platform/input.h"
#include "platform/runtime.h"

namespace {

constexpr double centreGap = 2;
constexpr long long unlistedFinishedState = 106;

}  // namespace

// A job that is not hidden counts, done or not. A hidden one counts when it is done and its step
// is not 106: done at 105 or without a state_id gives true, done at 106 gives false.
bool quests::hasShownJob(const Json& jobs) {
  for (const Json* job : json::listed(jobs)) {
    if (!json::getBool(*job, "hidden")) return true;
    const Json* state = json::find(*job, "state_id");
    if (json::getBool(*job, "done") && (state == nullptr || json::asInteger(*state) != unlistedFinishedState))
      return true;
  }
  return false;
}

// The shared pointer has to exist before build runs, because build calls shared_from_this.
std::shared_ptr<quests> quests::create(QuestsOptions options, platform::Group* parent) {
  std::shared_ptr<quests> screen(new quests(std::move(options)));
  screen->build(parent);
  return screen;
}

void quests::install() {
  hooks::slots().tabletApps.jobs = [](Menu&,
                                      std::function<void()> onRemoveCallback) -> std::shared_ptr<Menu> {
    return create({.onRemoveCallback = std::move(onRemoveCallback)});
  };
}

void quests::build(platform::Group* parent) {
  Data& d = data();
  open = true;
  d.menus.push_back(shared_from_this());
  backdrop = class_touch_blocker::create({.background = "black", .touchCallback = [this] { remove(); }});
  platform::Group* own = platform::newGroup(parent);
  group = own;
  own->xScale = own->yScale = d.scaleN;
  const Json jobs = json::getArray(d.playerData, "jobs");
  if (hasShownJob(jobs))
    showPanels(*own);
  else
    showNoJobs(*own);
  onKeyEvent =
      platform::runtime().addKeyListener([this](const platform::KeyEvent& event) { return key(event); });
}

void quests::showNoJobs(platform::Group& own) {
  // Makes key leave escape alone while the popup is up; the popup closes the screen through its
  // own callbacks.
  blockEscape = true;
  // The screen owns the popup, so a strong pointer in the popup's callbacks would keep both alive
  // in a circle.
  const auto close = [screen = weak_from_this()] {
    if (const auto shown = screen.lock()) shown->remove();
  };
  const QuestTexts& texts = questText();
  noJobsPopup = class_popup::create({.title = std::string(texts.noJobs),
                                     .message = std::string(texts.noJobsMessage),
                                     .centerButtonText = std::string(texts.close),
                                     .centerButtonFunction = close,
                                     .onCancel = close,
                                     .background = "empty"},
                                    &own);
}

void quests::showPanels(platform::Group& own) {
  const Data& d = data();
  // A display height of 200 gives the full 170, one of 160 gives 152; the detail panel is 30 lower
  // than the list. Its right edge and the list's left edge each stay 2 from the centre.
  const double height = std::min(d.displayHeight - 8, panelMaxHeight);
  questDetail = quest_detail::create({.xPosition = d.displayCenterX - centreGap,
                                      .yPosition = d.displayCenterY,
                                      .width = panelWidth,
                                      .height = height - detailShorter,
                                      .anchorX = 1,
                                      .anchorY = 0.5},
                                     own);
  // Set before the list is created, as building the list already selects its first row through
  // class_questbox. The pointer does not own the panel.
  class_questbox::questDetail() = questDetail.get();
  questList = quest_list::create({.xPosition = d.displayCenterX + centreGap,
                                  .yPosition = d.displayCenterY,
                                  .width = panelWidth,
                                  .height = height,
                                  .anchorY = 0.5},
                                 own);
}

bool quests::key(const platform::KeyEvent& event) {
  if (event.phase != platform::KeyPhase::Up || event.keyName != "escape") return false;
  // While the suspend popup is open, escape must not close the screen beneath it.
  if (blockEscape || (questList && questList->suspendOpen())) return false;
  remove();
  return true;
}

void quests::setPosition(double x, double y) {
  if (platform::Group* own = group.get()) {
    own->x = x;
    own->y = y;
  }
}

void quests::setVisibility(double alpha, bool hitTestable) {
  if (platform::Group* own = group.get()) widget::setVisibility(*own, alpha, hitTestable);
}

void quests::remove(bool noCallback) {
  if (!open) return;
  open = false;
  // Delisting or a callback may drop the last other owner, and members are still used after that.
  const std::shared_ptr<quests> keep = shared_from_this();
  onKeyEvent.reset();
  widget::invoke(onRemoveCallback);
  backdrop.reset();
  // Cleared before the panel is destroyed, and just if it still points to this screen's panel and
  // not to another one's.
  if (class_questbox::questDetail() == questDetail.get()) class_questbox::questDetail() = nullptr;
  questDetail.reset();
  questList.reset();
  if (noJobsPopup) {
    // The popup is being closed from here, so its cancel callback must not call back into remove.
    noJobsPopup->onCancel = nullptr;
    noJobsPopup->remove();
  }
  noJobsPopup.reset();
  data().delistMenu(this);
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
  if (!noCallback) widget::invoke(callback);
}
