#pragma once
// The currency exchange popup: one offer of D-Arozs for Roduv, bought with
// its BUY button as often as the player likes; it stays open until closed.
#include <functional>
#include <memory>
#include <string>

#include "data/screens.h"
#include "module/gui/class_box.h"
#include "module/gui/class_button.h"
#include "module/gui/class_touch_blocker.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/listeners.h"
#include "platform/timer.h"

struct BuyCurrencyOptions {
  // The offer: product_type, index, amount, price, ingame_price, ingame_amount.
  Json itemData = Json::object();
  std::function<void()> onEnd{};
};

class buy_currency_popup final : public Menu,
                                 public BuyCurrencyOptions,
                                 public std::enable_shared_from_this<buy_currency_popup> {
 public:
  static constexpr double width = 110;
  static constexpr double height = 88;

  // Opens the popup and lists it on `menus`.
  static std::shared_ptr<buy_currency_popup> call(BuyCurrencyOptions options);
  // The tablet's two balance counters (D-Aroz, Roduv) while it is open; each
  // is given the new balance as plain digits after an exchange.
  static std::function<void(const std::string& text)>& moneyText1();
  static std::function<void(const std::string& text)>& moneyText2();

  // Closes the popup once and calls onEnd.
  void remove() override;
  void pressBuy();
  bool isOpen() const { return open; }

  // The offer's Roduv price, given as a number or as numeric text.
  long long ingamePrice() const;
  long long ingameAmount() const;

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_touch_blocker> backdrop;
  std::unique_ptr<class_box> back;
  std::unique_ptr<class_box> titleBox;
  std::unique_ptr<class_box> imageBox;
  std::unique_ptr<class_box> priceTag;
  std::unique_ptr<pixel_font_box::TextBox> priceText;
  std::unique_ptr<class_button> buyButton;
  std::unique_ptr<class_touch_blocker> blocker;
  double tagRest = 0;  // the price tag's resting y

 private:
  explicit buy_currency_popup(BuyCurrencyOptions options) : BuyCurrencyOptions(std::move(options)) {}
  void build();
  void makeTag(double buttonTop);
  void writePrice(const std::string& text, bool shortOfRoduv);
  void slideTag();
  bool key(const platform::KeyEvent& event);

  bool open = false;
  platform::ScopedTimer tagSlide;
  platform::Subscription onKeyEvent;
};
