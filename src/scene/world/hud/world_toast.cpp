/*
 * Builds a notice above the top edge, slides it to its resting place, waits, and slides it out
 * again. Opening creates the group, icon and text and starts the first transition, whose
 * completion starts the second, whose completion removes the group. No outside owner is needed,
 * because each completion callback holds a shared pointer to the toast.
 */
#include "scene/world/hud/world_toast.h"

#include <string>

#include "data/data.h"
#include "module/language_table.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/sound/music.h"
#include "platform/display.h"
#include "platform/transition.h"

namespace {

constexpr double startY = -24;
constexpr double restY = 6;

}  // namespace

void world_toast::open(const Look& look) {
  const Data& d = data();
  const auto toast = std::make_shared<world_toast>();
  platform::Group* own = platform::newGroup(nullptr);
  toast->group = own;
  own->x = d.contentWidth / 2;
  own->y = startY;
  own->xScale = own->yScale = d.scaleN;
  if (!look.sound.empty()) music::playSound(look.sound);
  if (!look.icon.empty())
    platform::newImage(own, std::string(look.icon), look.iconCentre.x, look.iconCentre.y);
  toast->text = pixel_font_box::newTextBox(
      "font_5normal_outlined", language_table::pick(look.texts, d.playerLanguage()).text,
      {.textAlign = look.textAnchorX > 0 ? pixel_font_box::Align::Center : pixel_font_box::Align::Left,
       .letterSpacing = -1,
       .wordSpacing = 3,
       .layer = own});
  toast->text->setPosition(look.textX, 0, look.textAnchorX, 0.5);
  toast->text->drawText();
  // The transitions keep the toast alive; they end quietly when its group goes with the screen.
  platform::transition::to(
      own, {.time = slideMs, .y = restY * d.scaleN, .onComplete = [toast] { toast->slideOut(toast); }});
}

// `self` must own this very object: it is handed to the next callback, which carries the toast
// through the wait and the second slide.
void world_toast::slideOut(const std::shared_ptr<world_toast>& self) {
  platform::Group* own = group.get();
  if (own == nullptr) return;
  const double scaleN = data().scaleN;
  // The exit height is the group's own height in screen units: a local height of 10 at scale 2
  // ends at y = -20.
  platform::transition::to(own, {.time = slideMs,
                                 .delay = stayMs,
                                 .y = -(own->localBounds().height() * scaleN),
                                 .onComplete = [self] { self->remove(); }});
}

world_toast::~world_toast() {
  remove();
}

void world_toast::remove() {
  // Reached at the end of the slide and again from the destructor, so the group may already be
  // gone.
  text.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
}
