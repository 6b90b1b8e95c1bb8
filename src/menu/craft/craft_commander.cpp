// The recipe panel.
#include "menu/craft/craft_commander.h"

#include <cmath>

#include "data/data.h"
#include "data/item_records.h"
#include "module/gui/widget.h"
#include "module/itemInfoPopup.h"
#include "module/item_card.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"

namespace {

// Virtual pixels.
constexpr double inset = 3;
constexpr double nameTop = 5;
constexpr double iconBoxTop = 15;
constexpr double iconBoxSide = 24;
// Taken off twice: a panel 120 wide has a description box of 112 and text 104 wide in it.
constexpr double descriptionMargin = 8;
// A panel 160 high leaves a description box of 40, centred from 60 to 100. That fits between the
// icon box, which ends at 39, and the ingredients, which start at 106.
constexpr double descriptionLoss = 120;  // of the panel's height
constexpr double lineHeight = 10;
// At height 160 the ingredient boxes end at 124 and their counts start at 125, above the button,
// which spans 134 to 156.
constexpr double ingredientBottom = 36;  // above the panel's bottom
constexpr double countGap = 1;
constexpr double buttonWidth = 66;
constexpr double buttonHeight = 22;
constexpr double buttonBelow = 4;

}  // namespace

std::unique_ptr<craft_commander> craft_commander::create(CraftCommanderOptions options,
                                                         platform::Group& parent) {
  std::unique_ptr<craft_commander> made(new craft_commander(std::move(options)));
  made->build(parent);
  return made;
}

craft_commander::~craft_commander() {
  remove();
}

// Builds the panel without a recipe: the name is empty, the button grey and craftBlock still true
// until the first setView(). Children are placed relative to the group, so moving the panel later
// moves them all.
void craft_commander::build(platform::Group& parent) {
  open = true;
  platform::Group* own = platform::newGroup(&parent);
  group = own;
  setPosition(xPosition, yPosition);
  frame = class_box::create({.width = width,
                             .height = height,
                             .sheetImageName = "blueBoxSheet",
                             .contentBoundaries = {inset, inset, inset, inset},
                             .touchBlocker = true},
                            own);
  nameText =
      pixel_font_box::newTextBox("font_5normal_outlined", "", {.width = width - 2 * inset, .layer = own});
  iconBox = class_box::create({.width = iconBoxSide,
                               .height = iconBoxSide,
                               .xPosition = width / 2,
                               .yPosition = iconBoxTop,
                               .anchorX = 0.5,
                               .sheetImageName = "whiteBoxSheet"},
                              own);
  descriptionBox = class_box::create({.width = width - descriptionMargin,
                                      .height = height - descriptionLoss,
                                      .xPosition = width / 2,
                                      .yPosition = height / 2,
                                      .anchorX = 0.5,
                                      .anchorY = 0.5,
                                      .sheetImageName = "whiteBoxSheet"},
                                     own);
  craftButton = class_button::create({.width = buttonWidth,
                                      .height = buttonHeight,
                                      .xPosition = width / 2,
                                      .yPosition = height - buttonBelow,
                                      .anchorX = 0.5,
                                      .anchorY = 1,
                                      .imageBackPath = "assets/images/gui/button/green_66x22",
                                      .pushable = true,
                                      .titleText = "CRAFT",
                                      .titleFont = "font_8black",
                                      .grayScale = true,
                                      .onTouch =
                                          [this](const platform::TouchEvent&) {
                                            // The block is tested on each press, so the grey look
                                            // is not what stops a craft.
                                            if (!craftBlock) widget::invoke(onCraft);
                                          }},
                                     own);
}

void craft_commander::setView(const std::optional<recipeRecord>& recipe) {
  // The record is copied, so the panel can redraw it later without the list. A call without a
  // recipe before the first selection leaves the panel as it is.
  if (recipe) lastRecipe = recipe;
  if (!lastRecipe) return;
  const Json& result = lastRecipe->toCraftData;
  nameText->setText(json::getString(result, "item_name"));
  nameText->setPosition(width / 2, nameTop, 0.5, 0);
  nameText->drawText();
  iconBox->callImage(item_records::iconFile(item_records::field(result, "item_id")).value_or(""));
  showDescription(item_card_text::inLanguage(result, "description"));
  // Cleared first because showIngredients() can only set it; otherwise a shortage in the previous
  // recipe would stick. A recipe without ingredients therefore stays craftable. The button takes
  // its grey state afterwards, from the final value.
  craftBlock = false;
  showIngredients(item_records::field(lastRecipe->recipeData, "ingredients"));
  craftButton->setGrayScale(craftBlock);
}

