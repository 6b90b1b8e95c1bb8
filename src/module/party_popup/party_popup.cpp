// The party item popup and its row of cards.
#include "module/party_popup/party_popup.h"

#include "data/data.h"
#include "module/gui/widget.h"
#include "platform/runtime.h"

namespace {

constexpr double halfCard = 24;
constexpr double aboveMiddle = 10;

}  // namespace

// Each further card moves the row's left edge by 24. On a display 320 wide, three cards start at
// 160 - 24 - 48 = 88, and with a step of 50 the others stand at 138 and 188.
double party_popup::firstLeft(int cards, double displayWidth) {
  return displayWidth / 2 - halfCard - halfCard * (cards - 1);
}

// Building needs shared_from_this, which works only once a shared_ptr owns the popup, so it cannot
// happen in the constructor.
std::shared_ptr<party_popup> party_popup::create(PartyPopupOptions options, platform::Group* parent) {
  std::shared_ptr<party_popup> made(new party_popup(std::move(options)));
  made->build(parent);
  return made;
}

party_popup::~party_popup() {
  remove();
}

void party_popup::build(platform::Group* parent) {
  open = true;
  Data& d = data();
  d.menus.push_back(shared_from_this());
  // Made before the group of cards, so that it lies beneath them.
  backdrop =
      class_touch_blocker::create({.background = "black", .touchCallback = [this] { remove(); }}, parent);
  platform::Group* own = platform::newGroup(parent);
  group = own;
  // Under a parent the popup adds no scale of its own.
  if (parent == nullptr) own->xScale = own->yScale = d.scaleN;
  // Held until remove gives it back, so the two calls must stay paired.
  if (CheckoutBag* bag = inventoryRef.get()) bag->preventEscape(true);
  const std::vector<const Json*> party = json::listed(d.playerParty);
  const double left = firstLeft(static_cast<int>(party.size()), d.displayWidth);
  for (size_t i = 0; i < party.size(); ++i)
    monBox.push_back(party_popup_box::create({.itemId = itemId,
                                              .monIndex = static_cast<int>(i) + 1,
                                              .monData = *party[i],
                                              .mode = mode,
                                              .xPosition = left + cardStep * static_cast<double>(i),
                                              .yPosition = d.displayHeight / 2 - aboveMiddle,
                                              .setCommanderView = setCommanderView,
                                              .setInventoryView = setInventoryView,
                                              .popupRef = this,
                                              .inventoryRef = inventoryRef},
                                             *own));
  // Acts on the key's release and reports only that event as handled; other keys pass on.
  onKeyEvent = platform::runtime().addKeyListener([this](const platform::KeyEvent& event) {
    const bool closing = event.phase == platform::KeyPhase::Up && event.keyName == "escape";
    if (closing) remove();
    return closing;
  });
}

void party_popup::highlightNone() {
  for (const auto& card : monBox) card->highlight(false);
}

void party_popup::setPosition(double x, double y) {
  if (platform::Group* own = group.get()) {
    own->x = x;
    own->y = y;
  }
}

void party_popup::setVisibility(double alpha, bool hitTestable) {
  if (platform::Group* own = group.get()) widget::setVisibility(*own, alpha, hitTestable);
}

// The flag makes a second call harmless, including the one from the destructor.
void party_popup::remove() {
  if (!open) return;
  open = false;
  // Delisting may drop the last reference, so this one keeps the popup alive to the end. In the
  // destructor the lock gives null, which is fine here.
  const std::shared_ptr<party_popup> keep = weak_from_this().lock();
  onKeyEvent.reset();
  if (CheckoutBag* bag = inventoryRef.get()) bag->preventEscape(false);
  // The cards take down their own groups, so they go before the group that holds them.
  monBox.clear();
  backdrop.reset();
  data().delistMenu(this);
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
