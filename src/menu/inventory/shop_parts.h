#pragma once
// What the bag's and the wardrobe's shop parts build alike: the currency
// icons of a price; of the checkouts, the cover that swallows touches, the action button, the quantity's step
// buttons and its bounds, the price's currency icons, the trade's tradeable count and info button, the
// spinner of a purchase waiting for its reply, and what a purchase changes in the player's records.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "data/item_records.h"
#include "module/gui/class_button.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/json.h"

namespace shop_parts {

enum class Step { Less, More };

inline constexpr std::array<long long, 3> currencies{item_records::dAroz, item_records::roduv,
                                                     item_records::dIvuz};
using CurrencyIcons = std::array<platform::Image*, 3>;  // D-Aroz, Roduv, D-Ivuz

// The small icon of a currency (D-Aroz for one it does not know).
std::string currencyIconFile(long long currency);

// An invisible rect over the checkout, so nothing behind it sees a touch on it.
void coverTouches(platform::Group& own, double width, double height);

// The green action button centred on (x, y); the caller adds its own title tweaks.
ButtonOptions actionButton(double x, double y, std::string label, std::function<void()> press);

// A step button with its left edge at x, centred on y; a press steps until released.
std::unique_ptr<class_button> stepButton(platform::Group& own, Step which, double x, double y,
                                         std::function<void(Step)> press, std::function<void()> release);

// Moves the quantity one step within 1..bound; false where it may not move.
bool stepQuantity(int& quantity, Step which, long long bound);
// Whether another step the same way may follow.
bool canStep(int quantity, Step which, long long bound);

// The three currency icons, hidden, their right edges at x, centred on y.
CurrencyIcons newCurrencyIcons(platform::Group& layer, double right, double y);
// Shows the one icon of that currency.
void showCurrency(const CurrencyIcons& icons, long long currency);

// The two-line "N x tradeable" count, half the checkout wide.
std::unique_ptr<pixel_font_box::TextBox> tradeableBox(platform::Group& own, double width);
// The info button at the checkout's top right that tells about locked pieces.
std::unique_ptr<class_button> tradeInfoButton(platform::Group& own, double width, std::function<void()> open);

// The spinner of a purchase in progress, hidden, centred on (x, y).
platform::Sprite* newSpinner(platform::Group& own, double x, double y);
// Runs or stops a spinner; none: nothing.
void spin(platform::Sprite* spinner, bool on);

// What a purchase changes in the records, whether or not its checkout is still open.
struct Purchase {
  Json itemId;
  long long units = 0;
  long long price = 0;
  long long currency = item_records::dAroz;
  Json shopData;
  Json shopId;
  bool bundle = false;
  bool madeRecord = false;  // the record the client made lacks the server's inventory_id
};

void applyPurchase(Purchase& bought);

}  // namespace shop_parts
