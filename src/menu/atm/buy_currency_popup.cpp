// The currency exchange popup.
#include "menu/atm/buy_currency_popup.h"

#include "data/data.h"
#include "data/item_records.h"
#include "menu/inventory/panel_funds.h"
#include "menu/inventory/purchase_channel.h"
#include "module/buyItemMenu.h"
#include "module/gui/widget.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/sound/sound_service.h"
#include "module/text_color.h"
#include "platform/console.h"
#include "platform/runtime.h"

namespace {

using pixel_font_box::Align;

// Pixels of the unscaled 110 by 88 box. The title spans y 4 to 18, the picture 22 to 44 and the
// button 62 to 84; the tag rests at 53 to 65, so its lower 3 pixels overlap the button.
constexpr double inset = 4;
constexpr double titleWidth = 102;
constexpr double titleHeight = 14;
constexpr double imageSide = 22;
constexpr double buttonWidth = 66;
constexpr double buttonHeight = 22;
constexpr double tagWidth = 32;
constexpr double tagHeight = 12;
constexpr double tagUnderButton = 3;  // the tag's lower edge below the button's top
// The tag moves 3 pixels every 25 ms and stops at the first step that is 20 or more below its
// rest: 7 steps make 21, about 175 ms.
constexpr double slideStepMs = 25;
constexpr double slideStep = 3;
constexpr double slideDepth = 20;

// A missing key, or a value asInteger can't read, counts as 0.
long long numberOf(const Json& offer, std::string_view key) {
  const Json* value = json::find(offer, key);
  return value != nullptr ? json::asInteger(*value).value_or(0) : 0;
}

// What an exchange changes, whether or not its popup is still open.
void applyExchange(long long amount, long long price) {
  // Both balances change before the counters are written, because the counters read them back from
  // the records.
  item_records::add(item_records::dAroz, amount);
  item_records::pay(item_records::roduv, price, 1);
  sound_service::playSound("buySuccess");
  panel_funds::setAllView();
  // A counter may be unset, and calling an empty std::function throws, so an unset one is skipped.
  const auto write = [](const std::function<void(const std::string&)>& counter, long long currency) {
    if (counter) counter(std::to_string(item_records::balance(currency)));
  };
  write(buy_currency_popup::moneyText1(), item_records::dAroz);
  write(buy_currency_popup::moneyText2(), item_records::roduv);
}

}  // namespace

// Returned by reference so that the tablet can set and clear it. The static starts empty and is
// shared by every popup.
std::function<void(const std::string& text)>& buy_currency_popup::moneyText1() {
  static std::function<void(const std::string&)> counter;
  return counter;
}

std::function<void(const std::string& text)>& buy_currency_popup::moneyText2() {
  static std::function<void(const std::string&)> counter;
  return counter;
}

// build() can't run in the constructor: it needs shared_from_this(), which works only once a
// shared_ptr owns the object. The private constructor rules out make_shared, hence the plain new.
std::shared_ptr<buy_currency_popup> buy_currency_popup::call(BuyCurrencyOptions options) {
  std::shared_ptr<buy_currency_popup> popup(new buy_currency_popup(std::move(options)));
  popup->build();
  return popup;
}

long long buy_currency_popup::ingamePrice() const {
  return numberOf(itemData, "ingame_price");
}

long long buy_currency_popup::ingameAmount() const {
  return numberOf(itemData, "ingame_amount");
}

void buy_currency_popup::build() {
  Data& d = data();
  open = true;
  d.menus.push_back(shared_from_this());
  backdrop = class_touch_blocker::create(
      {.background = "black", .alpha = 0.8, .touchCallback = [this] { remove(); }});
  platform::Group* own = platform::newGroup(nullptr);
  group = own;
  // The box is centred by its scaled size. With a displayWidth of 200 and a scaleN of 2, x is 200
  // - 110 = 90.
  own->xScale = own->yScale = d.scaleN;
  own->x = d.displayWidth * d.scaleN / 2 - width * d.scaleN / 2;
  own->y = d.displayHeight * d.scaleN / 2 - height * d.scaleN / 2;
  back = class_box::create(
      {.width = width, .height = height, .sheetImageName = "blueBoxSheet", .touchBlocker = true}, own);
  titleBox = class_box::create(
      {.width = titleWidth,
       .height = titleHeight,
       .xPosition = width / 2,
       .yPosition = inset,
       .anchorX = 0.5,
       .sheetImageName = "whiteBoxSheet",
       .titleText =
           inBlack(json::asString(item_records::field(itemData, "amount")).value_or("") + " D-Aroz")},
      own);
  // The picture's name joins product_type and index: "coin" and 3 would give
  // menu/atm/images/coin3.png. A missing index adds nothing to the name.
  imageBox = class_box::create(
      {.width = imageSide,
       .height = imageSide,
       .xPosition = width / 2,
       .yPosition = inset + titleHeight + 4,
       .anchorX = 0.5,
       .sheetImageName = "whiteBoxSheet",
       .imagePath = "menu/atm/images/" + json::getString(itemData, "product_type") +
                    json::asString(item_records::field(itemData, "index")).value_or("") + ".png"},
      own);
  const double buttonTop = height - inset - buttonHeight;
  // The tag has to be made before the button, in the same group, so that the button covers it when
  // it slides down.
  makeTag(buttonTop);
  buyButton = class_button::create({.width = buttonWidth,
                                    .height = buttonHeight,
                                    .xPosition = width / 2,
                                    .yPosition = buttonTop,
                                    .anchorX = 0.5,
                                    .imageBackPath = "assets/images/gui/button/green_66x22",
                                    .pushable = true,
                                    .titleText = std::string(buyItemMenu::buyWord(d.playerLanguage())),
                                    .titleFont = "font_8black",
                                    .preventOnBeganSound = true,
                                    .onTouch = [this](const platform::TouchEvent&) { pressBuy(); }},
                                   own);
  // Escape goes on to other listeners too: an opener that closes on it waits for onEnd.
  onKeyEvent =
      platform::runtime().addKeyListener([this](const platform::KeyEvent& event) { return key(event); });
}

