// The hairdresser's panel.
#include "menu/hairdresser/hairdresser_panel_commander.h"

#include <algorithm>

#include "data/data.h"
#include "data/item_records.h"
#include "menu/customization_new/customization_tabs.h"
#include "menu/hairdresser/hairdresser.h"
#include "menu/hairdresser/hairdresser_rules.h"
#include "module/gui/widget.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/spriteColors.h"

namespace {

using pixel_font_box::Align;

constexpr double topButtonSide = 16;
constexpr double dotsY = 4;
constexpr double swatchesY = 8;
constexpr double previewTop = 11;
constexpr double arrowSide = 16;
constexpr double arrowInset = 6;
constexpr double styleArrowY = 22;
constexpr double colourArrowY = 40;
constexpr double priceY = 54;
constexpr double buyY = 70;
constexpr double buyWidth = 80;
constexpr double dotGap = 2;
constexpr double swatchWidth = 3;
constexpr const char* hatIcons = "assets/images/gui/icon/button/customization_hat";

std::string gender() {
  return json::getString(json::getObject(data().playerData, "customization"), "gender");
}

Json playerRecord() {
  return json::getObject(data().playerData, "customization");
}

// The entry `step` places on from `at` in a row of that size, wrapping at both ends.
size_t wrapped(size_t at, int step, size_t size) {
  const auto count = static_cast<long long>(size);
  return static_cast<size_t>((static_cast<long long>(at) + step + count) % count);
}

}  // namespace

std::unique_ptr<hairdresser_panel_commander> hairdresser_panel_commander::create(
    HairdresserPanelOptions options, platform::Group& parent) {
  std::unique_ptr<hairdresser_panel_commander> made(new hairdresser_panel_commander(std::move(options)));
  made->build(parent);
  return made;
}

hairdresser_panel_commander::~hairdresser_panel_commander() {
  remove();
}

void hairdresser_panel_commander::build(platform::Group& parent) {
  open = true;
  platform::Group* own = platform::newGroup(&parent);
  group = own;
  own->x = xPosition;
  own->y = yPosition;
  panel = class_box::create(
      {.width = width, .height = height, .sheetImageName = "blueBoxSheet", .touchBlocker = true}, own);
  const std::vector<std::string> tabs = hairdresser_rules::tabsOf(gender());
  tapbar = wardrobe::customizationTabs(
      tabs, tabs.front(),
      [this](const std::string& tab) {
        itemCategory = hairdresser_rules::categoryOf(tab);
        setView();
      },
      *own);
  platform::Container* clip = platform::newContainer(own, previewWidth, previewHeight);
  clip->anchorX = clip->anchorY = 0;
  clip->x = (width - previewWidth) / 2;
  clip->y = previewTop;
  preview = clip;
  platform::Rect* touchArea = platform::newRect(clip, 0, 0, previewWidth, previewHeight);
  touchArea->anchorX = touchArea->anchorY = 0;
  touchArea->isVisible = false;
  touchArea->isHitTestable = true;
  touchArea->addTouchListener([this](const platform::TouchEvent& event) {
    if (event.phase == platform::TouchPhase::Ended) {
      hairdresser::menuDirection() = hairdresser::menuDirection() % 4 + 1;
      turnSprite(hairdresser::menuDirection());
    }
    return true;
  });
  platform::Image* currency = platform::newImageRect(own, "assets/images/money/currency_1.png", 7, 7);
  currency->x = width / 2 + buyWidth / 2 - 3.5;  // the price stands right-aligned over BUY's right end
  currency->y = priceY;
  priceText = pixel_font_box::newTextBox("font_5normal", "", {.textAlign = Align::Right, .layer = own});
  makeButtons();
  setView();
}

std::unique_ptr<class_button> hairdresser_panel_commander::arrow(double x, double y, bool left,
                                                                 std::function<void()> onTouch) {
  return class_button::create({.width = arrowSide,
                               .height = arrowSide,
                               .xPosition = x,
                               .yPosition = y,
                               .imageBackPath = "assets/images/gui/button/green_16x16",
                               .pushable = true,
                               .imageIconPath = left ? "assets/images/gui/icon/button/direction_left"
                                                     : "assets/images/gui/icon/button/direction_right",
                               .onTouch = [onTouch](const platform::TouchEvent&) { onTouch(); }},
                              group.get());
}

