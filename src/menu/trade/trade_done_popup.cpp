/*
 * Shows the end of an exchange as a one-way change from a running animation to a closing text. The
 * group, backdrop and box are built at once, but they stay without content until show is called.
 * Calls to show may repeat: the done flag lets the change happen once, and the same flag decides
 * whether a tap on the backdrop reaches onClosed.
 */
#include "menu/trade/trade_done_popup.h"

#include "data/data.h"
#include "menu/trade/trade_final_popup.h"
#include "module/gui/widget.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/sound/music.h"

namespace {

constexpr double progressSide = 14;

}  // namespace

std::unique_ptr<trade_done_popup> trade_done_popup::create(TradeDonePopupOptions options,
                                                           platform::Group& parent) {
  std::unique_ptr<trade_done_popup> made(new trade_done_popup(std::move(options)));
  made->build(parent);
  return made;
}

// The text, box and backdrop live inside the group, so their owners let go of them before the
// group itself is removed.
trade_done_popup::~trade_done_popup() {
  text.reset();
  box.reset();
  backdrop.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
}

void trade_done_popup::build(platform::Group& parent) {
  const Data& d = data();
  platform::Group* own = platform::newGroup(&parent);
  group = own;
  backdrop = class_touch_blocker::create({.background = "black",
                                          .width = d.displayWidth,
                                          .height = d.displayHeight,
                                          .touchCallback = [this] { tapped(); }},
                                         own);
  box = class_box::create({.width = width,
                           .height = height,
                           .xPosition = d.displayCenterX,
                           .yPosition = d.displayCenterY - 5,
                           .anchorX = 0.5,
                           .anchorY = 0.5,
                           .sheetImageName = "blueBoxSheet"},
                          own);
}

void trade_done_popup::show(bool isDone) {
  const Data& d = data();
  // A repeated call keeps the running sprite instead of stacking a second one, and after
  // completion the animation can't come back. A first call with isDone set creates the sprite and
  // removes it again below.
  if (!inProgress && !done) {
    // The sheet is one row of four frames, each 14 wide, so 56 in all.
    platform::Sprite* sprite =
        platform::newSprite(group.get(),
                            platform::ImageSheet::grid("assets/images/gui/animation/in_progress.png",
                                                       progressSide, progressSide, 4, 4 * progressSide),
                            {{.name = "progress", .start = 1, .count = 4, .time = 300}});
    sprite->x = d.displayCenterX;
    sprite->y = d.displayCenterY - 5;
    sprite->play();
    inProgress = sprite;
  }
  // A second completion ends here, so the sound plays once and the text is not built again.
  if (!isDone || done) return;
  done = true;
  music::playSound("success");
  if (platform::Sprite* sprite = inProgress.get()) sprite->removeSelf();
  inProgress = nullptr;
  text = pixel_font_box::newTextBox("font_5normal_outlined",
                                    std::string(trade_final::completedText(d.playerLanguage())),
                                    {.layer = group.get()});
  text->setPosition(d.displayCenterX, d.displayCenterY - 5, 0.5, 0.5);
  text->drawText();
}

// Taps wait for the end of the exchange.
void trade_done_popup::tapped() {
  if (done) widget::invoke(onClosed);
}
