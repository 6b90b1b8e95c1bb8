// The bag's tab bar and item list.
#include "menu/inventory/panel_listing/panel_listing.h"

#include <algorithm>
#include <array>

#include "data/data.h"
#include "data/item_records.h"
#include "module/gui/menu_tabs.h"
#include "module/gui/widget.h"

namespace {

// tabsOf walks this order and drops tabs without content, so the first survivor is also firstTab's
// last resort. Except for "all" and "egg", an entry has to equal an item category, because
// ownsCategory compares the two.
constexpr std::array<std::string_view, 7> tabOrder{"all",       "sphere", "ravuzedu", "collectible",
                                                   "furniture", "egg",    "special"};
// Item types, not categories: sourcesOf adds one run of rows per entry, in this order. A health
// item whose type is not listed here gets no row in the "all" tab.
constexpr std::array<std::string_view, 5> allGroups{"hp", "reviver", "healstation", "xp", "en"};
constexpr double listMargin = 5;

bool ownsCategory(std::string_view category) {
  for (const auto& [key, record] : data().userInventory.items())
    if (item_records::category(item_records::field(record, "item_id")) == category) return true;
  return false;
}

// "all" is no category of its own but stands for health and capture items together. Eggs are kept
// in a separate inventory, so that tab asks only whether it is empty.
bool hasContent(std::string_view tab) {
  if (tab == "all") return ownsCategory("health") || ownsCategory("capture");
  if (tab == "egg") return !data().userEggInventory.empty();
  return ownsCategory(tab);
}

// Records by a numeric field, ascending; records without it come last.
std::vector<const Json*> sortedBy(const Json& records, std::string_view key) {
  // The result points into `records`, so the caller's container has to stay alive and unchanged
  // while the list is in use.
  std::vector<const Json*> sorted;
  if (records.is_object())
    for (const auto& [name, record] : records.items()) sorted.push_back(&record);
  // Records with equal keys, and those without a number, which all count as LLONG_MAX, keep the
  // order in which items() gave them.
  std::stable_sort(sorted.begin(), sorted.end(), [key](const Json* a, const Json* b) {
    const Json* left = json::find(*a, key);
    const Json* right = json::find(*b, key);
    return json::asInteger(left ? *left : Json()).value_or(LLONG_MAX) <
           json::asInteger(right ? *right : Json()).value_or(LLONG_MAX);
  });
  return sorted;
}

// Appends to what is already there, so successive calls give successive runs, each sorted by
// item_id. Records with a quantity of 0 are left out.
template <class Keep>
void addOwned(std::vector<ItemSource>& sources, Keep keep) {
  for (const Json* record : sortedBy(data().userInventory, "item_id")) {
    const Json itemId = item_records::field(*record, "item_id");
    if (json::getInt(*record, "quantity") > 0 && keep(itemId)) sources.push_back({itemId, Json(), *record});
  }
}

}  // namespace

std::vector<std::string> panel_listing::tabsOf(const std::string& inventoryMode, const Json& shopData) {
  // A shop gets exactly one tab whatever the player owns. The name picks no offers, since
  // sourcesOf ignores the tab in this mode.
  if (inventoryMode == "store_buy")
    return {json::getString(shopData, "shop_type") == "bar" ? "drinks" : "all"};
  if (inventoryMode == "store_sell") return {"collectible"};
  std::vector<std::string> tabs;
  for (const std::string_view tab : tabOrder)
    if (hasContent(tab)) tabs.emplace_back(tab);
  return tabs;
}

