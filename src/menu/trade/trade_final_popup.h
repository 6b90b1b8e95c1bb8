#pragma once
// The trade's final confirmation, "Are you sure?": what the player gives and
// receives, both names with their ticks, and the accept toggle and refusal
// buttons. It borrows the panels' offered slot boxes and names while it is up;
// the trade screen gives them back before it goes.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "menu/trade/trade_offers.h"
#include "module/gui/class_box.h"
#include "module/gui/class_button.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"

class trade_panel;

namespace trade_final {

// What the trade is, by which sides give something.
enum class Kind { trade, geschenkAB, geschenkBA, none };

// An offer gives something: D-Aroz or Roduv above 0, or a slot with an `itemType`.
bool gives(const Json& offer);
Kind kindOf(const Json& tradeData);

struct KindTexts {
  bool showGive = false;
  bool showReceive = false;
  std::string_view accept;
  std::string_view refusal;
};
KindTexts textsOf(Kind kind, std::string_view language);
// "Transaction completed" in that language.
std::string_view completedText(std::string_view language);

}  // namespace trade_final

struct TradeFinalPopupOptions {
  Json tradeData = Json::array();
  trade_panel* ownPanel = nullptr;
  trade_panel* partnerPanel = nullptr;
  std::function<void(bool accepted)> onAccept{};  // the toggle, each way
  std::function<void()> onRefuse{};
};

class trade_final_popup : public TradeFinalPopupOptions {
 public:
  static constexpr double width = 98;
  static constexpr double buttonWidth = 80;
  static constexpr double buttonHeight = 22;
  static constexpr double lowBox = 80;  // below it the buttons stand lower, clear of the names
  static constexpr double slotStep = 23;

  // Centred on the display in `parent` (the trade screen's group).
  static std::unique_ptr<trade_final_popup> create(TradeFinalPopupOptions options, platform::Group& parent);
  ~trade_final_popup();
  trade_final_popup(const trade_final_popup&) = delete;
  trade_final_popup& operator=(const trade_final_popup&) = delete;

  // The partner's tick.
  void showPartnerTick(bool ready);
  // Where a borrowed slot's top-left corner stands in the parent's group, or none.
  std::optional<platform::Point> slotAt(trade_offers::Side side, int slot) const;
  // Where a side's typing indicator stands beside its name, in the parent's group.
  platform::Point typingAt(trade_offers::Side side) const;
  bool ownTickShown() const { return nameCheck1 && nameCheck1->isVisible; }
  bool partnerTickShown() const { return nameCheck2 && nameCheck2->isVisible; }

  trade_final::Kind kind = trade_final::Kind::none;
  double height = 0;
  platform::Handle<platform::Group> group;  // its origin is the box's top-left corner
  std::unique_ptr<class_box> box;
  std::unique_ptr<pixel_font_box::TextBox> title;
  std::vector<std::unique_ptr<pixel_font_box::TextBox>> headings;
  std::vector<std::unique_ptr<class_box>> currencyBoxes;
  std::vector<std::unique_ptr<pixel_font_box::TextBox>> currencyTexts;
  std::unique_ptr<class_button> acceptButton;
  std::unique_ptr<class_button> refusalButton;
  platform::Handle<platform::Image> nameCheck1;  // the player's tick
  platform::Handle<platform::Image> nameCheck2;  // the partner's

 private:
  explicit trade_final_popup(TradeFinalPopupOptions options) : TradeFinalPopupOptions(std::move(options)) {}
  void build(platform::Group& parent);
  double addSection(std::string_view heading, trade_offers::Side side, double top);
  double addCurrencies(const Json& offer, double top);
  double addSlots(trade_offers::Side side, const Json& offer, double top);
  void addNames();
  void addButtons(const trade_final::KindTexts& texts);
  Json offerOf(trade_offers::Side side) const;

  std::array<std::array<std::optional<platform::Point>, trade_offers::slotCount>, 2> lent{};
};
