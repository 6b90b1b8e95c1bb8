#pragma once
// The action area at the foot of the bag's commander: the price strip with
// the chosen quantity and the action button, which buys in an item shop,
// sells in a sell shop and picks the item in a trade. Purchases and sales
// change the player's records after the server's reply and redraw the bag.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/screens.h"
#include "menu/inventory/shop_parts.h"
#include "menu/inventory/panel_listing/class_itembox.h"
#include "module/gui/class_box.h"
#include "module/gui/class_button.h"
#include "module/gui/class_touch_blocker.h"
#include "module/gui/hold_repeat.h"
#include "module/net/socket_manager.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "platform/timer.h"

class panel_listing;

// What the checkout reaches of the bag it stands in.
class CheckoutBag {
 public:
  virtual ~CheckoutBag() = default;
  // The trade picker's pick: `onSelect`, then the bag closes.
  virtual void selectItem(const Json& itemId, long long quantity) = 0;
  // Closes the bag with that result for its callback.
  virtual void closeWith(const Json& result) = 0;
  virtual panel_listing* listing() = 0;
  // While on, the bag leaves Escape to a popup over it.
  virtual void preventEscape(bool /*on*/) {}
  const platform::Lifetime& lifetime() const { return life; }

 private:
  platform::Lifetime life;
};

using SetInventoryView = std::function<void(std::optional<int> index, const std::string& tab, bool animate)>;

struct CheckoutOptions {
  double xPosition = 0;
  double yPosition = 0;
  double width = 104;
  double height = 32;
  std::string inventoryMode = "bag";
  bool trade = false;
  Json tradeData{};
  Json untradeableData{};
  Json shopData{};
  Json shopId{};
  SetCommanderView setCommanderView{};
  SetInventoryView setInventoryView{};
  std::function<void()> setFundsView{};
  CheckoutBag* inventoryRef = nullptr;
  std::weak_ptr<Menu> vezuzeraRef{};  // the tablet under the bag, if it opened it
};

class class_checkout : public CheckoutOptions {
 public:
  static constexpr double stripHeight = 20;
  static constexpr int mostUnits = 99;

  static std::unique_ptr<class_checkout> create(CheckoutOptions options, platform::Group& parent);
  ~class_checkout();
  class_checkout(const class_checkout&) = delete;
  class_checkout& operator=(const class_checkout&) = delete;

  // Shows an item: its price, stock or trade state and the button's label.
  // The owned record is read afresh from the player's items, so the record
  // given (a list row's copy) is not needed.
  void setView(const Json& itemCatalogData, const Json* itemUserData);
  void purchaseItem();
  void sellItem();
  // The plain bag's action: place, use, open, incubate or hatch the item shown.
  void useItem();
  // The two quantity buttons' press and release.
  using Step = shop_parts::Step;
  void pressStep(Step step);
  void releaseStep();
  void setVisibility(double alpha, bool hitTestable = false);
  void remove();

  // The height with the price strip, when the checkout has one.
  double fullHeight() const;
  bool hasStrip() const { return inventoryMode != "bag" || trade; }
  bool isBar() const;
  // The units the player may trade of an item: owned less both locks (0
  // when the catalog forbids trading); an egg counts 1.
  long long tradeableCount() const;
  bool waiting() const { return blocker != nullptr; }

  int quantity = 1;
  int maxBuyQuantity = mostUnits;
  Json itemId{};
  Json itemCatalogData{};
  Json itemUserData{};  // the owned record shown; for an egg its egg record
  bool greyed = false;

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> priceStrip;
  std::unique_ptr<class_button> minusButton;
  std::unique_ptr<class_button> plusButton;
  std::unique_ptr<pixel_font_box::TextBox> countText;
  std::unique_ptr<pixel_font_box::TextBox> priceText;
  shop_parts::CurrencyIcons currencyIcons{};
  std::unique_ptr<pixel_font_box::TextBox> tradeNotice;  // already in trade, not tradeable
  std::unique_ptr<pixel_font_box::TextBox> tradeableText;
  std::unique_ptr<class_button> infoButton;
  std::unique_ptr<class_button> checkoutButton;
  platform::Sprite* inProgress = nullptr;
  std::unique_ptr<class_touch_blocker> blocker;
  std::unique_ptr<class_touch_blocker> useBlocker;  // from an item's use until its reply
  std::weak_ptr<Menu> incubatorSelect;

  const platform::Lifetime& lifetime() const { return life; }

 private:
  explicit class_checkout(CheckoutOptions options) : CheckoutOptions(std::move(options)) {}
  void build(platform::Group& parent);
  void makeStrip();
  void makePrice();
  void makeTradeTexts();
  void makeButton();
  std::unique_ptr<class_button> makeStepButton(Step step, double x);
  void showBuy();
  void showSell();
  void showTrade();
  void writeCount();
  void writePrice(const std::string& text);
  void setLabel(const std::string& label, bool grey);
  long long bound() const;
  bool step(Step which);
  void press();
  void startWaiting();
  void stopWaiting();
  void afterPurchase(const Json& reply, bool refetch);
  void afterSale(const Json& reply);
  void refreshShown();
  void fetchInventory();
  // ---- the plain bag's use (class_checkout_use.cpp) ----
  void showUse();
  void closeBagAndTablet();
  void useFurniture();
  void useHealStation();
  void fetchParty();
  void openSphere();
  void hatchEgg();
  void chooseIncubator();
  void blockUse();
  void afterSphere(const Json& sphereId, const Json& rewards);
  void afterHatch(const Json& result);
  void afterBreed(const Json& result);

  std::string label;
  hold_repeat holding;
  platform::ScopedTimer useWait;
  HandlerToken inventoryReply;
  bool inventoryFetching = false;
  bool open = false;
  platform::Lifetime life;
};
