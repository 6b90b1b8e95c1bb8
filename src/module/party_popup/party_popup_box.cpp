// The party item popup's card and the item's use on its evo.
#include "module/party_popup/party_popup_box.h"

#include "data/data.h"
#include "data/evo_records.h"
#include "data/item_records.h"
#include "data/pending_reply.h"
#include "menu/inventory/panel_listing/panel_listing.h"
#include "menu/mon_detail/mon_box/mon_box.h"
#include "module/gui/widget.h"
#include "module/net/client.h"
#include "module/party_popup/party_popup.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/sound/sound_service.h"
#include "module/text_color.h"
#include "module/tools.h"
#include "platform/transition.h"

namespace {

using pixel_font_box::Align;

// Virtual pixels.
constexpr double portraitHeight = 28;
constexpr double iconSide = 38;
constexpr double levelRight = 2;
constexpr double nameTop = 30;
constexpr double nameMargin = 6;
constexpr double heartTop = 39;
constexpr double heartSide = 5;
constexpr double sideMargin = 4;
constexpr double barTop = 48;
constexpr double barHeight = 2;
constexpr platform::Color barFrame{0.2, 0.15, 0.1, 1};

// The health request waiting for its reply.
PendingReply& healthSent() {
  // One wait shared by all cards, so a second health use is refused on every card, also in a popup
  // opened later, until the reply comes.
  static PendingReply pending;
  return pending;
}

// The replies stay installed after the popup closes, so late replies still count.
HandlerToken& healthHandler() {
  static HandlerToken token;
  return token;
}
HandlerToken& boostHandler() {
  static HandlerToken token;
  return token;
}

// The party's record of that evo, or nullptr.
Json* partyEvo(const Json& uniqueId) {
  // The pointer leads into the live party data, so writing through it changes the record itself.
  // Entries that are not objects are skipped, and the first match wins.
  Json& party = data().playerParty;
  if (!party.is_array()) return nullptr;
  for (Json& evo : party)
    if (evo.is_object() && item_records::field(evo, "unique_id") == uniqueId) return &evo;
  return nullptr;
}

// What a use changes, whether or not its card is still shown.
struct Use {
  // Copied into the reply handler, because the card may be gone when the reply comes. The bag and
  // the card are held as handles and must be tested for null at each use.
  Json itemId;
  Json uniqueId;
  SetCommanderView setCommanderView;
  SetInventoryView setInventoryView;
  platform::Handle<CheckoutBag> bag;
  platform::Handle<party_popup_box> card;
};

// One unit fewer; the bag shows the new count while it is open. True when
// the last unit went.
bool spendUnit(const Use& use) {
  // The unit is taken first, so the lookup after it tells whether one is left: no record means the
  // last one went.
  item_records::take(use.itemId, 1);
  const Json* record = item_records::owned(use.itemId);
  CheckoutBag* bag = use.bag.get();
  if (bag == nullptr) return record == nullptr;
  // With no record left there is no count to refresh, so the bag's view is set anew instead.
  if (record == nullptr) {
    widget::invoke(use.setInventoryView, 1, std::string("all"), false);
    return true;
  }
  const Json* entry = item_records::catalogEntry(use.itemId);
  widget::invoke(use.setCommanderView, entry, record);
  const long long left = json::getInt(*record, "quantity");
  if (panel_listing* list = bag->listing()) list->refreshQuantity(use.itemId, left);
  return false;
}

// A reply without a "health" object changes nothing: no unit is spent and the card stays as it
// was.
void applyHealth(const Use& use, const Json& reply) {
  const Json* health = json::find(reply, "health");
  if (health == nullptr || !health->is_object()) return;
  const Json& newHp = item_records::field(*health, "hp_left");
  Json* evo = partyEvo(use.uniqueId);
  // Read before the record is overwritten, as the card counts up from this value. An evo no longer
  // in the party counts from 0.
  const double oldHp = evo != nullptr ? json::getNumber(*evo, "hp_left") : 0;
  if (evo != nullptr) (*evo)["hp_left"] = newHp;
  if (const auto& hud = data().headUpDisplay) hud->updateSummonIcon();
  const bool last = spendUnit(use);
  sound_service::playSound("hpUp");
  // The card is looked up only after the unit is spent, since the view callbacks called there may
  // close the popup.
  if (party_popup_box* card = use.card.get()) {
    // Must be set before the count-up starts, because its last tick reads the flag to close the
    // popup.
    if (last && card->popupRef != nullptr) card->popupRef->isEmpty = true;
    card->afterHealth(oldHp, json::asNumber(newHp).value_or(0));
  }
}

void applyBoost(const Use& use, const Json& reply) {
  const Json& time = item_records::field(reply, "time");
  // A missing, non-numeric or zero time means no boost was given, so no unit is spent.
  if (json::asNumber(time).value_or(0) == 0) return;
  if (party_popup_box* card = use.card.get()) card->afterBoost(time);
  const bool last = spendUnit(use);
  sound_service::playSound("hpUp");
  if (Json* evo = partyEvo(use.uniqueId)) (*evo)["xp_boost"] = time;
  // Looked up again, because spending the unit may have closed the popup since the first lookup.
  // There is no count-up to wait for here, so the last unit closes the popup at once.
  if (party_popup_box* card = use.card.get(); last && card != nullptr && card->popupRef != nullptr)
    card->popupRef->remove();
}

// Sends one unit's use; the reply ends the wait and goes to `apply`, also
// after the card has gone.
void sendUse(party_popup_box& card, const std::string& action, HandlerToken& handler, PendingReply& pending,
             void (*apply)(const Use&, const Json&)) {
  const auto& link = client::socket();
  const Json* record = item_records::owned(card.itemId);
  // Leaves before the wait starts; otherwise a use that was not sent would block later ones.
  if (!link || record == nullptr) return;
  const Use use{.itemId = card.itemId,
                .uniqueId = item_records::field(card.monData, "unique_id"),
                .setCommanderView = card.setCommanderView,
                .setInventoryView = card.setInventoryView,
                .bag = card.inventoryRef,
                .card = &card};
  pending.start();
  // Binding replaces the action's earlier handler, and the token then held lets go without
  // touching the new one. The use is captured by copy but the wait by reference, so the wait must
  // outlive the handler.
  handler = link->functionList().bind(action, [use, apply, &pending](Json& reply) {
    // Ended before the reply is judged, so a refused use also frees the cards for another try.
    pending.finish();
    apply(use, reply);
  });
  link->send({{"action", action},
              {"space", "user"},
              {"unique_id", use.uniqueId},
              {"item_id", card.itemId},
              {"inventoryId", item_records::field(*record, "inventory_id")}});
}

}  // namespace

