// The item information popup over its dark backdrop.
#include "module/itemInfoPopup.h"

#include "data/data.h"
#include "data/item_records.h"
#include "module/gui/widget.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"
#include "platform/runtime.h"

std::shared_ptr<itemInfoPopup> itemInfoPopup::create(ItemInfoPopupOptions options) {
  std::shared_ptr<itemInfoPopup> made(new itemInfoPopup(std::move(options)));
  made->build();
  return made;
}

itemInfoPopup::~itemInfoPopup() {
  remove();
}

void itemInfoPopup::build() {
  open = true;
  Data& d = data();
  // shared_from_this needs an owner, so build runs only after create has put the popup in a
  // shared_ptr.
  d.menus.push_back(shared_from_this());
  // Made before the popup's group so that the card is drawn above it.
  backdrop = class_touch_blocker::create(
      {.background = background, .alpha = backgroundAlpha, .touchCallback = [this] { remove(); }}, nullptr);
  platform::Group* own = platform::newGroup(nullptr);
  group = own;
  own->xScale = own->yScale = d.scaleN;
  card =
      item_card::create({.itemId = itemId, .fertility = fertility, .width = width, .height = height}, *own);
  if (!fertility) makeBagCount();
  // Must follow the card, whose frameHeight depends on the item.
  setPosition(d.contentWidth / 2, d.contentHeight / 2);
  onKeyEvent = platform::runtime().addKeyListener([this](const platform::KeyEvent& event) {
    const bool closing = event.phase == platform::KeyPhase::Up && event.keyName == "escape";
    if (closing) remove();
    // Only the release of Escape is claimed; other keys are passed on.
    return closing;
  });
}

void itemInfoPopup::makeBagCount() {
  BagCount made = ::makeBagCount(*card, height, *group, item_records::quantity(itemId));
  bagIcon = made.icon;
  countText = std::move(made.text);
}

void itemInfoPopup::turnSprite(int direction) {
  if (card) card->turnSprite(direction);
}

void itemInfoPopup::setPosition(double x, double y, double anchorX, double anchorY) {
  // The group is scaled, so the frame's size is turned into screen units first: at a scale of 3, a
  // width of 90 counts as 270.
  if (platform::Group* own = group.get())
    widget::setPosition(*own, width * own->xScale, card->frameHeight * own->yScale, {x, y, anchorX, anchorY});
}

void itemInfoPopup::remove() {
  if (!open) return;
  open = false;
  // Leaving the menu list may drop the last owner, so this holds the popup until the end of the
  // call. Called from the destructor it is null, which does no harm.
  const std::shared_ptr<itemInfoPopup> keep = weak_from_this().lock();
  countText.reset();
  card.reset();
  backdrop.reset();
  onKeyEvent.reset();
  data().delistMenu(this);
  bagIcon = nullptr;
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
