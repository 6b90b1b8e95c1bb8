// The side buttons: their face, retry overlay, item counter, fade and press.
#include "scene/battle/buttons/buttonsMain.h"

#include <algorithm>
#include <cmath>

#include "module/gui/widget.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/sound/sound_service.h"
#include "scene/battle/duel_view.h"

namespace {

constexpr double iconSide = 14;
constexpr double iconY = 11;  // the icon's centre; the label stands below it
constexpr double labelY = 23;
constexpr double pressScale = 1.1;
constexpr double pressRise = 2;
// At scale 1.1 a 33 wide button grows by 3.3, so moving it 3.5 to the left keeps the grown right
// edge within its old place.
constexpr double pressInset = 3.5;  // right buttons stay inside the screen

std::string iconOf(std::string_view label) {
  if (label == "Swap") return "assets/images/gui/icon/button/party_14x14.png";
  if (label == "Run") return "assets/images/button/icons/run.png";
  if (label == "Leave") return "assets/images/button/icons/give_up.png";
  // Bag's picture, and also the fallback for any label not matched above.
  return "assets/images/gui/icon/other/bag.png";
}

}  // namespace

std::unique_ptr<buttonsMain> buttonsMain::create(ButtonsMainOptions options, platform::Group* parent) {
  std::unique_ptr<buttonsMain> made(new buttonsMain(std::move(options)));
  made->build(parent);
  return made;
}

buttonsMain::~buttonsMain() {
  remove();
}

// `setPosition` has to come after the group is made, because it also records the rest place that
// the pressed look is measured from.
void buttonsMain::build(platform::Group* parent) {
  platform::Group* own = platform::newGroup(parent);
  group = own;
  own->alpha = alpha;
  drawFace(*own, 0, 0, platform::FillEffect::None);
  label = pixel_font_box::newTextBox("font_5normal", theText,
                                     {.width = width, .displayedLinesNum = 1, .layer = own});
  label->setPosition(width / 2, labelY, 0.5, 0.5);
  label->drawText();
  if (theText == "Swap" || theText == "Run") makeRetryBox(*own);
  if (itemCounter) {
    counter = pixel_font_box::newTextBox(
        "font_4normal", "0/2",
        {.textAlign = pixel_font_box::Align::Left, .displayedLinesNum = 1, .layer = own});
    counter->setPosition(1, 1, 0, 0);
    counter->drawText();
  }
  own->addTouchListener([this](const platform::TouchEvent& e) { return touch(e); });
  setPosition(xPosition, yPosition, anchorX, anchorY);
}

// Runs once in full colour for the button itself and, for Swap and Run, once more in grey for the
// retry overlay. Only the full colour pass stores `image` and `icon`, so `greyOut` reaches the
// visible face and not the overlay's copy. The icon isn't mirrored with a right button's face.
void buttonsMain::drawFace(platform::Group& into, double x, double y, platform::FillEffect effect) {
  platform::Image* face =
      platform::newImageRect(&into, "scene/battle/buttons/images/side.png", width, height);
  face->x = x + width / 2;
  face->y = y + height / 2;
  if (theType == "right") face->xScale = -1;
  face->effect = effect;
  platform::Image* mark = platform::newImageRect(&into, iconOf(theText), iconSide, iconSide);
  mark->x = x + width / 2;
  mark->y = y + iconY;
  mark->effect = effect;
  if (effect == platform::FillEffect::None) {
    image = face;
    icon = mark;
  }
}

// Lays a grey copy of the face exactly over the button inside a container of width 0, so nothing
// shows until `setRetry` widens it. The box is twice the button's height, so that only its width
// cuts the copy. The offsets passed to `drawFace` undo the box's own position: a right button's
// box stands at x = `width`, so its copy starts at -`width`.
void buttonsMain::makeRetryBox(platform::Group& own) {
  const bool right = theType == "right";
  platform::Container* box = platform::newContainer(&own, 0, 2 * height);
  box->anchorX = right ? 1 : 0.5;
  box->x = right ? width : 0;
  box->y = height / 2;
  drawFace(*box, right ? -width : 0, -height / 2, platform::FillEffect::Grayscale);
  retryBox = box;
}

