#pragma once
// The free-text entry of the report popup's third reason: the typed text on
// a white panel that opens the keyboard, and "Confirm", which takes a text
// of at least 20 characters.
#include <functional>
#include <memory>
#include <string>

#include "data/screens.h"
#include "module/gui/class_box.h"
#include "module/gui/class_button.h"
#include "module/gui/class_touch_blocker.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"

struct ReportReasonOptions {
  std::function<void(const std::string& text)> onConfirm{};
  std::function<void()> onRemoveCallback{};
  double width = 140;
  double height = 64;
};

class report_reason final : public Menu,
                            public ReportReasonOptions,
                            public std::enable_shared_from_this<report_reason> {
 public:
  static constexpr size_t minimumLength = 20;  // characters
  static constexpr int maximumLength = 140;
  static constexpr const char* placeholder = "...";

  static std::shared_ptr<report_reason> create(ReportReasonOptions options,
                                               platform::Group* parent = nullptr);
  // Whether a typed text is long enough to be sent.
  static bool acceptable(const std::string& text);

  // Takes the text when it is long enough, else shows the too-short message.
  void confirm();
  void remove() override;
  bool isOpen() const { return open; }
  const std::string& text() const { return typed; }

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_touch_blocker> backdrop;
  std::unique_ptr<class_box> panel;
  std::unique_ptr<class_box> whitePanel;
  std::unique_ptr<pixel_font_box::TextBox> titleText;
  std::unique_ptr<pixel_font_box::TextBox> entryText;
  std::unique_ptr<class_button> confirmButton;

 private:
  explicit report_reason(ReportReasonOptions options) : ReportReasonOptions(std::move(options)) {}
  void build(platform::Group* parent);
  void openKeyboard();
  void showText();

  bool open = false;
  std::string typed = placeholder;
};
