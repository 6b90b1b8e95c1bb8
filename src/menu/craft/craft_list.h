#pragma once
// The crafting screen's left panel: "RECIPES" over a scrolling list of the
// player's recipes in recipe id order.
#include <functional>
#include <memory>
#include <vector>

#include "menu/craft/recipe_box.h"
#include "module/gui/class_box.h"
#include "module/gui/row_window.h"
#include "module/pixelFont/text_box.h"
#include "platform/handle.h"

struct CraftListOptions {
  std::vector<recipeRecord> recipeList{};
  double xPosition = 0;
  double yPosition = 0;
  double width = 120;
  double height = 160;
};

class craft_list : public CraftListOptions {
 public:
  static constexpr double firstRow = 26;
  static constexpr double rowStep = 26;

  // Builds the rows and selects the one at the remembered position.
  static std::unique_ptr<craft_list> create(CraftListOptions options, platform::Group& parent);
  ~craft_list();
  craft_list(const craft_list&) = delete;
  craft_list& operator=(const craft_list&) = delete;

  // The rows again with fresh counts; the remembered position is selected again.
  void reloadList();
  void setPosition(double x, double y);
  void setVisibility(double alpha, bool hitTestable = false);
  void remove();

  // Shows a recipe in the commander; the screen fills it before making the list.
  static std::function<void(const recipeRecord&)>& setCommanderView();

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> listBox;
  std::unique_ptr<pixel_font_box::TextBox> title;
  lazy_rows<recipe_box> rows;

 private:
  explicit craft_list(CraftListOptions options) : CraftListOptions(std::move(options)) {}
  void build(platform::Group& parent);

  bool open = false;
};
