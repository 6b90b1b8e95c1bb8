#pragma once
// The buy confirmation popup: an item's card with a count beside the bag,
// and, once the fresh inventory is in, the funds panel and a button with
// the price (red when the balance falls short). It buys nothing: accepting
// closes it and tells the caller. The trade's view of an offered item has
// no currency, so it shows the card alone. Listed on the open menus.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/screens.h"
#include "menu/inventory/panel_funds.h"
#include "module/gui/class_button.h"
#include "module/gui/class_touch_blocker.h"
#include "module/item_card.h"
#include "module/net/socket_manager.h"
#include "platform/listeners.h"

struct BuyItemMenuOptions {
  Json itemId{};
  Json quantity{};  // beside the bag icon
  Json currency{};  // "Roduv", "D-Aroz", "D-Ivuz", another value (a plain accept) or none (the trade)
  Json price{};
  std::optional<long long> tradeQuantity{};  // beside the icon
  Json boxNum{};                             // the trade's slot; read by the trade
  std::function<void()> onAccept{};          // after closing by the button
  std::function<void()> onCancel{};          // before closing by the backdrop or Escape
  std::function<void()> onRemove{};          // whenever it closes
  double width = 90;
  double height = 90;
  std::string background = "black";
  double backgroundAlpha = 0.8;
};

class buyItemMenu final : public Menu,
                          public BuyItemMenuOptions,
                          public std::enable_shared_from_this<buyItemMenu> {
 public:
  static constexpr double buttonWidth = 92;
  static constexpr double buttonHeight = 22;

  static std::shared_ptr<buyItemMenu> create(BuyItemMenuOptions options);
  // Fills the script step's slot.
  static void install();
  // The word on a buy button in that language ("BUY" for one without a row).
  static std::string_view buyWord(std::string_view language);
  ~buyItemMenu() override;
  buyItemMenu(const buyItemMenu&) = delete;
  buyItemMenu& operator=(const buyItemMenu&) = delete;

  void turnSprite(int direction);
  void setPosition(double x, double y, double anchorX = 0.5, double anchorY = 0.5);
  // Closes once (onRemove); neither onAccept nor onCancel.
  void remove() override;
  bool isOpen() const { return open; }

  // The balance falls short of the price in the named currency.
  bool tooExpensive() const;
  // The button's text: the price, "BUY" and "!", green or red.
  std::string priceText() const;

  std::unique_ptr<class_touch_blocker> backdrop;
  platform::Handle<platform::Group> group;
  std::unique_ptr<item_card> card;
  BagCount bagCount;
  std::unique_ptr<pixel_font_box::TextBox> tradeText;
  std::unique_ptr<panel_funds> funds;
  std::unique_ptr<class_button> acceptButton;

 private:
  explicit buyItemMenu(BuyItemMenuOptions options) : BuyItemMenuOptions(std::move(options)) {}
  void build();
  void makeTradeQuantity();
  void onInventory();
  void makeButton();
  void accept();
  void cancel();

  bool open = false;
  HandlerToken inventoryReply;
  platform::Subscription onKeyEvent;
};
