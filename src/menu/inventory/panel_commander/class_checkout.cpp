// The bag's checkout: quantity, price, buying, selling and the trade pick.
#include "menu/inventory/panel_commander/class_checkout.h"

#include <algorithm>
#include <array>

#include "data/data.h"
#include "data/item_records.h"
#include "menu/inventory/shop_parts.h"
#include "menu/inventory/panel_listing/panel_listing.h"
#include "menu/inventory/purchase_channel.h"
#include "module/gui/widget.h"
#include "module/hooks.h"
#include "module/language_table.h"
#include "module/net/client.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/sound/sound_service.h"
#include "module/text_color.h"
#include "module/textbox/textboxManager.h"
#include "module/tools.h"
#include "platform/console.h"

namespace {

using pixel_font_box::Align;

constexpr double stepSide = 12;
constexpr double titleSpacing = 1;  // the button's own letter spacing
constexpr double iconSide = 7;
constexpr double iconRight = 9;     // from the strip's right end
constexpr double barIconLeft = 12;  // from the strip's middle, in a bar

struct CheckoutTexts {
  std::string_view language, buy, sell, select, use, soldOut, inTrade, notTradeable, tradeable, dailyLimit,
      exceedsLimit;
};
// Rows are filled by position, so a new text needs its field in CheckoutTexts and an entry at the
// same place in each row. The last text of a row must keep its <x></x> marker, which afterSale()
// replaces.
constexpr std::array<CheckoutTexts, 12> texts{{
    {"EN-US", "BUY", "SELL", "SELECT", "USE", "SOLD OUT", "Already in trade", "Item not tradeable",
     "tradeable", "You have reached the daily sales limit.",
     "This sale exceeds your daily sales limit. (Only <x></x> <dcoin></dcoin> possible today.)"},
    {"DE", "KAUFEN", "VERKAUFEN", "WÄHLEN", "NUTZEN", "AUSVERKAUFT", "Schon im Tausch", "Nicht tauschbar",
     "tauschbar", "Du hast das tägliche Verkaufslimit erreicht.",
     "Dieser Verkauf übersteigt dein tägliches Limit. (Heute nur noch <x></x> <dcoin></dcoin> möglich.)"},
    {"ES", "COMPRAR", "VENDER", "ELEGIR", "USAR", "AGOTADO", "Ya en el intercambio", "No intercambiable",
     "intercambiable", "Has alcanzado el límite diario de ventas.",
     "Esta venta supera tu límite diario. (Hoy solo son posibles <x></x> <dcoin></dcoin>.)"},
    {"FR", "ACHETER", "VENDRE", "CHOISIR", "UTILISER", "ÉPUISÉ", "Déjà dans l´échange", "Non échangeable",
     "échangeable", "Tu as atteint la limite de ventes du jour.",
     "Cette vente dépasse ta limite du jour. (Encore <x></x> <dcoin></dcoin> possibles aujourd´hui.)"},
    {"IT", "COMPRA", "VENDI", "SCEGLI", "USA", "ESAURITO", "Già nello scambio", "Non scambiabile",
     "scambiabile", "Hai raggiunto il limite di vendite giornaliero.",
     "Questa vendita supera il tuo limite giornaliero. (Oggi solo <x></x> <dcoin></dcoin> possibili.)"},
    {"NL", "KOPEN", "VERKOPEN", "KIEZEN", "GEBRUIK", "UITVERKOCHT", "Al in de ruil", "Niet ruilbaar",
     "ruilbaar", "Je hebt de dagelijkse verkooplimiet bereikt.",
     "Deze verkoop overschrijdt je daglimiet. (Vandaag nog <x></x> <dcoin></dcoin> mogelijk.)"},
    {"PT-PT", "COMPRAR", "VENDER", "ESCOLHER", "USAR", "ESGOTADO", "Já na troca", "Não trocável", "trocável",
     "Atingiste o limite diário de vendas.",
     "Esta venda excede o teu limite diário. (Hoje só são possíveis <x></x> <dcoin></dcoin>.)"},
    {"PT-BR", "COMPRAR", "VENDER", "ESCOLHER", "USAR", "ESGOTADO", "Já na troca", "Não trocável", "trocável",
     "Você atingiu o limite diário de vendas.",
     "Esta venda excede seu limite diário. (Hoje só são possíveis <x></x> <dcoin></dcoin>.)"},
    {"RU", "КУПИТЬ", "ПРОДАТЬ", "ВЫБРАТЬ", "ИСП.", "РАСПРОДАНО", "Уже в обмене", "Нельзя обменять",
     "можно обменять", "Вы достигли дневного лимита продаж.",
     "Эта продажа превышает дневной лимит. (Сегодня ещё можно <x></x> <dcoin></dcoin>.)"},
    {"SV", "KÖP", "SÄLJ", "VÄLJ", "ANVÄND", "SLUTSÅLD", "Redan i bytet", "Kan inte bytas", "bytbara",
     "Du har nått den dagliga försäljningsgränsen.",
     "Försäljningen överskrider din dagliga gräns. (Bara <x></x> <dcoin></dcoin> möjligt i dag.)"},
    {"PL", "KUP", "SPRZEDAJ", "WYBIERZ", "UŻYJ", "WYPRZEDANE", "Już w wymianie", "Nie do wymiany",
     "do wymiany", "Osiągnięto dzienny limit sprzedaży.",
     "Ta sprzedaż przekracza dzienny limit. (Dziś możliwe tylko <x></x> <dcoin></dcoin>.)"},
    {"TR", "SATIN AL", "SAT", "SEÇ", "KULLAN", "TÜKENDİ", "Zaten takasta", "Takas edilemez",
     "takas edilebilir", "Günlük satış sınırına ulaştın.",
     "Bu satış günlük sınırını aşıyor. (Bugün yalnızca <x></x> <dcoin></dcoin> mümkün.)"},
}};

const CheckoutTexts& words() {
  return language_table::pick(texts, data().playerLanguage());
}

// The sale handler stays on the link after the bag closes, so a late reply
// still changes the records.
HandlerToken& saleHandler() {
  static HandlerToken token;
  return token;
}

// Returns a reference, either into entry, which must outlive it, or to one shared empty object.
// Callers can therefore read fields such as sellPrice without first checking that custom_data
// exists.
const Json& customOf(const Json& entry) {
  static const Json none = Json::object();
  const Json* custom = json::find(entry, "custom_data");
  return custom != nullptr && custom->is_object() ? *custom : none;
}

bool isEgg(const Json& entry) {
  return json::getString(entry, "category") == "egg";
}

// An egg's own record (the list's copy may be older); any other item's owned record.
Json itemUserDataOf(const Json& entry, const Json* record) {
  if (isEgg(entry) && record != nullptr)
    if (const Json* egg = item_records::egg(item_records::field(*record, "inventory_id"))) return *egg;
  // An egg without a record of its own falls through to here too. If the item is not owned, the
  // list's record is used, and with no record at all the result is a null Json.
  if (const Json* owned = item_records::owned(item_records::field(entry, "item_id"))) return *owned;
  return record != nullptr ? *record : Json();
}

// The 1-based place of the first shop entry of the item.
int shopPosition(const Json& shopData, const Json& itemId) {
  // Each listed offer counts, whether or not it matches: for the items 12, 7, 9 the id 7 gives
  // place 2. An item that is not in the shop gives 1.
  int place = 0;
  const Json offers = json::getArray(shopData, "items");
  for (const Json* offer : json::listed(offers)) {
    ++place;
    if (json::asInteger(item_records::field(*offer, "item")) == json::asInteger(itemId)) return place;
  }
  return 1;
}

}  // namespace

