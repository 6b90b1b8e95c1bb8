// The bag screen and its four uses.
#include "menu/inventory/inventory.h"

#include <algorithm>
#include <array>
#include <utility>

#include "data/data.h"
#include "data/item_records.h"
#include "module/gui/widget.h"
#include "module/hooks.h"
#include "module/language_table.h"
#include "platform/runtime.h"
#include "scene/world/script/script_screens.h"

namespace {

constexpr double centreGap = 2;
constexpr double heightLoss = 28;  // of the list, from the layout height
constexpr double commanderShorter = 13;
constexpr double commanderMost = 140;
constexpr double listTopShift = 10;
constexpr double fundsGap = 4;
// Item categories that make the bag count as filled; isEmpty() ignores items of any other
// category.
constexpr std::array<std::string_view, 6> countedKinds{"capture",   "collectible", "ravuzedu",
                                                       "furniture", "health",      "sphere"};

struct EmptyTexts {
  std::string_view language, title, message, button;
};
constexpr std::array<EmptyTexts, 12> emptyTexts{{
    {"EN-US", "EMPTY BAG", "You don´t have any items yet.", "CLOSE"},
    {"DE", "LEERE TASCHE", "Du hast noch keine Gegenstände.", "SCHLIESSEN"},
    {"ES", "BOLSA VACÍA", "Todavía no tienes objetos.", "CERRAR"},
    {"FR", "SAC VIDE", "Tu n´as pas encore d´objets.", "FERMER"},
    {"IT", "BORSA VUOTA", "Non hai ancora oggetti.", "CHIUDI"},
    {"NL", "LEGE TAS", "Je hebt nog geen voorwerpen.", "SLUITEN"},
    {"PT-PT", "SACO VAZIO", "Ainda não tens objetos.", "FECHA"},
    {"PT-BR", "BOLSA VAZIA", "Você ainda não tem itens.", "FECHAR"},
    {"RU", "СУМКА ПУСТА", "У вас еще нет предметов.", "ЗАКРЫТЬ"},
    {"SV", "TOM VÄSKA", "Du har inga föremål än.", "STÄNG"},
    {"PL", "PUSTA TORBA", "Nie masz jeszcze przedmiotów.", "ZAMKNIJ"},
    {"TR", "ÇANTA BOŞ", "Henüz hiç eşyan yok.", "KAPAT"},
}};

// Holds the tablet's bag weakly, so this record never keeps a closed screen alive.
std::weak_ptr<inventory>& shownTabletBag() {
  static std::weak_ptr<inventory> shown;
  return shown;
}

}  // namespace

// The list takes the display height less heightLoss, and the commander is commanderShorter less
// than that. At height 180 the list is 152 high at y 24 and the commander 139 at y 37, both ending
// at 176. Above 181 the commander stays at 140 and the list at 153, so at height 200 the list
// starts at 33.5. Both panels share a bottom edge in either case.
InventoryLayout InventoryLayout::of(double displayWidth, double displayHeight) {
  InventoryLayout layout;
  layout.listHeight = displayHeight - heightLoss;
  layout.commanderHeight = layout.listHeight - commanderShorter;
  if (layout.commanderHeight > commanderMost) {
    layout.commanderHeight = commanderMost;
    layout.listHeight = commanderMost + commanderShorter;
  }
  layout.listTop = (displayHeight - layout.listHeight) / 2 + listTopShift;
  layout.commanderTop = layout.listTop + commanderShorter;
  layout.centreX = displayWidth / 2;
  return layout;
}

// One item of a counted kind is enough to return false. A bag holding only other kinds is reported
// empty, just like one without records.
bool inventory::isEmpty() {
  for (const auto& [key, record] : data().userInventory.items()) {
    const std::string kind = item_records::category(item_records::field(record, "item_id"));
    if (std::find(countedKinds.begin(), countedKinds.end(), kind) != countedKinds.end()) return false;
  }
  return true;
}

void inventory::install() {
  // The returned pointer can be dropped here because build() puts the screen into the data's menu
  // list, which keeps it alive until remove().
  script_screens::slots().shop = [](script_screens::ShopOptions options) {
    create({.inventoryMode = options.inventoryMode,
            .shopData = std::move(options.shopData),
            .shopId = std::move(options.shopId),
            .callback = std::move(options.callback)});
  };
  // The timers are updated only while the tablet's bag is open; shop and trade screens do not
  // trigger it.
  hooks::slots().tick.updateEggTimers = [] {
    if (tabletBag() != nullptr) class_itembox::updateLiveTimers();
  };
}

// The open flag is checked as well as the weak pointer, since a removed screen may still be held
// by someone. The result is a plain pointer that owns nothing, so use it at once and do not store
// it.
inventory* inventory::tabletBag() {
  const std::shared_ptr<inventory> shown = shownTabletBag().lock();
  return shown && shown->open ? shown.get() : nullptr;
}

// Building is a separate step after construction because build() calls shared_from_this(), which
// needs a shared_ptr to own the object already.
std::shared_ptr<inventory> inventory::create(InventoryOptions options, platform::Group* parent) {
  std::shared_ptr<inventory> screen(new inventory(std::move(options)));
  screen->build(parent);
  return screen;
}

