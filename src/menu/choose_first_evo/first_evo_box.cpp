/*
 * Builds one touchable card in a group of its own: a box, a highlight of the same size, a faint
 * strip, the species' picture and its name. create enters the finished card in the shared deck and
 * the destructor takes it out, so the deck's raw pointers do not dangle; the deck itself must
 * outlive its cards. The box's touch handlers drive the rest, ending in onSelect with the card's
 * number.
 */
#include "menu/choose_first_evo/first_evo_box.h"

#include <algorithm>
#include <string>

#include "data/evo_records.h"
#include "module/pixelFont/pixel_font_box.h"

namespace {

constexpr double stripInset = 1;
constexpr double stripHeight = 30;
constexpr double iconSide = 38;
constexpr double iconBottom = 35;
constexpr double iconBottomLow = 38;  // species 4's picture sits lower in its frame
constexpr double nameLeft = 3;
constexpr double nameWidth = 34;
constexpr double nameCentreY = 36;

}  // namespace

std::unique_ptr<first_evo_box> first_evo_box::create(FirstEvoBoxOptions options, FirstEvoDeck& deck,
                                                     platform::Group& parent) {
  std::unique_ptr<first_evo_box> card(new first_evo_box(std::move(options), deck));
  card->build(parent);
  deck.cards.push_back(card.get());
  return card;
}

first_evo_box::~first_evo_box() {
  std::erase(deck.cards, this);
  nameText.reset();
  highlight.reset();
  back.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
}

void first_evo_box::build(platform::Group& parent) {
  platform::Group* own = platform::newGroup(&parent);
  group = own;
  own->x = xPosition;
  own->y = yPosition;
  back = class_box::create({.width = width,
                            .height = height,
                            .sheetImageName = "mon_box_sheet",
                            .onBegan = [this](const platform::TouchEvent&) { setHighlight(true); },
                            .onEnded =
                                [this](const platform::TouchEvent&) {
                                  // The whole deck is cleared because the touch may have begun on
                                  // another card, whose highlight would otherwise stay lit.
                                  for (first_evo_box* card : deck.cards) card->setHighlight(false);
                                  // The local copy keeps the function alive should the call
                                  // destroy this card.
                                  const auto select = onSelect;
                                  if (select) select(monIndex);
                                },
                            .touchSound = "tap",
                            .noSelector = true},
                           own);
  highlight =
      class_box::create({.width = width, .height = height, .sheetImageName = "mon_box_selected_sheet"}, own);
  setHighlight(false);
  platform::Rect* strip = platform::newRect(own, stripInset, stripInset, width - 2 * stripInset, stripHeight);
  strip->anchorX = 0;
  strip->anchorY = 0;
  strip->setFillColor(0, 0, 0, 0.1);
  const Json* species = evo_records::speciesOf(evoData);
  // An unknown species becomes an empty object, so the code below needs no null check and the card
  // simply has no picture.
  const Json entry = species != nullptr ? *species : Json::object();
  makeIcon(entry);
  nameText = pixel_font_box::newTextBox(
      "font_5normal_outlined", json::getString(entry, "evo_name"),
      {.width = nameWidth, .layer = own, .textCutOff = true, .textCutOffText = "..."});
  // The centre is 3 + 34 / 2 = 20, the middle of the 40 wide card.
  nameText->setPosition(nameLeft + nameWidth / 2, nameCentreY, 0.5, 0.5);
  nameText->drawText();
}

void first_evo_box::makeIcon(const Json& species) {
  const Json* spriteId = json::find(species, "sprite_id");
  const auto id = spriteId != nullptr ? json::asInteger(*spriteId) : std::nullopt;
  if (!id) return;
  icon = platform::newImageRect(group.get(), "assets/images/mon/icons/" + std::to_string(*id) + ".png",
                                iconSide, iconSide);
  icon->anchorX = 0.5;
  // Anchored at the bottom, so y is the picture's lower edge: at 35 the 38 high picture begins 3
  // above the card, at 38 it begins level with the card's top.
  icon->anchorY = 1;
  icon->x = width / 2;
  icon->y = json::getInt(species, "evo_id") == 4 ? iconBottomLow : iconBottom;
}

void first_evo_box::setHighlight(bool shown) {
  if (highlight) highlight->group->isVisible = shown;
}
