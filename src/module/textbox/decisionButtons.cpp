/*
 * Builds a button from a text, two nine-piece frames of which one shows at a time, and an
 * invisible touch rectangle. The rectangle has no parent group, so a frame listener keeps it on
 * the frame's corner. touch() sorts the events of that rectangle into press and release, which
 * swap the frames and call the option callbacks. Such a callback may destroy the button, so the
 * code watches its lifetime and reads no member after a call until it has checked that.
 */
#include "module/textbox/decisionButtons.h"

#include "data/data.h"
#include "module/gui/widget.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/sound/sound_service.h"
#include "platform/input.h"
#include "platform/runtime.h"

namespace {

constexpr double edge = 5;  // the frame's border pieces are 5 units thick
constexpr double textRoom = 10;
constexpr double blockedTint = 0.5;
const std::string partsFolder = "module/textbox/images/buttonParts/";

}  // namespace

std::unique_ptr<decisionButtons> decisionButtons::create(DecisionButtonOptions options,
                                                         platform::Group* parent) {
  std::unique_ptr<decisionButtons> made(new decisionButtons(std::move(options)));
  made->build(parent);
  return made;
}

// The touch rectangle's listener holds a bare pointer to the button, so the rectangle must go with
// it.
decisionButtons::~decisionButtons() {
  remove();
}

void decisionButtons::build(platform::Group* parent) {
  platform::Group* own = platform::newGroup(parent);
  own->alpha = alpha;
  group = own;
  // First, because both frames and the touch area take their height from the text.
  makeText();
  groupNormal = makeFrame("");
  groupHold = makeFrame("_h");
  groupHold->isVisible = false;
  if (blocked) {
    for (size_t i = 0; i < groupNormal->numChildren(); ++i) {
      auto& piece = static_cast<platform::Shape&>(groupNormal->child(i));
      piece.setFillColor(blockedTint, blockedTint, blockedTint);
    }
  }
  theText->insertInto(*own);  // on top of both frames
  makeHitbox();
}

void decisionButtons::makeText() {
  theText = pixel_font_box::newTextBox("font_5normal_box", data().convertText(answer),
                                       {.width = width - textRoom,
                                        .textAlign = pixel_font_box::Align::Center,
                                        .wordSpacing = 3,
                                        .layer = group.get()});
  // A text 12 high gives 22 here, while the drawn frame and the touch area are 12 + 5 = 17 high.
  btnHigh = height = theText->height + textRoom;
  theText->setPosition(edge, btnHigh / 2 - 3, 0, 0.5);
  theText->drawText();
}

platform::Group* decisionButtons::makeFrame(std::string_view suffix) {
  platform::Group* frame = platform::newGroup(group.get());
  const double h = theText->height;
  const double inner = width - 2 * edge;
  const auto piece = [&](std::string_view name, double x, double y, double w, double pieceHeight) {
    const std::string path = partsFolder + std::string(name) + std::string(suffix) + ".png";
    widget::atTopLeft(platform::newImageRect(frame, path, w, pieceHeight), x, y);
  };
  piece("top_left", 0, 0, edge, edge);
  piece("top", edge, 0, inner, edge);
  piece("top_right", width - edge, 0, edge, edge);
  piece("left", 0, edge, edge, h - edge);
  piece("center", edge, edge, inner, h - edge);
  piece("right", width - edge, edge, edge, h - edge);
  piece("bottom_left", 0, h, edge, edge);
  piece("bottom", edge, h, inner, edge);
  piece("bottom_right", width - edge, h, edge, edge);
  return frame;
}

void decisionButtons::makeHitbox() {
  platform::Rect* area = platform::newRect(nullptr, 0, 0, width, theText->height + edge);
  area->anchorX = area->anchorY = 0;
  // Outside the button's group it inherits no scale, so it is given the scale itself.
  area->xScale = area->yScale = data().scaleN;
  area->isVisible = false;
  area->isHitTestable = true;
  area->addTouchListener([this](const platform::TouchEvent& event) { return touch(event); });
  hitbox = area;
  // Places the area now instead of waiting for the next frame.
  followFrame();
  follower = platform::runtime().addFrameListener([this](const platform::FrameEvent&) { followFrame(); });
}

void decisionButtons::followFrame() {
  platform::Group* frame = groupNormal.get();
  platform::Rect* area = hitbox.get();
  // Once either object is gone the follower ends itself.
  if (!frame || !area) {
    follower.reset();
    return;
  }
  const platform::Point corner = frame->localToContent(0, 0);
  area->x = corner.x;
  area->y = corner.y;
}

void decisionButtons::setPosition(double x, double y) {
  if (!group) return;
  group->x = x;
  group->y = y;
  followFrame();
}

void decisionButtons::changeButtonState(std::string_view state) {
  if (!groupNormal || !groupHold || (state != "basic" && state != "hold")) return;
  groupNormal->isVisible = state == "basic";
  groupHold->isVisible = state == "hold";
}

void decisionButtons::remove() {
  follower.reset();
  theText.reset();
  if (platform::Rect* area = hitbox.get()) area->removeSelf();
  if (platform::Group* own = group.get()) own->removeSelf();
  pressed = false;
}

// ---- touches ----

bool decisionButtons::touch(const platform::TouchEvent& event) {
  using platform::TouchPhase;
  if (blocked || !hitbox) return true;
  const auto alive = life.watch();
  const bool inside = hitbox->contentBounds().contains({event.x, event.y});
  // Sliding off the area ends the press like a cancel. Sliding back on with the finger still down
  // presses again, since the other branch does not ask for a Began phase.
  const bool over = event.phase == TouchPhase::Ended || event.phase == TouchPhase::Cancelled ||
                    (event.phase == TouchPhase::Moved && !inside);
  if (over) {
    // A cancelled press (the touch was taken away) chooses nothing.
    if (pressed && !release(event, inside && event.phase != TouchPhase::Cancelled)) return true;
  } else if (!pressed) {
    press(event);
  }
  // press() has called onBegan, which may have destroyed the button.
  if (alive.expired()) return true;
  if (event.phase == TouchPhase::Moved) widget::invoke(onMoved, event, inside);
  if (alive.expired()) return true;
  if (event.phase == TouchPhase::Ended && onEnded) {
    sound_service::playSound("tap");
    widget::invoke(onEnded, event);
  }
  return true;
}

void decisionButtons::press(const platform::TouchEvent& event) {
  const auto alive = life.watch();
  sound_service::playSound("tap");
  pressed = true;
  widget::invoke(onBegan, event);
  if (alive.expired()) return;
  // After onBegan, and skipped when that destroyed the button. The focus keeps this touch coming
  // here when it leaves the area, which is how touch() sees it slide off.
  platform::setFocus(hitbox.get(), event.id);
  changeButtonState("hold");
}

bool decisionButtons::release(const platform::TouchEvent& event, bool chosen) {
  const auto alive = life.watch();
  // Focus and `pressed` are cleared before the callbacks, which may remove the button.
  platform::setFocus(nullptr, event.id);
  pressed = false;
  if (chosen) {
    // The look changes before onTouch, since the button may not exist afterwards; the cancel path
    // below checks for that instead.
    changeButtonState("basic");
    if (!touchSound.empty()) sound_service::playSound(touchSound);
    widget::invoke(onTouch, *this);
  } else {
    widget::invoke(onCanceled, event);
    if (!alive.expired()) changeButtonState("basic");
  }
  return !alive.expired();
}
