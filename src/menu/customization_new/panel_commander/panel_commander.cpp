// The wardrobe's commander panel.
#include "menu/customization_new/panel_commander/panel_commander.h"

#include "data/data.h"
#include "module/gui/widget.h"

namespace wardrobe {

// Joins the avatar preview and the checkout into one panel and passes the selected item to both.
// build makes the checkout first, because its height decides how much room the preview gets, and
// leaves both hidden until setView receives an item. After an equip the checkout calls back into
// updateSprite, which turns the preview to the shared facing. The face picker is only observed
// through a weak pointer, and remove closes it before the parts are released.
std::unique_ptr<panel_commander> panel_commander::create(PanelCommanderOptions options,
                                                         platform::Group& parent) {
  std::unique_ptr<panel_commander> made(new panel_commander(std::move(options)));
  made->build(parent);
  return made;
}

panel_commander::~panel_commander() {
  remove();
}

void panel_commander::build(platform::Group& parent) {
  open = true;
  platform::Group* own = platform::newGroup(&parent);
  group = own;
  commanderPanel = commander_frame::newBox(width, height, *own);
  const double innerWidth = commander_frame::innerWidth(width);
  // Works on a copy, so the commander's own options keep what the caller passed in.
  CheckoutOptions options = checkout;
  options.width = innerWidth;
  // The checkout exists before the preview does, which is why updateSprite tests for it.
  options.updateSprite = [this] { updateSprite(); };
  itemCheckout = class_checkout::create(std::move(options), *own);
  // The checkout is made at the group's origin and moved only now, because its place depends on
  // its own height: 32, 40 or 48 according to the setting.
  const commander_frame::Layout place = commander_frame::layout(height, itemCheckout->fullHeight());
  itemCheckout->group->x = inset;
  itemCheckout->group->y = place.checkoutTop;
  itemPreview = class_preview::create({.xPosition = inset,
                                       .yPosition = inset,
                                       .width = innerWidth,
                                       .height = place.previewHeight,
                                       .mode = checkout.mode},
                                      *own);
  // In other modes the button stays null, and with it the way to the face picker.
  if (checkout.mode == "bag")
    faceButton = class_button::create({.width = faceSide,
                                       .height = faceSide,
                                       .xPosition = width,
                                       .anchorX = 1,
                                       .anchorY = 1,
                                       .imageIconPath = "menu/customization_new/eye_button",
                                       .onTouch = [this](const platform::TouchEvent&) { openFacePicker(); }},
                                      own);
  // Starts in the empty state, since no item has been chosen yet.
  setView(Json());
  setPosition(xPosition, yPosition, anchorX, anchorY);
}

void panel_commander::openFacePicker() {
  // An unexpired pointer means that a picker is open, so further touches on the button do not open
  // a second one.
  if (!facePicker.expired()) return;
  // The callback clears the pointer as soon as the picker closes, so the button works again even
  // if something still holds the old picker for a moment.
  facePicker = change_mimic::create(
      {.updateSprite = [this] { updateSprite(); }, .onRemoveCallback = [this] { facePicker.reset(); }});
}

void panel_commander::setView(const Json& itemId) {
  // Only hides the two parts. The checkout keeps its last item and quantity until the next one is
  // set.
  if (itemId.is_null()) {
    itemPreview->setVisibility(0);
    itemCheckout->setVisibility(0);
    return;
  }
  // Made visible before its content is set, so that the preview can still hide the worn mark for a
  // part that is not worn.
  itemPreview->setVisibility(1, true);
  itemPreview->setView(itemId);
  itemCheckout->setView(itemId);
}

void panel_commander::updateSprite() {
  if (itemPreview) itemPreview->turnSprite(data().customizationMenuDirection);
}

void panel_commander::setPosition(double x, double y, double ax, double ay) {
  // The values are stored even without a group, so the options keep telling the last position
  // asked for.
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
  if (!open) return;
  open = false;
  // Locking keeps the picker alive for the two calls below.
  if (const std::shared_ptr<change_mimic> picker = facePicker.lock()) {
    // Its callback points into this commander, which may be in its destructor, so it is cut before
    // the picker closes.
    picker->onRemoveCallback = nullptr;
    picker->remove();
  }
  // The parts go before the group they were built in.
  faceButton.reset();
  itemCheckout.reset();
  itemPreview.reset();
  commanderPanel.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}

}  // namespace wardrobe
