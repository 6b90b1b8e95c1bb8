/*
 * Draws a name and a second line in black, both centred, in a box at the given place; remove just
 * resets the owners, so it can be called before the destructor calls it again.
 */
#include "menu/contacts/info_box.h"

#include <utility>

#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"

std::unique_ptr<info_box> info_box::init(InfoBoxOptions options, platform::Group& parent) {
  std::unique_ptr<info_box> made(new info_box(std::move(options)));
  made->build(parent);
  return made;
}

info_box::~info_box() {
  remove();
}

void info_box::build(platform::Group& parent) {
  back = class_box::create({.width = width,
                            .height = height,
                            .xPosition = x,
                            .yPosition = y,
                            .anchorX = anchorX,
                            .sheetImageName = "blueBoxSheet"},
                           &parent);
  // The texts go into the box's own group, so their positions count from the box and not from the
  // parent.
  platform::Group* own = back->group.get();
  // A box 60 wide gives the name 56 on a single line, 2 free on each side.
  nameText =
      pixel_font_box::newTextBox("font_5normal_outlined", name,
                                 {.width = width - 4, .displayedLinesNum = 1, .layer = own, .literal = true});
  nameText->setPosition(width / 2, 3, 0.5, 0);
  nameText->drawText();
  timeText = pixel_font_box::newTextBox("font_5normal", inBlack(timeLeft), {.layer = own});
  timeText->setPosition(width / 2, 13, 0.5, 0);
  timeText->drawText();
}

void info_box::remove() {
  // The texts are released before the box, because they were made in its group.
  nameText.reset();
  timeText.reset();
  back.reset();
}