bool party_popup_box::healthPending() {
  return healthSent().waiting();
}

std::unique_ptr<party_popup_box> party_popup_box::create(PartyPopupBoxOptions options,
                                                         platform::Group& parent) {
  std::unique_ptr<party_popup_box> made(new party_popup_box(std::move(options)));
  made->build(parent);
  return made;
}

party_popup_box::~party_popup_box() {
  life.end();
  remove();
}

void party_popup_box::build(platform::Group& parent) {
  platform::Group* own = platform::newGroup(&parent);
  group = own;
  own->x = xPosition;
  own->y = yPosition;
  box = class_box::create({.width = width, .height = height, .sheetImageName = "mon_box_sheet"}, own);
  selector =
      class_box::create({.width = width, .height = height, .sheetImageName = "mon_box_selected_sheet"}, own);
  // Hidden until a touch begins on the card.
  selector->group->isVisible = false;
  makePortrait();
  makeTexts();
  // Must follow makeTexts: it ends in showHealth, which writes to the health text without testing
  // that it exists.
  makeBar();
  showBoost(json::find(monData, "xp_boost") != nullptr && evo_records::boostLeft(monData) > 0);
  // The card takes every touch, so the backdrop under it does not close the popup.
  platform::Rect* cover = widget::atTopLeft(platform::newRect(own, 0, 0, width, height), 0, 0);
  // Invisible but hit-testable, so it catches touches without drawing anything. It comes last to
  // lie over the other parts.
  cover->isVisible = false;
  cover->isHitTestable = true;
  cover->addTouchListener([this](const platform::TouchEvent& event) { return touch(event); });
}