std::vector<ItemSource> panel_listing::sourcesOf(const std::string& tab, const std::string& inventoryMode,
                                                 const Json& shopData) {
  std::vector<ItemSource> sources;
  // Tested before the tab, because a shop's tab is usually "all" too and would otherwise list the
  // player's own items.
  if (inventoryMode == "store_buy") {
    const Json offers = json::getArray(shopData, "items");
    for (const Json* offer : json::listed(offers)) {
      const Json itemId = item_records::field(*offer, "item");
      // An offer without a catalog entry is skipped, so row indexes count the listed offers and
      // can differ from positions in the shop's array.
      if (const Json* entry = item_records::catalogEntry(itemId)) sources.push_back({itemId, Json(), *entry});
    }
    return sources;
  }
  if (tab == "egg") {
    // Several eggs can share an item_id; the inventory_id tells them apart and sets their order.
    for (const Json* egg : sortedBy(data().userEggInventory, "inventory_id"))
      sources.push_back(
          {item_records::field(*egg, "item_id"), item_records::field(*egg, "inventory_id"), *egg});
    return sources;
  }
  if (tab == "all") {
    // One pass per type puts the type ahead of the id: an "hp" item with id 9 stands before an
    // "xp" item with id 3.
    for (const std::string_view group : allGroups)
      addOwned(sources, [group](const Json& itemId) { return item_records::type(itemId) == group; });
    addOwned(sources, [](const Json& itemId) { return item_records::category(itemId) == "capture"; });
    return sources;
  }
  addOwned(sources, [&tab](const Json& itemId) { return item_records::category(itemId) == tab; });
  return sources;
}

std::unique_ptr<panel_listing> panel_listing::create(PanelListingOptions options, platform::Group& parent) {
  std::unique_ptr<panel_listing> made(new panel_listing(std::move(options)));
  made->build(parent);
  return made;
}

panel_listing::~panel_listing() {
  remove();
}

// Tries the caller's wish, then the tab last shown, then the front one. The first two count only
// if they are in categoryList, so build has to fill that before calling this.
std::string panel_listing::firstTab() const {
  const auto listed = [this](const std::optional<std::string>& tab) {
    return tab && std::find(categoryList.begin(), categoryList.end(), *tab) != categoryList.end();
  };
  if (listed(preselectedTab)) return *preselectedTab;
  if (listed(data().lastBagTab)) return data().lastBagTab;
  return categoryList.empty() ? std::string() : categoryList.front();
}

void panel_listing::build(platform::Group& parent) {
  open = true;
  categoryList = tabsOf(inventoryMode, shopData);
  platform::Group* own = platform::newGroup(&parent);
  group = own;
  const std::string first = firstTab();
  tapbar = menu_tabs::create(
      "inventorybar", "inventory", categoryList, first, [this](const std::string& tab) { setView(1, tab); },
      *own);
  listBox = class_box::create({.width = width,
                               .height = height,
                               .sheetImageName = "blueBoxSheet",
                               .contentBoundaries = {listMargin, listMargin, listMargin, listMargin},
                               .scrollAble = true,
                               .touchBlocker = true},
                              own);
  setPosition(xPosition, yPosition, anchorX, anchorY);
  // The remembered row may come from another tab or a longer list; setView falls back to row 1
  // when it does not fit.
  setView(data().lastBagBox.value_or(1), first);
}

// The bag comes back where it was left, but never past the end of the list.
void panel_listing::scrollToStart(size_t rows) {
  Data& d = data();
  double offset = 0;
  // The exchange uses the offset up, so only the first list of an opening is restored and later
  // tab changes start at the top. Shops leave the stored value alone for the next bag.
  if (inventoryMode == "bag") offset = std::exchange(d.lastBagScrollY, std::nullopt).value_or(0);
  ::scrollView& list = *listBox->scrollView;
  // The last row has no gap below it: 10 rows take 25 * 10 - 1 = 249. In a window 143 high the
  // offset then ends at 106, and a stored 200 is cut to that. The inner max keeps the upper bound
  // from going below 0 when the list is shorter than the window.
  const double content = rows == 0 ? 0 : class_itembox::step * static_cast<double>(rows) - 1;
  offset = std::clamp(offset, 0.0, std::max(0.0, content - list.window().height));
  list.getView().y = -offset;
}

