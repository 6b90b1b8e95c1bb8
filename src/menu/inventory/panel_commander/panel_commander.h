#pragma once
// The bag's right-hand panel: a blue box with the selected item's preview
// above the checkout.
#include <memory>

#include "menu/inventory/commander_frame.h"
#include "menu/inventory/panel_commander/class_checkout.h"
#include "menu/inventory/panel_commander/class_preview.h"
#include "module/gui/class_box.h"
#include "platform/display.h"
#include "platform/handle.h"

// The pedia has a commander panel of its own; this one is the bag's.
namespace bag {

struct PanelCommanderOptions {
  double xPosition = 0;
  double yPosition = 0;
  double anchorX = 0;
  double anchorY = 0;
  double width = 110;
  double height = 140;
  // Handed on to the checkout (its position and size are the commander's to set).
  CheckoutOptions checkout{};
};

class panel_commander : public PanelCommanderOptions {
 public:
  static constexpr double inset = commander_frame::inset;

  static std::unique_ptr<panel_commander> create(PanelCommanderOptions options, platform::Group& parent);
  ~panel_commander();
  panel_commander(const panel_commander&) = delete;
  panel_commander& operator=(const panel_commander&) = delete;

  // Shows an item in the preview and the checkout with the quantity back
  // at 1; without an entry both are hidden.
  void setView(const Json* itemCatalogData, const Json* itemUserData);
  void setPosition(double x, double y, double anchorX = 0, double anchorY = 0);
  void setVisibility(double alpha, bool hitTestable = false);
  void remove();

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> commanderPanel;
  std::unique_ptr<class_checkout> itemCheckout;
  std::unique_ptr<class_preview> itemPreview;

 private:
  explicit panel_commander(PanelCommanderOptions options) : PanelCommanderOptions(std::move(options)) {}
  void build(platform::Group& parent);

  bool open = false;
};

}  // namespace bag