void hairdresser_panel_commander::makeButtons() {
  platform::Group* own = group.get();
  const double right = width - arrowInset - arrowSide;
  styleLeft = arrow(arrowInset, styleArrowY, true, [this] { stepStyle(-1); });
  styleRight = arrow(right, styleArrowY, false, [this] { stepStyle(1); });
  colourLeft = arrow(arrowInset, colourArrowY, true, [this] { stepColour(-1); });
  colourRight = arrow(right, colourArrowY, false, [this] { stepColour(1); });
  buyButton = class_button::create({.width = buyWidth,
                                    .height = 22,
                                    .xPosition = width / 2,
                                    .yPosition = buyY,
                                    .anchorX = 0.5,
                                    .anchorY = 0.5,
                                    .imageBackPath = "assets/images/gui/button/green_80x22",
                                    .pushable = true,
                                    .titleText = "BUY",
                                    .titleFont = "font_8black",
                                    .blockSound = true,
                                    .onTouch =
                                        [this](const platform::TouchEvent&) {
                                          if (!buyBlock && onBuy) onBuy();
                                        }},
                                   own);
  faceButton = class_button::create({.width = topButtonSide,
                                     .height = topButtonSide,
                                     .xPosition = width,
                                     .anchorX = 1,
                                     .anchorY = 1,
                                     .imageBackPath = "assets/images/gui/button/green_16x16",
                                     .imageIconPath = "menu/customization_new/eye_button",
                                     .iconWidth = 14,
                                     .iconHeight = 14,
                                     .onTouch = [this](const platform::TouchEvent&) { openFacePicker(); }},
                                    own);
  if (json::getInt(playerRecord(), "hat") > 0)
    hatButton = class_button::create({.width = topButtonSide,
                                      .height = topButtonSide,
                                      .xPosition = width - topButtonSide - 2,
                                      .anchorX = 1,
                                      .anchorY = 1,
                                      .imageBackPath = "assets/images/gui/button/green_16x16",
                                      .imageIconPath = std::string(hatIcons) + "off_11x11",
                                      .onTouch = [this](const platform::TouchEvent&) { toggleHat(); }},
                                     own);
}

void hairdresser_panel_commander::setView() {
  const std::string shownGender = gender();
  itemDots = hairdresser_rules::styleRow(itemCategory, shownGender, shopData);
  const long long style = json::getInt(copy(), itemCategory);
  const auto firstSold = std::find_if(itemDots.begin(), itemDots.end(), [](long long id) { return id != 0; });
  if (style != 0 && !hairdresser_rules::sold(shopData, style) && firstSold != itemDots.end())
    copy()[itemCategory] = *firstSold;
  drawStyleRow();
  const bool coloured = itemCategory != "makeup";
  colourLeft->group->isVisible = colourRight->group->isVisible = coloured;
  colors = coloured ? hairdresser_rules::colourRow(json::getInt(copy(), itemCategory)) : std::vector<int>{};
  if (coloured) {
    // A style without the worn colour takes its first one.
    const std::string field = itemCategory + "_color";
    const std::string worn = json::getString(copy(), field);
    const auto at = std::find_if(colors.begin(), colors.end(),
                                 [&worn](int n) { return spriteColors::hairColorNames[n - 1] == worn; });
    if (at == colors.end() && !colors.empty())
      copy()[field] = std::string(spriteColors::hairColorNames[colors.front() - 1]);
    currentColorIndex = colors.empty()       ? 0
                        : at == colors.end() ? 1
                                             : static_cast<int>(at - colors.begin()) + 1;
  }
  drawColourRow();
  updateSprite();
}

void hairdresser_panel_commander::drawStyleRow() {
  if (platform::Group* old = styleDots.get()) old->removeSelf();
  platform::Group* dots = platform::newGroup(group.get());
  styleDots = dots;
  const double span = itemDots.empty() ? 0 : dotGap * static_cast<double>(itemDots.size() - 1);
  const double left = (width - span) / 2;
  const long long style = json::getInt(copy(), itemCategory);
  for (size_t i = 0; i < itemDots.size(); ++i) {
    const double x = left + dotGap * static_cast<double>(i);
    platform::newRect(dots, x, dotsY, 1, 1);
    if (itemDots[i] == style) platform::newImage(dots, "menu/hairdresser/select.png", x, dotsY + 2);
  }
}

