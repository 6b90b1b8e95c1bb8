// The title popup: "New title" over the granted title.
#include "module/grantTitlePopup.h"

#include "data/data.h"
#include "module/grantPopup.h"
#include "module/pixelFont/pixel_font_box.h"

namespace {

// Virtual pixels.
constexpr double headTop = 2;
// The frame is 36 high, so the title's line starts 18 below the heading's top at 2.
constexpr double titleTop = 20;
// Centred in the 96 wide frame, this leaves a margin of 3 on either side.
constexpr double titleWidth = 90;

}  // namespace

// The shared_ptr must own the popup before build() runs, because openCard() calls
// shared_from_this().
std::shared_ptr<grantTitlePopup> grantTitlePopup::create(GrantTitlePopupOptions options) {
  std::shared_ptr<grantTitlePopup> made(new grantTitlePopup(std::move(options)));
  made->build();
  return made;
}

grantTitlePopup::grantTitlePopup(GrantTitlePopupOptions options)
    : grant_card(std::move(options.onClose), 1, 96, 36), titleText(std::move(options.titleText)) {}

void grantTitlePopup::build() {
  // Must come first: it makes the group that the frame and both texts are placed in.
  openCard("collectItem");
  frame =
      class_box::create({.width = width, .height = height, .sheetImageName = "blueBoxSheet"}, group.get());
  headText = pixel_font_box::newTextBox("font_5normal_outlined",
                                        std::string(grantTexts(data().playerLanguage()).newTitle),
                                        {.width = width, .layer = group.get()});
  headText->setPosition(width / 2, headTop, 0.5, 0);
  headText->drawText();
  titleLine = pixel_font_box::newTextBox("font_5normal_outlined", titleText,
                                         {.width = titleWidth, .layer = group.get()});
  titleLine->setPosition(width / 2, titleTop, 0.5, 0);
  titleLine->drawText();
  // There is no icon, so the popup's top edge lies 40 virtual pixels above the screen's centre.
  showAt(0);
}

// Runs before tearDown(), while the group that both texts were drawn into still exists.
void grantTitlePopup::removeParts() {
  titleLine.reset();
  headText.reset();
}
