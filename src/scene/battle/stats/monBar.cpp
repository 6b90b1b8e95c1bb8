/*
 * Draws one side's trainer bar in a single display group and keeps handles to the parts that
 * change later. create() builds everything at once, transparent and with the party slots covered;
 * the later calls only switch visibility, width or alpha on those parts. Crosses are worked out
 * inside fade("in") and only for slots already uncovered, so uncover() has to come before the fade
 * that should show them. A fade out starts a timer that hides the ready text, and this timer is
 * also listed in the shared data under a key made from the side. remove() stops that timer before
 * it takes the display objects down.
 */
#include "scene/battle/stats/monBar.h"

#include <algorithm>
#include <array>
#include <utility>

#include "data/data.h"
#include "data/evo_records.h"
#include "module/gui/widget.h"
#include "module/language_table.h"
#include "module/pixelFont/pixel_font_box.h"

namespace {

using pixel_font_box::Align;

constexpr const char* imageFolder = "scene/battle/stats/images/";
constexpr double fadeMs = 500;
constexpr double frameWidth = 89;
constexpr double frameHeight = 17;
constexpr double frameTop = 8;  // below the name line
constexpr double slotStep = 17;
constexpr double firstSlotX = frameWidth / 2 - 2 * slotStep;
constexpr double slotY = frameTop + frameHeight / 2;
constexpr double iconSide = 15;
constexpr double markSide = 13;
constexpr double crossAlpha = 0.8;
constexpr double timerTop = frameTop + frameHeight + 1;
constexpr double readyTop = timerTop + 2;
constexpr double readyWidth = 30;
constexpr double sideShift = 3;  // each bar stands this far out towards its own edge
constexpr platform::Color timerColor{0.93, 0.55, 0.23, 1};
constexpr const char* ownNameTag = "<username></username>";

struct ReadyText {
  std::string_view language;
  std::string_view text;
};
constexpr std::array<ReadyText, 13> readyTexts{{{"EN-US", "Ready!"},
                                                {"EN-GB", "Ready!"},
                                                {"DE", "Bereit!"},
                                                {"ES", "¡Listo!"},
                                                {"FR", "Prêt!"},
                                                {"IT", "Pronti!"},
                                                {"NL", "Klaar!"},
                                                {"PT-PT", "Prontos!"},
                                                {"PT-BR", "Prontos!"},
                                                {"RU", "Готово!"},
                                                {"SV", "Klart!"},
                                                {"PL", "Gotowy!"},
                                                {"TR", "Herkese hazır!"}}};

// Gives icons, covers, crosses and empty marks the same centre for a slot, so that pictures of
// different sides (15 and 13) still line up.
platform::Image* slotImage(platform::Group& own, const std::string& path, double side, int slot) {
  platform::Image* made = platform::newImageRect(&own, path, side, side);
  made->x = firstSlotX + slotStep * (slot - 1);
  made->y = slotY;
  return made;
}

// The party entry at a 1-based slot, or nullptr.
const Json* entryAt(const Json* party, int slot) {
  if (party == nullptr) return nullptr;
  const std::vector<const Json*> entries = json::listed(*party);
  // The lower bound is tested before the cast, since a slot of 0 or less would turn into a huge
  // index. With three entries, slots 4 and 5 give nullptr.
  return slot >= 1 && static_cast<size_t>(slot) <= entries.size() ? entries[static_cast<size_t>(slot) - 1]
                                                                  : nullptr;
}

// The species' own picture: the bar never shows a variant.
std::string iconPath(const Json& entry) {
  const Json* species = evo_records::speciesOf(entry);
  // An entry whose species isn't found falls back to sprite 0, so the path is still well formed
  // and ends in 0.png.
  const long long sprite = species != nullptr ? json::getInt(*species, "sprite_id") : 0;
  return "assets/images/mon/icons/" + std::to_string(sprite) + ".png";
}

}  // namespace

