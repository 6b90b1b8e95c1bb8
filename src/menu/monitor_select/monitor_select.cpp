// The monitor list.
#include "menu/monitor_select/monitor_select.h"

#include <algorithm>

#include "data/data.h"
#include "menu/settings/settings_records.h"
#include "module/gui/popup_panel.h"
#include "module/gui/widget.h"
#include "module/pixelFont/pixel_font_box.h"
#include "platform/runtime.h"

namespace {

constexpr double rowLeft = 3;

// A width of 1920, a height of 1080 and the ratio "16:9" give "1920 x 1080 (16:9)".
std::string resolutionText(const Monitor& monitor) {
  return std::to_string(monitor.monitorWidth) + " x " + std::to_string(monitor.monitorHeight) + " (" +
         monitor.aspectRatio + ")";
}

}  // namespace

// Returns copies, sorted by rising foundCount; the stable sort leaves monitors with equal counts
// in the order the container gave them. Without any stored monitors the result is empty and the
// list shows just its headline.
std::vector<Monitor> monitor_select::sortedMonitors() {
  std::vector<Monitor> list;
  if (const auto& found = data().monitors)
    for (const auto& [name, monitor] : *found) list.push_back(monitor);
  std::stable_sort(list.begin(), list.end(),
                   [](const Monitor& a, const Monitor& b) { return a.foundCount < b.foundCount; });
  return list;
}

std::shared_ptr<monitor_select> monitor_select::init(MonitorSelectOptions options) {
  std::shared_ptr<monitor_select> list(new monitor_select(std::move(options)));
  // build calls shared_from_this and weak_from_this, which work only once a shared_ptr owns the
  // object, so it can't move into the constructor.
  list->build();
  return list;
}

monitor_select::~monitor_select() {
  remove(nullptr);
}

void monitor_select::build() {
  Data& d = data();
  open = true;
  d.menus.push_back(shared_from_this());
  group = platform::newGroup(nullptr);
  group->xScale = group->yScale = d.scaleN;
  // The list owns the backdrop and the rows, and these own their callbacks. A strong pointer in a
  // callback would make a cycle that keeps the list alive, so the callbacks hold a weak one and
  // lock it when called.
  const std::weak_ptr<monitor_select> self = weak_from_this();
  backdrop = class_touch_blocker::create({.background = "black",
                                          .touchCallback =
                                              [self] {
                                                if (const auto list = self.lock()) list->remove(nullptr);
                                              }},
                                         group.get());
  panel = popup_panel::makeCentredBack(width, height, group.get());
  ::scrollView& view = ::scrollView::create({.width = width,
                                             .height = height,
                                             .hideBackground = true,
                                             .bottomPadding = 3,
                                             .horizontalScrollDisabled = true},
                                            panel->group.get());
  scroll = &view;
  headline = pixel_font_box::newTextBox("font_5normal", "SELECT MONITOR", {.layer = panel->group.get()});
  headline->setPosition(width / 2, 6, 0.5, 0);
  headline->drawText();
  // The headline goes into the scroll view, so it scrolls away with the rows instead of staying
  // fixed on the panel.
  view.insert(*headline->getGroup());
  // Filled only while it is still unset. A later opening therefore keeps the first ratio, even
  // after choose has put another one into deviceSettings.
  if (auto& ratio = settings_records::selectedMonitorFromStart(); !ratio)
    ratio = d.deviceSettings.aspectRatio.value_or("");
  makeRows();
  // This callback holds a bare this, so the subscription has to end in remove, before the list is
  // gone.
  onKeyEvent =
      platform::runtime().addKeyListener([this](const platform::KeyEvent& event) { return key(event); });
}

// Rows start below the headline at y 20 and follow every 20, so the third ends at 80, the default
// panel height, and a fourth is reached by scrolling. The callback copies its monitor because the
// sorted vector lasts only for this loop.
void monitor_select::makeRows() {
  const std::string saved = data().deviceSettings.monitorName.value_or("");
  double y = rowTop;
  for (const Monitor& monitor : sortedMonitors()) {
    const std::weak_ptr<monitor_select> self = weak_from_this();
    boxes.push_back(monitor_box::create({.xPosition = rowLeft,
                                         .yPosition = y,
                                         .topText = monitor.monitorName,
                                         .bottomText = resolutionText(monitor),
                                         .selectedMonitor = saved,
                                         .monitorName = monitor.monitorName,
                                         .onTouchEnd =
                                             [self, monitor] {
                                               // Locking fails once the list is destroyed, and the
                                               // open check ignores a tap that arrives after
                                               // closing has begun.
                                               if (const auto list = self.lock(); list && list->open)
                                                 list->choose(monitor);
                                             }},
                                        *scroll));
    y += rowHeight;
  }
}

void monitor_select::choose(const Monitor& row) {
  const Monitor monitor = row;  // the row that holds `row` goes before onEnd runs
  DeviceSettings& device = data().deviceSettings;
  device.monitorWidth = monitor.monitorWidth;
  device.monitorHeight = monitor.monitorHeight;
  device.adjustedMonitorWidth = monitor.adjustedMonitorWidth;
  device.adjustedMonitorHeight = monitor.adjustedMonitorHeight;
  device.monitorName = monitor.monitorName;
  device.aspectRatio = monitor.aspectRatio;
  // Saving comes before remove, so onEnd runs with the new settings already stored.
  settings_records::saveDeviceSettings();
  remove(&monitor);
}

bool monitor_select::key(const platform::KeyEvent& event) {
  if (event.phase == platform::KeyPhase::Up && event.keyName == "escape") {
    // Closing drops the key subscription this call came through; keep holds the list until the
    // function returns. The result is false even for Escape.
    const std::shared_ptr<monitor_select> keep = shared_from_this();
    remove(nullptr);
  }
  return false;
}

void monitor_select::remove(const Monitor* chosen) {
  if (!open) return;
  // Cleared before any callback runs, so a callback that closes the list again returns at the
  // check above.
  open = false;
  const std::shared_ptr<monitor_select> keep = shared_from_this();
  headline.reset();
  boxes.clear();
  onKeyEvent.reset();
  // Taking onEnd out of the member leaves it empty, so it can run only once. A choice made with no
  // onEnd set falls through to onRemoveCallback. Either callback runs while the panel still stands
  // and before the menu is delisted.
  const auto end = std::exchange(onEnd, nullptr);
  if (chosen != nullptr && end) {
    end(*chosen);
  } else {
    widget::invoke(onRemoveCallback);
  }
  data().delistMenu(this);
  // The scroll view sits in the panel's group, so it is removed before the panel is dropped.
  if (scroll) scroll->remove();
  panel.reset();
  backdrop.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
