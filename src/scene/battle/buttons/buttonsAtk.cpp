// The attack button: its parts, the checks of its slot and its tap with the
// one-button queue.
#include "scene/battle/buttons/buttonsAtk.h"

#include <string>

#include "data/data.h"
#include "data/evo_records.h"
#include "module/gui/widget.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/sound/sound_service.h"
#include "module/tools.h"
#include "platform/utf8.h"
#include "scene/battle/battle_colors.h"
#include "scene/battle/buttons/atk_preview.h"
#include "scene/battle/duel_view.h"

namespace {

// Shows one slot of the active evo's attack pool and decides whether a tap sends the attack or
// queues it. A fade in reads the slot anew, then runs the energy, damage and hoard checks, which
// do nothing while the button is locked. A tap without enough energy sets attackSet, and a later
// enCheck() calls onEnded once the energy reaches the cost. The static reference list joins the
// buttons, so that taking the queue on one clears it on the others. Duel data is looked up again
// for each check instead of being stored.
constexpr const char* imageFolder = "scene/battle/buttons/images/";
constexpr double fillerX = 22;
constexpr double fillerHeight = 19;
constexpr double iconSide = 13;
constexpr double iconX = 11;  // the icon's centre, inside the left blend
constexpr double nameX = 24;
constexpr double nameWidth = 54;
constexpr double valuesY = 17;
constexpr double valueStep = 17;  // an icon and its number
constexpr double pressScale = 1.1;

// Holds plain pointers by slot and owns nothing; create() enters a button and its destructor takes
// it out.
std::map<int, buttonsAtk*>& references() {
  static std::map<int, buttonsAtk*> list;
  return list;
}

std::string image(std::string_view name) {
  return std::string(imageFolder) + std::string(name);
}

// Falls back to the EN-US name when the player's language has none, and gives an empty string when
// the record has no name object.
std::string attackName(const Json& attack) {
  const Json* names = json::find(attack, "attack_name");
  if (names == nullptr || !names->is_object()) return "";
  std::string name = json::getString(*names, data().playerLanguage());
  if (name.empty()) name = json::getString(*names, "EN-US");
  return platform::utf8::upper(name);
}

// A value that is neither above nor below its base keeps the font's plain colour.
std::string shaded(const std::string& number, atk_preview::Shade shade) {
  if (shade == atk_preview::Shade::above) return battle_colors::coloured(number, battle_colors::above);
  if (shade == atk_preview::Shade::below) return battle_colors::coloured(number, battle_colors::below);
  return number;
}

const Json* effectOf(const Json& evo, std::string_view key) {
  const Json* effects = json::find(evo, "effect");
  return effects != nullptr && effects->is_object() ? json::find(*effects, key) : nullptr;
}

}  // namespace

// Registers the button under its slot, replacing an earlier one there. The list does not own it,
// so the caller must keep the returned pointer for as long as the button is needed.
std::unique_ptr<buttonsAtk> buttonsAtk::create(ButtonsAtkOptions options, platform::Group* parent) {
  std::unique_ptr<buttonsAtk> made(new buttonsAtk(std::move(options)));
  made->build(parent);
  references()[made->id] = made.get();
  return made;
}

const std::map<int, buttonsAtk*>& buttonsAtk::buttonReferenceList() {
  return references();
}

buttonsAtk::~buttonsAtk() {
  remove();
  const auto found = references().find(id);
  // A newer button may already hold this slot, because create() registers it before the old one is
  // destroyed. Only an entry that still points here is erased.
  if (found != references().end() && found->second == this) references().erase(found);
}

