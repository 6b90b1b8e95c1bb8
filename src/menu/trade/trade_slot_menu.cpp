// The trade screen's slot menu and what its buttons open: the bag, the party
// screen and the wardrobe that fill an own slot, the item and evo views of an
// offered slot, DEL, and the number pad of the currency rows.
#include <array>
#include <cctype>

#include "data/data.h"
#include "data/item_records.h"
#include "menu/customization_new/customization.h"
#include "menu/evo_detail/evo_detail.h"
#include "menu/inventory/inventory.h"
#include "menu/mon_detail/mon_detail.h"
#include "menu/trade/trade.h"
#include "menu/trade/trade_final_popup.h"
#include "module/buyItemMenu.h"
#include "module/input/numPad.h"

namespace {

using trade_offers::Side;

constexpr double menuHeight = 31;
constexpr double buttonSide = 18;
// A button's 18 plus a gap of 3, so buttons start at x 3, 24 and 45.
constexpr double buttonStep = 21;
constexpr double arrowHeight = 4;

struct MenuButton {
  std::string label;
  std::function<void()> press;
};

}  // namespace

// Chooses the menu from the side and from whether the slot holds anything: an own filled slot gets
// VIEW and DEL, an own empty one the three pickers, a filled partner slot only VIEW, and an empty
// partner slot nothing.
void trade::slotTouched(Side side, int slot) {
  const bool filled = trade_offers::isFilled(trade_offers::slot(panel(side)->offer, slot));
  // While the confirmation is up both sides are read-only: a filled slot can be viewed, and no
  // picker or DEL is offered.
  if (showFinalPopupGroup) {
    if (filled) addItemOverlay(slot, MenuKind::view, side);
    return;
  }
  if (side == Side::own)
    return addItemOverlay(slot, filled ? MenuKind::viewOrRemove : MenuKind::standard, side);
  if (filled) addItemOverlay(slot, MenuKind::view, side);
}

// Builds the menu above the slot in three layers: a full-screen backdrop that closes it on a
// touch, then the box with its arrow, then one button per entry. Slots count from 1, so 0 and
// anything past slotCount are refused before a panel is touched.
void trade::addItemOverlay(int slot, MenuKind kind, Side side) {
  if (!built || !isOpen() || slot < 1 || slot > trade_offers::slotCount) return;
  const Data& d = data();
  trade_panel& target = *panel(side);
  // Takes down an open menu on either panel, so only one stands at a time, and this panel's
  // backdrop before a new one replaces it.
  closeOverlay(target);
  target.overlayTouchBlocker =
      class_touch_blocker::create({.background = "black",
                                   .width = d.displayWidth,
                                   .height = d.displayHeight,
                                   .touchCallback = [this, &target] { closeOverlay(target); }},
                                  group.get());
  std::vector<MenuButton> buttons;
  if (kind == MenuKind::standard) {
    buttons = {{"ITEM", [this, slot] { pickItem(slot); }},
               {"EVO", [this, slot] { pickEvo(slot); }},
               {"STYLE", [this, slot] { pickStyle(slot); }}};
  } else {
    // The plain view passes true here and hands its slot number on; the VIEW that stands beside
    // DEL opens a view without one, which closeViewsOfEmptied() then leaves alone.
    buttons = {{"VIEW", [this, side, slot, kind] { viewSlot(side, slot, kind == MenuKind::view); }}};
    if (kind == MenuKind::viewOrRemove) buttons.push_back({"DEL", [this, slot] { removeSlot(slot); }});
  }
  // One leading margin of 3 plus a step per button, the last step's gap serving as the right
  // margin: 66 for three buttons, 45 for two, 24 for one.
  const double menuWidth = 3 + buttonStep * static_cast<double>(buttons.size());
  const platform::Point corner = slotOnScreen(target, slot);
  platform::Group* menu = platform::newGroup(group.get());
  target.overlay = menu;
  // Centres the menu on the slot horizontally; vertically the 31 of the box and the 4 of the arrow
  // end exactly at the slot's top edge.
  menu->x = corner.x + trade_panel::slotSide / 2 - menuWidth / 2;
  menu->y = corner.y - menuHeight - arrowHeight;
  target.overlayBox =
      class_box::create({.width = menuWidth, .height = menuHeight, .sheetImageName = "blueBoxSheet"}, menu);
  platform::newImage(menu, "menu/trade/menu_arrow.png", menuWidth / 2, menuHeight + arrowHeight / 2);
  for (size_t index = 0; index < buttons.size(); ++index)
    makeOverlayButton(target, static_cast<int>(index), buttons[index].label, std::move(buttons[index].press));
}