std::unique_ptr<class_checkout> class_checkout::create(CheckoutOptions options, platform::Group& parent) {
  std::unique_ptr<class_checkout> made(new class_checkout(std::move(options)));
  made->build(parent);
  return made;
}

class_checkout::~class_checkout() {
  life.end();
  remove();
}

// A bar is a buying shop with a special shop_type. It has no quantity controls, and a successful
// purchase there closes the bag with the drink's place as the result.
bool class_checkout::isBar() const {
  return inventoryMode == "store_buy" && json::getString(shopData, "shop_type") == "bar";
}

// The strip, where there is one, lies above the button, so makeButton() moves the button's middle
// down by the same stripHeight.
double class_checkout::fullHeight() const {
  return height + (hasStrip() ? stripHeight : 0);
}

void class_checkout::build(platform::Group& parent) {
  open = true;
  platform::Group* own = platform::newGroup(&parent);
  group = own;
  own->x = xPosition;
  own->y = yPosition;
  // The cover spans the strip and the button together, so it needs the full height and not only
  // the button's.
  shop_parts::coverTouches(*own, width, fullHeight());
  if (hasStrip()) makeStrip();
  makeButton();
}

// What the strip holds depends on the use: shops show a price, a trade shows notices instead, and
// a bar leaves out the step buttons and the count. The show and write methods rely on this choice,
// so change them together.
void class_checkout::makeStrip() {
  platform::Group* own = group.get();
  priceStrip =
      class_box::create({.width = width, .height = stripHeight, .sheetImageName = "whiteBoxSheet"}, own);
  if (!isBar()) {
    minusButton = makeStepButton(Step::Less, 2);
    plusButton = makeStepButton(Step::More, width / 2 - stepSide / 2);
    countText = pixel_font_box::newTextBox("font_5normal", "", {.textAlign = Align::Center, .layer = own});
  }
  if (!trade) makePrice();
  if (trade) makeTradeTexts();
}