std::unique_ptr<monBar> monBar::create(MonBarOptions options, platform::Group* parent) {
  // The constructor is private, which rules out std::make_unique here.
  std::unique_ptr<monBar> made(new monBar(std::move(options)));
  made->build(parent);
  return made;
}

monBar::~monBar() {
  // remove() may already have been called by the owner; a second run finds the texts and the group
  // gone and changes nothing more.
  remove();
}

void monBar::build(platform::Group* parent) {
  platform::Group* own = platform::newGroup(parent);
  group = own;
  own->alpha = 0;
  platform::Image* frame =
      platform::newImageRect(own, std::string(imageFolder) + "monBar.png", frameWidth, frameHeight);
  widget::atTopLeft(frame, 0, frameTop);
  if (trainer == "player") {
    // Mirrored about its own middle.
    frame->anchorX = 0.5;
    // With the anchor in the middle, x has to be 44.5 for the picture to cover 0 to 89 again.
    // Flipping it about its left edge would throw it out to the left of the group.
    frame->x = frameWidth / 2;
    frame->xScale = -1;
  }
  makeTexts(*own);
  platform::Rect* timer = platform::newRect(own, 0, 0, baseWidth, 1);
  widget::atTopLeft(timer, (frameWidth - baseWidth) / 2, timerTop);
  timer->fill = timerColor;
  swapTimerBar = timer;
  makeSlots(*own);
  // Moves the player's bar 3 to the right and the other side's 3 to the left of the position asked
  // for: an xPosition of 100 becomes 103 or 97.
  const double shift = trainer == "player" ? sideShift : -sideShift;
  setPosition(xPosition + shift, yPosition + 0.5, anchorX, anchorY);
}

void monBar::makeTexts(platform::Group& own) {
  const bool player = trainer == "player";
  const Align align = player ? Align::Right : Align::Left;
  const std::string shownName =
      name == ownNameTag ? json::getString(json::getObject(data().playerData, "misc"), "user_name") : name;
  // Names are what players typed: no markup.
  TextName = pixel_font_box::newTextBox("font_5normal_outlined", shownName,
                                        {.width = frameWidth,
                                         .textAlign = align,
                                         .wordSpacing = 3,
                                         .displayedLinesNum = 1,
                                         .layer = &own,
                                         .literal = true,
                                         .textCutOff = true,
                                         .textCutOffText = "..."});
  TextName->setPosition(0, 0, 0, 0);
  TextName->drawText();
  // Made without a drawText() call, unlike the name above; showReady() draws it when it is wanted.
  readyText = pixel_font_box::newTextBox("font_5normal",
                                         language_table::pick(readyTexts, data().playerLanguage()).text,
                                         {.width = readyWidth,
                                          .textAlign = align,
                                          .displayedLinesNum = 1,
                                          .layer = &own,
                                          .textCutOff = true,
                                          .textCutOffText = "..."});
  readyText->setPosition(player ? frameWidth : 0, readyTop, player ? 1 : 0, 0);
}

void monBar::makeSlots(platform::Group& own) {
  for (int slot = 1; slot <= slots; ++slot) {
    const Json* entry = entryAt(party, slot);
    // A party shorter than five leaves this slot with an empty mark and no icon, cover or cross.
    // Its three handles stay empty, which is why uncover() and fade() test them.
    if (entry == nullptr) {
      empty.push_back(slotImage(own, std::string(imageFolder) + "empty_new.png", markSide, slot));
      continue;
    }
    const size_t at = static_cast<size_t>(slot) - 1;
    platform::Image* icon = slotImage(own, iconPath(*entry), iconSide, slot);
    icon->isVisible = false;
    monIcon[at] = icon;
    hideIcon[at] = slotImage(own, std::string(imageFolder) + "hidden_new.png", markSide, slot);
    platform::Image* cross = slotImage(own, std::string(imageFolder) + "cross_new.png", markSide, slot);
    cross->alpha = crossAlpha;
    cross->isVisible = false;
    crossIcon[at] = cross;
  }
}

