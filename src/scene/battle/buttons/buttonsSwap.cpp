// The party buttons of the party list.
#include "scene/battle/buttons/buttonsSwap.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/evo_records.h"
#include "module/gui/widget.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/sound/sound_service.h"
#include "platform/transition.h"
#include "scene/battle/battle_colors.h"
#include "scene/battle/duel_view.h"

namespace {

constexpr const char* imageFolder = "scene/battle/buttons/images/";
constexpr double iconBoxWidth = 20;
constexpr double iconBoxHeight = 18;
constexpr double barsX = 30;
constexpr double pressScale = 1.2;

// A whole number of pixels of a mini bar: the share rounded up, within the bar.
double barWidth(double share) {
  // Rounding up keeps a small share visible: 0.01 of 15 is 0.15 and gives 1 pixel, 0.5 gives 8.
  // Taking off 1e-9 first stops a floating-point excess over a whole number from adding a pixel.
  return std::clamp(std::ceil(buttonsSwap::barLength * share - 1e-9), 0.0, buttonsSwap::barLength);
}

}  // namespace

std::unique_ptr<buttonsSwap> buttonsSwap::create(ButtonsSwapOptions options, platform::Group* parent) {
  std::unique_ptr<buttonsSwap> made(new buttonsSwap(std::move(options)));
  made->build(parent);
  return made;
}

buttonsSwap::~buttonsSwap() {
  remove();
}

// Builds the button at `sourceY`, where `fade` later starts its slide. The bars and the fallen
// mark must exist before `readEntry` runs, since it uses them without checking.
void buttonsSwap::build(platform::Group* parent) {
  platform::Group* own = platform::newGroup(parent);
  group = own;
  own->alpha = alpha;
  own->x = xPosition - width * anchorX;
  own->y = groupY(sourceY);
  image = widget::atTopLeft(
      platform::newImageRect(own, std::string(imageFolder) + "swap_new.png", width, height), 0, 0);
  // Null when the slot has no party entry. The button is still built then, with icon 0 and level
  // 0, and its bars keep their full length because nothing is read into them.
  const Json* shown = entry();
  platform::Container* box = platform::newContainer(own, iconBoxWidth, iconBoxHeight);
  box->anchorX = box->anchorY = 0;
  box->x = 2;
  box->y = 2;
  const auto sprite = shown != nullptr ? evo_records::spriteId(*shown) : std::nullopt;
  icon = platform::newImageRect(box, "assets/images/mon/icons/" + std::to_string(sprite.value_or(0)) + ".png",
                                iconBoxHeight, iconBoxHeight);
  icon->x = iconBoxWidth / 2;
  icon->y = iconBoxHeight / 2;
  const double lvl = shown != nullptr ? json::getNumber(*shown, "lvl") : 0;
  level = pixel_font_box::newTextBox(
      "font_4normal",
      "<span color={0.73,0.93,1}>L: " + std::to_string(static_cast<long long>(lvl)) + "</span>",
      {.textAlign = pixel_font_box::Align::Left, .displayedLinesNum = 1, .layer = own});
  level->setPosition(barsX - 1, 3, 0, 0);
  level->drawText();
  // Bars start at full length with a plain colour; `readEntry` sets their widths, and the HP bar's
  // colour by the HP left.
  const auto bar = [&](double y, platform::Color colour) {
    platform::Rect* made = widget::atTopLeft(platform::newRect(own, 0, 0, barLength, 1), barsX, y);
    made->fill = colour;
    return made;
  };
  hpBar = bar(12, battle_colors::hpGreen);
  enBar = bar(14, battle_colors::energy);
  xpBar = bar(16, battle_colors::experience);
  fallen = platform::newImageRect(own, std::string(imageFolder) + "defeated.png", 12, 12);
  fallen->x = 12;
  fallen->y = height / 2;
  fallen->isVisible = false;
  if (xpBoost) {
    platform::Image* arrow =
        platform::newImageRect(own, "assets/images/gui/icon/other/arrow_up_5x5.png", 5, 5);
    widget::atTopLeft(arrow, width - 6, 1);
  }
  if (shown != nullptr) readEntry(*shown);
  own->addTouchListener([this](const platform::TouchEvent& e) { return touch(e); });
}