std::unique_ptr<class_button> class_checkout::makeStepButton(Step which, double x) {
  return shop_parts::stepButton(
      *group, which, x, stripHeight / 2, [this](Step pressed) { pressStep(pressed); },
      [this] { releaseStep(); });
}

void class_checkout::makePrice() {
  platform::Group* own = group.get();
  // The right edge of the currency icon. With a width of 110 it is 110 - 9 = 101 in a shop and 55
  // + 12 + 7 = 74 in a bar; writePrice() ends the text to the left of the icon.
  const double right = isBar() ? width / 2 + barIconLeft + iconSide : width - iconRight;
  currencyIcons = shop_parts::newCurrencyIcons(*own, right, stripHeight / 2);
  priceText = pixel_font_box::newTextBox("font_5normal", "", {.textAlign = Align::Right, .layer = own});
}

void class_checkout::makeTradeTexts() {
  platform::Group* own = group.get();
  tradeNotice = pixel_font_box::newTextBox("font_5normal", "", {.textAlign = Align::Center, .layer = own});
  tradeableText = shop_parts::tradeableBox(*own, width);
  // The handler reads itemId and untradeableData when it is pressed, so one button serves
  // whichever item is shown then.
  infoButton = shop_parts::tradeInfoButton(*own, width, [this] {
    hooks::openTradeInfoPopup({.untradeableData = untradeableData, .itemId = itemId});
  });
}

void class_checkout::makeButton() {
  const CheckoutTexts& shown = words();
  // The shop modes are tested before trade, in the same order as in setView(). showSell() writes
  // this stored label again, while showBuy() and showTrade() choose their texts anew.
  label = std::string(inventoryMode == "store_buy"    ? shown.buy
                      : inventoryMode == "store_sell" ? shown.sell
                      : trade                         ? shown.select
                                                      : shown.use);
  const double middle = (hasStrip() ? stripHeight : 0) + height / 2;
  ButtonOptions button = shop_parts::actionButton(width / 2, middle, label, [this] { press(); });
  button.letterSpacing = titleSpacing;
  checkoutButton = class_button::create(std::move(button), group.get());
  // The spinner belongs to the shop modes, where purchaseItem() and sellItem() wait for the
  // server's reply.
  if (inventoryMode != "bag") inProgress = shop_parts::newSpinner(*group, width / 2, middle);
}

// ---- showing an item ----

void class_checkout::setView(const Json& entry, const Json* record) {
  // The quantity goes back to 1 only when another item is shown. step() and the refreshes show the
  // same item again and must keep the chosen count, so code that wants 1 after a deal sets it
  // itself.
  if (item_records::field(entry, "item_id") != itemId) quantity = 1;
  itemId = item_records::field(entry, "item_id");
  itemCatalogData = entry;
  // The mode decides the view, with trade tested after both shops. Only the last case, using an
  // item from the bag, fills itemUserData.
  if (inventoryMode == "store_buy") return showBuy();
  if (inventoryMode == "store_sell") return showSell();
  if (trade) return showTrade();
  itemUserData = itemUserDataOf(entry, record);
  showUse();
}