void party_popup_box::makePortrait() {
  platform::Group* own = group.get();
  platform::Rect* shade = widget::atTopLeft(platform::newRect(own, 0, 0, width, portraitHeight), 0, 0);
  shade->setFillColor(0, 0, 0);
  shade->alpha = 0.1;
  // Without a sprite id the card shows the shaded portrait area alone.
  if (const auto sprite = evo_records::spriteId(monData)) {
    platform::Image* icon = platform::newImageRect(
        own, "assets/images/mon/icons/" + std::to_string(*sprite) + ".png", iconSide, iconSide);
    icon->x = width / 2;
    icon->y = portraitHeight / 2;
  }
}

void party_popup_box::makeTexts() {
  platform::Group* own = group.get();
  level =
      pixel_font_box::newTextBox("font_4normal", "L." + tools::numberText(json::getNumber(monData, "lvl")),
                                 {.textAlign = Align::Right, .layer = own});
  level->setPosition(width - levelRight, portraitHeight, 1, 1);
  level->drawText();
  name = pixel_font_box::newTextBox("font_4normal_outlined", evo_records::shownName(monData),
                                    {.width = width - nameMargin,
                                     .displayedLinesNum = 1,
                                     .layer = own,
                                     .literal = true,
                                     .textCutOff = true,
                                     .textCutOffText = "..."});
  name->setPosition(width / 2, nameTop, 0.5, 0);
  name->drawText();
  platform::Image* heart =
      platform::newImageRect(own, "assets/images/gui/icon/other/heart_5x5.png", heartSide, heartSide);
  widget::atTopLeft(heart, sideMargin, heartTop);
  // Left empty here, since showHealth fills and places it for the first value and for each later
  // one.
  hpText = pixel_font_box::newTextBox("font_5normal", "", {.textAlign = Align::Right, .layer = own});
}

void party_popup_box::makeBar() {
  platform::Group* own = group.get();
  platform::Rect* back =
      widget::atTopLeft(platform::newRect(own, 0, 0, barLength, barHeight), sideMargin, barTop);
  back->setFillColor(1, 1, 1);
  back->alpha = 0.5;
  platform::Image* fill =
      platform::newImageRect(own, "assets/images/bars/vivo_hp_bar.png", barLength, barHeight);
  hpFill = widget::atTopLeft(fill, sideMargin, barTop);
  // Left, right and bottom edges, one unit thick; the top stays open. The bar covers 48 to 50, so
  // the side edges run from 48 to 51 and meet the bottom edge, which starts at 50.
  for (const auto& [x, y, w, h] : {std::array<double, 4>{sideMargin - 1, barTop, 1, barHeight + 1},
                                   std::array<double, 4>{sideMargin + barLength, barTop, 1, barHeight + 1},
                                   std::array<double, 4>{sideMargin, barTop + barHeight, barLength, 1}}) {
    platform::Rect* edge = widget::atTopLeft(platform::newRect(own, 0, 0, w, h), x, y);
    edge->setFillColor(barFrame.r, barFrame.g, barFrame.b);
  }
  const double hp = json::getNumber(monData, "hp");
  const double hpLeft = json::getNumber(monData, "hp_left");
  // With 10 of 40 health the fill is a quarter of the bar. A maximum of zero gives an empty bar
  // instead of a division by zero.
  fill->width = hp > 0 ? barLength * hpLeft / hp : 0;
  showHealth(hpLeft);
}

// Sets the colour and the numbers but not the bar's width, which the transition in afterHealth
// moves on its own. The value is remembered so the count-up can add to it.
void party_popup_box::showHealth(double hpLeft) {
  shownHp = hpLeft;
  const double hp = json::getNumber(monData, "hp");
  const platform::Color tint = mon_box_tint::ofHealth(hpLeft, hp);
  if (platform::Image* fill = hpFill.get()) fill->setFillColor(tint.r, tint.g, tint.b);
  hpText->setText(inBlack(tools::numberText(hpLeft) + "/" + tools::numberText(hp)));
  hpText->setPosition(width - sideMargin, heartTop + heartSide / 2, 1, 0.5);
  hpText->drawText();
}

void party_popup_box::showBoost(bool on) {
  // The badge is made the first time it is needed and then only shown or hidden; switching it off
  // before that does nothing.
  if (on && !boostBadge) {
    platform::Image* badge = platform::newImage(group.get(), "menu/mon_detail/mon_box/xp_boost_active.png");
    badge->anchorX = 1;
    badge->anchorY = 0;
    badge->x = width - 1;
    badge->y = 1;
    boostBadge = badge;
  }
  if (platform::Image* badge = boostBadge.get()) badge->isVisible = on;
}