// Builds the button hidden and locked, with an empty icon and no values; the first fade("in")
// fills it from the slot.
void buttonsAtk::build(platform::Group* parent) {
  platform::Group* own = platform::newGroup(parent);
  group = own;
  own->alpha = alpha;
  widget::atTopLeft(platform::newImageRect(own, image("atk.png"), width, height), 0, 0);
  platform::Image* blend = platform::newImageRect(own, image("atk_icon_blend.png"), 18, 21);
  blend->x = iconX;
  blend->y = height / 2;
  blend->alpha = 0.7;
  // The bar starts with width 0, and enCheck() sets its width from the energy and the cost.
  platform::Rect* bar = widget::atTopLeft(platform::newRect(own, 0, 0, 0, fillerHeight), fillerX, 3);
  bar->fill = {0, 0, 0, 0.3};
  filler = bar;
  nameText = pixel_font_box::newTextBox("font_4normal", "",
                                        {.width = nameWidth,
                                         .textAlign = pixel_font_box::Align::Left,
                                         .displayedLinesNum = 1,
                                         .layer = own,
                                         .textCutOff = true,
                                         .textCutOffText = "..."});
  nameText->setPosition(nameX, 4, 0, 0);
  nameText->drawText();
  makeValues(*own);
  selector = widget::atTopLeft(platform::newImageRect(own, image("atk_selector.png"), width, height), 0, 0);
  selector->isVisible = false;
  replaceIcon(image("attackIcons/empty.png"));
  // The listener holds this object's address, so the group must be removed before the object goes;
  // the destructor does that through remove().
  own->addTouchListener([this](const platform::TouchEvent& e) { return touch(e); });
  setPosition(xPosition, yPosition);
  showValues(false);
}

// Sets three icon and number pairs 17 units apart, with the icons at x = 26, 43 and 60. Each
// number starts 3.5 units to the right of its icon and has 11 units of width.
void buttonsAtk::makeValues(platform::Group& own) {
  const auto value = [&](const char* picture, double x, std::unique_ptr<pixel_font_box::TextBox>& text) {
    platform::Image* made = platform::newImageRect(&own, image(picture), 5, 5);
    made->x = x;
    made->y = valuesY;
    text = pixel_font_box::newTextBox("font_4normal", "",
                                      {.width = valueStep - 6,
                                       .textAlign = pixel_font_box::Align::Left,
                                       .displayedLinesNum = 1,
                                       .layer = &own});
    text->setPosition(x + 3.5, valuesY, 0, 0.5);
    text->drawText();
    return made;
  };
  dmgIcon = value("dmg.png", nameX + 2, dmgText);
  enIcon = value("enCost.png", nameX + 2 + valueStep, enText);
  hoardIcon = value("hoard.png", nameX + 2 + 2 * valueStep, hoardText);
  setText(hoardText.get(), "0");
}

// ---- reading the slot ----

const Json* buttonsAtk::ownEvo() const {
  const Json* user = duelView != nullptr ? duelView->player() : nullptr;
  return user != nullptr ? DuelView::activeEvo(*user) : nullptr;
}

// Slots count from 1 and the pool from 0, so slot 4 reads entry 3. A missing pool, a pool that is
// too short, an entry that is no integer and an id of 0 or less all count as an empty slot.
std::optional<long long> buttonsAtk::attackId() const {
  const Json* evo = ownEvo();
  const Json* pool = evo != nullptr ? json::find(*evo, "attack_pool") : nullptr;
  if (pool == nullptr) return std::nullopt;
  const std::vector<const Json*> slots = json::listed(*pool);
  if (id < 1 || static_cast<size_t>(id) > slots.size()) return std::nullopt;
  const auto attack = json::asInteger(*slots[static_cast<size_t>(id) - 1]);
  return attack && *attack > 0 ? attack : std::nullopt;
}

// Null for an empty slot and also for an id without a catalog entry; the checks treat both the
// same way.
const Json* buttonsAtk::attack() const {
  const auto slot = attackId();
  return slot ? evo_records::attack(*slot) : nullptr;
}

// ---- fading and the checks ----

void buttonsAtk::fade(std::string_view mode) {
  platform::Group* own = group.get();
  if (own == nullptr) return;
  // Locks the button but leaves attackSet alone, so a queued attack outlasts the fade and can fire
  // at the next "in".
  if (mode != "in") {
    locked = true;
    own->alpha = mode == "outHalf" ? 0.5 : 0;
    // Ends a press under way and returns the button to its normal size, so it does not stay
    // enlarged when it fades.
    press.release();
    changeButtonState("small");
    return;
  }
  // Must run before the checks: it unlocks the button and sets a first cost, and enCheck() returns
  // at once without either.
  loadSlot();
  if (platform::Image* front = frontBlend.get()) front->toFront();
  // Cleared just before the check, so the flag tells of this call and not of an earlier one.
  fired = false;
  enCheck();
  // A queued attack that fired here half-faded the menu, this button too.
  if (fired) return;
  dmgCheck();
  hoardCheck();
  own->alpha = 1;
}