// Shown as stored: the recipe panel fills no placeholders.
void craft_commander::showDescription(const std::string& text) {
  const double boxWidth = width - descriptionMargin;
  const double boxHeight = height - descriptionLoss;
  // The previous text goes before its successor is made, so that two never share the description
  // box.
  descriptionText.reset();
  // Whole lines only, and at least one: a box 40 high shows 4 lines of 10, one of 22 shows 2, and
  // one of 5 would give 0 and is raised to 1. The text lives in the box's group, so its position
  // below is relative to the box.
  descriptionText = pixel_font_box::newTextBox(
      "font_5normal_box", inBlack(text),
      {.width = boxWidth - descriptionMargin,
       .displayedLinesNum = std::max(1, static_cast<int>(std::floor(boxHeight / lineHeight))),
       .layer = descriptionBox->group.get(),
       .literal = false,
       .letterBlending = pixel_font_box::pagedReveal(pixel_font_box::bobbingArrow(boxWidth, boxHeight))});
  descriptionText->setPosition(boxWidth / 2, boxHeight / 2, 0.5, 0.5);
  descriptionText->drawText();
  descriptionText->start();
  descriptionText->startButton();
}

// Rebuilds the ingredient row from the current inventory and raises craftBlock if even one
// ingredient is short. It never lowers the flag; setView() does so before the call.
void craft_commander::showIngredients(const Json& list) {
  ingredients.clear();
  const std::vector<const Json*> needed = json::listed(list);
  const double n = static_cast<double>(needed.size());
  for (size_t i = 0; i < needed.size(); ++i) {
    // A copy, since the box's touch callback keeps it after this call has returned.
    const Json itemId = item_records::field(*needed[i], "item_id");
    const long long need = json::getInt(*needed[i], "quantity");
    const long long have = item_records::quantity(itemId);
    // An item the player has no record of counts as short even when the recipe asks for 0, where
    // the comparison alone would pass it.
    const bool short_ = have < need || item_records::owned(itemId) == nullptr;
    craftBlock = craftBlock || short_;
    // Centres divide the width into n + 1 equal parts: at 120 wide one ingredient stands at 60 and
    // three at 30, 60 and 90. Five are 20 apart, which leaves 2 between boxes of 18.
    const double centreX = width * static_cast<double>(i + 1) / (n + 1);
    Ingredient shown;
    shown.box = class_box::create({.width = ingredientSide,
                                   .height = ingredientSide,
                                   .xPosition = centreX,
                                   .yPosition = height - ingredientBottom,
                                   .anchorX = 0.5,
                                   .anchorY = 1,
                                   .sheetImageName = "whiteBoxSheet",
                                   .onTouchEnd = [itemId] { itemInfoPopup::create({.itemId = itemId}); }},
                                  group.get());
    if (const auto file = item_records::iconFile(itemId)) shown.box->callImage(*file);
    // Owned first, then needed: 2 of 5 reads "2/5" and is drawn red, while "5/5" is black.
    const std::string text = std::to_string(have) + "/" + std::to_string(need);
    shown.count = pixel_font_box::newTextBox("font_5normal", short_ ? inRed(text) : inBlack(text),
                                             {.layer = group.get()});
    shown.count->setPosition(centreX, height - ingredientBottom + countGap, 0.5, 0);
    shown.count->drawText();
    ingredients.push_back(std::move(shown));
  }
}

// Stores the position even when the group is gone, and moves the group if there is one; build()
// uses it to apply the position from the options.
void craft_commander::setPosition(double x, double y) {
  xPosition = x;
  yPosition = y;
  if (platform::Group* own = group.get()) {
    own->x = x;
    own->y = y;
  }
}

void craft_commander::setVisibility(double alpha, bool hitTestable) {
  if (platform::Group* own = group.get()) widget::setVisibility(*own, alpha, hitTestable);
}

// Runs at most once per panel, whether called by the owner or by the destructor. Contents go
// before what holds them: the description text before its box, and everything before the group.
void craft_commander::remove() {
  if (!open) return;
  open = false;
  ingredients.clear();
  descriptionText.reset();
  craftButton.reset();
  descriptionBox.reset();
  iconBox.reset();
  nameText.reset();
  frame.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
