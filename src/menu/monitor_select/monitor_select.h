#pragma once
// The monitor list of desktops: one row per monitor found at start, in the
// order found; a tap stores that monitor and its window size for the next
// start and closes the list.
#include <functional>
#include <memory>
#include <vector>

#include "data/device.h"
#include "data/screens.h"
#include "menu/monitor_select/monitor_box.h"
#include "module/gui/class_box.h"
#include "module/gui/class_touch_blocker.h"
#include "module/pixelFont/text_box.h"
#include "platform/listeners.h"

struct MonitorSelectOptions {
  std::function<void(const Monitor& chosen)> onEnd{};  // once, after a choice
  std::function<void()> onRemoveCallback{};            // a close without a choice
  double width = 120;
  double height = 80;
};

class monitor_select final : public Menu,
                             public MonitorSelectOptions,
                             public std::enable_shared_from_this<monitor_select> {
 public:
  static constexpr double rowTop = 20;
  static constexpr double rowHeight = 20;

  // Opens the list, listed on `menus`; the first opening of a run takes the
  // ratio in use into `selectedMonitorFromStart`.
  static std::shared_ptr<monitor_select> init(MonitorSelectOptions options);
  // The monitors in the order found.
  static std::vector<Monitor> sortedMonitors();
  ~monitor_select() override;
  monitor_select(const monitor_select&) = delete;
  monitor_select& operator=(const monitor_select&) = delete;

  // Copies the monitor into `deviceSettings`, saves it and closes with it.
  void choose(const Monitor& monitor);
  // Closes once: onEnd with a chosen monitor, else onRemoveCallback.
  void remove(const Monitor* chosen);
  void remove() override { remove(nullptr); }
  bool isOpen() const { return open; }

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_touch_blocker> backdrop;
  std::unique_ptr<class_box> panel;
  platform::Handle<::scrollView> scroll;
  std::unique_ptr<pixel_font_box::TextBox> headline;
  std::vector<std::unique_ptr<monitor_box>> boxes;  // in display order

 private:
  explicit monitor_select(MonitorSelectOptions options) : MonitorSelectOptions(std::move(options)) {}
  void build();
  void makeRows();
  bool key(const platform::KeyEvent& event);

  bool open = false;
  platform::Subscription onKeyEvent;
};