void buttonsAtk::loadSlot() {
  const Json* evo = ownEvo();
  const Json* entry = attack();
  // An empty slot still fades in to full opacity, but it stays locked and has no cost, so a tap on
  // it sends nothing.
  if (evo == nullptr || entry == nullptr) {
    locked = true;
    currentEnCost.reset();
    showValues(false);
    setText(nameText.get(), "");
    return replaceIcon(image("attackIcons/empty.png"));
  }
  currentAtkDmg = atk_preview::baseDamage(*entry, *evo);
  // The record's plain cost; enCheck() replaces it with the cost worked out for this evo.
  currentEnCost = json::getNumber(*entry, "en_cost");
  setText(nameText.get(), attackName(*entry));
  locked = false;
  showValues(true);
  // attackId() has a value here, because attack() could not have found an entry without one.
  replaceIcon(image("attackIcons/" + std::to_string(*attackId()) + ".png"));
}

void buttonsAtk::showValues(bool shown) {
  for (platform::DisplayObject* part : {static_cast<platform::DisplayObject*>(filler.get()),
                                        static_cast<platform::DisplayObject*>(dmgIcon.get()),
                                        static_cast<platform::DisplayObject*>(enIcon.get())})
    if (part != nullptr) part->isVisible = shown;
  for (pixel_font_box::TextBox* text : {dmgText.get(), enText.get()})
    if (text != nullptr) text->hide(!shown);
  // Hides the hoard parts but never shows them; hoardCheck() decides that by the kind of attack.
  if (!shown) {
    if (hoardIcon) hoardIcon->isVisible = false;
    if (hoardText) hoardText->hide();
  }
}

void buttonsAtk::replaceIcon(const std::string& path) {
  platform::Group* own = group.get();
  if (own == nullptr) return;
  // The same picture is kept, so a fade in with an unchanged slot builds no new images.
  if (icon && icon->path == path) return;
  if (platform::Image* old = icon.get()) old->removeSelf();
  platform::Image* made = platform::newImageRect(own, path, iconSide, iconSide);
  made->x = iconX;
  made->y = height / 2;
  icon = made;
  // The front blend has to lie over the icon, so it is made again after each new icon.
  if (platform::Image* old = frontBlend.get()) old->removeSelf();
  platform::Image* front = platform::newImageRect(own, image("atk_icon_blend.png"), 18, 21);
  front->x = iconX;
  front->y = height / 2;
  front->alpha = 0.25;
  frontBlend = front;
}

void buttonsAtk::enCheck() {
  const Json* evo = ownEvo();
  const Json* entry = attack();
  if (locked || !currentEnCost || evo == nullptr || entry == nullptr) return;
  // Worked out at every check, so a changed cost shows without loading the slot again.
  currentEnCost = atk_preview::energyCost(*entry, *attackId(), *evo);
  const double enLeft = json::getNumber(*evo, "enLeft");
  const std::string cost = tools::numberText(*currentEnCost);
  if (filler) filler->width = atk_preview::fillerWidth(enLeft, *currentEnCost);
  // With a cost of 3 and 2 energy left, the number takes the "below" colour and the queue waits.
  // At 3 energy the number turns plain and a queued attack fires.
  if (enLeft >= *currentEnCost) {
    setText(enText.get(), cost);
    if (!attackSet) return;
    // The queue is let go and the flag set before the callback runs, because the callback fades
    // the menu and a queue still set could fire a second time.
    clearQueue();
    fired = true;
    widget::invoke(onEnded, id);
    return;
  }
  setText(enText.get(), battle_colors::coloured(cost, battle_colors::below));
}

void buttonsAtk::dmgCheck() {
  const Json* evo = ownEvo();
  const Json* entry = attack();
  if (locked || evo == nullptr || entry == nullptr) return;
  const Json* species = evo_records::speciesOf(*evo);
  // duelView cannot be null here, since ownEvo() found an evo through it.
  const Json* foeUser = duelView->opponent();
  const Json* foe = foeUser != nullptr ? DuelView::activeEvo(*foeUser) : nullptr;
  const Json* environment = json::find(duelView->duel, "environment");
  // The preview takes species and environment by reference, so an empty object stands in for a
  // missing one. It is static and outlives the call.
  static const Json none = Json::object();
  const atk_preview::Damage damage = atk_preview::dmgCheck(
      {*entry, *evo, species != nullptr ? *species : none, foe, environment != nullptr ? *environment : none},
      currentAtkDmg);
  toShowDmg = damage.value;
  setText(dmgText.get(), shaded(tools::numberText(damage.value), damage.shade));
}