void class_checkout::writeCount() {
  // A bar has no count text, so there is nothing to write.
  if (!countText) return;
  countText->setText(inBlack("x" + tools::fillString(static_cast<double>(quantity), "0", 2)));
  countText->setPosition(width / 4, stripHeight / 2, 0.5, 0.5);
  countText->drawText();
}

void class_checkout::writePrice(const std::string& text) {
  if (!priceText) return;
  // The text ends 2 left of the icon. With a width of 110 the icon starts at 110 - 9 - 7 = 94 and
  // the price ends at 92; in a bar they are at 67 and 65.
  const double right = isBar() ? width / 2 + barIconLeft : width - iconRight - iconSide;
  priceText->setText(text);
  priceText->setPosition(right - 2, stripHeight / 2, 1, 0.5);
  priceText->drawText();
}

namespace {

// The label stays on the button's one line: one too long for it closes up its letters.
void writeOnOneLine(class_button& button, const std::string& text) {
  pixel_font_box::TextBox& title = *button.textDisplay;
  // Each label starts from the normal spacing, so a short label after a long one gets its spacing
  // back. The line count is known only after updateText(), so a label that wraps is laid out a
  // second time with spacing 0.
  title.letterSpacing = titleSpacing;
  button.updateText(text);
  if (title.positionedLinesNum() <= 1) return;
  title.letterSpacing = 0;
  button.updateText(text);
}

}  // namespace

void class_checkout::setLabel(const std::string& text, bool grey) {
  // press() tests this flag, so a grey label also turns the action off.
  greyed = grey;
  writeOnOneLine(*checkoutButton, text);
  checkoutButton->setGrayScale(grey);
}

void class_checkout::showBuy() {
  // An item without a price in this shop falls back to a default ShopPrice instead of stopping the
  // view.
  const auto price = item_records::shopPrice(shopData, itemId).value_or(item_records::ShopPrice{});
  shop_parts::showCurrency(currencyIcons, price.currency);
  std::string shownLabel(words().buy);
  maxBuyQuantity = mostUnits;
  // No value means the shop sets no limit, so mostUnits stays the bound. With 3 left the bound is
  // 3; with 0 left it is 0 and the label says sold out. The minimum is taken as long long, before
  // the cast to int, so a huge stock cannot overflow.
  if (const auto left = item_records::remaining(shopData, itemId)) {
    maxBuyQuantity = static_cast<int>(std::min<long long>(*left, mostUnits));
    if (*left <= 0) shownLabel = words().soldOut;
  }
  if (!isBar()) writeCount();
  // With nothing to buy the quantity becomes 0, which makes the total 0 and lets purchaseItem()
  // refuse it as well.
  if (maxBuyQuantity == 0) quantity = 0;
  const long long total = price.price * quantity;
  // A balance equal to the total is enough. Three units at 250 cost 750: a balance of 750 can buy,
  // while 700 turns the price red and the button grey.
  const bool affordable = total <= item_records::balance(price.currency);
  const std::string amount = tools::addCommas(static_cast<double>(total));
  // Black, not white: the price stands on the strip's white.
  writePrice(affordable ? inBlack(amount) : inRed(amount));
  setLabel(shownLabel, !affordable || maxBuyQuantity == 0);
}

void class_checkout::showSell() {
  const Json* record = item_records::owned(itemId);
  // Nothing of the item is owned, so the whole checkout is hidden. The next owned item has to make
  // it visible again, hence the call below.
  if (record == nullptr) return setVisibility(0);
  setVisibility(1, true);
  shop_parts::showCurrency(currencyIcons, item_records::dAroz);
  writeCount();
  // Shows the sum for the chosen quantity, e.g. 3 at a sellPrice of 50 give 150, the same product
  // that sellItem() credits after the sale.
  writePrice(inBlack(std::to_string(quantity * json::getInt(customOf(itemCatalogData), "sellPrice"))));
  // A record the client made has no inventory_id to sell by until the server's list comes.
  const bool known = json::find(*record, "inventory_id") != nullptr;
  setLabel(label, !known);
  // The button stays grey while the list is fetched; the reply shows the item again through
  // refreshShown(), and with an inventory_id the button comes back.
  if (!known) fetchInventory();
}

