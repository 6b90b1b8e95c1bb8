/*
 * Draws a tab strip over a frame and swaps the view inside that frame. init builds the strip, the
 * growth badge and the frame; a tab touch then goes to the owner's changeView or, without one, to
 * openView, which closes the old view before it makes the new one. The views get the panel itself
 * and draw into its frame, so remove takes the view down before the frame and the group.
 */
#include "menu/mon_detail/panel_right.h"

#include "data/data.h"
#include "menu/mon_detail/attack_view.h"
#include "menu/mon_detail/growth_view.h"
#include "menu/mon_detail/stats_view.h"
#include "module/gui/widget.h"

bool panel_right::preventEsc = false;
panel_right* panel_right::current = nullptr;

std::unique_ptr<panel_right> panel_right::init(PanelRightOptions options, platform::Group* parent) {
  std::unique_ptr<panel_right> panel(new panel_right(std::move(options)));
  panel->build(parent);
  current = panel.get();
  return panel;
}

panel_right::~panel_right() {
  remove();
  // A newer panel may have taken `current` over by now; clearing it regardless would lose that one
  // when an old panel is destroyed late.
  if (current == this) current = nullptr;
}

void panel_right::build(platform::Group* parent) {
  platform::Group* own = platform::newGroup(parent);
  group = own;
  if (parent == nullptr) own->xScale = own->yScale = data().scaleN;
  makeTabs();
  // Needs the strip made above, since the badge's place comes from tapbar->tapWidth: 2 * 22 - 1 =
  // 43 for a width of 22.
  if (viewMode != "catch" && !isPreview()) makeGrowthBadge();
  commanderPanel = class_box::create({.width = width,
                                      .height = height - tapHeight,
                                      .yPosition = tapHeight,
                                      .sheetImageName = "blueBoxSheet",
                                      .topLeftCorner = topLeftCorner,
                                      .touchBlocker = !isPreview()},
                                     own);
  setPosition(xPosition, yPosition, anchorX, anchorY);
}

void panel_right::makeTabs() {
  tapbar = class_tapbar::create({.categoryList = {"stats", "growth", "attack"},
                                 .callback = [this](const std::string& tab) { tabTouched(tab); },
                                 .buttonChain = "taps",
                                 .menuType = "vivo",
                                 .iconWidth = 14,
                                 .iconHeight = 14,
                                 .tapWidth = 22,
                                 .tapHeight = tapHeight,
                                 .touchSound = "tap",
                                 .initialSelection = data().lastPanelRightView.value_or("stats")},
                                *group);
}

void panel_right::makeGrowthBadge() {
  const double tabWidth = tapbar->tapWidth;
  notificationVezuzera =
      class_notification_display_icon::create({.id = "vezuzeraGrowth",
                                               .notificationTypes = {"evolutionReady", "skillReady"},
                                               .final = true,
                                               .xPosition = 2 * tabWidth - 1,
                                               .yPosition = 1,
                                               .anchorX = 0.5,
                                               .anchorY = 0.5},
                                              *group);
}

void panel_right::tabTouched(const std::string& tab) {
  if (changeView) return widget::invoke(changeView, tab);
  openView(tab);
}

void panel_right::openView(const std::string& name) {
  clearView();
  // The id is read again at each opening, because monData is a public field that the owner can
  // change between views.
  if (notificationVezuzera) {
    const Json* id = json::find(monData, "unique_id");
    notificationVezuzera->targetId = id != nullptr ? json::asString(*id).value_or("") : "";
    notificationVezuzera->updateDisplay();
  }
  data().monDetailXpIconTime = nullptr;
  // Set before setView runs, as the view is handed this panel and can read currentView from it.
  currentView = name == "growth" || name == "attack" ? name : "stats";
  if (currentView == "stats") view = stats_view::setView(*this);
  if (currentView == "growth") view = growth_view::setView(*this);
  if (currentView == "attack") view = attack_view::setView(*this);
}

void panel_right::clearView() {
  if (!view) return;
  // Moved out first, so `view` is already null while remove runs and a nested clearView returns at
  // once.
  std::unique_ptr<PanelView> shown = std::move(view);
  shown->remove();
}

platform::Group* panel_right::viewParent() const {
  return commanderPanel ? commanderPanel->contentGroup : nullptr;
}

void panel_right::setPosition(double x, double y, double toAnchorX, double toAnchorY) {
  xPosition = x;
  yPosition = y;
  anchorX = toAnchorX;
  anchorY = toAnchorY;
  if (platform::Group* own = group.get()) {
    // The anchor is a share of the panel's size, taken off by hand: x = 100 with width 120 and
    // anchorX 0.5 puts the group at 40.
    own->x = x - width * anchorX;
    own->y = y - height * anchorY;
  }
}

void panel_right::cancelTransitions() {
  transitions.clear();
}

void panel_right::remove() {
  // An evolution's hold on Escape and on touches ends with the panel that shows it.
  data().inEvolution = false;
  data().afterEvolution.reset();
  // Animations stop first, while the groups they move are still there; the panel's own group goes
  // last, after everything drawn into it.
  cancelTransitions();
  clearView();
  data().monDetailXpIconTime = nullptr;
  notificationVezuzera.reset();
  tapbar.reset();
  commanderPanel.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
