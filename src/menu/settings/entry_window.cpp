// The shared frame of the securing windows and the redeem popup.
#include "menu/settings/entry_window.h"

#include "data/data.h"
#include "module/gui/popup_panel.h"
#include "module/gui/widget.h"
#include "module/text_color.h"
#include "platform/runtime.h"

namespace {

// Builds the frame of a popup in screen-scaled units: a dark backdrop, a centred panel, a title,
// an entry and one or two buttons, with all behaviour coming from the callbacks in the options.
// Taps go from the boxes to those callbacks, and the owner answers through showInput, openKeyboard
// and setAlpha. The typing flag and the key subscription work as a pair: opening a keyboard sets
// the one and drops the other, and closing it reverses both.
constexpr double inset = 4;
constexpr double titleHeight = 20;
constexpr double inputHeight = 24;
constexpr double buttonWidth = 92;

}  // namespace

std::unique_ptr<entry_window> entry_window::create(EntryWindowOptions options) {
  std::unique_ptr<entry_window> window(new entry_window(std::move(options)));
  window->build();
  return window;
}

// The buttons and boxes sit in the panel's group, so they go before back, and the group that holds
// the panel and backdrop goes last.
entry_window::~entry_window() {
  *alive = false;
  onKeyEvent.reset();
  leftButton.reset();
  rightButton.reset();
  inputBox.reset();
  titleBox.reset();
  back.reset();
  backdrop.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
}

void entry_window::build() {
  const Data& d = data();
  group = platform::newGroup(nullptr);
  group->xScale = group->yScale = d.scaleN;
  backdrop = class_touch_blocker::create({.background = "black", .alpha = 0.8, .touchCallback = onBackdrop},
                                         group.get());
  back = popup_panel::makeCentredBack(width, height, group.get());
  platform::Group* panel = back->group.get();
  titleBox = class_box::create({.width = width - 2 * inset,
                                .height = titleHeight,
                                .xPosition = inset,
                                .yPosition = inset,
                                .sheetImageName = "whiteBoxSheet",
                                .titleText = inBlack(title)},
                               panel);
  inputBox = class_box::create({.width = width - 2 * inset,
                                .height = inputHeight,
                                .xPosition = inset,
                                .yPosition = inset + titleHeight + 2,
                                .sheetImageName = "whiteBoxSheet",
                                .titleText = label,
                                .titleColor = "<span color={0,0,0}>",
                                .titlePosition = "top",
                                .inputText = input,  // typed text is shown as typed, without markup
                                .onEnded = [this](const platform::TouchEvent&) { widget::invoke(onEntry); }},
                               panel);
  // At the default width of 214 the centres are 53.5 and 160.5, so two 92-wide buttons leave 15
  // units between them. A lone button on a 110-wide panel is centred at 55.
  if (left) leftButton = button(*left, width / 4);
  rightButton = button(right, left ? width * 0.75 : width / 2);
  listen();
}

std::unique_ptr<class_button> entry_window::button(const EntryButton& entry, double centreX) {
  return class_button::create(
      {.width = buttonWidth,
       .xPosition = centreX,
       .yPosition = height - 3,
       .anchorX = 0.5,
       .anchorY = 1,
       .imageBackPath = "assets/images/gui/button/green_92x22",
       .pushable = true,
       .titleText = entry.text,
       .touchSound = entry.sound,
       .onTouch = [press = entry.press](const platform::TouchEvent&) { widget::invoke(press); }},
      back->group.get());
}

void entry_window::listen() {
  // After onEscape runs, nothing here may touch the window: the owner's callback can destroy it.
  onKeyEvent = platform::runtime().addKeyListener([this](const platform::KeyEvent& event) {
    if (event.phase == platform::KeyPhase::Up && event.keyName == "escape" && !typing)
      widget::invoke(onEscape);
    return false;
  });
}

void entry_window::showInput(const std::string& text) {
  inputBox->setText(text, class_box::TextField::Input);
}

void entry_window::openKeyboard(keyboard::Options options) {
  // A second call while a keyboard is open is dropped together with its options.
  if (typing) return;
  typing = true;
  onKeyEvent.reset();
  const std::weak_ptr<bool> watch = alive;
  // The keyboard can outlive the window, so the wrapper tests the weak pointer before it touches a
  // member. The caller's own onRemove runs in either case.
  options.onRemove = [watch, this, after = std::move(options.onRemove)] {
    if (!watch.expired()) {
      typing = false;
      listen();
    }
    widget::invoke(after);
  };
  keyboard::init(std::move(options));
}

void entry_window::openCodeKeyboard(const std::string& initialText,
                                    std::function<void(const std::string&)> onEnter) {
  const std::weak_ptr<bool> watch = alive;
  openKeyboard({.maxCharacters = 36,
                .initialText = initialText,
                .textChacheId = "userVerificationCodeRegister",
                .showPasteButton = true,
                .onEnter = [watch, this, onEnter = std::move(onEnter)](const std::string& text) {
                  // Nothing is handed on once the window is gone. The text is shown before onEnter
                  // runs, so a callback that closes the window can't leave showInput working on a
                  // destroyed box.
                  if (watch.expired()) return;
                  showInput(text);
                  onEnter(text);
                }});
}

void entry_window::setAlpha(double alpha) {
  if (group) group->alpha = alpha;
}
