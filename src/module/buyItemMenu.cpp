// The buy confirmation popup.
#include "module/buyItemMenu.h"

#include <array>

#include "data/data.h"
#include "data/item_records.h"
#include "module/gui/widget.h"
#include "module/language_table.h"
#include "module/net/client.h"
#include "module/net/socket_manager.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"
#include "module/tools.h"
#include "platform/runtime.h"
#include "scene/world/script/script_screens.h"

namespace {

// Virtual pixels.
constexpr double descriptionHeight = 30;
// Added to the icon's x for an item that isn't wearable; a wearable one uses the two offsets
// below, measured on the card.
constexpr double tradeRight = 9;  // of the icon's centre
constexpr double wearableTradeRight = 11;
constexpr double wearableTradeTop = 52;
constexpr double fundsGap = 2;
constexpr double buttonGap = 4;
constexpr double currencySide = 9;
constexpr double acceptSide = 14;
constexpr double iconShift = 3;

struct BuyTexts {
  std::string_view language, buy;
};
constexpr std::array<BuyTexts, 12> texts{{
    {"EN-US", "BUY"},
    {"DE", "KAUFEN"},
    {"ES", "COMPRAR"},
    {"FR", "ACHETER"},
    {"IT", "COMPRA"},
    {"NL", "KOPEN"},
    {"PT-PT", "COMPRAR"},
    {"PT-BR", "COMPRAR"},
    {"RU", "КУПИТЬ"},
    {"SV", "KÖP"},
    {"PL", "KUP"},
    {"TR", "SATIN AL"},
}};

struct Currency {
  std::string_view name;
  long long item;
  std::string_view icon;
};
constexpr std::array<Currency, 3> currencies{{{"Roduv", item_records::roduv, "currency_22"},
                                              {"D-Aroz", item_records::dAroz, "currency_11"},
                                              {"D-Ivuz", item_records::dIvuz, "currency_33"}}};

// Gives null for a value without text and for a name outside the table. Callers take null as "no
// price to show or check". The pointer stays valid because the table is constant.
const Currency* currencyOf(const Json& name) {
  const std::string text = json::asString(name).value_or("");
  for (const Currency& currency : currencies)
    if (currency.name == text) return &currency;
  return nullptr;
}

}  // namespace

void buyItemMenu::install() {
  // The result of `create` can be dropped here: the list of open menus holds the popup until it
  // closes.
  script_screens::slots().buyItemMenu = [](script_screens::BuyItemMenuOptions offer) {
    create({.itemId = std::move(offer.itemId),
            .quantity = std::move(offer.quantity),
            .currency = std::move(offer.currency),
            .price = std::move(offer.price),
            .onAccept = std::move(offer.onAccept),
            .onCancel = std::move(offer.onCancel)});
  };
}

std::string_view buyItemMenu::buyWord(std::string_view language) {
  return language_table::pick(texts, language).buy;
}

// Building is a separate step because shared_from_this and weak_from_this work only once a
// shared_ptr owns the object, which isn't yet so in the constructor.
std::shared_ptr<buyItemMenu> buyItemMenu::create(BuyItemMenuOptions options) {
  std::shared_ptr<buyItemMenu> made(new buyItemMenu(std::move(options)));
  made->build();
  return made;
}

buyItemMenu::~buyItemMenu() {
  remove();
}

// Shows the card at once and leaves the funds panel and the button to the inventory reply. Without
// a socket no request goes out, so the popup stays a card that can just be cancelled.
void buyItemMenu::build() {
  open = true;
  Data& d = data();
  d.menus.push_back(shared_from_this());
  backdrop = class_touch_blocker::create(
      {.background = background, .alpha = backgroundAlpha, .touchCallback = [this] { cancel(); }});
  platform::Group* own = platform::newGroup(nullptr);
  group = own;
  // Children are laid out in unscaled virtual pixels; the scale of the group enlarges them
  // together.
  own->xScale = own->yScale = d.scaleN;
  card = item_card::create(
      {.itemId = itemId, .width = width, .height = height, .descriptionHeight = descriptionHeight}, *own);
  bagCount = makeBagCount(*card, height, *own, json::asInteger(quantity).value_or(0));
  if (tradeQuantity) makeTradeQuantity();
  if (const auto& link = client::socket()) {
    // The handler holds a weak pointer, so a waiting reply doesn't keep a closed popup alive. It
    // is bound before the request is sent.
    const std::weak_ptr<buyItemMenu> shown = weak_from_this();
    inventoryReply = link->functionList().bind("getUserInventory", [shown](Json& reply) {
      const std::shared_ptr<buyItemMenu> popup = shown.lock();
      if (!popup || !popup->open) return;
      // The new inventory is stored first, because the button's colour is chosen from the balance.
      data().loadInventoryData(json::getArray(reply, "result"));
      popup->onInventory();
    });
    link->send({{"action", "getUserInventory"}, {"space", "user"}, {"inMenu", true}});
  }
  // Claims just the release of Escape; its press and other keys are passed on.
  onKeyEvent = platform::runtime().addKeyListener([this](const platform::KeyEvent& event) {
    const bool closing = event.phase == platform::KeyPhase::Up && event.keyName == "escape";
    if (closing) cancel();
    return closing;
  });
  // Placed last because the card's frame height is needed to centre the popup.
  setPosition(d.contentWidth / 2, d.contentHeight / 2);
}

