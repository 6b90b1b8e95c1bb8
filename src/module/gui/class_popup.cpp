/*
 * Builds a modal dialog from its options and closes it again by one route. Creation enters the
 * popup on the shared list of open menus, then makes the frame, message, buttons and key listener.
 * A button tap, Escape, a backdrop tap and the owner all end in remove, which takes the parts
 * down, runs onCancel and leaves the list. The `open` flag makes that happen once.
 */
#include "module/gui/class_popup.h"

#include <algorithm>

#include "data/data.h"
#include "module/gui/popup_panel.h"
#include "module/gui/widget.h"
#include "module/pixelFont/pixel_font_box.h"
#include "platform/runtime.h"

using popup_panel::inset;
using popup_panel::messageTop;
using popup_panel::stripHeight;

std::shared_ptr<class_popup> class_popup::create(PopupOptions options, platform::Group* parent) {
  // The shared pointer must exist before build runs, because enlist calls shared_from_this.
  std::shared_ptr<class_popup> made(new class_popup(std::move(options)));
  made->build(parent);
  return made;
}

class_popup::~class_popup() {
  // Closes a popup that loses its last reference while still open, so onCancel runs in that case
  // too.
  remove();
}

void class_popup::build(platform::Group* parent) {
  open = true;
  enlist();
  makeFrame({.backdrop = !preventTouchBlocker,
             .background = background,
             .backgroundAlpha = backgroundAlpha,
             .width = width,
             .height = height,
             .title = title,
             .titleWrap = width},
            parent, [this] {
              if (!preventRemove) remove();
            });
  if (!message.empty()) makeMessage();
  makeButtons();
  const Data& d = data();
  // Placed only after the parts are made. On a display 250 high, a popup without a yPosition goes
  // to y = 100, a little above the middle.
  setPosition(xPosition.value_or(d.displayCenterX), yPosition.value_or(d.displayHeight / 2.5), anchorX,
              anchorY);
  onKeyEvent =
      platform::runtime().addKeyListener([this](const platform::KeyEvent& event) { return key(event); });
}

void class_popup::makeMessage() {
  // The message box takes the panel height less 44: the default 80 leaves 36, and a panel of 44 or
  // lower gets a height of 0, never a negative one.
  messageBack = class_box::create({.width = width - 2 * inset,
                                   .height = std::max(0.0, height - 44),
                                   .yPosition = messageTop,
                                   .sheetImageName = "whiteBoxSheet"},
                                  back->contentGroup);
  messageText = pixel_font_box::newTextBox("font_5normal_box", message,
                                           {.width = width - 14,
                                            .letterSpacing = 1,
                                            .wordSpacing = 4,
                                            .lineHeight = 9,
                                            .displayedLinesNum = displayedLinesNum,
                                            .layer = messageBack->group.get()});
  messageText->setPosition(messageBack->width / 2 - 1, messageBack->height / 2 + messageAdjustY, 0.5, 0.5);
  messageText->drawText();
}

void class_popup::makeButtons() {
  const double stripWidth = width - 2 * inset;
  buttonsBack = popup_panel::makeButtonStrip(*back, height);
  // The side buttons sit at the quarter points, each moved one unit towards the middle. On a strip
  // 140 wide the centres are 36 and 104, so the two 60-wide buttons span 6 to 66 and 74 to 134.
  leftButton =
      makeButton(leftButtonText, &class_popup::leftButtonFunction, "green_60x16", 60, stripWidth / 4 + 1);
  rightButton = makeButton(rightButtonText, &class_popup::rightButtonFunction, "green_60x16", 60,
                           stripWidth * 0.75 - 1);
  centerButton =
      makeButton(centerButtonText, &class_popup::centerButtonFunction, "green_86x16", 86, stripWidth / 2);
}

// The action is a pointer to an option member, not a copy of the function, so a tap runs whatever
// that member holds at that moment.
std::unique_ptr<class_button> class_popup::makeButton(const std::string& text, Action action,
                                                      const char* image, double buttonWidth, double centreX) {
  if (text.empty()) return nullptr;
  return class_button::create({.width = buttonWidth,
                               .height = stripHeight,
                               .xPosition = centreX,
                               .yPosition = stripHeight / 2 - 0.5,
                               .anchorX = 0.5,
                               .anchorY = 0.5,
                               .imageBackPath = std::string("assets/images/gui/button/") + image,
                               .pushable = true,
                               .titleText = text,
                               .titleFont = titleFont,
                               .touchSound = "tap3",
                               .onTouch = [this, action](const platform::TouchEvent&) { act(action); }},
                              buttonsBack->group.get());
}

void class_popup::act(Action action) {
  // The action may close the popup and drop the last reference to it.
  const std::shared_ptr<class_popup> keep = shared_from_this();
  widget::invoke(this->*action);
  // Does nothing if the action has already closed the popup. Otherwise onCancel runs after the
  // button's own function, so it is a closing hook for confirmed popups as well.
  if (!preventRemove) remove();
}

bool class_popup::key(const platform::KeyEvent& event) {
  // Acts on the release of the key. After remove the listener itself has been dropped, so only the
  // constant result follows.
  if (event.phase == platform::KeyPhase::Up && event.keyName == "escape" && !preventRemove) remove();
  return false;  // the key goes on to every other listener
}

void class_popup::remove() {
  if (!open) return;
  // Cleared before any teardown, so an onCancel that calls remove again returns at once.
  open = false;
  // Leaving the menu list may drop the last reference, and this one keeps the object alive to the
  // end of the method. In the destructor lock gives null, where shared_from_this would throw.
  const std::shared_ptr<class_popup> keep = weak_from_this().lock();
  titleText.reset();
  titleBack.reset();
  messageText.reset();
  messageBack.reset();
  back.reset();
  leftButton.reset();
  rightButton.reset();
  centerButton.reset();
  buttonsBack.reset();
  touchBlocker.reset();
  // By now the widgets are gone, but the popup is still on the list of open menus and its group
  // has not yet been removed.
  widget::invoke(onCancel);
  onKeyEvent.reset();
  delist();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}

void class_popup::enlist() {
  data().menus.push_back(shared_from_this());
}

void class_popup::delist() {
  data().delistMenu(this);
}
