#pragma once
// The evo offer screen: an evo the player does not own in the read-only
// detail panel, over a backdrop that cancels. A character's offer has one
// button under the panel (take it for free, or buy it once the inventory
// shows the player can pay); the trade screen's view of an offered evo has
// none. Listed on the open menus while open.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "data/screens.h"
#include "menu/mon_detail/panel_right.h"
#include "module/gui/class_button.h"
#include "module/gui/class_touch_blocker.h"
#include "module/hooks.h"
#include "module/net/socket_manager.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "platform/listeners.h"

// "Choose " + the name + "!" in that language: the label that takes an evo.
std::string chooseLabel(std::string_view language, std::string_view evoName);

struct EvoDetailOptions {
  Json evoData = Json::object();
  Json currency{};  // "Free", "Roduv" or "D-Aroz"; none: the trade screen's view
  Json price{};
  std::function<void()> onAccept{};  // the button, when the offer can be taken
  std::function<void()> onCancel{};  // the backdrop or Escape
  std::function<void()> onRemove{};  // every close
  bool trade = false;
  Json boxNum{};  // the trade offer slot shown, for the trade screen
};

// Where the panel stands for a display height.
struct EvoDetailLayout {
  double panelHeight = 0;
  double panelTop = 0;
  static EvoDetailLayout of(double displayHeight, bool trade);
};

class evo_detail final : public Menu,
                         public EvoDetailOptions,
                         public std::enable_shared_from_this<evo_detail> {
 public:
  static constexpr double panelWidth = 120;
  static constexpr double buttonWidth = 92;

  static std::shared_ptr<evo_detail> create(EvoDetailOptions options);
  // The trade screen's view of an offered evo (shown at full health and energy) in that offer slot.
  static std::shared_ptr<evo_detail> showOffered(Json evo, Json boxNum, std::function<void()> onRemove);
  ~evo_detail() override;
  evo_detail(const evo_detail&) = delete;
  evo_detail& operator=(const evo_detail&) = delete;

  // Closes the screen and calls onRemove; only the first call does anything.
  void remove() override;
  bool isOpen() const { return open; }
  // The player cannot pay the price (the button then does nothing).
  bool isShort() const { return shortOfFunds; }

  std::unique_ptr<class_touch_blocker> backdrop;
  platform::Handle<platform::Group> group;
  std::unique_ptr<panel_right> panel;
  std::unique_ptr<class_button> button;
  std::unique_ptr<hooks::FundsPanel> fundsPanel;
  EvoDetailLayout layout;

 private:
  explicit evo_detail(EvoDetailOptions options) : EvoDetailOptions(std::move(options)) {}
  void build();
  void makeButton(const std::string& label, const std::string& icon, double iconSide, double iconAdjustX);
  void makeFreeButton();
  void priceShown();
  void close(const std::function<void()>& then);

  bool open = false;
  bool shortOfFunds = false;
  bool panelBlocksEscape = false;
  HandlerToken inventoryReply;
  platform::Subscription onKeyEvent;
};