// Owned units minus both kinds of locks: 5 owned with 1 permanent and 2 temporary locks leave 2.
// An egg counts as one unit whatever the quantity, and the result stops at 0 when the locks
// outnumber the units.
long long class_checkout::tradeableCount() const {
  if (json::getBool(customOf(itemCatalogData), "untradeable")) return 0;
  const long long owned = isEgg(itemCatalogData) ? 1 : item_records::quantity(itemId);
  const item_records::TradeLocks held = item_records::tradeLocks(untradeableData, itemId);
  return std::max(0LL, owned - held.permanent - held.temporary);
}

void class_checkout::showTrade() {
  setVisibility(1, true);
  const CheckoutTexts& shown = words();
  const std::string key = item_records::idText(itemId).value_or("");
  const Json localization = json::getObject(data().playerData, "localization");
  const std::string own = json::asString(item_records::field(localization, "user_id")).value_or("");
  bool offered = false;
  // Entries whose opponentId is the player's own id are skipped. In the others one slot with the
  // same item id, compared as text, is enough to mark the item as already offered.
  for (const Json* offer : json::listed(tradeData)) {
    if (json::asString(item_records::field(*offer, "opponentId")).value_or("") == own) continue;
    const Json slots = item_records::field(*offer, "items");
    for (const Json* slot : json::listed(slots))
      offered = offered || (slot->is_object() && json::asString(item_records::field(*slot, "itemId")) == key);
  }
  const item_records::TradeLocks held = item_records::tradeLocks(untradeableData, itemId);
  const long long tradeable = tradeableCount();
  const bool blocked = offered || tradeable <= 0;
  // The step buttons and the count share the strip with the notice, so one of the two is hidden or
  // emptied. These lines run on each view because the previous item may have been blocked or free.
  minusButton->group->isVisible = plusButton->group->isVisible = !blocked;
  countText->hide(blocked);
  if (!blocked) writeCount();
  // When both reasons apply, being in the trade already wins over not being tradeable.
  tradeNotice->setText(blocked ? inBlack(offered ? shown.inTrade : shown.notTradeable) : "");
  tradeNotice->setPosition(width / 2, stripHeight / 2, 0.5, 0.5);
  tradeNotice->drawText();
  // Some units are locked but at least one is free, so the strip tells how many can go, such as 2
  // of 5. The info button below appears only if temporary locks are among them.
  const bool locked = !blocked && (held.permanent > 0 || held.temporary > 0);
  tradeableText->setText(locked ? inBlack(std::to_string(tradeable) + "x " + std::string(shown.tradeable))
                                : "");
  tradeableText->setPosition(width * 3 / 4, stripHeight / 2, 0.5, 0.5);
  tradeableText->drawText();
  infoButton->group->isVisible = locked && held.temporary > 0;
  setLabel(std::string(shown.select), blocked);
}

// ---- quantity ----

long long class_checkout::bound() const {
  if (inventoryMode == "store_sell") return item_records::quantity(itemId);
  if (inventoryMode == "store_buy") return maxBuyQuantity;
  return tradeableCount();
}

// Returns whether another step the same way is possible, which the held button gets back through
// pressStep(). A step that changes nothing returns false without redrawing.
bool class_checkout::step(Step which) {
  if (!shop_parts::stepQuantity(quantity, which, bound())) return false;
  const Json* record = item_records::owned(itemId);
  setView(itemCatalogData, record);
  // The bound is read again because setView() may just have changed it; showBuy() sets
  // maxBuyQuantity from the current stock.
  return shop_parts::canStep(quantity, which, bound());
}

void class_checkout::pressStep(Step which) {
  holding.press([this, which] { return step(which); });
}

void class_checkout::releaseStep() {
  holding.release();
}

// ---- actions ----

void class_checkout::press() {
  // A grey button and a request under way both swallow the press, so a second purchase or sale
  // cannot start before the first is answered.
  if (greyed || waiting()) return;
  if (trade) {
    // A trade pick sends nothing to the server from here; the bag receives the item and the
    // quantity.
    if (inventoryRef != nullptr) inventoryRef->selectItem(itemId, quantity);
    return;
  }
  if (inventoryMode == "store_buy") return purchaseItem();
  if (inventoryMode == "store_sell") return sellItem();
  useItem();
}

