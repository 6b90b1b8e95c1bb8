#pragma once
// The dialog form shared by the exit dialog, the trade lock notice and the
// rescue dialog: a blue box with a title strip, a message box and up to three
// buttons over a backdrop, listed on the record's open menus while open.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/screens.h"
#include "module/gui/class_box.h"
#include "module/gui/class_button.h"
#include "module/gui/class_touch_blocker.h"
#include "module/gui/popup_panel.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/listeners.h"

struct InfoDialogOptions {
  bool preventTouchBlocker = false;  // no backdrop
  // Neither the backdrop, nor Escape, nor a button closes the dialog.
  bool preventRemove = false;
  // None: the display's centre x and half its height.
  std::optional<double> xPosition{};
  std::optional<double> yPosition{};
  double anchorX = 0.5;
  double anchorY = 0.5;
  double width = 150;
  double height = 110;
  std::string background = "black";
  double backgroundAlpha = 0.8;
  std::string title = "info";
  std::string message{};
  int displayedLinesNum = 7;
  double messageAdjustY = 0;
  std::optional<double> messageHeight{};   // none: the content height less 38
  bool messageAtTop = false;               // the text starts 2 px below the box's top, else centred
  std::string titleFont = "font_5normal";  // of the button titles
  // A button exists only when its title is given.
  std::string leftButtonText{};
  std::string rightButtonText{};
  std::string centerButtonText = "OK";
  std::function<void()> leftButtonFunction{};
  std::function<void()> rightButtonFunction{};  // also run by Escape
  std::function<void()> centerButtonFunction{};
  // The centre button's size and image under "assets/images/gui/button/", and an icon on it.
  double centerButtonWidth = 86;
  double centerButtonHeight = 16;
  std::string centerButtonImage = "green_86x16";
  std::string centerButtonIcon{};  // without ".png"; none when empty
  std::function<void()> onCancel{};
  // true: onCancel on every close; false: only after the backdrop closed the dialog.
  bool cancelOnEveryClose = true;
};

// The question form of the exit and rescue dialogs: these texts, that size,
// the 92 x 22 centre button, 40 % down the screen unless placed, onCancel
// only after the backdrop.
struct QuestionTexts {
  std::string_view title, message;
  std::string button;
  double height, messageHeight;
};
void askQuestion(InfoDialogOptions& options, const QuestionTexts& texts);

class info_dialog final : public Menu,
                          public InfoDialogOptions,
                          public popup_panel::DialogParts,
                          public std::enable_shared_from_this<info_dialog> {
 public:
  static std::shared_ptr<info_dialog> create(InfoDialogOptions options, platform::Group* parent = nullptr);
  ~info_dialog() override;
  info_dialog(const info_dialog&) = delete;
  info_dialog& operator=(const info_dialog&) = delete;

  // Closes the dialog once; a second call does nothing.
  void remove() override;
  bool isOpen() const { return open; }

 private:
  using Action = std::function<void()> InfoDialogOptions::*;
  struct ButtonLook {
    double width, height;
    std::string image;
  };
  explicit info_dialog(InfoDialogOptions options) : InfoDialogOptions(std::move(options)) {}
  void build(platform::Group* parent);
  void makeMessage();
  void makeButtons();
  std::unique_ptr<class_button> makeButton(const std::string& text, Action action, const ButtonLook& look,
                                           double centreX);
  void act(Action action);
  void close(bool cancelled);
  bool key(const platform::KeyEvent& event);

  bool open = false;
  platform::Subscription onKeyEvent;
};
