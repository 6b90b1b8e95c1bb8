#pragma once
// One row of the monitor list: the monitor's name and resolution, a check
// mark on the saved monitor; a tap chooses it, a vertical drag scrolls.
#include <functional>
#include <memory>
#include <string>

#include "module/gui/class_box.h"
#include "module/gui/scrollView.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"

struct MonitorBoxOptions {
  double xPosition = 0;
  double yPosition = 0;
  double width = 114;
  double height = 20;
  std::string topText{};
  std::string bottomText{};
  std::string titleFont = "font_5normal";
  std::string selectedMonitor{};  // the saved monitor's name
  std::string monitorName{};
  std::function<void()> onTouchEnd{};
};

class monitor_box final : public MonitorBoxOptions {
 public:
  static std::unique_ptr<monitor_box> create(MonitorBoxOptions options, ::scrollView& list);
  ~monitor_box();
  monitor_box(const monitor_box&) = delete;
  monitor_box& operator=(const monitor_box&) = delete;

  void setPosition(double x, double y, double anchorX = 0, double anchorY = 0);
  void remove();
  bool isChecked() const { return check != nullptr; }

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> panel;
  std::unique_ptr<pixel_font_box::TextBox> top;
  std::unique_ptr<pixel_font_box::TextBox> bottom;
  platform::Image* check = nullptr;

 private:
  explicit monitor_box(MonitorBoxOptions options) : MonitorBoxOptions(std::move(options)) {}
  void build(::scrollView& list);
};