// The blocker stops further touches and the spinner takes the place of the label. Each way on from
// here has to end in stopWaiting(), refusals and a missing link included, or the screen stays
// blocked.
void class_checkout::startWaiting() {
  blocker = class_touch_blocker::create({});
  checkoutButton->displayText(false);
  shop_parts::spin(inProgress, true);
}

void class_checkout::stopWaiting() {
  checkoutButton->displayText(true);
  shop_parts::spin(inProgress, false);
  blocker.reset();
}

void class_checkout::purchaseItem() {
  // Price and balance are read again at the press, since either may have changed after the item
  // was shown. A purchase that no longer works only makes the tap sound.
  const auto price = item_records::shopPrice(shopData, itemId).value_or(item_records::ShopPrice{});
  const long long total = price.price * quantity;
  if (quantity <= 0 || total > item_records::balance(price.currency)) return sound_service::playSound("tap");
  startWaiting();
  // The purchase carries all that is needed to change the records, so it does not depend on the
  // checkout still existing. It is shared so that what applyPurchase() writes into it can be read
  // afterwards.
  auto bought = std::make_shared<shop_parts::Purchase>(
      shop_parts::Purchase{.itemId = itemId,
                               .units = quantity,
                               .price = price.price,
                               .currency = price.currency,
                               .shopData = shopData,
                               .shopId = shopId,
                               .bundle = json::find(itemCatalogData, "Bundle") != nullptr});
  const platform::Handle<class_checkout> self(this);
  purchase_channel::send({{"item_id", itemId}, {"quantity", quantity}, {"shop_id", shopId}},
                         [self, bought](const Json& reply) {
                           // The records change even if the bag has been closed meanwhile. This
                           // must come before afterPurchase(), whose views read the records and
                           // whose refetch argument uses madeRecord.
                           if (purchase_channel::succeeded(reply)) shop_parts::applyPurchase(*bought);
                           if (class_checkout* shown = self.get())
                             shown->afterPurchase(reply, bought->madeRecord || bought->bundle);
                         });
}

void class_checkout::afterPurchase(const Json& reply, bool refetch) {
  if (!purchase_channel::succeeded(reply)) {
    platform::console::print("purchaseItem refused: " + json::dump(reply));
    return stopWaiting();
  }
  // Set before the refresh below, because setView() keeps the quantity of an unchanged item.
  quantity = 1;
  // The list may be missing and the item may have no row in it, so both are checked before the
  // stock is redrawn.
  if (panel_listing* list = inventoryRef != nullptr ? inventoryRef->listing() : nullptr)
    if (class_itembox* row = list->rowOf(itemId)) row->refreshStock();
  stopWaiting();
  sound_service::playSound("buySuccess");
  if (isBar()) {
    // The result is the drink's place in the shop, 2 for the second offer. Closing the bag takes
    // this checkout down too, so nothing may follow.
    if (inventoryRef != nullptr) inventoryRef->closeWith(shopPosition(shopData, itemId));
    return;
  }
  refreshShown();
  widget::invoke(setFundsView);
  // For a bundle or a record made by the client, the server's list is needed to get the real
  // records.
  if (refetch) fetchInventory();
}

void class_checkout::sellItem() {
  const Json* record = item_records::owned(itemId);
  if (record == nullptr || quantity <= 0) return;
  startWaiting();
  const auto& link = client::socket();
  // Without a link no reply could come, so the wait ends here.
  if (!link) {
    platform::console::print("sellItem: no game link");
    return stopWaiting();
  }
  const platform::Handle<class_checkout> self(this);
  // The reply may come after another item is shown or the bag is closed, so the item, units and
  // price of this sale are copied now and not read from the members later.
  const long long units = quantity;
  const Json soldId = itemId;
  const long long unitPrice = json::getInt(customOf(itemCatalogData), "sellPrice");
  // Bound before the request is sent, so the reply finds its handler.
  saleHandler() = link->functionList().bind("sellItem", [self, units, soldId, unitPrice](Json& reply) {
    const Json* reason = json::find(reply, "failReason");
    // A failReason that is absent or null means the sale went through.
    const bool refused = reason != nullptr && !reason->is_null();
    if (!refused) {
      // Stock and funds change together and before afterSale() redraws them: 3 units at 50 take 3
      // items and add 150.
      item_records::take(soldId, units);
      item_records::add(item_records::dAroz, unitPrice * units);
    }
    if (class_checkout* shown = self.get()) shown->afterSale(reply);
  });
  link->send({{"action", "sellItem"},
              {"inventory_id", item_records::field(*record, "inventory_id")},
              {"quantity", quantity},
              {"space", "user"}});
}