void buttonsAtk::hoardCheck() {
  const Json* evo = ownEvo();
  const Json* entry = attack();
  if (locked || evo == nullptr || entry == nullptr) return;
  const bool shown = atk_preview::hoardType(*entry);
  if (hoardIcon) hoardIcon->isVisible = shown;
  if (hoardText) hoardText->hide(!shown);
  if (!shown) return;
  const Json* hoard = effectOf(*evo, "hoard");
  // Without a hoard effect the count is a "0" in the "below" colour, and tap() then refuses the
  // attack.
  setText(hoardText.get(), hoard != nullptr
                               ? battle_colors::coloured(tools::numberText(json::getNumber(*hoard, "uses")),
                                                         battle_colors::above)
                               : battle_colors::coloured("0", battle_colors::below));
}

void buttonsAtk::setText(pixel_font_box::TextBox* box, const std::string& text) {
  // Unchanged text is skipped, which spares the box a needless update at each check.
  if (box != nullptr && box->text != text) box->setText(text);
}

// ---- the tap and the queue ----

bool buttonsAtk::touch(const platform::TouchEvent& event) {
  platform::Group* own = group.get();
  // Only a fully shown button may start a command; at 0.5 after "outHalf" the touch is still
  // consumed.
  const bool full = own->alpha >= 1;
  const auto look = [this](std::string_view state) { changeButtonState(state); };
  if (!press.tap(*own, event, look, full) || own->alpha < 1) return true;
  sound_service::playSound(touchSound);
  // A locked button at full opacity, such as one with an empty slot, plays its sound but goes no
  // further.
  if (onEnded && !locked) tap();
  return true;
}

void buttonsAtk::tap() {
  const Json* evo = ownEvo();
  const Json* entry = attack();
  if (evo == nullptr || entry == nullptr || !currentEnCost) return;
  bool emptyHanded = false;
  if (atk_preview::hoardType(*entry)) {
    hoardCheck();
    const Json* hoard = effectOf(*evo, "hoard");
    // A hoard attack with no uses left is neither sent nor queued, however much energy there is.
    emptyHanded = hoard == nullptr || !(json::getNumber(*hoard, "uses") > 0);
  }
  const double enLeft = json::getNumber(*evo, "enLeft");
  if (enLeft >= *currentEnCost) {
    if (emptyHanded) return;
    // A direct attack drops every queue first, so a waiting one cannot fire after it.
    for (const auto& [slot, button] : references()) button->clearQueue();
    widget::invoke(onEnded, id);
    // If the callback has locked the button, as the menu's half fade does, this check returns at
    // once.
    return enCheck();
  }
  if (!emptyHanded) takeQueue(enLeft);
}

// Keeps at most one button queued by clearing the others first. A second tap on the queued button
// leaves it queued.
void buttonsAtk::takeQueue(double enLeft) {
  for (const auto& [slot, button] : references())
    if (button != this) button->clearQueue();
  attackSet = true;
  if (selector) selector->isVisible = true;
  if (filler) filler->width = atk_preview::fillerWidth(enLeft, *currentEnCost);
}

void buttonsAtk::clearQueue() {
  attackSet = false;
  if (selector) selector->isVisible = false;
}

// An anchor that is not given falls back to the one from the options.
void buttonsAtk::setPosition(double x, double y, std::optional<double> ax, std::optional<double> ay) {
  if (platform::Group* own = group.get())
    widget::setPosition(*own, width, height, {x, y, ax.value_or(anchorX), ay.value_or(anchorY)});
}

void buttonsAtk::changeButtonState(std::string_view state) {
  platform::Group* own = group.get();
  if (own == nullptr) return;
  const double scale = state == "big" ? pressScale : 1;
  // Grows about its centre.
  const double grow = (scale - own->xScale) * 0.5;
  own->x -= width * grow;
  own->y -= height * grow;
  own->xScale = own->yScale = scale;
}

void buttonsAtk::remove() {
  // The text boxes go before the group they were drawn in. Clearing the handle afterwards lets the
  // destructor call this again without effect.
  for (auto* text : {&nameText, &dmgText, &enText, &hoardText}) text->reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = {};
}