// On its panel, or where the confirmation shows it.
platform::Point trade::slotOnScreen(const trade_panel& target, int slot) const {
  // The confirmation may give no place for this slot; the position on the panel is then used
  // instead.
  if (showFinalPopupGroup)
    if (const auto shown = showFinalPopupGroup->slotAt(target.side, slot)) return *shown;
  const platform::Point corner = target.slotCorner(slot);
  return {xPosition + target.xPosition + corner.x, yPosition + target.yPosition + corner.y};
}

void trade::makeOverlayButton(trade_panel& target, int index, const std::string& label,
                              std::function<void()> press) {
  // The icon path follows from the label in lower case: "ITEM" loads "menu/trade/icon_item". A new
  // label therefore needs an image of that name.
  std::string icon = label;
  // std::tolower is undefined for negative values other than EOF, hence the step through unsigned
  // char.
  for (char& letter : icon) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  target.overlayButtons.push_back(
      class_button::create({.width = buttonSide,
                            .height = buttonSide,
                            .xPosition = 3 + buttonStep * index,
                            .yPosition = 2,
                            .imageBackPath = "menu/trade/slot_button",
                            .imageIconPath = "menu/trade/icon_" + icon,
                            .iconWidth = 14,
                            .iconHeight = 14,
                            .titleText = "<span color={0,0,0}>" + label + "</span>",
                            .titleFont = "font_4normal",
                            .textAdjustY = 15,
                            .onTouch = [press = std::move(press)](const platform::TouchEvent&) { press(); }},
                           target.overlay.get()));
}

// Clears the menus of both panels but leaves their backdrops, which hideForPicker() and viewSlot()
// rely on. Buttons and box are released before the group that holds them is removed, and a panel
// without a menu is left as it is.
void trade::removeOverlay() {
  for (const auto& part : parts) {
    if (!part) continue;
    part->overlayButtons.clear();
    part->overlayBox.reset();
    if (platform::Group* menu = part->overlay.get()) menu->removeSelf();
    part->overlay = nullptr;
  }
}

void trade::closeOverlay(trade_panel& target) {
  removeOverlay();
  target.overlayTouchBlocker.reset();
}

// ---- the pickers ----

void trade::hideForPicker() {
  // removeOverlay() rather than closeOverlay(): the backdrop stays until backFromPicker() drops
  // it.
  removeOverlay();
  showScreen(false);
}

// The screen, its blocker, the quit button and the chat; the slot menu's backdrop stays as it is.
void trade::showScreen(bool shown) {
  hidden = !shown;
  showPanels(shown);
  for (platform::DisplayObject* part :
       {static_cast<platform::DisplayObject*>(blocker ? blocker->group.get() : nullptr),
        static_cast<platform::DisplayObject*>(chatGroup.get())})
    if (part != nullptr) part->isVisible = shown;
}

void trade::showPanels(bool shown) {
  const std::array<platform::DisplayObject*, 2> panelParts{content.get(),
                                                           quitButton ? quitButton->group.get() : nullptr};
  for (platform::DisplayObject* part : panelParts)
    if (part != nullptr) part->isVisible = shown;
}

// The picker may outlive the trade screen, so the callback holds it weakly and does nothing once
// the screen is gone or closed. Otherwise the leftover backdrop goes first and the screen is made
// visible again.
std::function<void()> trade::backFromPicker() {
  const std::weak_ptr<trade> self = weak_from_this();
  return [self] {
    const auto screen = self.lock();
    if (!screen || !screen->isOpen()) return;
    screen->closeOverlay(*screen->parts[0]);
    screen->showScreen(true);
  };
}

// A view opens without hiding the trade screen, so on its closing only the backdrop has to go,
// with no showScreen() call.
std::function<void()> trade::backFromView(Side side) {
  const std::weak_ptr<trade> self = weak_from_this();
  return [self, side] {
    if (const auto screen = self.lock(); screen && screen->isOpen())
      screen->closeOverlay(*screen->panel(side));
  };
}

// The insertion of a picked item or evo for the slot, while the screen is open.
std::function<void(Json)> trade::insertInto(int slot) {
  const std::weak_ptr<trade> self = weak_from_this();
  return [self, slot](Json fields) {
    const auto screen = self.lock();
    if (!screen || !screen->isOpen()) return;
    // The picker supplies what was chosen; action and slot are added here. An item picked for slot
    // 2 leaves as itemType, itemId, quantity, action "insertTradeItem" and box 2.
    fields["action"] = "insertTradeItem";
    fields["box"] = slot;
    screen->send(std::move(fields));
  };
}

// A copy, and an empty object when there is no own offer, so callers can read fields without a
// null check.
Json trade::ownOffer() const {
  const Json* own = trade_offers::offerOf(tradeData, Side::own);
  return own != nullptr ? *own : Json::object();
}

