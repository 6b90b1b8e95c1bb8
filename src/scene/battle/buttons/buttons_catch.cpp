// The catch controls of a wild duel: the classic catch item and, when the
// player owned one at the start, the pro one, with the grey cover of the
// catch cool-down and the quantities owned.
#include <cmath>
#include <string>

#include "module/pixelFont/pixel_font_box.h"
#include "module/tools.h"
#include "scene/battle/buttons/buttons.h"
#include "scene/battle/buttons/buttons_parts.h"
#include "scene/battle/duel_requests.h"
#include "scene/battle/duel_view.h"

namespace buttons {
namespace {

constexpr long long classicItem = 15;
constexpr long long proItem = 260;
constexpr double boxWidth = 42;
constexpr double boxHeight = 16;
constexpr double buttonWidth = 14;
constexpr double touchSide = 30;
constexpr double restingAlpha = 0.5;
constexpr double boxBottomAbove =
    64;  // above the screen's bottom, the quantities clear of the attack buttons

// A missing player, inventory or entry counts as owning none.
double owned(long long itemId) {
  const Json* user = parts::own();
  const Json* inventory = user != nullptr ? json::find(*user, "inventory") : nullptr;
  const Json* entry = inventory != nullptr && inventory->is_object()
                          ? json::find(*inventory, std::to_string(itemId))
                          : nullptr;
  return entry != nullptr ? json::getNumber(*entry, "quantity") : 0;
}

bool coolingDown(const Menu& menu) {
  // The value's presence is what counts, not its size, so a cool-down lasts until
  // `clearCatchCooldown` empties it.
  return menu.catchCoolDown.has_value();
}

void rest(Menu& menu, CatchButton& control) {
  // At rest a ready button is half transparent. During a cool-down it stays opaque, as the grey
  // copy lies over it and shrinks away to reveal it.
  if (platform::Image* button = control.button.get()) button->alpha = coolingDown(menu) ? 1 : restingAlpha;
}

void throwItem(CatchButton& control) {
  Menu* menu = parts::open();
  if (menu == nullptr) return;
  // Must be worked out before the next line clears `pressed`, which it depends on.
  const bool ready = !coolingDown(*menu) && owned(control.itemId) >= 1 && control.pressed;
  control.pressed = false;
  rest(*menu, control);
  // Cooling down, none owned or a press dropped on the way: the button only returns to its resting
  // look. A real throw first fades the main buttons and clears the attack buttons, then sends the
  // request.
  if (!ready) return;
  fadeMain("out");
  cleanAtkButtons();
  parts::send(duel_requests::capture(parts::ownPosition(), parts::foePosition(), control.itemId));
}

bool touch(CatchButton& control, const platform::TouchEvent& event) {
  Menu* menu = parts::open();
  platform::Image* button = control.button.get();
  if (menu == nullptr || button == nullptr) return true;
  // Measured on the picture, not on the wider touch area: a press may begin anywhere in the 30 by
  // 30 area, but only a release over the 14 by 16 picture throws.
  const bool inside = button->contentBounds().contains({event.x, event.y});
  if (event.phase == platform::TouchPhase::Began) {
    control.pressed = true;
    button->alpha = 1;
  } else if (event.phase == platform::TouchPhase::Ended && inside) {
    throwItem(control);
  } else if (event.phase != platform::TouchPhase::Moved || !inside) {
    control.pressed = false;
    rest(*menu, control);
  }
  return true;
}

// Needs `catchButtonContainerGrey` to exist already, because the grey twin of the picture goes
// into it at the same place as the coloured one.
CatchButton makeButton(Menu& menu, long long itemId, double x) {
  platform::Group* group = menu.catchGroup.get();
  const std::string picture = buttonsItem::picturePath(itemId);
  CatchButton control{.itemId = itemId};
  platform::Image* button = platform::newImageRect(group, picture, buttonWidth, boxHeight);
  button->x = x;
  button->y = boxHeight / 2;
  button->alpha = restingAlpha;
  control.button = button;
  // The touch area is wider than the picture.
  platform::Rect* area = platform::newRect(group, x, boxHeight / 2, touchSide, touchSide);
  area->isVisible = false;
  // Keeps the invisible area able to receive touches.
  area->isHitTestable = true;
  // The control is still a local here and is stored in the menu only by the caller, so the
  // listener finds it by item id at each touch instead of keeping its address. The menu itself
  // must stay in place as long as the listener does.
  area->addTouchListener([&menu, itemId](const platform::TouchEvent& event) {
    CatchButton* own = itemId == proItem ? &*menu.catchButtonPremium : &*menu.catchButton;
    return touch(*own, event);
  });
  platform::Image* grey =
      platform::newImageRect(menu.catchButtonContainerGrey.get(), picture, buttonWidth, boxHeight);
  grey->x = x;
  grey->y = boxHeight / 2;
  grey->effect = platform::FillEffect::Grayscale;
  control.grey = grey;
  control.quantity = pixel_font_box::newTextBox("font_4normal", "x" + tools::numberText(owned(itemId)),
                                                {.displayedLinesNum = 1, .layer = group});
  control.quantity->setPosition(x, boxHeight + 1, 0.5, 0);
  control.quantity->drawText();
  return control;
}

void setCover(Menu& menu, double height) {
  if (platform::Container* box = menu.catchButtonContainerGrey.get()) box->height = height;
}

}  // namespace

namespace parts {

// The box is centred across the screen, with the classic item centred at 31.5 of its 42 pixels and
// the pro one at 10.5. The classic item keeps its place when no pro one is owned.
void makeCatchControls(Menu& menu) {
  platform::Group* group = menu.catchGroup.get();
  group->x = width() / 2 - boxWidth / 2;
  group->y = height() - boxBottomAbove - boxHeight;
  // Height 0 hides the grey copies until a cool-down opens the cover downwards from the top.
  platform::Container* cover = platform::newContainer(group, boxWidth, 0);
  cover->anchorX = cover->anchorY = 0;
  menu.catchButtonContainerGrey = cover;
  menu.catchButton = makeButton(menu, classicItem, boxWidth * 3 / 4);
  if (owned(proItem) >= 1) menu.catchButtonPremium = makeButton(menu, proItem, boxWidth / 4);
  // The coloured pictures were added after the cover, so it has to be raised above them.
  cover->toFront();
}

void restCatchButtons(Menu& menu) {
  if (!menu.catchButton) return;
  // Shows the cover whole or not at all; the steps between come from `updateCatchCoolDown`.
  setCover(menu, coolingDown(menu) ? boxHeight : 0);
  for (std::optional<CatchButton>* control : {&menu.catchButton, &menu.catchButtonPremium})
    if (*control) rest(menu, **control);
}

}  // namespace parts

void updateCatchQuantity(long long itemId, double quantity) {
  Menu* menu = parts::open();
  if (menu == nullptr) return;
  for (std::optional<CatchButton>* control : {&menu->catchButton, &menu->catchButtonPremium})
    if (*control && (*control)->itemId == itemId)
      (*control)->quantity->setText("x" + tools::numberText(quantity));
}

void setCatchCooldown(double count) {
  Menu* menu = parts::open();
  if (menu == nullptr) return;
  if (!(count > 0)) return clearCatchCooldown();
  // Stores the length and the time left together. The screen doesn't change here: the cover and
  // opacities follow with `restCatchButtons` or the next update.
  menu->catchCoolDown = menu->catchCoolDownMax = count;
}

void updateCatchCoolDown(double remaining) {
  Menu* menu = parts::open();
  if (menu == nullptr) return;
  menu->catchCoolDown = remaining;
  // Also a sync that skips past 1, or a cool-down without a length, ends it.
  if (remaining <= 1 || !menu->catchCoolDownMax || *menu->catchCoolDownMax <= 0) {
    // Clearing comes first, since `restCatchButtons` reads the cool-down to choose the cover's
    // height and the opacity.
    clearCatchCooldown();
    return parts::restCatchButtons(*menu);
  }
  // Rounds to the nearest pixel: with 4 of 10 left, 16 * 4 / 10 = 6.4 gives a cover 6 high.
  setCover(*menu, std::floor(boxHeight * remaining / *menu->catchCoolDownMax + 0.5));
}

// Empties the values only; a caller that wants the cover gone at once must also call
// `restCatchButtons`.
void clearCatchCooldown() {
  Menu* menu = parts::open();
  if (menu == nullptr) return;
  menu->catchCoolDown.reset();
  menu->catchCoolDownMax.reset();
}

}  // namespace buttons
