/*
 * Builds a boxed dialog from a set of options, shows it and takes it down again. create constructs
 * the object and then has build make the frame, the message, the buttons and the key listener;
 * message and buttons hang in the frame, so it has to come first. Button taps and Escape run
 * through act, a backdrop touch goes straight to close, and both end in remove, which the open
 * flag lets through once. The record's menu list is handed a shared pointer to the dialog, so code
 * that may close it first takes a reference of its own.
 */
#include "module/popups/info_dialog.h"

#include <algorithm>

#include "data/data.h"
#include "module/gui/popup_panel.h"
#include "module/gui/widget.h"
#include "module/pixelFont/pixel_font_box.h"
#include "platform/runtime.h"

using popup_panel::inset;
using popup_panel::stripHeight;

namespace {

constexpr double messageGap = 3;     // between the title strip and the message box
constexpr double messageSpare = 38;  // the content height the message box leaves to the strips
constexpr double textNarrower = 8;   // the message text against its box
constexpr double textTopMargin = 2;  // a message drawn from the top starts this far down
constexpr double iconSize = 9;
constexpr double iconAdjustX = 3;

}  // namespace

// Fills in the question form over whatever the caller set, apart from yPosition, which is kept
// when given. On a display 500 high an unplaced question stands at 500 / 2.5 = 200 instead of the
// dialog's usual 250. The side button texts and the callbacks stay as they are.
void askQuestion(InfoDialogOptions& options, const QuestionTexts& texts) {
  options.title = texts.title;
  options.message = texts.message;
  options.height = texts.height;
  options.messageHeight = texts.messageHeight;
  options.displayedLinesNum = 4;
  options.yPosition = options.yPosition.value_or(data().displayHeight / 2.5);
  options.centerButtonText = texts.button;
  options.centerButtonWidth = 92;
  options.centerButtonHeight = 22;
  options.centerButtonImage = "green_92x22";
  options.cancelOnEveryClose = false;
}

std::shared_ptr<info_dialog> info_dialog::create(InfoDialogOptions options, platform::Group* parent) {
  // build calls shared_from_this, which works only once a shared pointer owns the object, so it
  // can't run in the constructor.
  std::shared_ptr<info_dialog> made(new info_dialog(std::move(options)));
  made->build(parent);
  return made;
}

info_dialog::~info_dialog() {
  remove();
}

void info_dialog::build(platform::Group* parent) {
  open = true;
  data().menus.push_back(shared_from_this());
  makeFrame({.backdrop = !preventTouchBlocker,
             .background = background,
             .backgroundAlpha = backgroundAlpha,
             .width = width,
             .height = height,
             .title = title},
            parent, [this] {
              if (!preventRemove) close(true);
            });
  makeMessage();
  makeButtons();
  const Data& d = data();
  setPosition(xPosition.value_or(d.displayCenterX), yPosition.value_or(d.displayHeight * 0.5), anchorX,
              anchorY);
  onKeyEvent =
      platform::runtime().addKeyListener([this](const platform::KeyEvent& event) { return key(event); });
}

void info_dialog::makeMessage() {
  const double boxWidth = width - 2 * inset;
  // The default height of 110 leaves 72 less two insets; a very low dialog gets 0 rather than a
  // negative height.
  const double boxHeight = messageHeight.value_or(std::max(0.0, height - 2 * inset - messageSpare));
  messageBack = class_box::create({.width = boxWidth,
                                   .height = boxHeight,
                                   .yPosition = stripHeight + messageGap,
                                   .sheetImageName = "whiteBoxSheet"},
                                  back->contentGroup);
  messageText = pixel_font_box::newTextBox("font_5normal_box", message,
                                           {.width = boxWidth - textNarrower,
                                            .letterSpacing = 1,
                                            .wordSpacing = 4,
                                            .lineHeight = 9,
                                            .displayedLinesNum = displayedLinesNum,
                                            .layer = messageBack->group.get()});
  if (messageAtTop) {
    messageText->setPosition(boxWidth / 2, textTopMargin + messageAdjustY, 0.5, 0);
  } else {
    messageText->setPosition(boxWidth / 2, boxHeight / 2 + messageAdjustY, 0.5, 0.5);
  }
  messageText->drawText();
}