// Needs the card and a value in `tradeQuantity`. A quantity of 5 reads "x5"; on a wearable card of
// width 90 it sits at x = 45 + 11 = 56, y = 52.
void buyItemMenu::makeTradeQuantity() {
  tradeText = pixel_font_box::newTextBox("font_5normal", inBlack("x" + std::to_string(*tradeQuantity)),
                                         {.textAlign = pixel_font_box::Align::Left, .layer = group.get()});
  if (card->wearable)
    tradeText->setPosition(width / 2 + wearableTradeRight, wearableTradeTop, 0, 0);
  else if (card->icon != nullptr)
    tradeText->setPosition(card->icon->x + tradeRight, card->icon->y, 0, 0);
  tradeText->drawText();
}

// A balance equal to the price is enough: 500 against 500 passes, 499 doesn't. A currency outside
// the table is not checked here, and a price that isn't a number counts as 0.
bool buyItemMenu::tooExpensive() const {
  const Currency* named = currencyOf(currency);
  return named != nullptr && item_records::balance(named->item) < json::asNumber(price).value_or(0);
}

std::string buyItemMenu::priceText() const {
  const std::string text = tools::addCommas(json::asNumber(price).value_or(0)) + " " +
                           std::string(buyWord(data().playerLanguage())) + "!";
  return tooExpensive() ? inRed(text) : "<span color={0,0.84,0}>" + text + "</span>";
}

void buyItemMenu::onInventory() {
  // No currency means the trade's view, which gets no button. The second test keeps a further
  // inventory reply from building the panel and button twice.
  if (currency.is_null() || acceptButton) return;
  const Currency* named = currencyOf(currency);
  // For a width of 90 the panel starts at x = 47, and its bottom edge lies 2 above the card's top.
  funds = panel_funds::create({.xPosition = width / 2 + fundsGap,
                               .yPosition = -fundsGap,
                               .anchorY = 1,
                               .prestigeShop = named != nullptr && named->item == item_records::dIvuz},
                              *group);
  makeButton();
}

void buyItemMenu::makeButton() {
  const Currency* named = currencyOf(currency);
  // Centred under the card: at the default width of 90 the 92 wide button reaches from -1 to 91,
  // starting 4 below the frame.
  ButtonOptions button{.width = buttonWidth,
                       .height = buttonHeight,
                       .xPosition = width / 2,
                       .yPosition = card->frameHeight + buttonGap,
                       .anchorX = 0.5,
                       .imageBackPath = "assets/images/gui/button/green_92x22",
                       .pushable = true,
                       .onTouch = [this](const platform::TouchEvent&) { accept(); }};
  // A known currency shows its icon at the left beside the price; another value gets a centred
  // accept icon and no text.
  if (named != nullptr) {
    button.imageIconPath = "assets/images/money/" + std::string(named->icon);
    button.iconWidth = button.iconHeight = currencySide;
    button.icnAlign = IconAlign::Left;
    button.iconAdjustX = iconShift;
    button.titleText = priceText();
  } else {
    button.imageIconPath = "assets/images/button/icons/accept";
    button.iconWidth = button.iconHeight = acceptSide;
    button.icnAlign = IconAlign::Center;
  }
  acceptButton = class_button::create(std::move(button), group.get());
}

void buyItemMenu::accept() {
  // The balance is compared again at the touch, so a button with a red price does nothing and the
  // popup stays open.
  if (tooExpensive()) return;
  // Copied to a local because remove() may let go of the last reference to this popup. After that
  // call no member may be used.
  const auto accepted = onAccept;
  remove();
  widget::invoke(accepted);
}

void buyItemMenu::cancel() {
  if (!open) return;
  // Runs while the popup is still open and listed, so the order on cancelling is onCancel, then
  // onRemove.
  widget::invoke(onCancel);
  remove();
}

void buyItemMenu::turnSprite(int direction) {
  if (card) card->turnSprite(direction);
}

void buyItemMenu::setPosition(double x, double y, double anchorX, double anchorY) {
  // Uses the size on screen: a width of 90 at scale 2 counts as 180. After closing the group is
  // gone and the call does nothing.
  if (platform::Group* own = group.get())
    widget::setPosition(*own, width * own->xScale, card->frameHeight * own->yScale, {x, y, anchorX, anchorY});
}

void buyItemMenu::remove() {
  if (!open) return;
  // Cleared before the callbacks, so a remove() called from onRemove returns at once and the
  // teardown runs a single time.
  open = false;
  // Taking the popup off the menu list may drop its last owner; this reference keeps the members
  // alive to the end of the function. Called from the destructor, the lock gives null.
  const std::shared_ptr<buyItemMenu> keep = weak_from_this().lock();
  backdrop.reset();
  widget::invoke(onRemove);
  onKeyEvent.reset();
  data().delistMenu(this);
  inventoryReply.reset();
  funds.reset();
  acceptButton.reset();
  tradeText.reset();
  bagCount.text.reset();
  card.reset();
  // The parts drawn in the group are released before the group itself is removed.
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