void buy_currency_popup::makeTag(double buttonTop) {
  tagRest = buttonTop + tagUnderButton - tagHeight;
  priceTag = class_box::create({.width = tagWidth,
                                .height = tagHeight,
                                .xPosition = width / 2,
                                .yPosition = tagRest,
                                .anchorX = 0.5,
                                .sheetImageName = "whiteBoxSheet"},
                               group.get());
  widget::atTopLeft(platform::newImage(priceTag->group.get(), "assets/images/money/currency_2.png"), 2, 2);
  priceText = pixel_font_box::newTextBox("font_5normal", "",
                                         {.textAlign = Align::Right, .layer = priceTag->group.get()});
  // The first text is the offer's own price string, while its colour is decided by the numeric
  // ingame_price. After a slide the text is the numeric price too.
  writePrice(json::asString(item_records::field(itemData, "price")).value_or(""),
             ingamePrice() > item_records::balance(item_records::roduv));
}

// Dark red marks a price above the balance, black one the player can pay. The text's right edge is
// held at x 30, so longer prices grow to the left, towards the currency picture.
void buy_currency_popup::writePrice(const std::string& text, bool shortOfRoduv) {
  priceText->setText(shortOfRoduv ? "<span color={0.7,0,0}>" + text + "</span>" : inBlack(text));
  priceText->setPosition(tagWidth - 2, 5, 1, 0.5);
  priceText->drawText();
}

// A price equal to the balance is still accepted; only a higher one ends here with the tap sound.
// Otherwise the request goes out, and the balances stay as they are until the reply reports
// success.
void buy_currency_popup::pressBuy() {
  if (ingamePrice() > item_records::balance(item_records::roduv)) return sound_service::playSound("tap");
  blocker = class_touch_blocker::create({});
  slideTag();
  // The reply may come after the popup has closed, so the callback holds a weak pointer and its
  // own copies of amount and price. A strong pointer would keep a closed popup alive until the
  // reply.
  const std::weak_ptr<buy_currency_popup> self = weak_from_this();
  const long long amount = ingameAmount();
  const long long price = ingamePrice();
  purchase_channel::send(
      {{"item_id", item_records::dAroz}, {"index", item_records::field(itemData, "index")}},
      [self, amount, price](const Json& reply) {
        // This runs without looking at the popup, so a successful exchange is booked even when the
        // player has closed it meanwhile.
        if (purchase_channel::succeeded(reply))
          applyExchange(amount, price);
        else
          platform::console::print("Exchange refused: " + json::dump(reply));
        // The blocker goes after a refusal as well as a success, which lets the player press BUY
        // again. A closed popup has already dropped it in remove().
        const std::shared_ptr<buy_currency_popup> shown = self.lock();
        if (shown && shown->open) shown->blocker.reset();
      });
}

// The tag sinks behind the button, then stands up again with the Roduv price.
void buy_currency_popup::slideTag() {
  // Zero iterations let the timer run on until the callback cancels it. The callback uses the
  // popup through a raw this, so remove() has to reset tagSlide.
  tagSlide = platform::timer::performWithDelay(
      slideStepMs,
      [this](const platform::TimerEvent& event) {
        platform::Group* tag = priceTag->group.get();
        tag->y += slideStep;
        if (tag->y < tagRest + slideDepth) return;
        tag->y = tagRest;
        // The colour is judged again at the end of the slide, against the balance of that moment.
        // A reply that has already been booked may turn the price red; a later one doesn't repaint
        // it.
        writePrice(std::to_string(ingamePrice()), item_records::balance(item_records::roduv) < ingamePrice());
        event.source.cancel();
      },
      {.iterations = 0});
}

// The false result passes the key on. Nothing of the popup is read after remove(), which may have
// released its last owner.
bool buy_currency_popup::key(const platform::KeyEvent& event) {
  if (event.phase == platform::KeyPhase::Up && event.keyName == "escape") remove();
  return false;
}

// Clearing open first makes a second call harmless, including one made from inside onEnd.
void buy_currency_popup::remove() {
  if (!open) return;
  open = false;
  // Delisting drops the shared_ptr held by the menus, perhaps the last one; keep holds the object
  // until the end of the function.
  const std::shared_ptr<buy_currency_popup> keep = shared_from_this();
  onKeyEvent.reset();
  // onEnd runs while the popup is still listed and its widgets still exist, but isOpen() is
  // already false.
  widget::invoke(onEnd);
  tagSlide.reset();
  blocker.reset();
  priceText.reset();
  buyButton.reset();
  priceTag.reset();
  imageBox.reset();
  titleBox.reset();
  back.reset();
  data().delistMenu(this);
  backdrop.reset();
  // The group goes last, after the widgets built inside it.
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
