#pragma once
// The foot of the wardrobe's commander: one action button. In the wardrobe
// it puts the selected part on or takes it off, in the clothing shop it buys
// the item (price box above), in the trade selection it hands the item and a
// quantity to the trade or says why the item cannot be offered.
#include <functional>
#include <memory>
#include <string>

#include "menu/customization_new/wardrobe_links.h"
#include "menu/inventory/shop_parts.h"
#include "module/gui/class_box.h"
#include "module/gui/class_button.h"
#include "module/gui/class_touch_blocker.h"
#include "module/gui/hold_repeat.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"

namespace wardrobe {

struct CheckoutOptions {
  double width = 94;
  std::string mode = "bag";  // "bag" or "store_buy"
  Json shopData{};
  Json shopId{};
  bool trade = false;
  Json tradeData{};  // the player's own offer
  Json untradeableData{};
  WardrobeScreen* customizationRef = nullptr;
  SetCommanderView setCommanderView{};
  std::function<void()> setFundsView{};
  UpdateChecks updateChecks{};
  std::function<void()> updateSprite{};
};

// Why an item cannot be offered in a trade, in the order they are told.
enum class TradeBar { none, inTrade, notTradeable, wornSingle, maleOnly, femaleOnly };

// What the trade selection works out for an item.
struct TradeState {
  TradeBar bar = TradeBar::none;
  long long tradeable = 0;
  bool locked = false;     // some pieces are locked: the tradeable count shows
  bool infoShown = false;  // some pieces are locked for 72 hours
  long long limit = 0;     // of "+"
};

class class_checkout : public CheckoutOptions {
 public:
  static constexpr double buttonArea = 32;
  static constexpr double priceBoxHeight = 12;
  static constexpr double quantityBoxHeight = 20;

  static std::unique_ptr<class_checkout> create(CheckoutOptions options, platform::Group& parent);
  ~class_checkout();
  class_checkout(const class_checkout&) = delete;
  class_checkout& operator=(const class_checkout&) = delete;

  // The trade state of an item for this offer, these locks and the partner.
  static TradeState tradeStateOf(const Json& itemId, const Json& tradeData, const Json& untradeableData);
  // The height with the box above the button.
  double fullHeight() const;
  // Shows an item (null: the one shown); the quantity goes back to 1 unless kept.
  void setView(const Json& itemId, bool keepQuantity = false);
  void purchaseItem();
  // Carries out what the button's label says (wardrobe and trade selection).
  void useItem();
  using Step = shop_parts::Step;
  void pressStep(Step step);
  void releaseStep();
  void setVisibility(double alpha, bool hitTestable = false);
  void remove();
  bool waiting() const { return blocker != nullptr; }

  Json itemId{};
  int quantity = 1;
  bool greyed = false;
  std::string label;
  TradeState tradeState;

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_button> checkoutButton;
  std::unique_ptr<class_box> priceBox;
  shop_parts::CurrencyIcons currencyIcons{};
  std::unique_ptr<pixel_font_box::TextBox> priceText;
  platform::Sprite* inProgress = nullptr;
  std::unique_ptr<class_box> quantityBox;
  std::unique_ptr<class_button> minusButton;
  std::unique_ptr<class_button> plusButton;
  std::unique_ptr<pixel_font_box::TextBox> countText;
  std::unique_ptr<pixel_font_box::TextBox> messageText;
  std::unique_ptr<pixel_font_box::TextBox> tradeableText;
  std::unique_ptr<class_button> infoButton;
  std::unique_ptr<class_touch_blocker> blocker;

  const platform::Lifetime& lifetime() const { return life; }

 private:
  explicit class_checkout(CheckoutOptions options) : CheckoutOptions(std::move(options)) {}
  void build(platform::Group& parent);
  void makeButton();
  void makePrice();
  void makeQuantity();
  std::unique_ptr<class_button> makeStepButton(Step step, double x);
  std::unique_ptr<pixel_font_box::TextBox> boxText(double x);
  void showShop();
  void showTrade();
  void showWardrobe();
  void setLabel(const std::string& text, bool grey);
  bool step(Step which);
  void press();
  void equip(bool on);
  void afterEquip(bool on, const std::string& category);
  void afterPurchase(bool bought);

  bool open = false;
  hold_repeat holding;
  platform::Lifetime life;
};

}  // namespace wardrobe
