#pragma once
// The bag screen, one screen with four uses: the player's bag, the item
// picker of a trade, an item shop and a sell shop. It lays out the item
// list, the commander and the funds panel, wires them together and closes
// them; shops hand the close result to their script.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/screens.h"
#include "menu/inventory/menu_incubator_select.h"
#include "menu/inventory/panel_commander/panel_commander.h"
#include "menu/inventory/panel_funds.h"
#include "menu/inventory/panel_listing/panel_listing.h"
#include "module/gui/class_popup.h"
#include "module/gui/class_touch_blocker.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/listeners.h"

// Where the bag's panels stand, in virtual pixels, for a display size.
struct InventoryLayout {
  double listHeight = 0;
  double commanderHeight = 0;
  double listTop = 0;
  double commanderTop = 0;
  double centreX = 0;
  static InventoryLayout of(double displayWidth, double displayHeight);
};

struct InventoryOptions {
  std::string inventoryMode = "bag";  // "bag", "store_buy" or "store_sell"
  bool trade = false;                 // the item picker of a trade (in "bag")
  Json tradeData{};
  Json untradeableData{};
  std::function<void(const Json& itemId, long long quantity)> onSelect{};
  Json shopData{};
  Json shopId{};
  bool fromTablet = false;            // the bag of the tablet, whose egg countdowns the keep-alive redraws
  std::weak_ptr<Menu> vezuzeraRef{};  // the tablet that opened the bag; placing and the heal station close it
  std::optional<std::string> preselectedTab{};
  std::function<void(const Json& result)> callback{};  // the close result; null unless a bar sold a drink
  std::function<void()> onRemoveCallback{};
};

class inventory final : public Menu,
                        public CheckoutBag,
                        public InventoryOptions,
                        public std::enable_shared_from_this<inventory> {
 public:
  static constexpr double panelWidth = 110;

  // Opens the screen and lists it on `menus`.
  static std::shared_ptr<inventory> create(InventoryOptions options, platform::Group* parent = nullptr);
  // Fills the script steps' shop slot and the keep-alive's egg countdown slot.
  static void install();
  // The open bag of the tablet, or nullptr.
  static inventory* tabletBag();

  // Closes the screen once: no result for the callback.
  void remove() override { remove(false, Json()); }
  // Closes the screen once; unless skipped, the callback gets the result.
  void remove(bool skipCallback, const Json& result);
  // A reset closes the screen without answering a script of the gone session.
  void resetRemove() override { remove(true, Json()); }
  bool isOpen() const { return open; }

  void selectItem(const Json& itemId, long long quantity) override;
  void closeWith(const Json& result) override { remove(false, result); }
  panel_listing* listing() override { return panelListing.get(); }
  void preventEscape(bool on) override { preventEsc = on; }

  // The bag has nothing of the six counted kinds (eggs and special items do not count).
  static bool isEmpty();

  InventoryLayout layout;
  platform::Handle<platform::Group> group;
  std::unique_ptr<class_touch_blocker> backdrop;
  std::unique_ptr<bag::panel_commander> panelCommander;
  std::unique_ptr<panel_listing> panelListing;
  std::unique_ptr<panel_funds> panelFunds;
  std::shared_ptr<class_popup> classPopup;
  bool preventEsc = false;

 private:
  explicit inventory(InventoryOptions options) : InventoryOptions(std::move(options)) {}
  void build(platform::Group* parent);
  void showEmpty();
  void makePanels();
  bool key(const platform::KeyEvent& event);

  bool open = false;
  platform::Subscription onKeyEvent;
};
