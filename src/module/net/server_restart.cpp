// The server-restart banner.
#include "module/net/server_restart.h"

#include <memory>
#include <utility>

#include "data/data.h"
#include "module/gui/class_box.h"
#include "module/hooks.h"
#include "module/pixelFont/pixel_font_box.h"
#include "platform/display.h"

namespace server_restart {
namespace {

// The box is centred on the display, so half this width, 44, leads from the centre to its left
// edge. The text starts 4 further in, at the centre minus 40.
constexpr double width = 88;
constexpr double height = 12;

struct Banner {
  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> back;
  std::unique_ptr<pixel_font_box::TextBox> txt;
};

// The single banner that show, remove and shownText share. Being a static local, it is made at the
// first call and does not depend on the order in which other globals start.
std::optional<Banner>& banner() {
  static std::optional<Banner> shown;
  return shown;
}

Banner build() {
  const Data& d = data();
  Banner made;
  // The group has no parent to take a scale from, so it sets the display scale itself.
  platform::Group* own = platform::newGroup(nullptr);
  own->xScale = own->yScale = d.scaleN;
  made.group = own;
  made.back = class_box::create({.width = width,
                                 .height = height,
                                 .xPosition = d.displayCenterX,
                                 .yPosition = 0,
                                 .anchorX = 0.5,
                                 .anchorY = 0,
                                 .sheetImageName = "blueBoxSheet"},
                                own);
  made.txt = pixel_font_box::newTextBox("font_4normal", "",
                                        {.textAlign = pixel_font_box::Align::Left,
                                         .letterSpacing = 1,
                                         .wordSpacing = 3,
                                         .displayedLinesNum = 1,
                                         .layer = own});
  return made;
}

}  // namespace

void show(const std::string& timeLeft) {
  std::optional<Banner>& shown = banner();
  // An empty group handle counts as no banner, even when the other parts still exist. The whole
  // banner is then built anew and replaces what was left.
  if (!shown || !shown->group) shown = build();
  shown->txt->setText("<span color={0,0,0}>SERVER RESTART IN: " + timeLeft + "</span>");
  shown->txt->drawText();
  // Placed by its top-left corner, which moves with the text's width.
  shown->txt->setPosition(data().displayCenterX - width / 2 + 4, 3, 0, 0);
  shown->group->toFront();
}

void remove() {
  // Taken out first: the parts go before their group.
  std::optional<Banner> gone = std::exchange(banner(), std::nullopt);
  if (!gone) return;
  gone->txt.reset();
  gone->back.reset();
  if (platform::Group* own = gone->group.get()) own->removeSelf();
}

// Uses the same test as show, so a banner whose group has gone reports no text.
std::optional<std::string> shownText() {
  const std::optional<Banner>& shown = banner();
  if (!shown || !shown->group) return std::nullopt;
  return shown->txt->text;
}

void install() {
  hooks::slots().world.removeServerRestart = remove;
}

}  // namespace server_restart
