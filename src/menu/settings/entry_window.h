#pragma once
// The frame the securing windows and the redeem popup share: a black
// backdrop, a blue panel with a title box, one entry box and its buttons,
// and an Escape listener that waits while the entry's keyboard is open.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "module/gui/class_box.h"
#include "module/gui/class_button.h"
#include "module/gui/class_touch_blocker.h"
#include "module/input/keyboard/keyboard.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/listeners.h"

struct EntryButton {
  std::string text{};
  std::string sound = "tap";
  std::function<void()> press{};
};

struct EntryWindowOptions {
  double width = 214;
  double height = 84;
  std::string title{};
  std::string label{};                 // above the entry
  std::string input{};                 // what the entry shows first
  std::function<void()> onEntry{};     // a tap on the entry box
  std::function<void()> onBackdrop{};  // none: a tap on the backdrop does nothing
  std::function<void()> onEscape{};
  std::optional<EntryButton> left{};  // none: the right button stands in the middle
  EntryButton right{};
};

class entry_window final : public EntryWindowOptions {
 public:
  static std::unique_ptr<entry_window> create(EntryWindowOptions options);
  ~entry_window();
  entry_window(const entry_window&) = delete;
  entry_window& operator=(const entry_window&) = delete;

  void showInput(const std::string& text);
  // Opens the keyboard; Escape waits until it closes.
  void openKeyboard(keyboard::Options options);
  // The keyboard of the codes, whose cache key securing and redeem share:
  // its Enter shows the text in the entry and hands it on.
  void openCodeKeyboard(const std::string& initialText, std::function<void(const std::string&)> onEnter);
  bool keyboardOpen() const { return typing; }
  void setAlpha(double alpha);

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_touch_blocker> backdrop;
  std::unique_ptr<class_box> back;
  std::unique_ptr<class_box> titleBox;
  std::unique_ptr<class_box> inputBox;
  std::unique_ptr<class_button> leftButton;
  std::unique_ptr<class_button> rightButton;

 private:
  explicit entry_window(EntryWindowOptions options) : EntryWindowOptions(std::move(options)) {}
  void build();
  std::unique_ptr<class_button> button(const EntryButton& entry, double centreX);
  void listen();

  bool typing = false;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  platform::Subscription onKeyEvent;
};
