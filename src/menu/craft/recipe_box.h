#pragma once
// One row of the crafting screen's recipe list: the recipe's icon, the
// result's name and how many of the result the player owns. A tap selects
// it and shows it in the commander; the selected position is kept for the
// next opening.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "module/gui/class_box.h"
#include "module/gui/scrollView.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"

// What the screen keeps of one owned recipe.
struct recipeRecord {
  Json recipe_id{};
  Json recipeData{};   // the recipe's custom_data: item_id and ingredients
  Json toCraftData{};  // the result's catalog entry
};

struct RecipeBoxOptions {
  recipeRecord actualRecipe{};
  int index = 1;
  double yPosition = 0;
  double width = 110;
};

class recipe_box : public RecipeBoxOptions {
 public:
  static constexpr double height = 24;

  // Builds the row in `layer`, a group inside `list`, which a vertical drag hands
  // the touch to; it starts highlighted when it stands at the remembered position.
  static std::unique_ptr<recipe_box> create(RecipeBoxOptions options, ::scrollView& list,
                                            platform::Group& layer);
  ~recipe_box();
  recipe_box(const recipe_box&) = delete;
  recipe_box& operator=(const recipe_box&) = delete;

  // Selects the row at that position (none: the one selected last, else the
  // first) and shows its recipe; without a row there nothing changes.
  static void changeSelection(std::optional<int> position = std::nullopt);
  // The position selected last in this run.
  static std::optional<int>& lastSelectionIndex();
  // Shows a recipe in the commander (the list fills it).
  static std::function<void(const recipeRecord&)>& setCommanderView();
  static std::vector<recipe_box*>& instanceReferenceList();

  void highlight(bool on);
  void remove();

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> back;
  std::unique_ptr<class_box> frame;
  std::unique_ptr<class_box> iconBox;
  std::unique_ptr<pixel_font_box::TextBox> nameText;
  std::unique_ptr<pixel_font_box::TextBox> countText;

 private:
  explicit recipe_box(RecipeBoxOptions options) : RecipeBoxOptions(std::move(options)) {}
  void build(::scrollView& list, platform::Group& layer);
};
