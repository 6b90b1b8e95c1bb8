// The wardrobe's tabs and item list.
#include "menu/customization_new/panel_listing/panel_listing.h"

#include <algorithm>
#include <array>
#include <utility>

#include "data/avatar_records.h"
#include "data/data.h"
#include "data/item_records.h"
#include "menu/customization_new/customization_tabs.h"
#include "module/gui/widget.h"

namespace wardrobe {
namespace {

// Tabs follow this order, and a category missing here is never listed, in a shop or in the
// wardrobe.
constexpr std::array<std::string_view, 3> categories{"clothes", "hat", "accessoires"};
constexpr size_t mostAllInOne = 5;  // a walk this short lists everything under one tab

std::string playerGender() {
  return json::getString(json::getObject(data().playerData, "customization"), "gender");
}

bool isCategory(std::string_view category) {
  return std::find(categories.begin(), categories.end(), category) != categories.end();
}

// The walk stops right after the item at which a hat and an accessory have both been seen.
Listing shopListing(const Json& shopData) {
  const Json offers = json::getArray(shopData, "items");
  const std::vector<const Json*> listed = json::listed(offers);
  size_t walked = 0;
  bool hat = false;
  bool accessory = false;
  std::vector<std::string> seen;
  // Counts the offers up to the stop, not the whole shop: with a hat in place 1 and an accessory
  // in place 4, walked is 4, so even a shop of twenty offers goes under one tab.
  for (const Json* offer : listed) {
    ++walked;
    const std::string category = item_records::category(item_records::field(*offer, "item"));
    if (isCategory(category) && std::find(seen.begin(), seen.end(), category) == seen.end())
      seen.push_back(category);
    hat = hat || category == "hat";
    accessory = accessory || category == "accessoires";
    if (hat && accessory) break;
  }
  const bool allInOne = walked <= mostAllInOne;
  Listing made;
  if (allInOne) made.tabs = {"clothes"};
  for (const std::string_view category : categories)
    if (!allInOne && std::find(seen.begin(), seen.end(), category) != seen.end())
      made.tabs.emplace_back(category);
  const std::string gender = playerGender();
  // Covers the offers after the walk's stop as well. The tabs are settled by now, so a tab whose
  // pieces all fail the gender check stays without an entry in items, which setView shows as an
  // empty list.
  for (const Json* offer : listed) {
    const Json itemId = item_records::field(*offer, "item");
    const std::string category = item_records::category(itemId);
    if (!isCategory(category) || !avatar_records::fits(item_records::partId(itemId), gender)) continue;
    made.items[allInOne ? "clothes" : category].push_back(itemId);
  }
  return made;
}

// Owned wearables by ascending item id.
Listing wardrobeListing() {
  std::vector<Json> owned;
  for (const auto& [key, record] : data().userInventory.items())
    owned.push_back(item_records::field(record, "item_id"));
  // Compares the ids as numbers, so 9 stands before 10; an id that is no integer counts as 0, and
  // equal ids keep their inventory order.
  std::stable_sort(owned.begin(), owned.end(), [](const Json& a, const Json& b) {
    return json::asInteger(a).value_or(0) < json::asInteger(b).value_or(0);
  });
  Listing made;
  made.tabs = {"clothes"};
  const std::string gender = playerGender();
  for (const Json& itemId : owned) {
    const std::string category = item_records::category(itemId);
    if (!isCategory(category)) continue;
    // The tab is added before the fit check, so owning only a hat that does not fit still gives a
    // hat tab, with an empty list.
    if (std::find(made.tabs.begin(), made.tabs.end(), category) == made.tabs.end())
      made.tabs.push_back(category);
    const Json partId = item_records::partId(itemId);
    if (!partId.is_null() && avatar_records::fits(partId, gender)) made.items[category].push_back(itemId);
  }
  std::stable_sort(made.tabs.begin(), made.tabs.end(), [](const std::string& a, const std::string& b) {
    return std::find(categories.begin(), categories.end(), a) <
           std::find(categories.begin(), categories.end(), b);
  });
  return made;
}

}  // namespace

Listing panel_listing::listingOf(const std::string& mode, const Json& shopData) {
  return mode == "store_buy" ? shopListing(shopData) : wardrobeListing();
}

std::unique_ptr<panel_listing> panel_listing::create(PanelListingOptions options, platform::Group& parent) {
  std::unique_ptr<panel_listing> made(new panel_listing(std::move(options)));
  made->build(parent);
  return made;
}

panel_listing::~panel_listing() {
  remove();
}

// A preselected or remembered tab counts only when this listing has it, since modes and shops
// differ in their tabs. The result is empty when there are none, as in a shop of six offers
// without wearables.
std::string panel_listing::firstTab() const {
  const auto listed = [this](const std::string& tab) {
    return std::find(listing.tabs.begin(), listing.tabs.end(), tab) != listing.tabs.end();
  };
  if (preselectedTab && listed(*preselectedTab)) return *preselectedTab;
  if (listed(data().lastCustomizationTab)) return data().lastCustomizationTab;
  return listing.tabs.empty() ? std::string() : listing.tabs.front();
}

// The order matters: listing feeds firstTab and the tab bar, and listBox must exist before
// showTab, because setView returns at once without it. open comes first, since remove does nothing
// until it is set.
void panel_listing::build(platform::Group& parent) {
  open = true;
  listing = listingOf(mode, shopData);
  platform::Group* own = platform::newGroup(&parent);
  group = own;
  const std::string first = firstTab();
  tapbar = customizationTabs(
      listing.tabs, first, [this](const std::string& tab) { showTab(tab); }, *own);
  listBox = class_box::create({.width = width,
                               .height = height,
                               .sheetImageName = "blueBoxSheet",
                               .contentBoundaries = {margin, margin, margin, margin},
                               .scrollAble = true,
                               .touchBlocker = true},
                              own);
  setPosition(xPosition, yPosition, anchorX, anchorY);
  showTab(first);
}

// Each tab change starts again from the saved customization, dropping what was being tried on. The
// copy is deep, so that changes to the temporary one leave the player's record alone.
void panel_listing::showTab(const std::string& category) {
  data().temporaryCustomization = Data::deepCopy(json::getObject(data().playerData, "customization"));
  setView(initialRow(category), category);
}

int panel_listing::initialRow(const std::string& category) const {
  const Json record = json::getObject(data().playerData, "customization");
  const auto found = listing.items.find(category);
  if (found == listing.items.end()) return 1;
  const std::vector<Json>& items = found->second;
  const auto worn = [&record](const Json& itemId) {
    return avatar_records::worn(record, item_records::partId(itemId));
  };
  if (category == "accessoires") {
    // Searches from the back for the last worn one. The distance to rend is already 1-based: with
    // four items and the third worn, it is 3.
    const auto last = std::find_if(items.rbegin(), items.rend(), worn);
    return last == items.rend() ? 1 : static_cast<int>(items.rend() - last);
  }
  const auto first = std::find_if(items.begin(), items.end(), worn);
  return first == items.end() ? 1 : static_cast<int>(first - items.begin()) + 1;
}

void panel_listing::scrollToStart(size_t rowCount) {
  double offset = 0;
  // Takes the saved offset and clears it, so it serves the first list shown after reopening, and
  // later tab changes start at the top.
  if (mode == "bag") offset = std::exchange(data().lastBagScrollY, std::nullopt).value_or(0);
  ::scrollView& list = *listBox->scrollView;
  const double content = customization_item_box::step * static_cast<double>(rowCount);
  // std::clamp needs an upper bound no lower than 0, hence the inner max for lists shorter than
  // the window. In a window 100 high, ten rows make 270, so a saved 200 becomes 170; three rows
  // make 81, so it becomes 0.
  offset = std::clamp(offset, 0.0, std::max(0.0, content - list.window().height));
  list.getView().y = -offset;
}

void panel_listing::setView(std::optional<int> index, const std::string& category, bool /*animate*/) {
  if (!listBox) return;
  data().lastCustomizationTab = category;
  shownTab = category;
  const auto found = listing.items.find(category);
  const std::vector<Json> none;
  const std::vector<Json>& items = found == listing.items.end() ? none : found->second;
  ::scrollView& list = *listBox->scrollView;
  scrollToStart(items.size());
  // The lambda owns a copy of items, so rows built later do not depend on the local none or on the
  // listing map. i counts from 0 and the row's index from 1: i = 2 gives index 3 at y 54.
  rows.show(list, items.size(),
            {.width = list.window().width,
             .rowHeight = customization_item_box::height,
             .step = customization_item_box::step},
            [this, items](size_t i, platform::Group& layer) {
              ::scrollView& view = *listBox->scrollView;
              return customization_item_box::create(
                  {.item_id = items[i],
                   .mode = mode,
                   .index = static_cast<int>(i) + 1,
                   .y = customization_item_box::step * static_cast<double>(i),
                   .width = view.window().width,
                   .shopData = shopData,
                   .onTouch = [this](int at) { changeSelection(at); }},
                  view, layer);
            });
  const int size = static_cast<int>(rows.size());
  changeSelection(index && *index >= 1 && *index <= size ? *index : 1);
}

void panel_listing::changeSelection(int index) {
  // The commander shows the selected row's item, so that row is built wherever it stands.
  if (index >= 1 && static_cast<size_t>(index) <= rows.size()) rows.at(static_cast<size_t>(index) - 1);
  const customization_item_box* chosen = customization_item_box::changeSelection(index);
  if (setCommanderView) setCommanderView(chosen ? chosen->item_id : Json());
}

void panel_listing::updateChecks(const Json& itemId, const std::string& category) {
  const Json record = json::getObject(data().playerData, "customization");
  // Rows not built yet are null and are skipped. Several accessories can be worn at once, so each
  // is looked up in the record, which must be up to date before this call; in other categories an
  // id that matches no row clears the marks.
  for (const auto& row : rows) {
    if (!row || item_records::category(row->item_id) != category) continue;
    row->setChecked(category == "accessoires" ? avatar_records::worn(record, row->partId)
                                              : row->item_id == itemId);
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
  if (!open) return;
  open = false;
  // Read while the scroll view still exists; a content position of -54 is kept as 54, the sign
  // scrollToStart expects.
  if (mode == "bag" && listBox && listBox->scrollView)
    data().lastBagScrollY = -listBox->scrollView->getContentPosition().y;
  // The rows stand inside the list's scroll view, so they go before listBox, and the group around
  // both goes last.
  rows.clear();
  tapbar.reset();
  listBox.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}

}  // namespace wardrobe
