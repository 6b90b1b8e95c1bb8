#pragma once
// The crafting screen's right panel: the selected recipe's result with its
// name, icon and paged description, each ingredient with what the player
// has of it against what the recipe needs, and the CRAFT button, grey while
// an ingredient is short.
#include <memory>
#include <optional>
#include <vector>

#include "menu/craft/recipe_box.h"
#include "module/gui/class_box.h"
#include "module/gui/class_button.h"
#include "module/pixelFont/text_box.h"
#include "platform/handle.h"

struct CraftCommanderOptions {
  double width = 120;
  double height = 160;
  double xPosition = 0;
  double yPosition = 0;
  std::function<void()> onCraft{};  // CRAFT pressed while nothing is short
};

class craft_commander : public CraftCommanderOptions {
 public:
  static constexpr double ingredientSide = 18;

  static std::unique_ptr<craft_commander> create(CraftCommanderOptions options, platform::Group& parent);
  ~craft_commander();
  craft_commander(const craft_commander&) = delete;
  craft_commander& operator=(const craft_commander&) = delete;

  // Shows the recipe (none: the one shown last) with the counts of now.
  void setView(const std::optional<recipeRecord>& recipe = std::nullopt);
  void setPosition(double x, double y);
  void setVisibility(double alpha, bool hitTestable = false);
  void remove();

  struct Ingredient {
    std::unique_ptr<class_box> box;
    std::unique_ptr<pixel_font_box::TextBox> count;
  };
  std::optional<recipeRecord> lastRecipe;
  bool craftBlock = true;  // no recipe shown, or an ingredient short
  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> frame;
  std::unique_ptr<pixel_font_box::TextBox> nameText;
  std::unique_ptr<class_box> iconBox;
  std::unique_ptr<class_box> descriptionBox;
  std::unique_ptr<pixel_font_box::TextBox> descriptionText;
  std::vector<Ingredient> ingredients;
  std::unique_ptr<class_button> craftButton;

 private:
  explicit craft_commander(CraftCommanderOptions options) : CraftCommanderOptions(std::move(options)) {}
  void build(platform::Group& parent);
  void showIngredients(const Json& list);
  void showDescription(const std::string& text);

  bool open = false;
};