void monBar::fade(std::string_view direction, std::function<void()> callback) {
  platform::Group* own = group.get();
  if (own == nullptr) return;
  // Any word but "in" lands here. The callback isn't run on this path.
  if (direction != "in") {
    platform::transition::to(own, {.time = fadeMs, .alpha = 0});
    // A second fade out replaces the timer of the first, so a single one is pending per bar. It
    // captures this, and remove() cancels it before the bar goes.
    hideReady.cancel();
    hideReady = platform::timer::performWithDelay(fadeMs,
                                                  [this](const platform::TimerEvent&) {
                                                    // The flag outlives the hide() call: a showReady()
                                                    // that comes after the fade reads it and keeps the
                                                    // text hidden.
                                                    readyHidden = true;
                                                    if (readyText) readyText->hide();
                                                  },
                                                  {.owner = own});
    data().timers.named[hideReadyTimer()] = hideReady;
    return;
  }
  for (int slot = 1; slot <= slots; ++slot) {
    const size_t at = static_cast<size_t>(slot) - 1;
    const Json* entry = entryAt(party, slot);
    // A fallen evo that hasn't been shown yet gets no cross, because that would give away what
    // lies under the cover.
    const bool uncovered = monIcon[at] && monIcon[at]->isVisible;
    // hp_left is read from the party record at the time of the fade. A missing value counts as 1,
    // so an entry without it is taken as alive.
    if (entry != nullptr && uncovered && json::getNumber(*entry, "hp_left", 1) <= 0 && crossIcon[at])
      crossIcon[at]->isVisible = true;
  }
  platform::transition::to(
      own, {.time = fadeMs, .alpha = 1, .onComplete = [callback] { widget::invoke(callback); }});
}

void monBar::showReady() {
  if (!readyText) return;
  readyText->drawText();
  // Hiding comes after drawing so that the drawn letters follow the flag as well.
  readyText->hide(readyHidden);
}

void monBar::uncover(int slot) {
  if (slot < 1 || slot > slots) return;
  const size_t at = static_cast<size_t>(slot) - 1;
  if (platform::Image* icon = monIcon[at].get()) icon->isVisible = true;
  // The icon is switched on while its cover only turns transparent; fade() later reads the icon's
  // isVisible as the sign that the slot is uncovered.
  if (platform::Image* cover = hideIcon[at].get()) cover->alpha = 0;
}

void monBar::updateSwapTimerBar(double max, double current) {
  platform::Rect* bar = swapTimerBar.get();
  if (bar == nullptr) return;
  // With max 10 and current 2.5 the width is 87 - 8.7 * 2.5 = 65.25. The clamp keeps it between 0
  // and 87 when current runs past either end, and the test on max avoids a division by zero and a
  // clamp with crossed bounds.
  bar->width = max > 0 ? baseWidth - baseWidth / max * std::clamp(current, 0.0, max) : baseWidth;
}

void monBar::setPosition(double x, double y, double anchorX, double anchorY) {
  // The anchors here are the parameters, which hide the option fields of the same name; width and
  // height are the fields, 32 by 32 unless the options say otherwise, not the size of the frame.
  if (platform::Group* own = group.get()) widget::setPosition(*own, width, height, {x, y, anchorX, anchorY});
}

void monBar::setVisibility(double alpha) {
  if (platform::Group* own = group.get()) widget::setVisibility(*own, alpha, false);
}

void monBar::cancelHideReady() {
  // Cancelled before the lookup below, so that this bar's own entry counts as inactive there and
  // is erased. The key depends on the side alone, so two bars of one side share it.
  hideReady.cancel();
  // The entry goes with this bar's timer; a newer bar's running one stays.
  auto& named = data().timers.named;
  if (const auto found = named.find(hideReadyTimer()); found != named.end() && !found->second.isActive())
    named.erase(found);
}

void monBar::remove() {
  cancelHideReady();
  TextName.reset();
  readyText.reset();
  // Clearing the handle alone would leave the group on the display, so it is removed first.
  if (platform::Group* own = group.get()) own->removeSelf();
  group = {};
}
