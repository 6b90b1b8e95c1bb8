#pragma once
// A blue box with a title and a black line below it (a name and the time
// left); kept beside the contact rows, opened by no screen yet.
#include <memory>
#include <string>

#include "module/gui/class_box.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"

struct InfoBoxOptions {
  double x = 0;
  double y = 0;
  double width = 60;
  double height = 24;
  double anchorX = 0;  // horizontal anchor fraction
  std::string name{};
  std::string timeLeft{};
};

class info_box final : public InfoBoxOptions {
 public:
  static std::unique_ptr<info_box> init(InfoBoxOptions options, platform::Group& parent);
  ~info_box();
  info_box(const info_box&) = delete;
  info_box& operator=(const info_box&) = delete;
  void remove();

  std::unique_ptr<class_box> back;
  std::unique_ptr<pixel_font_box::TextBox> nameText;
  std::unique_ptr<pixel_font_box::TextBox> timeText;

 private:
  explicit info_box(InfoBoxOptions options) : InfoBoxOptions(std::move(options)) {}
  void build(platform::Group& parent);
};