// Looks the slot up afresh on each call, so the button follows changes in the duel's data. `id` is
// 1-based: in a party of six, id 1 gives index 0 and id 6 index 5, while 0 and 7 give null.
const Json* buttonsSwap::entry() const {
  const Json* user = duelView != nullptr ? duelView->player() : nullptr;
  const Json* party = user != nullptr ? json::find(*user, "party") : nullptr;
  if (party == nullptr) return nullptr;
  const std::vector<const Json*> entries = json::listed(*party);
  return id >= 1 && static_cast<size_t>(id) <= entries.size() ? entries[static_cast<size_t>(id) - 1]
                                                              : nullptr;
}

bool buttonsSwap::activeSlot() const {
  const Json* user = duelView != nullptr ? duelView->player() : nullptr;
  return user != nullptr && json::getInt(*user, "activeMonIndex") == id;
}

void buttonsSwap::readEntry(const Json& shown) {
  const double left = evo_records::hpLeft(shown);
  if (left <= 0) {
    // Images and rectangles are cast to their common base so that one loop can grey them all.
    for (platform::Shape* part :
         {static_cast<platform::Shape*>(image.get()), static_cast<platform::Shape*>(icon.get()),
          static_cast<platform::Shape*>(hpBar.get()), static_cast<platform::Shape*>(enBar.get()),
          static_cast<platform::Shape*>(xpBar.get())})
      if (part != nullptr) part->effect = platform::FillEffect::Grayscale;
    // More than decoration: `touch` reads this visibility to refuse a fallen member.
    fallen->isVisible = true;
  }
  // Without `hpMax` the full `hp` is the maximum.
  const double max = json::getNumber(shown, "hpMax", json::getNumber(shown, "hp"));
  const double next = json::getNumber(shown, "next_lvl");
  // A maximum of 0 or less gives an empty bar instead of a division by zero. With 45 of 60 HP the
  // share is 0.75, 11.25 pixels, drawn as 12.
  hpBar->width = barWidth(max > 0 ? left / max : 0);
  hpBar->fill = battle_colors::hpColor(left, max);
  // Energy counts out of 100, so 40 left gives 6 of the 15 pixels.
  enBar->width = barWidth(json::getNumber(shown, "enLeft") / 100);
  xpBar->width = barWidth(next > 0 ? json::getNumber(shown, "xp") / next : 0);
}

void buttonsSwap::fade(std::string_view mode, std::function<void()> completion) {
  platform::Group* own = group.get();
  if (own == nullptr) return;
  // The entry is read again at every fade, so HP, energy and experience are current whenever the
  // list opens or closes.
  if (const Json* shown = entry()) readEntry(*shown);
  // Set directly, as the slides below run along y only. By default the active slot stands at 8 and
  // the others at 2.
  own->x = (activeSlot() ? activeX : xPosition) - width * anchorX;
  platform::transition::cancel(own);
  // Set before any slide starts, so `shown()` already answers true while the button is still
  // moving in, and false as soon as it starts to leave.
  showing = mode == "in" || mode == "outHalf";
  if (mode == "in") {
    changeButtonState("small");
    // Only the slides carry the completion. Going to half opacity or back from it takes effect at
    // once and doesn't run it.
    if (!transparent)
      return button_press::slide(*own, button_press::Axis::y, groupY(yPosition), 1, std::move(completion));
    transparent = false;
    own->alpha = 1;
    return;
  }
  if (mode == "outHalf") {
    transparent = true;
    own->alpha = 0.5;
    return;
  }
  // Leaving also ends the half-opacity state, so that the next "in" slides from `sourceY` again
  // instead of just turning opaque in place.
  transparent = false;
  press.release();
  button_press::slide(*own, button_press::Axis::y, groupY(sourceY), 0, std::move(completion));
}

void buttonsSwap::changeButtonState(std::string_view state) {
  if (platform::Group* own = group.get()) own->xScale = own->yScale = state == "big" ? pressScale : 1;
}

bool buttonsSwap::touch(const platform::TouchEvent& event) {
  platform::Group* own = group.get();
  if (!press.tap(*own, event, [this](std::string_view state) { changeButtonState(state); })) return true;
  sound_service::playSound("tap");
  // The active member, a fallen one, a blocked button and one not yet fully opaque give the tap
  // sound but choose nothing. Otherwise the callback gets the 1-based slot.
  if (own->alpha >= 1 && !activeSlot() && !fallen->isVisible && !blocked) widget::invoke(onEnded, id);
  return true;
}

// May run twice, by hand and from the destructor: the second call finds the text and the handle
// already empty.
void buttonsSwap::remove() {
  level.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = {};
}
