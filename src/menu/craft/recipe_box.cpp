// A recipe row.
#include "menu/craft/recipe_box.h"

#include <algorithm>

#include "data/item_records.h"
#include "module/gui/list_row.h"

namespace {

// Virtual pixels.
constexpr double inset = 2;
// The icon box takes 20 of the row's height of 24, which leaves the inset of 2 above and below it.
constexpr double iconBoxSide = 20;
constexpr double iconSide = 16;
constexpr double textLeft = 25;
constexpr double nameRoom = 28;
constexpr double bagSide = 8;

}  // namespace

// Kept apart from the rows, so the position survives when they are destroyed and built again. It
// is empty until a first selection finds its row, and readers then fall back to 1.
std::optional<int>& recipe_box::lastSelectionIndex() {
  static std::optional<int> position;
  return position;
}

std::function<void(const recipeRecord&)>& recipe_box::setCommanderView() {
  static std::function<void(const recipeRecord&)> slot;
  return slot;
}

// These pointers don't own the rows. create adds a row once it is built and remove takes it out,
// so changeSelection can walk them without meeting a destroyed row.
std::vector<recipe_box*>& recipe_box::instanceReferenceList() {
  static std::vector<recipe_box*> rows;
  return rows;
}

std::unique_ptr<recipe_box> recipe_box::create(RecipeBoxOptions options, ::scrollView& list,
                                               platform::Group& layer) {
  std::unique_ptr<recipe_box> made(new recipe_box(std::move(options)));
  made->build(list, layer);
  instanceReferenceList().push_back(made.get());
  return made;
}

recipe_box::~recipe_box() {
  remove();
}

void recipe_box::build(::scrollView& list, platform::Group& layer) {
  // The tap captures the index by value and not the row, so changeSelection looks the row up among
  // those alive at that moment.
  list_row::Selectable made = list_row::makeSelectable(
      width, height, yPosition, list, [i = index] { changeSelection(i); }, layer);
  platform::Group* own = made.group;
  group = own;
  back = std::move(made.back);
  frame = std::move(made.frame);
  highlight(lastSelectionIndex().value_or(1) == index);
  iconBox =
      list_row::iconCell(item_records::iconFile(actualRecipe.recipe_id), iconBoxSide, iconSide, inset, *own);
  nameText = list_row::nameLine(json::getString(actualRecipe.toCraftData, "item_name"), width - nameRoom,
                                textLeft, inset, 0, *own);
  platform::Image* bag =
      platform::newImageRect(own, "assets/images/gui/icon/other/bag_8x8.png", bagSide, bagSide);
  bag->anchorX = bag->anchorY = 0;
  bag->x = textLeft;
  // With a height of 24 the bag's top is at 24 - 2 - 8 = 14, and the count beside it is placed at
  // its middle, 24 - 2 - 4 = 18.
  bag->y = height - inset - bagSide;
  const long long owned = item_records::quantity(item_records::field(actualRecipe.recipeData, "item_id"));
  countText = list_row::blackText("x" + std::to_string(owned), textLeft + bagSide + inset,
                                  height - inset - bagSide / 2, 0, *own);
}

void recipe_box::changeSelection(std::optional<int> position) {
  // With no position given and 3 remembered, this is 3; with nothing remembered it is 1.
  const int wanted = position.value_or(lastSelectionIndex().value_or(1));
  std::vector<recipe_box*>& rows = instanceReferenceList();
  for (recipe_box* row : rows) row->highlight(false);
  const auto found = std::find_if(rows.begin(), rows.end(),
                                  [wanted](const recipe_box* row) { return row->index == wanted; });
  if (found == rows.end()) return;
  lastSelectionIndex() = wanted;
  (*found)->highlight(true);
  if (const auto& show = setCommanderView()) show((*found)->actualRecipe);
}

void recipe_box::highlight(bool on) {
  if (frame) frame->group->isVisible = on;
}

void recipe_box::remove() {
  // Leaving the shared list comes first, so a selection can't reach a half-removed row. A second
  // call, such as the destructor's after an explicit remove, finds nothing left to do.
  std::erase(instanceReferenceList(), this);
  countText.reset();
  nameText.reset();
  iconBox.reset();
  frame.reset();
  back.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