void party_popup_box::highlight(bool on) {
  if (selector) selector->group->isVisible = on;
}

bool party_popup_box::touch(const platform::TouchEvent& event) {
  if (event.phase == platform::TouchPhase::Began) {
    sound_service::playSound("tap");
    highlight(true);
  }
  if (event.phase == platform::TouchPhase::Ended) {
    sound_service::playSound("tap");
    // Copied first, so clearing the highlight does not read the card again after the use.
    party_popup* popup = popupRef;
    useItem();
    if (popup != nullptr) popup->highlightNone();
  }
  return true;
}

bool party_popup_box::canUse() const {
  const double hpLeft = json::getNumber(monData, "hp_left");
  const double hp = json::getNumber(monData, "hp");
  const bool boosted = json::find(monData, "xp_boost") != nullptr && evo_records::boostLeft(monData) > 0;
  // At 0 of 50 health only a reviver fits, at 20 of 50 only a health item, and at 50 of 50
  // neither. An XP boost ignores health but needs the last boost to have run out. An unlisted mode
  // fits nothing.
  const bool fits = mode == "hp"        ? hpLeft > 0 && hpLeft < hp
                    : mode == "reviver" ? hpLeft == 0
                    : mode == "xp"      ? !boosted
                                        : false;
  if (!fits || item_records::owned(itemId) == nullptr) return false;
  // After the last unit the popup stays open for the count-up, and no card may be used in that
  // time.
  if (popupRef == nullptr || popupRef->isEmpty) return false;
  // Boosts and health uses wait separately, so one pending does not block the other. A boost also
  // needs the evo's XP to be below the next level's mark.
  if (mode == "xp")
    return json::getNumber(monData, "xp") < json::getNumber(monData, "next_lvl") &&
           !pending_replies::xpUsedSent().waiting();
  return !healthPending();
}

void party_popup_box::useItem() {
  if (!canUse()) return;
  if (mode == "xp") return sendBoost();
  sendHealth();
}

void party_popup_box::sendHealth() {
  // Revivers take this path too; both modes send the same action and share one wait.
  sendUse(*this, "consumeHealthItem", healthHandler(), healthSent(), applyHealth);
}

void party_popup_box::afterHealth(double oldHp, double newHp) {
  // The card's data takes the final value at once, so canUse judges by it while the display is
  // still counting.
  monData["hp_left"] = newHp;
  const double hp = json::getNumber(monData, "hp");
  // The change per tick: from 20 to 50 health in 10 steps would add 3 each time.
  const double step = (newHp - oldHp) / countUpSteps;
  if (platform::Image* fill = hpFill.get())
    platform::transition::to(fill, {.time = countUpMs, .width = hp > 0 ? barLength * newHp / hp : 0});
  shownHp = oldHp;
  // The count is held by pointer, so copies of the callback share it and the callback can raise it
  // although its captures are const.
  auto done = std::make_shared<int>(0);
  countUp = platform::timer::performWithDelay(countUpMs / countUpSteps,
                                              [this, step, newHp, done](const platform::TimerEvent&) {
                                                // The last tick shows the exact value from the
                                                // reply, not the sum of the steps, which may carry
                                                // rounding errors.
                                                if (++*done < countUpSteps) return showHealth(shownHp + step);
                                                showHealth(newHp);
                                                // Closing the popup destroys this card, so nothing
                                                // after it may use the card's members.
                                                if (popupRef != nullptr && popupRef->isEmpty)
                                                  popupRef->remove();
                                              },
                                              {.iterations = countUpSteps});
}

void party_popup_box::sendBoost() {
  sendUse(*this, "consumeXpBoostItem", boostHandler(), pending_replies::xpUsedSent(), applyBoost);
}

void party_popup_box::afterBoost(const Json& time) {
  monData["xp_boost"] = time;
  showBoost(true);
}

void party_popup_box::remove() {
  // The timer and the transition stop before the parts they write to are released; a later tick
  // would call showHealth without its text box.
  countUp.reset();
  if (platform::Image* fill = hpFill.get()) platform::transition::cancel(fill);
  hpText.reset();
  name.reset();
  level.reset();
  selector.reset();
  box.reset();
  // The handle is cleared afterwards, so the destructor can run this again after an explicit call.
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