void inventory::build(platform::Group* parent) {
  Data& d = data();
  open = true;
  d.menus.push_back(shared_from_this());
  // A trade opened from the tablet is left out, so tabletBag() does not report it.
  if (fromTablet && !trade) shownTabletBag() = weak_from_this();
  layout = InventoryLayout::of(d.displayWidth, d.displayHeight);
  backdrop = class_touch_blocker::create({.background = "black", .touchCallback = [this] { remove(); }});
  platform::Group* own = platform::newGroup(parent);
  group = own;
  own->xScale = own->yScale = d.scaleN;
  // This handler is shared by the whole program and captures this, so remove() has to clear it.
  // Through it the incubator selection can stop Escape from closing the bag.
  menu_incubator_select::handleEscape() = [this](bool prevent) { preventEsc = prevent; };
  onKeyEvent =
      platform::runtime().addKeyListener([this](const platform::KeyEvent& event) { return key(event); });
  // Only the "bag" mode shows the empty notice; other modes build their panels whatever the player
  // owns. After showEmpty() the three panels stay null.
  if (inventoryMode == "bag" && isEmpty()) return showEmpty();
  makePanels();
}

void inventory::showEmpty() {
  const EmptyTexts& words = language_table::pick(emptyTexts, data().playerLanguage());
  // With this set, key() leaves Escape unhandled, and the popup's button or cancel closes the
  // screen instead.
  preventEsc = true;
  const auto close = [this] { remove(); };
  classPopup = class_popup::create({.title = std::string(words.title),
                                    .message = std::string(words.message),
                                    .centerButtonText = std::string(words.button),
                                    .centerButtonFunction = close,
                                    .onCancel = close,
                                    .background = "empty"});
}

// The panels talk to each other only through these callbacks. The commander is made first, so
// while it is being built the list and the funds are still null, and the callbacks check for that.
// The list is anchored by its right edge and the commander by its left, each centreGap from the
// centre, leaving 4 units between them.
void inventory::makePanels() {
  platform::Group& own = *group;
  const auto setCommanderView = [this](const Json* entry, const Json* record) {
    if (panelCommander) panelCommander->setView(entry, record);
  };
  panelCommander = bag::panel_commander::create(
      {.xPosition = layout.centreX + centreGap,
       .yPosition = layout.commanderTop,
       .width = panelWidth,
       .height = layout.commanderHeight,
       .checkout = {.inventoryMode = inventoryMode,
                    .trade = trade,
                    .tradeData = tradeData,
                    .untradeableData = untradeableData,
                    .shopData = shopData,
                    .shopId = shopId,
                    .setCommanderView = setCommanderView,
                    .setInventoryView =
                        [this](std::optional<int> index, const std::string& tab, bool animate) {
                          if (panelListing) panelListing->setView(index, tab, animate);
                        },
                    .setFundsView =
                        [this] {
                          if (panelFunds) panelFunds->setView();
                        },
                    .inventoryRef = this,
                    .vezuzeraRef = vezuzeraRef}},
      own);
  panelListing = panel_listing::create({.inventoryMode = inventoryMode,
                                        .shopData = shopData,
                                        .setCommanderView = setCommanderView,
                                        .preselectedTab = preselectedTab,
                                        .xPosition = layout.centreX - centreGap,
                                        .yPosition = layout.listTop,
                                        .anchorX = 1,
                                        .width = panelWidth,
                                        .height = layout.listHeight},
                                       own);
  const Json offers = json::getArray(shopData, "items");
  const std::vector<const Json*> listed = json::listed(offers);
  // Only the first listed offer is examined: its currency decides for the whole shop, and a shop
  // without an id or offers is never a prestige shop.
  const bool prestige =
      !shopId.is_null() && !listed.empty() &&
      json::asInteger(item_records::field(*listed.front(), "buyCurrency")) == item_records::dIvuz;
  panelFunds = panel_funds::create({.xPosition = layout.centreX + centreGap,
                                    .yPosition = layout.commanderTop - fundsGap,
                                    .anchorY = 1,
                                    .preventAddButtons = trade,
                                    .prestigeShop = prestige},
                                   own);
}

// Reacts to the release of Escape, and returns true only when it closed the screen, so other keys
// and a blocked Escape go on to other listeners.
bool inventory::key(const platform::KeyEvent& event) {
  if (event.phase != platform::KeyPhase::Up || event.keyName != "escape" || preventEsc) return false;
  remove();
  return true;
}

void inventory::selectItem(const Json& itemId, long long quantity) {
  // Calling a copy keeps the function intact even if it replaces or clears onSelect while running.
  // It runs before remove(), while the panels still stand.
  const auto chosen = onSelect;
  if (chosen) chosen(itemId, quantity);
  remove();
}

// Closes the screen once, in a fixed order: input and panels first, then onRemoveCallback, then
// the popup, the menu list entry and the display group, and callback with the result at the very
// end. onRemoveCallback therefore runs while the screen is still listed, and callback after it is
// gone.
void inventory::remove(bool skipCallback, const Json& result) {
  if (!open) return;
  // Cleared before any callback runs, so a callback that calls remove() again returns at once.
  open = false;
  // delistMenu() may drop the last owner, and the lines after it still use members, so this
  // reference keeps the object alive to the end.
  const std::shared_ptr<inventory> keep = shared_from_this();
  onKeyEvent.reset();
  panelFunds.reset();
  panelListing.reset();
  panelCommander.reset();
  widget::invoke(onRemoveCallback);
  if (classPopup) {
    // The popup's cancel leads back to this method, so it is unhooked before the popup is removed.
    classPopup->onCancel = nullptr;
    std::exchange(classPopup, nullptr)->remove();
  }
  menu_incubator_select::handleEscape() = nullptr;
  data().delistMenu(this);
  backdrop.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
  if (!skipCallback) widget::invoke(callback, result);
}