void info_dialog::makeButtons() {
  const double stripWidth = width - 2 * inset;
  buttonsBack = popup_panel::makeButtonStrip(*back, height);
  const ButtonLook side{60, 14, "green_60x14"};
  // The centres lie at a quarter, three quarters and half of the strip: 35, 105 and 70 when it is
  // 140 wide. The centre button's text defaults to OK and its width to 86, which would span 27 to
  // 113 across both side buttons, so a dialog with side buttons has to empty centerButtonText.
  leftButton = makeButton(leftButtonText, &info_dialog::leftButtonFunction, side, stripWidth / 4);
  rightButton = makeButton(rightButtonText, &info_dialog::rightButtonFunction, side, stripWidth * 0.75);
  centerButton = makeButton(centerButtonText, &info_dialog::centerButtonFunction,
                            {centerButtonWidth, centerButtonHeight, centerButtonImage}, stripWidth / 2);
}

// Takes the callback as a pointer to an option member, not as a function, so the tap runs whatever
// that member holds by then.
std::unique_ptr<class_button> info_dialog::makeButton(const std::string& text, Action action,
                                                      const ButtonLook& look, double centreX) {
  if (text.empty()) return nullptr;
  const bool withIcon = action == &info_dialog::centerButtonFunction && !centerButtonIcon.empty();
  ButtonOptions options{.width = look.width,
                        .height = look.height,
                        .xPosition = centreX,
                        .yPosition = stripHeight / 2,
                        .anchorX = 0.5,
                        .anchorY = 0.5,
                        .imageBackPath = "assets/images/gui/button/" + look.image,
                        .pushable = true,
                        .titleText = text,
                        .titleFont = titleFont,
                        .touchSound = "tap3",
                        .onTouch = [this, action](const platform::TouchEvent&) { act(action); }};
  if (withIcon) {
    options.imageIconPath = centerButtonIcon;
    options.iconWidth = options.iconHeight = iconSize;
    options.iconAdjustX = iconAdjustX;
  }
  return class_button::create(std::move(options), buttonsBack->group.get());
}

void info_dialog::act(Action action) {
  // The function may close the dialog and drop the last reference to it.
  const std::shared_ptr<info_dialog> keep = shared_from_this();
  // When the function has closed the dialog itself, the close below finds open false and does
  // nothing.
  widget::invoke(this->*action);
  if (!preventRemove) close(false);
}

bool info_dialog::key(const platform::KeyEvent& event) {
  if (event.phase != platform::KeyPhase::Up || event.keyName != "escape" || preventRemove) return false;
  // Escape acts as the right button even when rightButtonText is empty and no such button exists.
  act(&info_dialog::rightButtonFunction);
  return true;  // one Escape closes only the dialog
}

// Copies onCancel before remove, since the dialog and its members may be gone afterwards. With
// cancelOnEveryClose set the copy stays empty, because remove itself runs onCancel and it would
// run twice.
void info_dialog::close(bool cancelled) {
  if (!open) return;
  // remove may drop the last reference to the dialog.
  const std::function<void()> cancel = cancelled && !cancelOnEveryClose ? onCancel : nullptr;
  remove();
  widget::invoke(cancel);
}

void info_dialog::remove() {
  if (!open) return;
  // Cleared before onCancel runs, so a callback that calls remove again returns at once.
  open = false;
  // lock gives null in the destructor, where shared_from_this would throw.
  const std::shared_ptr<info_dialog> keep = weak_from_this().lock();
  titleText.reset();
  messageText.reset();
  touchBlocker.reset();
  if (cancelOnEveryClose) widget::invoke(onCancel);
  onKeyEvent.reset();
  titleBack.reset();
  messageBack.reset();
  leftButton.reset();
  rightButton.reset();
  centerButton.reset();
  buttonsBack.reset();
  back.reset();
  data().delistMenu(this);
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
