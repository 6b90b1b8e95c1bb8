// The frame every popup stands in.
#include "module/gui/popup_panel.h"

#include "data/data.h"
#include "module/pixelFont/pixel_font_box.h"

namespace popup_panel {

namespace {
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
  if (parent != nullptr) {
    parent->toFront();
  } else {
    own->xScale = own->yScale = data().scaleN;
  }
  return own;
}

std::unique_ptr<class_box> makeBack(double width, double height, platform::Group* group) {
  return class_box::create({.width = width,
                            .height = height,
                            .sheetImageName = "blueBoxSheet",
                            .contentBoundaries = {inset, inset, inset, inset},
                            .touchBlocker = true},
                           group);
}

Title makeTitle(class_box& panel, std::string_view title, std::optional<double> wrapWidth) {
  const double width = stripWidth(panel);
  Title made;
  made.back = class_box::create({.width = width, .height = stripHeight, .sheetImageName = "whiteBoxSheet"},
                                panel.contentGroup);
  made.text = pixel_font_box::newTextBox("font_5normal_outlined", title,
                                         {.width = wrapWidth,
                                          .letterSpacing = -1,
                                          .wordSpacing = 3,
                                          .displayedLinesNum = 1,
                                          .layer = made.back->group.get()});
  made.text->setPosition(width / 2, stripHeight / 2 - 0.5, 0.5, 0.5);
  made.text->drawText();
  return made;
}

std::unique_ptr<class_box> makeButtonStrip(class_box& panel, double panelHeight) {
  return class_box::create({.width = stripWidth(panel),
                            .height = stripHeight,
                            .yPosition = panelHeight - 2 * inset - stripHeight,
                            .sheetImageName = "emptyBoxSheet"},
                           panel.contentGroup);
}

}  // namespace popup_panel
