#pragma once
// The wardrobe's right panel: the avatar preview above the checkout, and in
// mode "bag" the face button that opens the face picker.
#include <memory>

#include "menu/change_mimic/change_mimic.h"
#include "menu/customization_new/panel_commander/class_checkout.h"
#include "menu/customization_new/panel_commander/class_preview.h"
#include "menu/inventory/commander_frame.h"
#include "module/gui/class_box.h"
#include "module/gui/class_button.h"
#include "platform/display.h"
#include "platform/handle.h"

namespace wardrobe {

struct PanelCommanderOptions {
  double xPosition = 0;
  double yPosition = 0;
  double anchorX = 0;
  double anchorY = 0;
  double width = 100;
  double height = 110;
  // Handed on to the checkout (its width and the sprite refresh are the commander's to set).
  CheckoutOptions checkout{};
};

class panel_commander : public PanelCommanderOptions {
 public:
  static constexpr double inset = commander_frame::inset;
  static constexpr double faceSide = 22;

  static std::unique_ptr<panel_commander> create(PanelCommanderOptions options, platform::Group& parent);
  ~panel_commander();
  panel_commander(const panel_commander&) = delete;
  panel_commander& operator=(const panel_commander&) = delete;

  // Shows an item in the preview and the checkout (quantity back at 1); null: "empty", both hidden.
  void setView(const Json& itemId);
  // Turns the figure to the shared facing; the layers stay.
  void updateSprite();
  void setPosition(double x, double y, double anchorX = 0, double anchorY = 0);
  void setVisibility(double alpha, bool hitTestable = false);
  // Closes an open face picker, then removes what it made.
  void remove();

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> commanderPanel;
  std::unique_ptr<class_checkout> itemCheckout;
  std::unique_ptr<class_preview> itemPreview;
  std::unique_ptr<class_button> faceButton;
  std::weak_ptr<change_mimic> facePicker;

 private:
  explicit panel_commander(PanelCommanderOptions options) : PanelCommanderOptions(std::move(options)) {}
  void build(platform::Group& parent);
  void openFacePicker();

  bool open = false;
};

}  // namespace wardrobe