void class_checkout::afterSale(const Json& reply) {
  if (const Json* reason = json::find(reply, "failReason"); reason != nullptr && !reason->is_null()) {
    const auto code = json::asInteger(*reason);
    // Codes other than 1 and 2 leave the text empty, so the button is freed without a message.
    std::string text;
    if (code == 1) text = words().dailyLimit;
    if (code == 2) {
      text = words().exceedsLimit;
      const std::string left = json::asString(item_records::field(reply, "leftPossibleAmount")).value_or("0");
      // The 7 is the length of the marker <x></x>. A text without the marker would make find()
      // return npos and replace() throw. The coin marker stays in the text for the later steps.
      text.replace(text.find("<x></x>"), 7, left);
    }
    if (!text.empty()) textboxManager::loadText({.text = data().convertText(text)});
    return stopWaiting();
  }
  stopWaiting();
  sound_service::playSound("buySuccess");
  quantity = 1;
  // The sold item's row stays selected while some of it is left, else the first row.
  const std::vector<ItemSource> rows = panel_listing::sourcesOf("collectible", inventoryMode, shopData);
  const auto sold =
      std::find_if(rows.begin(), rows.end(), [this](const ItemSource& row) { return row.item_id == itemId; });
  // Rows count from 1: an item found at offset 2 gives 3.
  const int index = sold == rows.end() ? 1 : static_cast<int>(sold - rows.begin()) + 1;
  // A copy, because the callbacks below may show another item and overwrite itemCatalogData while
  // the entry is still needed.
  const Json entry = itemCatalogData;
  widget::invoke(setInventoryView, index, std::string("collectible"), false);
  widget::invoke(setCommanderView, &entry, item_records::owned(item_records::field(entry, "item_id")));
  widget::invoke(setFundsView);
}

void class_checkout::refreshShown() {
  // The callback gets a pointer to this copy, since showing the item again assigns
  // itemCatalogData.
  const Json entry = itemCatalogData;
  widget::invoke(setCommanderView, &entry, item_records::owned(itemId));
}

// The server's list replaces the records the client made; its reply goes with the checkout.
void class_checkout::fetchInventory() {
  const auto& link = client::socket();
  // One fetch at a time: showSell() may ask again on each redraw while the reply is still on its
  // way.
  if (!link || inventoryFetching) return;
  inventoryFetching = true;
  const platform::Handle<class_checkout> self(this);
  // The token is a member, so remove() drops this handler, unlike the sale's, which outlives the
  // bag.
  inventoryReply = link->functionList().bind("getUserInventory", [self](Json& reply) {
    data().loadInventoryData(json::getObject(reply, "result"));
    class_checkout* shown = self.get();
    if (shown == nullptr) return;
    shown->inventoryFetching = false;
    // The token moves into a local first, because refreshShown() may start another fetch and bind
    // a new one to the member. The old token then lives until this handler is done.
    const HandlerToken done = std::move(shown->inventoryReply);
    shown->refreshShown();
  });
  link->send({{"action", "getUserInventory"}, {"space", "user"}, {"inMenu", true}});
}

void class_checkout::setVisibility(double alpha, bool hitTestable) {
  if (platform::Group* own = group.get()) widget::setVisibility(*own, alpha, hitTestable);
}

void class_checkout::remove() {
  // The destructor calls this as well, so a checkout closed earlier returns here.
  if (!open) return;
  open = false;
  // Ends a held step button first, as its repeated step would use the texts and buttons freed
  // below.
  releaseStep();
  inventoryReply.reset();
  blocker.reset();
  useBlocker.reset();
  useWait.reset();
  countText.reset();
  priceText.reset();
  tradeNotice.reset();
  tradeableText.reset();
  minusButton.reset();
  plusButton.reset();
  infoButton.reset();
  checkoutButton.reset();
  priceStrip.reset();
  // The icons and the spinner were made inside the group, so these references are cleared before
  // it is removed.
  currencyIcons.fill(nullptr);
  inProgress = nullptr;
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
