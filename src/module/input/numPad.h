#pragma once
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
#include "platform/json.h"
#include "platform/listeners.h"

struct NumPadOptions {
  double xPosition = 0;
  double yPosition = 0;
  double anchorX = 0;
  double anchorY = 0;
  double width = 66;
  double height = 98;
  std::string titleFont = "font_5normal";
  long long quantity = 0;  // the amount shown and edited
  std::string currency{};  // "dcoin" or "roduv": the balance panel and the tradeable check
  Json untradeableData{};  // untradeableItemsPermanent and untradeable72, as the server sends them
  std::function<void(long long amount)> onSelect{};
  std::function<void()> onCancel{};  // whenever the pad closes, ENTER included
};

// A modal pad for a whole number of up to seven digits: digit and delete
// buttons (and keys), ENTER, and with a currency the player's balance and a
// red amount with a grey ENTER while the amount is above what may be traded.
class numPad final : public Menu, public NumPadOptions, public std::enable_shared_from_this<numPad> {
 public:
  static constexpr int maxDigits = 7;

  // Opens the pad, on the open menus; with a parent (already scaled like a
  // full-screen group) the pad goes into it.
  static std::shared_ptr<numPad> create(NumPadOptions options = {}, platform::Group* parent = nullptr);
  ~numPad() override;
  numPad(const numPad&) = delete;
  numPad& operator=(const numPad&) = delete;

  void callCurrencyPanel(const std::string& currency);
  void setPosition(double x, double y, double anchorX = 0, double anchorY = 0);
  // Closes: backdrop, onCancel, key listener, off the open menus. A closed pad ignores it.
  void remove() override;

  // Editing, as the buttons and keys do it.
  void digit(int value);
  void erase();
  // The balance of the currency less what may not be traded, read now.
  long long tradeable() const;
  bool isGrey() const { return grey; }
  bool isOpen() const { return opened; }

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_touch_blocker> backdrop;
  std::unique_ptr<class_box> pad;
  std::unique_ptr<class_box> titleBox;
  std::unique_ptr<pixel_font_box::TextBox> amountText;
  std::vector<std::unique_ptr<class_box>> buttons;  // 0 to 9, then del
  std::unique_ptr<class_button> enterButton;
  std::unique_ptr<class_box> currencyPanel;
  std::unique_ptr<pixel_font_box::TextBox> balanceText;
  std::unique_ptr<pixel_font_box::TextBox> tradeableText;

 private:
  explicit numPad(NumPadOptions options) : NumPadOptions(std::move(options)) {}
  void build(platform::Group* parent);
  void makeButtons();
  void makeButton(const std::string& id, double x, double y, double buttonWidth);
  void check();
  void showAmount(bool red);
  void enter();
  bool key(const platform::KeyEvent& event);
  struct Untradeable {
    long long permanent = 0;
    long long temporary = 0;  // the sum over the entries of untradeable72
  };
  Untradeable untradeable() const;
  // The parts go, without callbacks.
  void release();
  std::string itemId() const;

  bool opened = false;
  bool grey = false;
  platform::Subscription keyListener;
};
