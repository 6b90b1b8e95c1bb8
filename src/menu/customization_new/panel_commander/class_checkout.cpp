// The wardrobe's checkout: equip and unequip, the clothing shop's purchase
// and the trade selection's pick.
#include "menu/customization_new/panel_commander/class_checkout.h"

#include <algorithm>

#include "data/avatar_records.h"
#include "data/data.h"
#include "data/item_records.h"
#include "menu/customization_new/customization_texts.h"
#include "menu/inventory/shop_parts.h"
#include "menu/inventory/purchase_channel.h"
#include "module/gui/widget.h"
#include "module/hooks.h"
#include "module/net/reply_queue.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/sound/sound_service.h"
#include "module/text_color.h"
#include "module/tools.h"
#include "platform/console.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/avatar_rebuild.h"

namespace wardrobe {
namespace {

using pixel_font_box::Align;

// Runs the action button under a shown item: it equips or takes off a part, buys from a shop, or
// hands an item to a trade. build makes only the widgets that the mode and the trade flag call
// for, and setView then stores the item and lets one of three show methods set the texts, the
// label and the grey state. That state is also the control path, since press stops on greyed and
// useItem acts on the label's wording. Equip and purchase send a request, write the reply into the
// shared player data first, and refresh this checkout only if its handle still finds it.
constexpr double buttonHeight = 22;
constexpr double priceBoxWidth = 40;
constexpr double iconSide = 7;
constexpr double stepSide = 12;

// Hands out a reference into the shared player data, so what equip writes here is what the worn
// checks read afterwards. A missing or non-object record is replaced by an empty object, which
// makes indexing by category possible.
Json& playerRecord() {
  Json& record = data().playerData["customization"];
  if (!record.is_object()) record = Json::object();
  return record;
}

// Equips and unequips share the action; each reply goes to its own request.
reply_queue& partChannel() {
  // Built on first use and shared by all checkouts, so the queue outlives the panel that sent a
  // request.
  static reply_queue kept("updateCustomizationPart");
  return kept;
}

// The partner's gender from the avatar of the offer's opponent, when that player has a world actor.
std::string partnerGender(const Json& tradeData) {
  // An empty result means the gender is unknown: no opponent id, no such player in the world, or
  // no usable figure. tradeStateOf then leaves out the gender test instead of blocking the item.
  const auto opponent = json::asString(item_records::field(tradeData, "opponentId"));
  if (!opponent) return {};
  const auto found = data().actors.multiplayer.find(*opponent);
  if (found == data().actors.multiplayer.end()) return {};
  // The cast gives null both for an absent player and for one that is not an actor, so a single
  // test covers the two.
  const auto* figure = dynamic_cast<const actor*>(found->second.player.get());
  return figure != nullptr ? json::getString(figure->avatarRecord(), "gender") : std::string();
}

bool inOffer(const Json& tradeData, const Json& itemId) {
  // Ids are compared as text on both sides, and slots that are not objects are passed over.
  const std::string key = item_records::idText(itemId).value_or("");
  for (const Json* slot : json::listed(item_records::field(tradeData, "items")))
    if (slot->is_object() && json::asString(item_records::field(*slot, "itemId")).value_or("") == key)
      return true;
  return false;
}

std::string_view barText(TradeBar bar) {
  const CustomizationTexts& words = customizationWords();
  // Only none leaves the switch, and it gives an empty text.
  switch (bar) {
    case TradeBar::inTrade:
      return words.inTrade;
    case TradeBar::notTradeable:
      return words.notTradeable;
    case TradeBar::wornSingle:
      return words.whileEquipped;
    case TradeBar::maleOnly:
      return words.maleOnly;
    case TradeBar::femaleOnly:
      return words.femaleOnly;
    case TradeBar::none:
      break;
  }
  return {};
}

// Does nothing while there is no player actor, so a reply may arrive outside a scene that has one.
void rebuildPlayer() {
  if (actor* player = actor_registry::player()) avatar_rebuild::rebuildWorldAvatar(*player);
}

}  // namespace

std::unique_ptr<class_checkout> class_checkout::create(CheckoutOptions options, platform::Group& parent) {
  std::unique_ptr<class_checkout> made(new class_checkout(std::move(options)));
  made->build(parent);
  return made;
}

class_checkout::~class_checkout() {
  // The lifetime ends before the widgets go, so a late reply cannot reach a half-dismantled
  // checkout through its handle.
  life.end();
  remove();
}

// A box above the button stands right on it, in the button area's top margin.
double class_checkout::fullHeight() const {
  // The margin is (32 - 22) / 2 = 5. The shop gets 12 + 1 + 22 + 5 = 40, the trade selection 20 +
  // 1 + 22 + 5 = 48, and the plain wardrobe the bare button area of 32.
  const double margin = (buttonArea - buttonHeight) / 2;
  if (mode == "store_buy") return priceBoxHeight + 1 + buttonHeight + margin;
  return trade ? quantityBoxHeight + 1 + buttonHeight + margin : buttonArea;
}

// Works only from its arguments and the shared data, so it can judge an item that no checkout is
// showing. With 5 owned, 2 locked permanently and 1 temporarily, 2 are tradeable, and both the
// count and the info button show. If the part is also worn, the limit drops to 1.
TradeState class_checkout::tradeStateOf(const Json& itemId, const Json& tradeData,
                                        const Json& untradeableData) {
  TradeState state;
  const long long owned = item_records::quantity(itemId);
  const item_records::TradeLocks held = item_records::tradeLocks(untradeableData, itemId);
  state.tradeable = owned - held.permanent - held.temporary;
  const bool anyLock = held.permanent > 0 || held.temporary > 0;
  state.infoShown = held.temporary > 0;
  // With nothing left to trade the count stays hidden, because the bar explains the item instead.
  state.locked = anyLock && state.tradeable > 0;
  const Json partId = item_records::partId(itemId);
  const bool worn = avatar_records::worn(playerRecord(), partId);
  const Json* part = avatar_records::part(partId);
  const std::string gender = part ? json::getString(*part, "gender") : std::string();
  const std::string partner = partnerGender(tradeData);
  // One piece is held back while the part is worn. Without locks, 3 owned and worn give a limit of
  // 2, while a single worn piece keeps a limit of 1 and is stopped by the wornSingle bar below.
  // With locks the limit can fall to 0 or less, and there too a bar hides the step buttons.
  if (anyLock)
    state.limit = state.tradeable - (worn ? 1 : 0);
  else
    state.limit = owned > 1 && worn ? owned - 1 : owned;
  // The first match wins, so an offered item with no tradeable pieces left still reads as in
  // trade. The gender test comes last and needs both genders known: a male part and a female
  // partner give maleOnly, a unisex part passes.
  if (inOffer(tradeData, itemId))
    state.bar = TradeBar::inTrade;
  else if (state.tradeable <= 0)
    state.bar = TradeBar::notTradeable;
  else if ((owned == 1 || state.tradeable == 1) && worn)
    state.bar = TradeBar::wornSingle;
  else if (!partner.empty() && gender != "unisex" && !gender.empty() && gender != partner)
    state.bar = gender == "male" ? TradeBar::maleOnly : TradeBar::femaleOnly;
  return state;
}

void class_checkout::build(platform::Group& parent) {
  // remove does nothing until this is set.
  open = true;
  platform::Group* own = platform::newGroup(&parent);
  // The group has to be stored before the make methods run, since they attach their widgets to it.
  group = own;
  shop_parts::coverTouches(*own, width, fullHeight());
  if (mode == "store_buy") makePrice();
  if (trade) makeQuantity();
  makeButton();
}

void class_checkout::makeButton() {
  const CustomizationTexts& words = customizationWords();
  // In the trade selection this text stays for good: showTrade passes the current label on and
  // changes only the grey state. In the wardrobe it is a placeholder until showWardrobe sets the
  // real action.
  label = std::string(mode == "store_buy" ? words.buy : words.select);
  const std::string language = data().playerLanguage();
  // In the shop this is 40 - 16 = 24, so the button of height 22 runs from 13 to 35: one below the
  // price box and 5 above the bottom edge.
  const double middle = fullHeight() - buttonArea / 2;  // the bottom margin kept
  ButtonOptions button = shop_parts::actionButton(width / 2, middle, label, [this] { press(); });
  button.titleAdjustY = language == "DE" || language == "FR" ? 1.0 : 0.0;
  checkoutButton = class_button::create(std::move(button), group.get());
  // Only a purchase shows progress, so in the other settings the pointer stays null.
  if (mode == "store_buy") inProgress = shop_parts::newSpinner(*group, width / 2, middle);
}

void class_checkout::makePrice() {
  priceBox = class_box::create({.width = priceBoxWidth,
                                .height = priceBoxHeight,
                                .xPosition = width / 2,
                                .yPosition = 0,
                                .anchorX = 0.5,
                                .sheetImageName = "whiteBoxSheet"},
                               group.get());
  platform::Group* box = priceBox->group.get();
  currencyIcons = shop_parts::newCurrencyIcons(*box, priceBoxWidth - 2, priceBoxHeight / 2);
  priceText = pixel_font_box::newTextBox("font_5normal", "", {.textAlign = Align::Right, .layer = box});
}

std::unique_ptr<pixel_font_box::TextBox> class_checkout::boxText(double x) {
  auto made =
      pixel_font_box::newTextBox("font_5normal", "", {.textAlign = Align::Center, .layer = group.get()});
  made->setPosition(x, quantityBoxHeight / 2, 0.5, 0.5);
  return made;
}

void class_checkout::makeQuantity() {
  quantityBox = class_box::create(
      {.width = width, .height = quantityBoxHeight, .sheetImageName = "whiteBoxSheet"}, group.get());
  // At the default width of 94 the minus button is placed at 2, the plus button at 41 and the
  // count's middle at 23.5, which leaves the right half for the tradeable count. The bar message
  // is centred over the whole box, so showTrade fills either the message or the count.
  minusButton = makeStepButton(Step::Less, 2);
  plusButton = makeStepButton(Step::More, width / 2 - stepSide / 2);
  countText = boxText(width / 4);
  messageText = boxText(width / 2);
  tradeableText = shop_parts::tradeableBox(*group, width);
  // The item and its locks are read at the moment of the touch, so the popup follows the item
  // shown by then.
  infoButton = shop_parts::tradeInfoButton(*group, width, [this] {
    hooks::openTradeInfoPopup({.untradeableData = untradeableData, .itemId = itemId});
  });
}

std::unique_ptr<class_button> class_checkout::makeStepButton(Step which, double x) {
  return shop_parts::stepButton(
      *group, which, x, quantityBoxHeight / 2, [this](Step pressed) { pressStep(pressed); },
      [this] { releaseStep(); });
}

// ---- showing an item ----

void class_checkout::setView(const Json& shownId, bool keepQuantity) {
  // A null id means a redraw of the current item, which step relies on.
  if (!shownId.is_null()) itemId = shownId;
  if (!keepQuantity) quantity = 1;
  // Clears the grey left by the previous item before the show method decides anew.
  setLabel(label, false);
  // Comes before the show methods because showTrade hides single buttons afterwards and must have
  // the last word.
  setVisibility(1, true);
  if (mode == "store_buy") return showShop();
  if (trade) return showTrade();
  showWardrobe();
}

// The field and the button's look change together here, because press tests the field and not the
// button.
void class_checkout::setLabel(const std::string& text, bool grey) {
  label = text;
  greyed = grey;
  checkoutButton->updateText(text);
  checkoutButton->setGrayScale(grey);
}

void class_checkout::showShop() {
  const auto price = item_records::shopPrice(shopData, itemId).value_or(item_records::ShopPrice{});
  shop_parts::showCurrency(currencyIcons, price.currency);
  // The total covers the whole quantity: a price of 150 for 3 pieces asks 450. A balance of
  // exactly 450 is enough, while 449 turns the amount red and greys the button.
  const long long total = price.price * quantity;
  const bool affordable = total <= item_records::balance(price.currency);
  const std::string amount = tools::addCommas(static_cast<double>(total));
  priceText->setText(affordable ? inBlack(amount) : inRed(amount));
  // The right edge is fixed at 40 - 7 - 4 = 29, so longer amounts grow to the left, away from the
  // currency icon.
  priceText->setPosition(priceBoxWidth - iconSide - 4, priceBoxHeight / 2, 1, 0.5);
  priceText->drawText();
  const auto left = item_records::remaining(shopData, itemId);
  // No value for the remaining stock means no limit, not an empty shelf. Being sold out changes
  // the label, while lacking funds only greys it.
  const bool soldOut = left && *left <= 0;
  setLabel(std::string(soldOut ? customizationWords().soldOut : customizationWords().buy),
           soldOut || !affordable);
}

void class_checkout::showTrade() {
  // Kept in the field because step reads the limit from it.
  tradeState = tradeStateOf(itemId, tradeData, untradeableData);
  const bool blocked = tradeState.bar != TradeBar::none;
  minusButton->group->isVisible = plusButton->group->isVisible = !blocked;
  // Texts that do not apply are set to empty and drawn again, otherwise those of the item shown
  // before would remain.
  countText->setText(blocked ? "" : inBlack("x" + tools::fillString(static_cast<double>(quantity), "0", 2)));
  countText->drawText();
  messageText->setText(blocked ? inBlack(std::string(barText(tradeState.bar))) : "");
  messageText->drawText();
  const bool counted = !blocked && tradeState.locked;
  tradeableText->setText(counted ? std::to_string(tradeState.tradeable) + "x " +
                                       std::string(customizationWords().tradeable)
                                 : "");
  tradeableText->setPosition(width * 3 / 4, quantityBoxHeight / 2, 0.5, 0.5);
  tradeableText->drawText();
  infoButton->group->isVisible = tradeState.infoShown;
  setLabel(label, blocked);
}

void class_checkout::showWardrobe() {
  const CustomizationTexts& words = customizationWords();
  const Json partId = item_records::partId(itemId);
  const bool worn = avatar_records::worn(playerRecord(), partId);
  // Worn clothes cannot be taken off, only replaced by putting on others, so the label states the
  // fact and the button is grey. Other worn categories offer to unequip.
  if (worn && item_records::category(itemId) == "clothes") return setLabel(std::string(words.equipped), true);
  setLabel(std::string(worn ? words.unequip : words.equip), false);
}

// ---- quantity ----

bool class_checkout::step(Step which) {
  // A refused step ends here without a redraw.
  if (!shop_parts::stepQuantity(quantity, which, tradeState.limit)) return false;
  // The null id keeps the item and true keeps the new quantity. The redraw also works out the
  // trade state again, so the line below tests against a fresh limit and tells the hold whether
  // another step is possible.
  setView(Json(), true);
  return shop_parts::canStep(quantity, which, tradeState.limit);
}

void class_checkout::pressStep(Step which) {
  holding.press([this, which] { return step(which); });
}

void class_checkout::releaseStep() {
  holding.release();
}

// ---- actions ----

void class_checkout::press() {
  // waiting is true from sending a purchase until its reply, so a second press cannot buy twice.
  if (greyed || waiting()) return;
  if (mode == "store_buy") return purchaseItem();
  useItem();
}

void class_checkout::useItem() {
  const CustomizationTexts& words = customizationWords();
  // The label is the only record of which action is due, so a new wording set by a show method
  // needs its own branch here. Other labels fall through and do nothing.
  if (label == words.select) {
    if (customizationRef != nullptr) customizationRef->selectItem(itemId, quantity);
    return;
  }
  if (label == words.unequip) return equip(false);
  if (label == words.equip) equip(true);
}

void class_checkout::equip(bool on) {
  const std::string category = item_records::category(itemId);
  // The player may pick another item before the reply comes, so the reply works with this copy and
  // not with the field.
  const Json shownId = itemId;
  // Taking off sends 0 as the item and names the part in a separate field.
  Json request = {{"category", category}, {"item_id", on ? shownId : Json(0)}};
  if (!on) request["to_remove_item_id"] = shownId;
  const platform::Handle<class_checkout> self(this);
  partChannel().send(std::move(request), [self, on, category, shownId](const Json& reply) {
    // Fetched again when the reply arrives, and written even if the checkout has been closed,
    // because the outfit belongs to the player and not to the panel.
    Json& record = playerRecord();
    // Several accessories can be worn at once, so the reply's whole list replaces the old one.
    // Without a list the record stays as it was. Other categories hold a single part id, with 0
    // for none.
    if (category == "accessoires") {
      const Json* worn = json::find(reply, "accessoires");
      if (worn != nullptr && worn->is_array())
        record["accessoires"] = *worn;
      else
        platform::console::print("updateCustomizationPart reply without accessoires");
    } else {
      record[category] = on ? item_records::partId(shownId) : Json(0);
    }
    // The record has to be updated first, since the checkout's refresh below reads from it what is
    // worn.
    rebuildPlayer();
    if (class_checkout* shown = self.get()) shown->afterEquip(on, category);
  });
}

void class_checkout::afterEquip(bool on, const std::string& category) {
  widget::invoke(updateChecks, on, on ? itemId : Json(0), category);
  widget::invoke(updateSprite);
  // Redraws from the changed record, which turns the label from equip to unequip or back.
  setView(itemId, true);
}

void class_checkout::purchaseItem() {
  const auto price = item_records::shopPrice(shopData, itemId).value_or(item_records::ShopPrice{});
  const auto left = item_records::remaining(shopData, itemId);
  // Stock and funds are tested again at the moment of buying, apart from the button's grey state.
  // With 2 left and a quantity of 3, only the tap sound follows and nothing is sent.
  if ((left && *left < quantity) || price.price * quantity > item_records::balance(price.currency))
    return sound_service::playSound("tap");
  // Besides holding off touches, its existence is what waiting reports.
  blocker = class_touch_blocker::create({});
  checkoutButton->displayText(false);
  shop_parts::spin(inProgress, true);
  const platform::Handle<class_checkout> self(this);
  // The terms are set down before sending, so the reply books the units and the price that were
  // asked for, whatever is shown by then.
  auto bought =
      std::make_shared<shop_parts::Purchase>(shop_parts::Purchase{.itemId = itemId,
                                                                          .units = quantity,
                                                                          .price = price.price,
                                                                          .currency = price.currency,
                                                                          .shopData = shopData,
                                                                          .shopId = shopId});
  purchase_channel::send({{"item_id", itemId}, {"quantity", quantity}, {"shop_id", shopId}},
                         [self, bought](const Json& reply) {
                           const bool done = purchase_channel::succeeded(reply);
                           if (!done) platform::console::print("purchaseItem refused: " + json::dump(reply));
                           // Booked before the views refresh, so they read the new amounts, and
                           // booked even when the checkout is gone.
                           if (done) shop_parts::applyPurchase(*bought);
                           if (class_checkout* shown = self.get()) shown->afterPurchase(done);
                         });
}

void class_checkout::afterPurchase(bool bought) {
  // The waiting state is undone for both outcomes, so after a refusal the button can be pressed
  // again.
  checkoutButton->displayText(true);
  shop_parts::spin(inProgress, false);
  blocker.reset();
  if (!bought) return;
  sound_service::playSound("buySuccess");
  // The item is handed back to the commander, whose refresh shows the new stock, count and price
  // colour.
  widget::invoke(setCommanderView, itemId);
  widget::invoke(setFundsView);
}

void class_checkout::setVisibility(double alpha, bool hitTestable) {
  if (platform::Group* own = group.get()) widget::setVisibility(*own, alpha, hitTestable);
}

void class_checkout::remove() {
  // The destructor calls this too, so a second call must find nothing to do.
  if (!open) return;
  open = false;
  // A held step button repeats through a callback into this object, so it is stopped before the
  // buttons go.
  releaseStep();
  // It was created without this group as its parent, so removing the group would not release it.
  blocker.reset();
  priceText.reset();
  priceBox.reset();
  countText.reset();
  messageText.reset();
  tradeableText.reset();
  minusButton.reset();
  plusButton.reset();
  infoButton.reset();
  quantityBox.reset();
  checkoutButton.reset();
  // The group owns these images and the spinner. The pointers are only cleared, before the group
  // takes the objects with it.
  currencyIcons.fill(nullptr);
  inProgress = nullptr;
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}

}  // namespace wardrobe
