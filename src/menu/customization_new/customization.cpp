// The wardrobe screen and its three uses.
#include "menu/customization_new/customization.h"

#include <algorithm>

#include "data/data.h"
#include "data/item_records.h"
#include "module/gui/widget.h"
#include "module/hooks.h"
#include "platform/console.h"
#include "platform/runtime.h"
#include "scene/world/script/script_screens.h"

namespace wardrobe {
namespace {

constexpr double centreGap = 1;
constexpr double heightLoss = 28;  // of the list, from the display height
constexpr double listMost = 150;
constexpr double listShift = 10;  // of the list's middle below the screen's
constexpr double tradeShift = 3;
constexpr double fundsGap = 4;

// The shop is tested first, so its 120 holds whatever trade says; otherwise a trade gets 136 and
// the plain wardrobe 110.
double commanderHeightOf(const std::string& mode, bool trade) {
  if (mode == "store_buy") return 120;
  return trade ? 136 : 110;
}

}  // namespace

// For a display 180 high in plain "bag" mode the commander's top is (180 - 110) / 2 = 35. The list
// is min(152, 150) = 150 high and starts at 90 + 10 - 75 = 25. A trade puts the commander at (180
// - 136) / 2 + 3 = 25. Below a display height of 178 the list shrinks with the display.
CustomizationLayout CustomizationLayout::of(double displayWidth, double displayHeight,
                                            const std::string& mode, bool trade) {
  CustomizationLayout layout;
  layout.centreX = displayWidth / 2;
  layout.commanderHeight = commanderHeightOf(mode, trade);
  layout.commanderTop = (displayHeight - layout.commanderHeight) / 2 + (trade ? tradeShift : 0);
  layout.listHeight = std::min(displayHeight - heightLoss, listMost);
  layout.listTop = displayHeight / 2 + listShift - layout.listHeight / 2;
  return layout;
}

void customization::install() {
  script_screens::slots().customization = [](script_screens::CustomizationShopOptions options) {
    if (options.mode != "store_buy") {
      // Selling wearables back has no form here; the script goes on.
      platform::console::print("CustomizationShop: mode " + options.mode + " has no screen");
      // No screen is made on this path, so the callback that closing would have run is run here at
      // once.
      if (options.onRemoveCallback) options.onRemoveCallback();
      return;
    }
    create({.mode = options.mode,
            .shopData = std::move(options.shopData),
            .shopId = std::move(options.shopId),
            .onRemoveCallback = std::move(options.onRemoveCallback)});
  };
  // The tablet's STYLE app: the own wardrobe on the clothes.
  hooks::slots().tabletApps.customization = [](Menu&, std::function<void()> onRemoveCallback) {
    return std::shared_ptr<Menu>(create({.onRemoveCallback = std::move(onRemoveCallback)}));
  };
}

// The screen must be owned by a shared_ptr before build, which lists it through shared_from_this.
std::shared_ptr<customization> customization::create(CustomizationOptions options, platform::Group* parent) {
  std::shared_ptr<customization> screen(new customization(std::move(options)));
  screen->build(parent);
  return screen;
}

void customization::build(platform::Group* parent) {
  Data& d = data();
  open = true;
  d.menus.push_back(shared_from_this());
  backdrop = class_touch_blocker::create({.background = "black", .touchCallback = [this] { remove(); }});
  platform::Group* own = platform::newGroup(parent);
  group = own;
  own->xScale = own->yScale = d.scaleN;
  d.customizationMenuDirection = 1;
  // Has to be worked out before makePanels, which reads its positions and heights.
  layout = CustomizationLayout::of(d.displayWidth, d.displayHeight, mode, trade);
  makePanels();
  onKeyEvent =
      platform::runtime().addKeyListener([this](const platform::KeyEvent& event) { return key(event); });
}

// Builds the panels and joins them through callbacks, so that no panel needs to know another. The
// callbacks test their target first, because they exist before all the panels do and a panel may
// be absent. The commander is made before the listing, so an item the listing shows while it is
// being built already has somewhere to go.
void customization::makePanels() {
  platform::Group& own = *group;
  const SetCommanderView setCommanderView = [this](const Json& itemId) {
    if (panelCommander) panelCommander->setView(itemId);
  };
  panelCommander = panel_commander::create(
      {.xPosition = layout.centreX + centreGap,
       .yPosition = layout.commanderTop,
       .width = commanderWidth,
       .height = layout.commanderHeight,
       .checkout = {
           .mode = mode,
           .shopData = shopData,
           .shopId = shopId,
           .trade = trade,
           .tradeData = tradeData,
           .untradeableData = untradeableData,
           .customizationRef = this,
           .setCommanderView = setCommanderView,
           .setFundsView =
               [this] {
                 // The funds panel exists only in "store_buy" mode, so in the wardrobe and in a
                 // trade this does nothing.
                 if (panelFunds) panelFunds->setView();
               },
           .updateChecks = [this](bool visible, const Json& itemId,
                                  const std::string& category) { updateChecks(visible, itemId, category); }}},
      own);
  panelListing = panel_listing::create({.mode = mode,
                                        .customizationType = customizationType,
                                        .shopData = shopData,
                                        .preselectedTab = preselectedTab,
                                        .setCommanderView = setCommanderView,
                                        .xPosition = layout.centreX - centreGap,
                                        .yPosition = layout.listTop,
                                        .anchorX = 1,
                                        .width = listWidth,
                                        .height = layout.listHeight},
                                       own);
  if (mode != "store_buy") return;
  // The offers below are pointers, so the array they come from is kept in a named value that
  // outlives them.
  const Json items = json::getArray(shopData, "items");
  const std::vector<const Json*> offers = json::listed(items);
  // The first offer's currency decides for the whole shop. The empty test must stand before
  // front(), which has no element to return for a shop without offers.
  const bool prestige =
      !shopId.is_null() && !offers.empty() &&
      json::asInteger(item_records::field(*offers.front(), "buyCurrency")) == item_records::dIvuz;
  // Placed inside the commander's group with its bottom edge 4 above that group's origin, so it
  // moves along with the commander.
  panelFunds = panel_funds::create({.yPosition = -fundsGap, .anchorY = 1, .prestigeShop = prestige},
                                   *panelCommander->group);
}

// The visible flag goes to the preview alone; the listing gets the item and its category and sets
// its rows from those.
void customization::updateChecks(bool visible, const Json& itemId, const std::string& category) {
  if (panelCommander && panelCommander->itemPreview) panelCommander->itemPreview->showWorn(visible);
  if (panelListing) panelListing->updateChecks(itemId, category);
}

bool customization::key(const platform::KeyEvent& event) {
  // Reacts when the key is let go, and reports the event as handled only if it closed the screen.
  if (event.phase != platform::KeyPhase::Up || event.keyName != "escape") return false;
  remove();
  return true;
}

void customization::selectItem(const Json& itemId, long long quantity) {
  // Runs from a copy, so the function stays alive during its own call even if the member changes.
  // The choice is passed on before the screen closes, and so before the closing callbacks run.
  const auto chosen = onSelect;
  if (chosen) chosen(itemId, quantity);
  remove();
}

void customization::remove(bool skipCallback) {
  if (!open) return;
  // Cleared first, so a callback below that calls remove again returns at once and nothing is torn
  // down or answered twice.
  open = false;
  // Keeps the object alive to the end of this method, since delisting may drop the last other
  // reference.
  const std::shared_ptr<customization> keep = shared_from_this();
  onKeyEvent.reset();
  panelListing.reset();
  panelCommander.reset();
  panelFunds.reset();
  // Runs when the panels are gone but the screen is still listed and its group still stands.
  widget::invoke(onRemoveCallback);
  data().delistMenu(this);
  backdrop.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
  // Comes last, so the receiver finds the screen already off the menus and its group removed.
  if (!skipCallback) widget::invoke(callback);
}

}  // namespace wardrobe
