/*
 * Shows a short-lived banner: text is drawn on a box in a group that starts above the top of the
 * screen, slides in, waits and slides out. The banners own themselves through one static list, and
 * callers get only a handle. The callback at the end of the outward slide erases the banner from
 * that list, and the erasure destroys it.
 */
#include "module/gui/class_notification_display_text.h"

#include <algorithm>
#include <vector>

#include "data/data.h"
#include "module/pixelFont/pixel_font_box.h"

namespace {

using Banner = class_notification_display_text;

constexpr double boxHeight = 15;
constexpr double textMargin = 24;  // the box is this much wider than the text
constexpr double slideMs = 500;
constexpr double stayMs = 1500;

// The banners on their course; each leaves the list when it goes.
std::vector<std::unique_ptr<Banner>>& running() {
  // Holds the only owning pointer to each banner, so erasing an entry destroys the banner and
  // expires its handles.
  static std::vector<std::unique_ptr<Banner>> banners;
  return banners;
}

void forget(const Banner* banner) {
  std::erase_if(running(), [banner](const auto& held) { return held.get() == banner; });
}

}  // namespace

platform::Handle<Banner> Banner::create(const std::string& text) {
  // Banners whose screen went with an old runtime never finished their course.
  std::erase_if(running(), [](const auto& held) { return !held->group; });
  std::unique_ptr<Banner> made(new Banner());
  made->build(text);
  // The handle is taken before the move, because `made` is null afterwards.
  platform::Handle<Banner> handle = made.get();
  running().push_back(std::move(made));
  return handle;
}

Banner::~class_notification_display_text() {
  remove();
}

void Banner::build(const std::string& text) {
  const double scale = data().scaleN;
  platform::Group* own = platform::newGroup(nullptr);
  group = own;
  own->x = 32 * scale;
  own->y = -24 * scale;
  own->xScale = own->yScale = scale;
  std::string shown = text;
  std::replace(shown.begin(), shown.end(), '_', ' ');
  textbox = pixel_font_box::newTextBox("font_7battle", shown,
                                       {.letterSpacing = -1, .wordSpacing = 3, .layer = own});
  textbox->drawText();
  // The width follows the drawn text: a text 60 wide gives a box 84 wide, with the text centred in
  // it.
  const double boxWidth = textbox->width + textMargin;
  box = class_box::create({.width = boxWidth,
                           .height = boxHeight,
                           .sheetImageName = "mon_box_sheet",
                           .borderWidth = borderWidth,
                           .borderHeight = borderHeight},
                          own);
  box->group->alpha = 0.8;
  textbox->setPosition(boxWidth / 2, boxHeight / 2, 0.5, 0.5);
  // The box was created after the text in the same group, so the text has to be raised above it.
  textbox->getGroup()->toFront();
  slide();
}

void Banner::slide() {
  const double scale = data().scaleN;
  platform::Group* own = group.get();
  moveIn = platform::transition::to(own, {.time = slideMs, .y = -1.5 * scale});
  // Both moves are set up at once, so the delay counts from the start: 500 + 1500 = 2000 ms, and
  // the banner is gone at about 2500 ms. The end position is one scaled box height above the top
  // edge.
  moveOut = platform::transition::to(
      own, {.time = slideMs, .delay = slideMs + stayMs, .y = -boxHeight * scale, .onComplete = [this] {
              // This destroys the banner, so nothing after it may use `this`.
              forget(this);
            }});
}

// Leaves the list entry in place. With the group cleared, the next create drops it, and the
// destructor's second call finds nothing left to do.
void Banner::remove() {
  moveIn.reset();
  moveOut.reset();
  textbox.reset();
  box.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
