#pragma once
// One side's offer panel of the trade screen: the offering player's name,
// eight slots (1 to 4 above 5 to 8), the offered D-Aroz and Roduv and the
// READY button below. The own panel has a "+" on each currency row and a
// READY toggle; the partner's READY is grey and only shows the partner's state.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "menu/trade/trade_offers.h"
#include "module/gui/class_box.h"
#include "module/gui/class_button.h"
#include "module/gui/class_touch_blocker.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"

struct TradePanelOptions {
  trade_offers::Side side = trade_offers::Side::own;
  double xPosition = 0;  // the panel's top-left corner in the screen's group
  double yPosition = 0;
  std::function<void(int slot)> onSlot{};                     // a touch ended on slot 1 to 8
  std::function<void(const std::string& currency)> onPlus{};  // "dcoin" or "roduv" (own panel)
  std::function<void(bool ready)> onReady{};                  // the own READY toggled
};

class trade_panel : public TradePanelOptions {
 public:
  static constexpr double width = 96;  // half the screen box less 2
  static constexpr double height = 76;
  static constexpr double slotSide = 21;
  static constexpr double readyWidth = 60;
  static constexpr double readyHeight = 16;

  static std::unique_ptr<trade_panel> create(TradePanelOptions options, const Json& offer,
                                             platform::Group& parent);
  ~trade_panel();
  trade_panel(const trade_panel&) = delete;
  trade_panel& operator=(const trade_panel&) = delete;

  // Draws the offer anew in the slots and currency rows.
  void redraw(const Json& record);
  // READY back to its basic look without a message (the partner's grey).
  void clearReady();
  // The partner's state from a tradeButton push.
  void setPartnerReady(bool ready);
  bool readySelected() const { return acceptButton && acceptButton->selected; }
  // The slot's top-left corner in the screen's group.
  platform::Point slotCorner(int slot) const;
  // The slot's box with its pictures shown elsewhere, its top-left corner at `corner` of `into`.
  void lendSlot(int slot, platform::Group& into, platform::Point corner);
  // The name shown elsewhere, at (x, y) of `into` with that horizontal anchor.
  void lendTitle(platform::Group& into, platform::Point at, double anchorX);
  // Every slot and the name back in their places on the panel.
  void takeBack();
  void remove();

  Json offer = Json::object();  // as last drawn
  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> box;
  std::unique_ptr<class_box> titleBox;
  std::unique_ptr<pixel_font_box::TextBox> title;
  std::unique_ptr<class_button> acceptButton;
  std::unique_ptr<pixel_font_box::TextBox> dcoinText;
  std::unique_ptr<pixel_font_box::TextBox> roduvText;
  std::unique_ptr<class_button> dcoinPlus;
  std::unique_ptr<class_button> roduvPlus;
  std::array<std::unique_ptr<class_box>, trade_offers::slotCount> boxes;
  // What each slot shows, made again on every redraw.
  std::array<platform::Handle<platform::Group>, trade_offers::slotCount> itemIcons;
  std::array<std::unique_ptr<pixel_font_box::TextBox>, trade_offers::slotCount> quantityTexts;
  // The slot menu while it is open on this panel, and its backdrop.
  std::unique_ptr<class_touch_blocker> overlayTouchBlocker;
  platform::Handle<platform::Group> overlay;
  std::unique_ptr<class_box> overlayBox;
  std::vector<std::unique_ptr<class_button>> overlayButtons;

 private:
  explicit trade_panel(TradePanelOptions options) : TradePanelOptions(std::move(options)) {}
  bool isOwn() const { return side == trade_offers::Side::own; }
  void build(const Json& record, platform::Group& parent);
  void makeTitle(const Json& record);
  void placeTitle();
  void moveSlot(int slot, platform::Group& into, platform::Point corner);
  void makeReady();
  std::unique_ptr<pixel_font_box::TextBox> makeCurrencyRow(double y, const std::string& icon,
                                                           const std::string& currency,
                                                           std::unique_ptr<class_button>& plus);
  void makeSlots();
  void drawSlot(int number, const Json& slotRecord);
  void drawItem(size_t index, platform::Group& icons, const Json& slotRecord);
};
