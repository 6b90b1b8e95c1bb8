// The crafting screen.
#include "menu/craft/craft.h"

#include <algorithm>

#include "data/data.h"
#include "data/item_records.h"
#include "data/pending_reply.h"
#include "module/grantPopup.h"
#include "module/gui/widget.h"
#include "module/net/client.h"
#include "module/net/socket_manager.h"
#include "platform/console.h"
#include "platform/runtime.h"
#include "scene/world/script/script_screens.h"

namespace {

// The reply stays installed after the screen closes: a late craft still shows and counts.
HandlerToken& craftHandler() {
  static HandlerToken token;
  return token;
}

// The inventory is copied into the closure because the popup closes later than this call returns.
// Until then the old inventory stays loaded, so the counts on the panel change only once the
// player has dismissed the result.
void afterCraft(const Json& reply, const platform::Handle<craft>& screen) {
  const Json inventory = json::getArray(reply, "inventory");
  grantPopup::create({.itemId = item_records::field(reply, "craftedItemId"),
                      .quantity = 1,
                      .text = "get",
                      .onClose = [inventory, screen] {
                        data().loadInventoryData(inventory);
                        // A live handle is not enough: remove() drops list and commander while the
                        // object may still be held elsewhere, so isOpen() is asked too. setView()
                        // without a recipe redraws the last one and reads its counts anew, hence
                        // the inventory is loaded first.
                        if (craft* shown = screen.get(); shown != nullptr && shown->isOpen()) {
                          shown->list->reloadList();
                          shown->commander->setView();
                        }
                        // Finished last, with the new inventory in place, so that craftItem()
                        // refuses a further press while waiting() holds and the counts are still
                        // those from before the craft.
                        pending_replies::craftRequestSent().finish();
                      }});
}

}  // namespace

std::function<void()>& craft::onRemoveCallback() {
  static std::function<void()> callback;
  return callback;
}

void craft::install() {
  script_screens::slots().craft = [](std::function<void()> onRemove) {
    // The callback has to be in its slot before the screen opens. The pointer init() returns is
    // dropped here; the entry build() adds to `menus` keeps the screen alive.
    onRemoveCallback() = std::move(onRemove);
    init();
  };
}

std::vector<recipeRecord> craft::ownedRecipes() {
  std::vector<recipeRecord> recipes;
  for (const auto& [key, record] : data().userInventory.items()) {
    const Json& id = item_records::field(record, "item_id");
    const Json* entry = item_records::catalogEntry(id);
    if (entry == nullptr || json::getString(*entry, "category") != "recipe") continue;
    const Json& custom = item_records::field(*entry, "custom_data");
    // The recipe's own `custom_data` names the item it makes. When the catalog lacks that item the
    // recipe is still listed, with an empty toCraftData.
    const Json* result = item_records::catalogEntry(item_records::field(custom, "item_id"));
    recipes.push_back(
        {.recipe_id = id, .recipeData = custom, .toCraftData = result != nullptr ? *result : Json()});
  }
  // Compared as integers, so 12 comes after 3; an id that doesn't read as an integer counts as 0.
  std::sort(recipes.begin(), recipes.end(), [](const recipeRecord& a, const recipeRecord& b) {
    return json::asInteger(a.recipe_id).value_or(0) < json::asInteger(b.recipe_id).value_or(0);
  });
  return recipes;
}

std::shared_ptr<craft> craft::init() {
  // build() calls shared_from_this(), which throws unless a shared_ptr already owns the object, so
  // it can't run from the constructor.
  std::shared_ptr<craft> screen(new craft());
  screen->build();
  return screen;
}

craft::~craft() {
  life.end();
  remove();
}

void craft::build() {
  open = true;
  Data& d = data();
  d.menus.push_back(shared_from_this());
  recipeList = ownedRecipes();
  backdrop = class_touch_blocker::create({.background = "black", .touchCallback = [this] { remove(); }});
  platform::Group* own = platform::newGroup(nullptr);
  group = own;
  own->xScale = own->yScale = d.scaleN;
  // Capped at mostHeight and centred when there is room: a display 180 high gives height 160 and y
  // = 4 + (180 - 160 - 8) / 2 = 10. One 150 high gives height 142 and y = 4.
  const double height = std::min(d.displayHeight - 2 * top, mostHeight);
  const double y = height < mostHeight ? top : top + (d.displayHeight - mostHeight - 2 * top) / 2;
  commander = craft_commander::create({.width = panelWidth,
                                       .height = height,
                                       .xPosition = d.displayCenterX + centreGap,
                                       .yPosition = y,
                                       .onCraft = [this] { craftItem(); }},
                                      *own);
  // Set before the list is created, because craft_list::build copies this slot into recipe_box.
  // The commander is made earlier still, so a selection made while the list builds finds it.
  craft_list::setCommanderView() = [this](const recipeRecord& recipe) {
    if (commander) commander->setView(recipe);
  };
  list = craft_list::create({.recipeList = recipeList,
                             .xPosition = d.displayCenterX - centreGap - panelWidth,
                             .yPosition = y,
                             .width = panelWidth,
                             .height = height},
                            *own);
  if (const auto& link = client::socket()) {
    // The handler outlives the screen in craftHandler(), so it holds a handle that can turn empty
    // instead of `this`.
    const platform::Handle<craft> self(this);
    craftHandler() = link->functionList().bind("craftItem", [self](Json& reply) { afterCraft(reply, self); });
  }
  onKeyEvent = platform::runtime().addKeyListener([this](const platform::KeyEvent& event) {
    // Kept in a local because remove() drops this very subscription and may release the screen
    // before the return.
    const bool closing = event.phase == platform::KeyPhase::Up && event.keyName == "escape";
    if (closing) remove();
    return closing;
  });
}

void craft::craftItem() {
  PendingReply& pending = pending_replies::craftRequestSent();
  // Does nothing while an earlier craft is pending or before a recipe has been shown. Short
  // ingredients are not checked here; the commander's button does that before it calls onCraft.
  if (pending.waiting() || !commander || !commander->lastRecipe) return;
  pending.start();
  client::send({{"action", "craftItem"},
                {"space", "user"},
                {"recipe_id", commander->lastRecipe->recipe_id},
                {"craftedItemId", item_records::field(commander->lastRecipe->recipeData, "item_id")}});
}

void craft::remove() {
  if (!open) return;
  open = false;
  // delistMenu() may drop the last owner while the backdrop and group are still to be released, so
  // the screen holds itself until the end. From the destructor the lock yields null, where
  // shared_from_this() would throw.
  const std::shared_ptr<craft> keep = weak_from_this().lock();
  onKeyEvent.reset();
  list.reset();
  commander.reset();
  craft_list::setCommanderView() = nullptr;
  recipe_box::setCommanderView() = nullptr;
  // The slot is emptied before the call, so the callback runs once and may open a new crafting
  // screen with its own callback. For the same reason the commander slots are cleared above:
  // cleared later, they would wipe those of the new screen.
  widget::invoke(std::exchange(onRemoveCallback(), nullptr));
  data().delistMenu(this);
  backdrop.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
