// The shop screens' shared pieces.
#include "menu/inventory/shop_parts.h"

#include "module/pixelFont/pixel_font_box.h"

namespace shop_parts {
namespace {

using pixel_font_box::Align;

constexpr double stepSide = 12;
constexpr double buttonWidth = 80;
constexpr double buttonHeight = 22;
constexpr double iconSide = 7;
constexpr double infoSide = 8;
constexpr double progressSide = 14;

}  // namespace

std::string currencyIconFile(long long currency) {
  const char* name = currency == item_records::roduv   ? "currency_2"
                     : currency == item_records::dIvuz ? "currency_3"
                                                       : "currency_1";
  return std::string("assets/images/money/") + name + ".png";
}

// The rect is not drawn, so isHitTestable is what keeps it receiving touches, and returning true
// marks each one as handled. With both anchors at 0 it spans from the group's origin to (width,
// height).
void coverTouches(platform::Group& own, double width, double height) {
  platform::Rect* cover = platform::newRect(&own, 0, 0, width, height);
  cover->anchorX = cover->anchorY = 0;
  cover->isVisible = false;
  cover->isHitTestable = true;
  cover->addTouchListener([](const platform::TouchEvent&) { return true; });
}

// Returns options rather than a button, so the caller can still change them before creating it.
// `press` is called unchecked and needs a target.
ButtonOptions actionButton(double x, double y, std::string label, std::function<void()> press) {
  return {.width = buttonWidth,
          .height = buttonHeight,
          .xPosition = x,
          .yPosition = y,
          .anchorX = 0.5,
          .anchorY = 0.5,
          .imageBackPath = "assets/images/gui/button/green_80x22",
          .pushable = true,
          .titleText = std::move(label),
          .titleFont = "font_8black",
          .onTouch = [press = std::move(press)](const platform::TouchEvent&) { press(); }};
}

// Acts on onBegan, when the finger goes down, and reports the end through onCancel. The button
// itself does not repeat; a caller that wants repeated steps starts them in `press` and ends them
// in `release`. Both need a target.
std::unique_ptr<class_button> stepButton(platform::Group& own, Step which, double x, double y,
                                         std::function<void(Step)> press, std::function<void()> release) {
  return class_button::create(
      {.width = stepSide,
       .height = stepSide,
       .xPosition = x,
       .yPosition = y,
       .anchorY = 0.5,
       .imageBackPath = "assets/images/gui/button/green_12x12",
       .pushable = true,
       .imageIconPath =
           which == Step::Less ? "assets/images/button/icons/minus_s" : "assets/images/button/icons/plus_s",
       .iconWidth = 5,
       .iconHeight = 5,
       .onBegan = [press = std::move(press), which](const platform::TouchEvent&) { press(which); },
       .onCancel = [release = std::move(release)](const platform::TouchEvent&) { release(); }},
      &own);
}

// Each direction checks only its own limit. With a bound of 5, a quantity of 5 cannot go up but
// can go down, and a quantity left above a lowered bound can still be reduced.
bool canStep(int quantity, Step which, long long bound) {
  return which == Step::Less ? quantity > 1 : quantity < bound;
}

bool stepQuantity(int& quantity, Step which, long long bound) {
  // A refused step leaves the quantity as it was.
  if (!canStep(quantity, which, bound)) return false;
  quantity += which == Step::Less ? -1 : 1;
  return true;
}

CurrencyIcons newCurrencyIcons(platform::Group& layer, double right, double y) {
  CurrencyIcons icons{};
  // All three icons share one place, and each has the same index as its currency in `currencies`,
  // which showCurrency relies on. With `right` at 60, an icon 7 wide covers 53 to 60.
  for (size_t i = 0; i < icons.size(); ++i) {
    icons[i] = platform::newImageRect(&layer, currencyIconFile(currencies[i]), iconSide, iconSide);
    icons[i]->anchorX = 1;
    icons[i]->x = right;
    icons[i]->y = y;
    icons[i]->isVisible = false;
  }
  return icons;
}

// A currency outside the list hides all three icons, whereas currencyIconFile falls back to
// "currency_1". Empty slots are skipped, so an array that was never filled does no harm.
void showCurrency(const CurrencyIcons& icons, long long currency) {
  for (size_t i = 0; i < currencies.size(); ++i)
    if (icons[i] != nullptr) icons[i]->isVisible = currencies[i] == currency;
}

// Starts without text, which the caller sets later. A checkout 120 wide gives a box of 120 / 2 - 4
// = 56.
std::unique_ptr<pixel_font_box::TextBox> tradeableBox(platform::Group& own, double width) {
  return pixel_font_box::newTextBox(
      "font_5normal", "",
      {.width = width / 2 - 4, .textAlign = Align::Center, .displayedLinesNum = 2, .layer = &own});
}

std::unique_ptr<class_button> tradeInfoButton(platform::Group& own, double width,
                                              std::function<void()> open) {
  return class_button::create({.width = infoSide,
                               .height = infoSide,
                               .xPosition = width,
                               .anchorX = 1,
                               .imageBackPath = "assets/images/gui/button/info_8x8",
                               .onTouch = [open = std::move(open)](const platform::TouchEvent&) { open(); }},
                              &own);
}

platform::Sprite* newSpinner(platform::Group& own, double x, double y) {
  // The four frames lie side by side, so the sheet is 14 * 4 = 56 wide.
  const auto sheet = platform::ImageSheet::grid("assets/images/gui/animation/in_progress.png", progressSide,
                                                progressSide, 4, progressSide * 4);
  platform::Sprite* spinner =
      platform::newSprite(&own, sheet, {{.name = "run", .start = 1, .count = 4, .time = 300}});
  spinner->x = x;
  spinner->y = y;
  spinner->isVisible = false;
  return spinner;
}

void spin(platform::Sprite* spinner, bool on) {
  if (spinner == nullptr) return;
  // Hidden as well as paused, so no frozen frame stays on the checkout.
  spinner->isVisible = on;
  if (on)
    spinner->play();
  else
    spinner->pause();
}

void applyPurchase(Purchase& bought) {
  // Has to be read before add, after which the item can have a record and the answer would be
  // lost.
  bought.madeRecord = item_records::owned(bought.itemId) == nullptr;
  // A bundle's contents are the server's to file; its own id is no item of the bag.
  if (!bought.bundle) item_records::add(bought.itemId, bought.units);
  // Bundles are paid for like single items; only the filing above differs. Price and units go in
  // separately, so `price` is the price of one unit.
  item_records::pay(bought.currency, bought.price, bought.units);
  // The bought count is kept only for items the shop puts a limit on.
  if (item_records::limit(bought.shopData, bought.itemId))
    item_records::addBought(bought.shopData, bought.shopId, bought.itemId, bought.units);
}

}  // namespace shop_parts
