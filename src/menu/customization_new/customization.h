#pragma once
// The wardrobe screen with its three uses: the wardrobe, where the player
// puts owned clothes, hats and accessories on and off; the clothing shop of
// a shopkeeper's script; and the trade selection of a wearable item. It lays
// out the listing left of the centre line and the commander right of it,
// ties them together and closes them.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/screens.h"
#include "menu/customization_new/panel_commander/panel_commander.h"
#include "menu/customization_new/panel_listing/panel_listing.h"
#include "menu/customization_new/wardrobe_links.h"
#include "menu/inventory/panel_funds.h"
#include "module/gui/class_touch_blocker.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/listeners.h"

namespace wardrobe {

struct CustomizationOptions {
  std::string mode = "bag";  // "bag" or "store_buy"
  std::string customizationType = "clothes";
  Json shopData{};
  Json shopId{};
  bool trade = false;
  Json tradeData{};  // the player's own offer
  Json untradeableData{};
  std::function<void(const Json& itemId, long long quantity)> onSelect{};
  std::optional<std::string> preselectedTab{};
  std::function<void()> onRemoveCallback{};
  std::function<void()> callback{};
};

// Where the panels stand, in virtual pixels, for a display size and use.
struct CustomizationLayout {
  double centreX = 0;
  double commanderTop = 0;
  double commanderHeight = 0;
  double listTop = 0;
  double listHeight = 0;
  static CustomizationLayout of(double displayWidth, double displayHeight, const std::string& mode,
                                bool trade);
};

class customization final : public Menu,
                            public WardrobeScreen,
                            public CustomizationOptions,
                            public std::enable_shared_from_this<customization> {
 public:
  static constexpr double commanderWidth = 100;
  static constexpr double listWidth = 110;

  // Opens the screen and lists it on `menus`.
  static std::shared_ptr<customization> create(CustomizationOptions options,
                                               platform::Group* parent = nullptr);
  // Fills the script steps' clothing shop slot.
  static void install();

  void remove() override { remove(false); }
  // Closes the screen once; the final callback unless skipped.
  void remove(bool skipCallback);
  // A reset closes the screen without answering a script of the gone session.
  void resetRemove() override { remove(true); }
  bool isOpen() const { return open; }
  void selectItem(const Json& itemId, long long quantity) override;

  // Shows or hides the preview's worn mark and sets every row's.
  void updateChecks(bool visible, const Json& itemId, const std::string& category);

  CustomizationLayout layout;
  platform::Handle<platform::Group> group;
  std::unique_ptr<class_touch_blocker> backdrop;
  std::unique_ptr<panel_commander> panelCommander;
  std::unique_ptr<panel_listing> panelListing;
  std::unique_ptr<panel_funds> panelFunds;

 private:
  explicit customization(CustomizationOptions options) : CustomizationOptions(std::move(options)) {}
  void build(platform::Group* parent);
  void makePanels();
  bool key(const platform::KeyEvent& event);

  bool open = false;
  platform::Subscription onKeyEvent;
};

}  // namespace wardrobe
