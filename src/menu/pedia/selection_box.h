#pragma once
// A row of the pedia's species list: icon, pedia number, name and the caught
// mark of one species, or a blank row for a number not met yet.
#include <functional>
#include <memory>
#include <string>

#include "module/gui/class_box.h"
#include "module/gui/scrollView.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"

struct SelectionBoxOptions {
  long long evoId = 0;  // 0: a blank row
  int index = 1;        // the pedia number
  std::string name{};
  int caughtStatus = 0;  // 0 not met, 1 seen, 2 caught
  long long spriteId = 0;
  double x = 0;
  double y = 0;
  double width = 112;
  double height = 26;
  std::function<void()> onTouch{};
};

class selection_box : public SelectionBoxOptions {
 public:
  // Goes into `layer`, a group inside `list`, the species list's scroll view,
  // which a vertical drag hands the touch to.
  static std::unique_ptr<selection_box> create(SelectionBoxOptions options, ::scrollView& list,
                                               platform::Group& layer);
  ~selection_box();
  selection_box(const selection_box&) = delete;
  selection_box& operator=(const selection_box&) = delete;

  void setSelection(bool on);
  bool isSelected() const { return selected; }
  void remove();

  // The pedia number as the row shows it: three digits at least.
  static std::string numberText(int index);

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> back;
  std::unique_ptr<class_box> highlight;
  platform::Rect* iconShadow = nullptr;
  platform::Image* icon = nullptr;
  platform::Image* mark = nullptr;
  std::unique_ptr<pixel_font_box::TextBox> numberLine;
  std::unique_ptr<pixel_font_box::TextBox> nameLine;

 private:
  explicit selection_box(SelectionBoxOptions options) : SelectionBoxOptions(std::move(options)) {}
  void build(::scrollView& list, platform::Group& layer);

  bool selected = false;
};
