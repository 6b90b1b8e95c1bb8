// The wardrobe's item rows and the module list of the rows drawn last.
#include "menu/customization_new/panel_listing/customization_item_box.h"

#include <algorithm>

#include "data/avatar_records.h"
#include "data/data.h"
#include "data/item_records.h"
#include "menu/customization_new/mannequin_figure.h"
#include "menu/inventory/shop_parts.h"
#include "module/gui/list_row.h"
#include "module/gui/widget.h"
#include "platform/console.h"

namespace wardrobe {
namespace {

// Builds one row of the item list and keeps the highlight right across the rows on screen. A row
// draws its figure cell and name, then either a price line or an owned count with a worn mark,
// depending on the mode. Each row is entered in a module list by create and leaves it in remove.
// changeSelection walks that list and stores the chosen index in the shared data, from which rows
// built later take their highlight.
constexpr double cellInset = 2;
constexpr double textLeft = cellInset + customization_item_box::cellSide + 3;
constexpr double nameRoom = 27;  // the row's width less this is the name's
constexpr double nameMiddle = 7;
constexpr double lineMiddle = 17;
constexpr double iconSide = 7;
constexpr double checkRight = 3;

// The pointers do not own the rows. The unique_ptr given out by create does, so a row has to leave
// this list before it dies.
std::vector<customization_item_box*>& live() {
  static std::vector<customization_item_box*> rows;
  return rows;
}

}  // namespace

std::unique_ptr<customization_item_box> customization_item_box::create(ItemBoxOptions options,
                                                                       ::scrollView& list,
                                                                       platform::Group& layer) {
  std::unique_ptr<customization_item_box> made(new customization_item_box(std::move(options)));
  made->build(list, layer);
  // Entered only after build, so changeSelection does not meet a row without its frame.
  live().push_back(made.get());
  return made;
}

customization_item_box::~customization_item_box() {
  remove();
}

const std::vector<customization_item_box*>& customization_item_box::liveRows() {
  return live();
}

double customization_item_box::iconHeight(const Json& partId) {
  const Json* part = avatar_records::part(partId);
  const std::string category = part ? json::getString(*part, "category") : std::string();
  const std::string subcategory = part ? json::getString(*part, "subcategory") : std::string();
  // Hats and some accessories get their own heights. Everything else, including an id without a
  // part record, falls through to 4.
  if (category == "hat") return 18;
  if (category == "accessoires" && (subcategory == "glasses" || subcategory == "earrings")) return 16;
  return 4;
}

void customization_item_box::build(::scrollView& list, platform::Group& layer) {
  // Worked out first, because the cell and the worn check both need it.
  partId = item_records::partId(item_id);
  list_row::Selectable made = list_row::makeSelectable(
      width, height, y, list,
      [this] {
        // The row reports its index and leaves its own highlight alone, since changing it means
        // darkening the other rows as well.
        if (onTouch) onTouch(index);
      },
      layer);
  platform::Group* own = made.group;
  group = own;
  back = std::move(made.back);
  frame = std::move(made.frame);
  // A rebuilt list thus shows the earlier choice again without a new touch.
  selected = data().lastBagBox == index;
  // The frame is made for unselected rows too, so changeSelection has only to switch its
  // visibility.
  frame->setVisibility(selected ? 1 : 0, false);
  makeCell();
  const Json* entry = item_records::catalogEntry(item_id);
  nameText = list_row::nameLine(entry ? json::getString(*entry, "item_name") : std::string(),
                                width - nameRoom, textLeft, nameMiddle, 0.5, *own);
  if (mode == "store_buy")
    makeShopLine();
  else
    makeBagLine();
}

void customization_item_box::makeCell() {
  cell = list_row::whiteCell(cellSide, cellInset, *group);
  mannequin_figure::draw(*cell->group, cellSide, partId, iconHeight(partId));
}

void customization_item_box::makeShopLine() {
  // An item without a shop price falls back to the default one, so the line is still drawn.
  const auto price = item_records::shopPrice(shopData, item_id).value_or(item_records::ShopPrice{});
  widget::atTopLeft(
      platform::newImageRect(group.get(), shop_parts::currencyIconFile(price.currency), iconSide, iconSide),
      textLeft, lineMiddle - iconSide / 2);
  detailText =
      list_row::blackText(std::to_string(price.price), textLeft + iconSide + 2, lineMiddle, 0, *group);
  const Json* entry = item_records::catalogEntry(item_id);
  // Only bundles show how many pieces they hold: an itemQuantity of 10 gives "x10", right-aligned
  // to the cell's edge in its lower part.
  if (entry != nullptr && json::find(*entry, "Bundle") != nullptr)
    bundleText = list_row::blackText("x" + std::to_string(json::getInt(*entry, "itemQuantity")),
                                     cellInset + cellSide, cellInset + cellSide - 3, 1, *group);
}

void customization_item_box::makeBagLine() {
  widget::atTopLeft(platform::newImage(group.get(), "assets/images/gui/icon/other/bag_8x8.png"), textLeft,
                    lineMiddle - 4);
  detailText = list_row::blackText("x" + std::to_string(item_records::quantity(item_id)), textLeft + 10,
                                   lineMiddle, 0, *group);
  checkMark = platform::newImage(group.get(), "menu/customization_new/check.png");
  // Anchored by its right edge, so the mark ends 3 inside the row whatever the image's width.
  checkMark->anchorX = 1;
  checkMark->x = width - checkRight;
  checkMark->y = height / 2;
  // Sets the starting state from the player's record. Later changes have to come through
  // setChecked, as the row does not watch the record.
  setChecked(avatar_records::worn(json::getObject(data().playerData, "customization"), partId));
}

void customization_item_box::setChecked(bool worn) {
  // Shop rows have no mark, so the call passes them by, and isChecked answers false for them.
  if (checkMark != nullptr) checkMark->isVisible = worn;
}

bool customization_item_box::isChecked() const {
  return checkMark != nullptr && checkMark->isVisible;
}

customization_item_box* customization_item_box::changeSelection(int index) {
  customization_item_box* chosen = nullptr;
  for (customization_item_box* row : live()) {
    // Each row is set anew, which darkens the old choice and lights the new one in a single pass.
    // With rows 0 and 1 live and an index of 2, both go dark and the result is null.
    row->selected = row->index == index;
    if (row->frame) row->frame->setVisibility(row->selected ? 1 : 0, false);
    if (row->selected) chosen = row;
  }
  // Stored even when no live row matches, so row 2 would light up once it is built.
  data().lastBagBox = index;
  return chosen;
}

void customization_item_box::remove() {
  // Leaves the list first, so changeSelection cannot reach a row whose parts are gone. There is no
  // guard against a second call, because each step here also works on a row that is already empty.
  std::erase(live(), this);
  nameText.reset();
  detailText.reset();
  bundleText.reset();
  cell.reset();
  frame.reset();
  back.reset();
  // The image belongs to the group and goes with it. From here on the mark methods see a row
  // without one.
  checkMark = nullptr;
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}

}  // namespace wardrobe