void trade::pickItem(int slot) {
  hideForPicker();
  inventoryObject =
      inventory::create({.inventoryMode = "bag",
                         .trade = true,
                         .tradeData = tradeData,
                         .untradeableData = untradeableData,
                         .onSelect =
                             [insert = insertInto(slot)](const Json& itemId, long long quantity) {
                               insert({{"itemType", "item"}, {"itemId", itemId}, {"quantity", quantity}});
                             },
                         .onRemoveCallback = backFromPicker()});
}

void trade::pickEvo(int slot) {
  hideForPicker();
  const std::weak_ptr<trade> self = weak_from_this();
  mon_detail& screen = mon_detail::module();
  screen.openForTrade({.untradeableData = untradeableData,
                       .ownOffer = ownOffer(),
                       .onSelect =
                           [insert = insertInto(slot)](const Json& uniqueId) {
                             insert({{"itemType", "evo"}, {"uniqueId", uniqueId}});
                           },
                       .onRemoveCallback =
                           [self, back = backFromPicker()] {
                             if (const auto own = self.lock()) own->monDetail = false;
                             back();
                           }});
  // When the evo screen did not open, the way back is taken at once; otherwise the trade screen
  // would stay hidden.
  monDetail = screen.isOpen();
  if (!monDetail) backFromPicker()();
}

// Hands over only the own offer, while pickItem() passes the whole trade data; both answer with an
// item id and a quantity and send the same kind of message.
void trade::pickStyle(int slot) {
  hideForPicker();
  customizationObject = wardrobe::customization::create(
      {.mode = "bag",
       .customizationType = "clothes",
       .trade = true,
       .tradeData = ownOffer(),
       .untradeableData = untradeableData,
       .onSelect =
           [insert = insertInto(slot)](const Json& itemId, long long quantity) {
             insert({{"itemType", "item"}, {"itemId", itemId}, {"quantity", quantity}});
           },
       .onRemoveCallback = backFromPicker()});
}

// ---- the views, DEL and the pad ----

void trade::viewSlot(Side side, int slot, bool withBoxNum) {
  // Read again at the press, because the offer can change while the menu is open. A slot emptied
  // in the meantime only closes the menu.
  const Json record = trade_offers::slot(panel(side)->offer, slot);
  if (!trade_offers::isFilled(record)) return closeOverlay(*panel(side));
  // The backdrop stays for as long as the view is open, and backFromView() removes it.
  removeOverlay();
  const Json boxNum = withBoxNum ? Json(slot) : Json();
  if (json::getString(record, "itemType") == "evo") {
    evoDetail = evo_detail::showOffered(trade_offers::offeredEvo(record), boxNum, backFromView(side));
    return;
  }
  const Json itemId = item_records::field(record, "itemId");
  buyItemMenu = buyItemMenu::create({.itemId = itemId,
                                     .quantity = item_records::quantity(itemId),
                                     .tradeQuantity = json::getInt(record, "quantity"),
                                     .boxNum = boxNum,
                                     .onRemove = backFromView(side)});
}

void trade::removeSlot(int slot) {
  closeOverlay(*parts[0]);
  // The server's form names every slot kind "evo".
  send({{"action", "removeTradeItem"}, {"itemType", "evo"}, {"box", slot}});
}

void trade::openPad(const std::string& currency) {
  const Data& d = data();
  const std::weak_ptr<trade> self = weak_from_this();
  numPad = numPad::create({.xPosition = d.displayCenterX,
                           .yPosition = d.displayCenterY,
                           .anchorX = 0.5,
                           .anchorY = 0.5,
                           .quantity = json::getInt(ownOffer(), currency),
                           .currency = currency,
                           .untradeableData = untradeableData,
                           .onSelect = [self, currency](long long amount) {
                             const auto screen = self.lock();
                             if (!screen || !screen->isOpen()) return;
                             // A currency row has no slot, so the message names the currency and
                             // carries no box.
                             screen->send({{"action", "insertTradeItem"},
                                           {"itemType", "item"},
                                           {"currency", currency},
                                           {"quantity", amount}});
                           }});
}

// A view of a partner slot that the partner's own offer has emptied closes.
void trade::closeViewsOfEmptied(const Json& partnerOffer) {
  // Generic because the two views have different types behind their weak pointers; both offer
  // isOpen(), boxNum and remove().
  const auto closeIfShowing = [&](const auto& weak) {
    const auto view = weak.lock();
    if (!view || !view->isOpen()) return;
    // A view opened without a box number yields none here and stays open, whatever the partner's
    // offer holds.
    const auto number = json::asInteger(view->boxNum);
    if (number && !trade_offers::isFilled(trade_offers::slot(partnerOffer, static_cast<int>(*number))))
      view->remove();
  };
  closeIfShowing(buyItemMenu);
  closeIfShowing(evoDetail);
}
