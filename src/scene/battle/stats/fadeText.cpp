/*
 * Draws a short text twice, as a dark shadow and a bright face, and lets the pair rise and fade
 * until it removes itself. create() builds the boxes, enters the text in the caller's list and
 * starts the transition, in that order, because the rise needs the group. The transition's
 * callback holds a shared pointer, so the text lives on even if no caller keeps it. remove() ends
 * it early or after the rise and takes it off the list, which is held weakly and may be gone
 * already.
 */
#include "scene/battle/stats/fadeText.h"

#include <algorithm>
#include <utility>

#include "data/data.h"
#include "module/pixelFont/pixel_font_box.h"

namespace {

constexpr double rise = 80;

struct Colours {
  const char* face;
  const char* shadow;
};
// Each shadow channel is a fifth of the face's: 0.93 gives 0.186 and 0.24 gives 0.048.
constexpr Colours red{"{0.93,0.24,0.24}", "{0.186,0.048,0.048}"};
constexpr Colours green{"{0.24,0.93,0.24}", "{0.048,0.186,0.048}"};

std::string coloured(const std::string& text, const char* colour) {
  return "<span color=" + std::string(colour) + ">" + text + "</span>";
}

}  // namespace

std::shared_ptr<fadeText> fadeText::create(FadeTextOptions options) {
  std::shared_ptr<fadeText> made(new fadeText(std::move(options)));
  made->build();
  if (const auto list = made->objectStoreTable.lock()) list->push_back(made);
  made->move();
  return made;
}

// The list is left alone: an entry in it would have kept the object alive, and shared_from_this
// would throw here.
fadeText::~fadeText() {
  remove(true);
}

void fadeText::build() {
  const double scaleN = data().scaleN;
  platform::Group* own = platform::newGroup(nullptr);
  group = own;
  own->x = xPos;
  own->y = yPos;
  platform::Group* wrap = platform::newGroup(own);
  wrapGroup = wrap;
  const Colours& colours = color == "red" ? red : green;
  const auto box = [&](const char* colour, double offset) {
    auto made =
        pixel_font_box::newTextBox("font_8black", coloured(theText, colour),
                                   {.textScale = scaleN, .wordSpacing = 2, .lineHeight = 5, .layer = wrap});
    made->setPosition(offset, offset, 0.5, 0.5);
    made->drawText();
    return made;
  };
  // The shadow goes into the group before the face, shifted by one scaled unit on both axes.
  shadow = box(colours.shadow, scaleN);
  face = box(colours.face, 0);
}

void fadeText::move() {
  platform::Group* own = group.get();
  if (own == nullptr) return;
  // The rise holds the text: it lives until the rise ends or the group goes.
  platform::transition::to(
      own, {.time = time, .y = own->y - rise, .alpha = 0, .onComplete = [self = shared_from_this()] {
              // The callback runs while the text still exists, and from a copy, so it may change
              // or clear the member.
              const std::function<void()> ended = self->callback;
              if (ended) ended();
              self->remove();
            }});
}

void fadeText::remove(bool keepInList) {
  face.reset();
  shadow.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  // With the handle emptied, a second remove() finds no group and move() returns at once.
  group = {};
  if (keepInList) return;
  const std::shared_ptr<fadeText> alive = shared_from_this();  // the list may hold the last reference
  if (const auto list = objectStoreTable.lock())
    std::erase_if(*list, [this](const std::shared_ptr<fadeText>& live) { return live.get() == this; });
}
