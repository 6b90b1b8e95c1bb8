#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/screens.h"
#include "module/gui/class_box.h"
#include "module/gui/class_button.h"
#include "module/gui/class_touch_blocker.h"
#include "module/gui/popup_panel.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/listeners.h"

struct PopupOptions {
  std::string title{};    // empty: an empty title strip
  std::string message{};  // may hold colour markup and "/n" breaks; empty: no message box
  int displayedLinesNum = 4;
  double messageAdjustY = 0;
  // A button is shown when its text is not empty.
  std::string leftButtonText{};
  std::function<void()> leftButtonFunction{};
  std::string rightButtonText{};
  std::function<void()> rightButtonFunction{};
  std::string centerButtonText{};
  std::function<void()> centerButtonFunction{};
  std::string titleFont = "font_5normal";  // of the button titles
  // Runs once, however the popup closes. Escape closes the popup as a tap on
  // the backdrop does: it runs no button's function, so it never confirms.
  std::function<void()> onCancel{};
  // Only the owner's remove closes the popup: no button, Escape or backdrop tap does.
  bool preventRemove = false;
  bool preventTouchBlocker = false;  // no backdrop
  std::string background = "black";  // backdrop image name
  double backgroundAlpha = 0.8;
  double width = 150;
  double height = 80;
  // Where the panel goes; none: the display's centre x and its height / 2.5.
  std::optional<double> xPosition{};
  std::optional<double> yPosition{};
  double anchorX = 0.5;
  double anchorY = 0.5;
};

// The modal message box: a blue panel with a title strip, an optional message
// and up to three buttons over a dark backdrop that swallows every touch.
// While open it is listed on the record's open menus, which keep it alive.
class class_popup final : public Menu,
                          public PopupOptions,
                          public popup_panel::DialogParts,
                          public std::enable_shared_from_this<class_popup> {
 public:
  static std::shared_ptr<class_popup> create(PopupOptions options = {}, platform::Group* parent = nullptr);
  ~class_popup() override;
  class_popup(const class_popup&) = delete;
  class_popup& operator=(const class_popup&) = delete;

  // Closes the popup and runs onCancel; only the first call does anything.
  void remove() override;
  bool isOpen() const { return open; }

  platform::Subscription onKeyEvent;

 private:
  explicit class_popup(PopupOptions options) : PopupOptions(std::move(options)) {}
  void build(platform::Group* parent);
  void makeMessage();
  void makeButtons();
  using Action = std::function<void()> PopupOptions::*;
  // Nothing without a text.
  std::unique_ptr<class_button> makeButton(const std::string& text, Action action, const char* image,
                                           double width, double centreX);
  // Runs an action of the popup, then closes it unless preventRemove.
  void act(Action action);
  // Entry on the record's open menus.
  void enlist();
  void delist();
  bool key(const platform::KeyEvent& event);

  bool open = false;
};