void hairdresser_panel_commander::drawColourRow() {
  if (platform::Group* old = colourSwatches.get()) old->removeSelf();
  platform::Group* swatches = platform::newGroup(group.get());
  colourSwatches = swatches;
  const double left = (width - swatchWidth * spriteColors::paletteSize) / 2;
  for (size_t i = 0; i < colors.size(); ++i) {
    const double x = left + swatchWidth * (colors[i] - 1) + swatchWidth / 2;
    platform::Rect* swatch = platform::newRect(swatches, x, swatchesY, swatchWidth, 1);
    if (const auto colour = spriteColors::colorAt(spriteColors::hair(), colors[i]))
      swatch->setFillColor(colour->r, colour->g, colour->b);
    if (static_cast<int>(i) + 1 == currentColorIndex)
      platform::newImage(swatches, "menu/hairdresser/select.png", x, swatchesY + 2);
  }
}

void hairdresser_panel_commander::stepStyle(int step) {
  if (itemDots.empty()) return;
  const long long style = json::getInt(copy(), itemCategory);
  const auto at = std::find(itemDots.begin(), itemDots.end(), style);
  const size_t from = at == itemDots.end() ? (step > 0 ? itemDots.size() - 1 : 0)
                                           : static_cast<size_t>(at - itemDots.begin());
  copy()[itemCategory] = itemDots[wrapped(from, step, itemDots.size())];
  setView();
}

void hairdresser_panel_commander::stepColour(int step) {
  if (colors.empty()) return;
  const size_t from = currentColorIndex > 0 ? static_cast<size_t>(currentColorIndex - 1) : 0;
  const size_t to = wrapped(from, step, colors.size());
  currentColorIndex = static_cast<int>(to) + 1;
  copy()[itemCategory + "_color"] = std::string(spriteColors::hairColorNames[colors[to] - 1]);
  drawColourRow();
  updateSprite();
}

void hairdresser_panel_commander::toggleHat() {
  if (json::getInt(copy(), "hat") > 0) {
    copy()["savedHat"] = copy()["hat"];
    copy()["hat"] = 0;
    if (hatButton) hatButton->changeButtonIcon(std::string(hatIcons) + "on_11x11");
  } else {
    copy()["hat"] = item_records::field(copy(), "savedHat");
    if (hatButton) hatButton->changeButtonIcon(std::string(hatIcons) + "off_11x11");
  }
  updateSprite();
}

void hairdresser_panel_commander::updatePrice() {
  shownPrice = hairdresser_rules::price(copy(), playerRecord());
  const bool payable = shownPrice <= item_records::balance(item_records::dAroz);
  buyBlock = shownPrice == 0 || !payable;
  priceText->setText("<span color={" + std::string(payable ? "0, 0, 0" : "0.7, 0, 0") + "}>" +
                     std::to_string(shownPrice) + "</span>");
  priceText->setPosition(width / 2 + buyWidth / 2 - 9, priceY, 1, 0.5);
  priceText->drawText();
  buyButton->setGrayScale(shownPrice == 0);
}

void hairdresser_panel_commander::updateSprite() {
  if (platform::Group* old = figure.get()) old->removeSelf();
  platform::Group* shown = platform::newGroup(preview.get());
  shown->x = previewWidth / 2;
  shown->y = previewHeight / 2 + 4;
  figure = shown;
  avatar::createSpriteLayers(*this, copy(), *shown, {.animate = false});
  turnSprite(hairdresser::menuDirection());
  updatePrice();
}

void hairdresser_panel_commander::turnSprite(int direction) {
  for (platform::Sprite* layer : layers()) {
    if (layer == mimic.get() || layer == colorLeft.get() || layer == colorRight.get()) continue;
    layer->setSequence("5-" + std::to_string(direction));
  }
}

void hairdresser_panel_commander::removeSprite() {
  if (platform::Group* old = figure.get()) old->removeSelf();
  figure = nullptr;
}

void hairdresser_panel_commander::openFacePicker() {
  if (!facePicker.expired()) return;
  facePicker = change_mimic::create({.updateSprite = [this] { updateSprite(); },
                                     .hairdresserCustomData = customData,
                                     .onRemoveCallback = [this] { facePicker.reset(); }});
}

void hairdresser_panel_commander::setVisibility(double alpha, bool hitTestable) {
  if (platform::Group* own = group.get()) widget::setVisibility(*own, alpha, hitTestable);
}

void hairdresser_panel_commander::remove() {
  if (!open) return;
  open = false;
  if (const std::shared_ptr<change_mimic> picker = facePicker.lock()) {
    picker->onRemoveCallback = nullptr;
    picker->remove();
  }
  removeSprite();
  tapbar.reset();
  styleLeft.reset();
  styleRight.reset();
  colourLeft.reset();
  colourRight.reset();
  buyButton.reset();
  faceButton.reset();
  hatButton.reset();
  priceText.reset();
  panel.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
