#pragma once
// A row of the title list: one owned title's text with a check mark while it
// is the selected one.
#include <functional>
#include <memory>
#include <string>

#include "module/gui/class_box.h"
#include "module/gui/scrollView.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"

struct UserTitleBoxOptions {
  double width = 84;
  double height = 16;
  double x = 0;
  double y = 0;
  std::string titleText{};
  std::string titleFont = "font_5normal_box";
  Json userTitleId{};
  Json selectedUserTitleId{};  // the title selected when the list was built
  std::function<void()> onTouchEnd{};
};

class user_title_box : public UserTitleBoxOptions {
 public:
  // `list` is the title list's scroll view, which a vertical drag hands the touch to.
  static std::unique_ptr<user_title_box> create(UserTitleBoxOptions options, ::scrollView& list);
  ~user_title_box();
  user_title_box(const user_title_box&) = delete;
  user_title_box& operator=(const user_title_box&) = delete;

  void setChecked(bool on);
  bool isChecked() const { return check != nullptr && check->isVisible; }
  void setPosition(double x, double y);
  void remove();

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> back;
  std::unique_ptr<pixel_font_box::TextBox> text;
  platform::Image* check = nullptr;

 private:
  explicit user_title_box(UserTitleBoxOptions options) : UserTitleBoxOptions(std::move(options)) {}
  void build(::scrollView& list);
};
