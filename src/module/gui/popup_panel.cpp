// The frame every popup stands in.
#include "module/gui/popup_panel.h"

#include "data/data.h"
#include "module/pixelFont/pixel_font_box.h"
#include "platform/runtime.h"

namespace popup_panel {

namespace {
// The width that the title strip and the button strip share, so their edges line up: a panel 150
// wide leaves 150 - 2 * 3 = 144.
double stripWidth(const class_box& panel) {
  return panel.width - 2 * inset;
}
}  // namespace

std::unique_ptr<class_touch_blocker> makeBackdrop(const std::string& background, double alpha,
                                                  std::function<void()> onTouch) {
  return class_touch_blocker::create(
      {.background = background, .alpha = alpha, .touchCallback = std::move(onTouch)});
}

platform::Group* makeGroup(platform::Group* parent) {
  platform::Group* own = platform::newGroup(parent);
  // Inside a parent the popup takes on the parent's scale, so setting scaleN here as well would
  // apply it twice. It is the parent that is raised among its siblings, not the new group.
  if (parent != nullptr) {
    parent->toFront();
  } else {
    own->xScale = own->yScale = data().scaleN;
  }
  return own;
}

// The backdrop is made before the group so that the group lies above it and its contents get
// touches first. Whatever `backdrop` held before is released by the assignment.
platform::Group* openOnBackdrop(std::shared_ptr<Menu> menu, std::unique_ptr<class_touch_blocker>& backdrop,
                                std::function<void()> onBackdrop) {
  data().menus.push_back(std::move(menu));
  backdrop = class_touch_blocker::create({.background = "black", .touchCallback = std::move(onBackdrop)});
  return makeGroup(nullptr);
}

platform::Subscription closeOnEscape(std::function<void()> close, std::function<bool()> held) {
  return platform::runtime().addKeyListener(
      [close = std::move(close), held = std::move(held)](const platform::KeyEvent& event) {
        // A false return lets the key go on to other listeners; that covers the press of Escape as
        // well as its release while `held` says so. An empty `held` is tested before the call,
        // since calling an empty function throws.
        if (event.phase != platform::KeyPhase::Up || event.keyName != "escape" || (held && held()))
          return false;
        // close may destroy the popup together with this listener, so nothing captured is read
        // after it.
        close();
        return true;
      });
}

std::unique_ptr<class_box> makeBack(double width, double height, platform::Group* group) {
  return class_box::create({.width = width,
                            .height = height,
                            .sheetImageName = "blueBoxSheet",
                            .contentBoundaries = {inset, inset, inset, inset},
                            .touchBlocker = true},
                           group);
}

// Unlike makeBack, this sets no content boundaries and places the panel itself, so `group` has to
// stand unshifted for the panel to land in the middle of the display.
std::unique_ptr<class_box> makeCentredBack(double width, double height, platform::Group* group) {
  const Data& d = data();
  return class_box::create({.width = width,
                            .height = height,
                            .xPosition = d.displayCenterX,
                            .yPosition = d.displayCenterY,
                            .anchorX = 0.5,
                            .anchorY = 0.5,
                            .sheetImageName = "blueBoxSheet",
                            .touchBlocker = true},
                           group);
}

// Builds from back to front, each part hanging in the one before: group, panel, title strip, text.
// The message parts stay empty here. Without look.backdrop no blocker is made and onBackdrop is
// dropped.
void Parts::makeFrame(const Look& look, platform::Group* parent, std::function<void()> onBackdrop) {
  if (look.backdrop)
    touchBlocker = makeBackdrop(look.background, look.backgroundAlpha, std::move(onBackdrop));
  group = makeGroup(parent);
  back = makeBack(look.width, look.height, group.get());
  const double width = stripWidth(*back);
  titleBack = class_box::create({.width = width, .height = stripHeight, .sheetImageName = "whiteBoxSheet"},
                                back->contentGroup);
  titleText = pixel_font_box::newTextBox("font_5normal_outlined", look.title,
                                         {.width = look.titleWrap,
                                          .letterSpacing = -1,
                                          .wordSpacing = 3,
                                          .displayedLinesNum = 1,
                                          .layer = titleBack->group.get()});
  // The text's middle goes to the strip's middle, half a unit higher: (72, 7.5) for a panel 150
  // wide.
  titleText->setPosition(width / 2, stripHeight / 2 - 0.5, 0.5, 0.5);
  titleText->drawText();
}

// Does nothing before makeFrame has built the panel.
void Parts::setPosition(double x, double y, double anchorX, double anchorY) {
  if (back) back->setPosition(x, y, anchorX, anchorY);
}

// panelHeight is the panel's full height, frame included. For 80 the strip starts at 80 - 6 - 16 =
// 58 in the content group and ends at 74, the foot of the content area.
std::unique_ptr<class_box> makeButtonStrip(class_box& panel, double panelHeight) {
  return class_box::create({.width = stripWidth(panel),
                            .height = stripHeight,
                            .yPosition = panelHeight - 2 * inset - stripHeight,
                            .sheetImageName = "emptyBoxSheet"},
                           panel.contentGroup);
}

}  // namespace popup_panel
