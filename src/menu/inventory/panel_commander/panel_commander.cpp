// The bag's commander panel.
#include "menu/inventory/panel_commander/panel_commander.h"

#include "module/gui/widget.h"

namespace bag {

std::unique_ptr<panel_commander> panel_commander::create(PanelCommanderOptions options,
                                                         platform::Group& parent) {
  std::unique_ptr<panel_commander> made(new panel_commander(std::move(options)));
  made->build(parent);
  return made;
}

panel_commander::~panel_commander() {
  remove();
}

// The checkout is built before the preview because its full height decides how the panel is shared
// out: the layout turns it into the checkout's top and the height left for the preview.
void panel_commander::build(platform::Group& parent) {
  open = true;
  platform::Group* own = platform::newGroup(&parent);
  group = own;
  commanderPanel = commander_frame::newBox(width, height, *own);
  const double innerWidth = commander_frame::innerWidth(width);
  // A copy is changed here, so the position and size set below never reach the stored checkout
  // options, whose shop data and mode the preview still reads.
  CheckoutOptions options = checkout;
  options.width = innerWidth;
  options.height = 32;
  options.xPosition = inset;
  itemCheckout = class_checkout::create(std::move(options), *own);
  const commander_frame::Layout place = commander_frame::layout(height, itemCheckout->fullHeight());
  itemCheckout->group->y = place.checkoutTop;
  itemPreview = class_preview::create({.xPosition = inset,
                                       .yPosition = inset,
                                       .width = innerWidth,
                                       .height = place.previewHeight,
                                       .shopData = checkout.shopData,
                                       .inventoryMode = checkout.inventoryMode},
                                      *own);
  // The panel starts empty: both parts stay hidden until an item is chosen.
  setView(nullptr, nullptr);
  setPosition(xPosition, yPosition, anchorX, anchorY);
}

void panel_commander::setView(const Json* itemCatalogData, const Json* itemUserData) {
  // Reset ahead of the null test and of the checkout's own setView, so a quantity chosen for one
  // item is never carried over to the next, even when the panel is emptied in between.
  itemCheckout->quantity = 1;
  if (itemCatalogData == nullptr) {
    itemPreview->setVisibility(0);
    itemCheckout->setVisibility(0);
    return;
  }
  itemPreview->setVisibility(1, true);
  itemCheckout->setVisibility(1, true);
  itemPreview->setView(*itemCatalogData, itemUserData);
  itemCheckout->setView(*itemCatalogData, itemUserData);
}

void panel_commander::setPosition(double x, double y, double ax, double ay) {
  xPosition = x;
  yPosition = y;
  anchorX = ax;
  anchorY = ay;
  if (platform::Group* own = group.get()) widget::setPosition(*own, width, height, {x, y, ax, ay});
}

void panel_commander::setVisibility(double alpha, bool hitTestable) {
  if (platform::Group* own = group.get()) widget::setVisibility(*own, alpha, hitTestable);
}

void panel_commander::remove() {
  // The destructor calls this too, so after an explicit remove the second call has to stop here.
  if (!open) return;
  open = false;
  // The parts were built inside the group, so they are released while it still exists.
  itemPreview.reset();
  itemCheckout.reset();
  commanderPanel.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}

}  // namespace bag