void panel_listing::setView(std::optional<int> index, const std::string& tab, bool animate) {
  // The tab bar's callback exists before listBox does, and remove resets listBox, so a call
  // outside that span has to end here.
  if (!listBox) return;
  data().lastBagTab = tab;
  shownTab = tab;
  // Has to be filled before itembox.show, since makeRow reads shownSources by index.
  shownSources = sourcesOf(tab, inventoryMode, shopData);
  scrollToStart(shownSources.size());
  const int size = static_cast<int>(shownSources.size());
  // With 6 rows, an index of 9 or 0 becomes 1. An empty list also gives 1, which is why the row is
  // built only if it is within the size.
  const int selected = index && *index >= 1 && *index <= size ? *index : 1;
  ::scrollView& list = *listBox->scrollView;
  // On only while this call builds rows; those built later by scrolling appear at once.
  fadeInRows = animate;
  itembox.show(
      list, shownSources.size(),
      {.width = list.window().width, .rowHeight = class_itembox::height, .step = class_itembox::step},
      [this](size_t i, platform::Group& layer) { return makeRow(i, layer); });
  // The commander shows the selected row's item, so that row is built wherever it stands.
  if (selected <= size) itembox.at(static_cast<size_t>(selected) - 1);
  fadeInRows = false;
  // Comes after the selected row has been built, as the selection frames live rows.
  class_itembox::changeSelection(selected);
}

// Turns the 0-based i into the row's 1-based index and its top edge: i = 3 gives index 4 at y =
// 75.
std::unique_ptr<class_itembox> panel_listing::makeRow(size_t i, platform::Group& layer) {
  const ItemSource& source = shownSources[i];
  ::scrollView& list = *listBox->scrollView;
  return class_itembox::create({.item_id = source.item_id,
                                .inventory_id = source.inventory_id,
                                .itemData = source.itemData,
                                .inventoryMode = inventoryMode,
                                .index = static_cast<int>(i) + 1,
                                .shopData = shopData,
                                .y = class_itembox::step * static_cast<double>(i),
                                .width = list.window().width,
                                .fadeIn = fadeInRows,
                                .setCommanderView = setCommanderView},
                               list, layer);
}

// nullptr means either that the item is not in the list or that its row has not been built yet.
class_itembox* panel_listing::rowOf(const Json& itemId) const {
  for (const auto& row : itembox)
    if (row && row->item_id == itemId) return row.get();
  return nullptr;
}

void panel_listing::refreshQuantity(const Json& itemId, long long quantity) {
  for (size_t i = 0; i < shownSources.size(); ++i) {
    if (shownSources[i].item_id != itemId) continue;
    // Written to the source as well, so a row built later by makeRow starts with the new count. A
    // count of 0 does not take the row away; that waits for the next setView.
    if (shownSources[i].itemData.is_object()) shownSources[i].itemData["quantity"] = quantity;
    if (itembox[i]) itembox[i]->refreshQuantity(quantity);
  }
}

void panel_listing::setPosition(double x, double y, double ax, double ay) {
  xPosition = x;
  yPosition = y;
  anchorX = ax;
  anchorY = ay;
  if (platform::Group* own = group.get()) widget::setPosition(*own, width, height, {x, y, ax, ay});
}

void panel_listing::setVisibility(double alpha, bool hitTestable) {
  if (platform::Group* own = group.get()) widget::setVisibility(*own, alpha, hitTestable);
}

void panel_listing::remove() {
  // The destructor calls this too, so a second run has to do nothing.
  if (!open) return;
  open = false;
  // Read before listBox goes. The content moves up as the list scrolls, so a y of -50 is kept as
  // 50, the sign scrollToStart expects.
  if (inventoryMode == "bag" && listBox && listBox->scrollView)
    data().lastBagScrollY = -listBox->scrollView->getContentPosition().y;
  // The rows were built inside listBox's scroll view, so they are released before it.
  itembox.clear();
  shownSources.clear();
  tapbar.reset();
  listBox.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
