// The recipe list.
#include "menu/craft/craft_list.h"

#include <array>

#include "data/data.h"
#include "module/gui/widget.h"
#include "module/language_table.h"
#include "module/pixelFont/pixel_font_box.h"

namespace {

// Virtual pixels.
constexpr double margin = 3;
// The title's vertical centre, as it is anchored at 0.5.
constexpr double titleTop = 8;

struct ListTexts {
  std::string_view language, recipes;
};
// The array size has to follow the rows: one row too many doesn't compile, and one too few leaves
// an entry with an empty language.
constexpr std::array<ListTexts, 12> texts{{
    {"EN-US", "RECIPES"},
    {"DE", "REZEPTE"},
    {"ES", "RECETAS"},
    {"FR", "RECETTES"},
    {"IT", "RICETTE"},
    {"NL", "RECEPTEN"},
    {"PT-PT", "RECEITAS"},
    {"PT-BR", "RECEITAS"},
    {"RU", "РЕЦЕПТЫ"},
    {"SV", "RECEPT"},
    {"PL", "PRZEPISY"},
    {"TR", "TARİFLER"},
}};

}  // namespace

// One slot shared by all lists. The screen fills it before create(), as build() reads it once.
std::function<void(const recipeRecord&)>& craft_list::setCommanderView() {
  static std::function<void(const recipeRecord&)> slot;
  return slot;
}

std::unique_ptr<craft_list> craft_list::create(CraftListOptions options, platform::Group& parent) {
  std::unique_ptr<craft_list> made(new craft_list(std::move(options)));
  made->build(parent);
  return made;
}

craft_list::~craft_list() {
  remove();
}

void craft_list::build(platform::Group& parent) {
  open = true;
  // Copied by value, so a later change to this list's slot doesn't reach the rows. remove() leaves
  // both slots alone; the screen clears them.
  recipe_box::setCommanderView() = setCommanderView();
  platform::Group* own = platform::newGroup(&parent);
  group = own;
  setPosition(xPosition, yPosition);
  listBox = class_box::create({.width = width,
                               .height = height,
                               .sheetImageName = "blueBoxSheet",
                               .contentBoundaries = {margin, margin, margin, margin},
                               .scrollAble = true,
                               .touchBlocker = true},
                              own);
  reloadList();
}

// Can be called again on an open list: it replaces the title and shows the rows anew from
// recipeList, which it doesn't read again from the inventory.
void craft_list::reloadList() {
  ::scrollView& list = *listBox->scrollView;
  title = pixel_font_box::newTextBox(
      "font_7normal_outlined", std::string(language_table::pick(texts, data().playerLanguage()).recipes),
      {.layer = &list.getView()});
  title->setPosition(list.window().width / 2, titleTop, 0.5, 0.5);
  title->drawText();
  // The row builder is given to `rows` and looks the scroll view up through `this` at each call.
  // Row i counts from 0 while the recipe box's index counts from 1. The margin is taken off
  // firstRow because the box's content boundaries already inset the window by it.
  rows.show(list, recipeList.size(),
            {.top = firstRow - margin,
             .width = list.window().width,
             .rowHeight = recipe_box::height,
             .step = rowStep},
            [this](size_t i, platform::Group& layer) {
              ::scrollView& view = *listBox->scrollView;
              return recipe_box::create({.actualRecipe = recipeList[i],
                                         .index = static_cast<int>(i) + 1,
                                         .yPosition = firstRow - margin + rowStep * static_cast<double>(i),
                                         .width = view.window().width},
                                        view, layer);
            });
  // The commander shows the remembered row's recipe, so that row is built wherever it stands.
  const auto remembered = static_cast<size_t>(recipe_box::lastSelectionIndex().value_or(1));
  // The remembered index counts from 1 and may not fit this list: with 3 recipes a remembered 5 is
  // passed over, and with none the default 1 is too. A negative value turns into a huge size_t and
  // fails the upper bound.
  if (remembered >= 1 && remembered <= rows.size()) rows.at(remembered - 1);
  recipe_box::changeSelection();
}

void craft_list::setPosition(double x, double y) {
  xPosition = x;
  yPosition = y;
  if (platform::Group* own = group.get()) {
    own->x = x;
    own->y = y;
  }
}

void craft_list::setVisibility(double alpha, bool hitTestable) {
  if (platform::Group* own = group.get()) widget::setVisibility(*own, alpha, hitTestable);
}

// The title and rows were built inside the box's scroll view, so they go before the box, and the
// group goes last. Later calls, including the destructor's, do nothing.
void craft_list::remove() {
  if (!open) return;
  open = false;
  rows.clear();
  title.reset();
  listBox.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