void buttonsMain::setRetry(double remaining, double full) {
  platform::Container* box = retryBox.get();
  if (box == nullptr) return;
  // The clamp keeps the cover between nothing and the whole button, and a `full` of 0 never
  // reaches the division.
  const double share = full > 0 ? std::clamp(remaining / full, 0.0, 1.0) : 0;
  // With 3 of 10 left and a width of 33, Run's box is ceil(9.9) = 10 wide. Swap's is ceil(19.8) =
  // 20, of which the inner half, 10 pixels, lies over the button.
  box->width = std::ceil((theType == "right" ? 1 : 2) * width * share);
}

double buttonsMain::retryWidth() const {
  const platform::Container* box = retryBox.get();
  return box != nullptr ? box->width : 0;
}

// Does nothing on a button made without `itemCounter`, and leaves an unchanged text alone.
void buttonsMain::setCounter(const std::string& text) {
  if (counter && counter->text != text) counter->setText(text);
}

void buttonsMain::greyOut() {
  for (platform::Image* part : {image.get(), icon.get()})
    if (part != nullptr) part->effect = platform::FillEffect::Grayscale;
}

// A missing duel, player, active evo or effect object counts as not trapped. The presence of the
// `trapped` key decides, whatever its value.
bool buttonsMain::ownTrapped() const {
  const Json* user = duelView != nullptr ? duelView->player() : nullptr;
  const Json* evo = user != nullptr ? DuelView::activeEvo(*user) : nullptr;
  const Json* effect = evo != nullptr ? json::find(*evo, "effect") : nullptr;
  return effect != nullptr && effect->is_object() && effect->contains("trapped");
}

void buttonsMain::fade(std::string_view mode) {
  platform::Group* own = group.get();
  if (own == nullptr) return;
  if (mode == "in") {
    const bool dims = theText == "Swap" || theText == "Run" || theText == "Leave";
    // The trap is read at this moment only, so a change of it shows at the next "in". Bag is never
    // dimmed by it.
    own->alpha = dims && ownTrapped() ? 0.5 : 1;
    return;
  }
  // A press still held is dropped and its enlarged look undone, so the button doesn't come back in
  // its pressed state.
  press.release();
  changeButtonState("small");
  own->alpha = mode == "outHalf" ? 0.5 : 0;
}

void buttonsMain::setPosition(double x, double y, double ax, double ay) {
  platform::Group* own = group.get();
  if (own == nullptr) return;
  widget::setPosition(*own, width, height, {x, y, ax, ay});
  restX = own->x;
  restY = own->y;
}

void buttonsMain::changeButtonState(std::string_view state) {
  platform::Group* own = group.get();
  if (own == nullptr) return;
  const bool big = state == "big";
  own->xScale = own->yScale = big ? pressScale : 1;
  // Offsets start from the stored rest place and not from the current one, so repeated "big" calls
  // don't add up. Swap stands at the left edge and needs no inset.
  own->x = restX - (big && theText != "Swap" ? pressInset : 0);
  own->y = restY - (big ? pressRise : 0);
}

bool buttonsMain::touch(const platform::TouchEvent& event) {
  platform::Group* own = group.get();
  if (!press.tap(*own, event, [this](std::string_view state) { changeButtonState(state); })) return true;
  // A dimmed button swallows the tap without a sound. A `blocked` one at full opacity still plays
  // it but doesn't run its callback.
  if (own->alpha < 1) return true;
  sound_service::playSound(touchSound);
  if (!blocked) widget::invoke(onEnded);
  return true;
}

void buttonsMain::remove() {
  label.reset();
  counter.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = {};
}
