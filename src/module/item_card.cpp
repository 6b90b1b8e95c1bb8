// The item card and its turnable avatar preview.
#include "module/item_card.h"

#include <array>

#include "data/avatar_records.h"
#include "data/data.h"
#include "data/item_records.h"
#include "module/gui/widget.h"
#include "module/language_table.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"
#include "platform/console.h"

namespace {

using pixel_font_box::Align;

// Virtual pixels.
constexpr double inset = 3;
// Replaces the requested height for wearables, whose cards show the avatar and no description.
constexpr double wearableHeight = 80;
constexpr double titleTop = 2;
constexpr double titleMargin = 4;  // of the title's wrap width
constexpr double iconMiddle = 38;
constexpr double descriptionMargin = 6;
constexpr double descriptionTextWidth = 80;
constexpr int descriptionLines = 3;
constexpr double avatarTop = 46;
constexpr double arrowBelow = 26;
constexpr double arrowAlpha = 0.3;
constexpr double bagLeft = 4;
constexpr double bagSize = 8;
constexpr double countTop = 48;
// Subtracted from the height the caller asked for, not from the wearable's shorter frame.
constexpr double wearableCountAbove = 26;  // from the bottom of the plain frame's height
constexpr double countGap = 2;

// One row per language: code, title, description. The array size is fixed at 12, so a new language
// needs the number raised too.
constexpr std::array<FertilityTexts, 12> fertility{{
    {"EN-US", "Fertility", "How often the Duv can still reproduce."},
    {"DE", "Fruchtbarkeit", "Wie oft sich das Duv noch fortpflanzen kann."},
    {"ES", "Fertilidad", "Cuántas veces puede reproducirse aún el Duv."},
    {"FR", "Fertilité", "Combien de fois le Duv peut encore se reproduire."},
    {"IT", "Fertilità", "Quante volte il Duv può ancora riprodursi."},
    {"NL", "Vruchtbaarheid", "Hoe vaak de Duv zich nog kan voortplanten."},
    {"PT-PT", "Fertilidade", "Quantas vezes o Duv ainda se pode reproduzir."},
    {"PT-BR", "Fertilidade", "Quantas vezes o Duv ainda pode se reproduzir."},
    {"RU", "Плодовитость", "Сколько раз Duv ещё может размножаться."},
    {"SV", "Fertilitet", "Hur många gånger Duv fortfarande kan föröka sig."},
    {"PL", "Płodność", "Ile razy Duv może jeszcze się rozmnażać."},
    {"TR", "Doğurganlık", "Duv'un daha kaç kez üreyebileceği."},
}};

}  // namespace

// The entry may hold an object with one text per language or a single plain text for all of them.
// A missing key gives an empty string.
std::string item_card_text::inLanguage(const Json& entry, std::string_view key) {
  const Json* text = json::find(entry, key);
  if (text == nullptr) return {};
  return text->is_object() ? json::getString(*text, data().playerLanguage())
                           : json::asString(*text).value_or("");
}

const FertilityTexts& fertilityTexts(std::string_view language) {
  return language_table::pick(fertility, language);
}

// Reads card.wearable, so the card must be built first. With a plain height of 93 the bag sits at
// y 67 on a wearable, inside its 80 tall frame, and at 48 on other cards. The text starts at x 14
// (4 + 8 + 2) and is centred on the bag's height. Both are drawn into the given group, not into
// the card's.
BagCount makeBagCount(const item_card& card, double plainHeight, platform::Group& group, long long count) {
  const double top = card.wearable ? plainHeight - wearableCountAbove : countTop;
  BagCount made;
  made.icon =
      widget::atTopLeft(platform::newImage(&group, "assets/images/gui/icon/other/bag_8x8.png"), bagLeft, top);
  made.text = pixel_font_box::newTextBox("font_5normal_box", inBlack("x" + std::to_string(count)),
                                         {.textAlign = Align::Left, .layer = &group});
  made.text->setPosition(bagLeft + bagSize + countGap, top + bagSize / 2, 0, 0.5);
  made.text->drawText();
  return made;
}

std::unique_ptr<item_card> item_card::create(ItemCardOptions options, platform::Group& parent) {
  std::unique_ptr<item_card> made(new item_card(std::move(options)));
  made->build(parent);
  return made;
}

item_card::~item_card() {
  remove();
}

// Settles wearable and frameHeight first, since the frame, the description and makeBagCount depend
// on them. The content then takes one of four forms: fertility with title, icon and description;
// an unknown item with a title alone; a wearable with title and avatar; any other item with title,
// icon and description.
void item_card::build(platform::Group& parent) {
  group = platform::newGroup(&parent);
  // Fertility has no catalog entry, so null counts as an unknown item only when fertility is off.
  const Json* entry = fertility ? nullptr : item_records::catalogEntry(itemId);
  if (!fertility && entry == nullptr) platform::console::print("Unknown item: " + json::dump(itemId));
  wearable = entry != nullptr && item_records::isWearable(json::getString(*entry, "category"));
  // An unknown item isn't wearable and keeps the full height.
  frameHeight = wearable ? wearableHeight : height;
  frame = class_box::create({.width = width,
                             .height = frameHeight,
                             .sheetImageName = "blueBoxSheet",
                             .contentBoundaries = {inset, inset, inset, inset},
                             .touchBlocker = true},
                            group.get());
  const FertilityTexts& words = fertilityTexts(data().playerLanguage());
  if (fertility) {
    makeTitle(std::string(words.title));
    makeIcon("assets/images/gui/icon/other/dna_7x7.png");
    return makeDescription(std::string(words.description));
  }
  if (entry == nullptr) return makeTitle("Unknown");
  makeTitle(json::getString(*entry, "item_name"));
  if (wearable) return makePreview();
  // An item without an icon file still gets its description.
  if (const auto file = item_records::iconFile(itemId)) makeIcon(*file);
  makeDescription(item_card_text::inLanguage(*entry, "description"));
}

void item_card::makeTitle(const std::string& title) {
  titleText = pixel_font_box::newTextBox("font_5normal_outlined", title,
                                         {.width = width - titleMargin, .layer = group.get()});
  titleText->setPosition(width / 2, titleTop, 0.5, 0);
  titleText->drawText();
}

void item_card::makeIcon(const std::string& path) {
  icon = platform::newImage(group.get(), path);
  icon->x = width / 2;
  icon->y = iconMiddle;
}

void item_card::makeDescription(const std::string& text) {
  const double boxWidth = width - descriptionMargin;
  // Anchored by its bottom edge, 3 above the bottom of the frame, so it follows frameHeight. At a
  // card width of 90 the box is 84 wide and centred on 45.
  descriptionBox = class_box::create({.width = boxWidth,
                                      .height = descriptionHeight,
                                      .xPosition = width / 2,
                                      .yPosition = frameHeight - inset,
                                      .anchorX = 0.5,
                                      .anchorY = 1,
                                      .sheetImageName = "whiteBoxSheet"},
                                     group.get());
  // The reveal is set up for the same box size as the description, so its arrow is placed within
  // that box.
  pixel_font_box::LetterBlending reveal =
      pixel_font_box::pagedReveal(pixel_font_box::bobbingArrow(boxWidth, descriptionHeight));
  reveal.preventBlendIn = true;
  descriptionText = pixel_font_box::newTextBox("font_5normal_box", inBlack(data().convertText(text)),
                                               {.width = descriptionTextWidth,
                                                .displayedLinesNum = descriptionLines,
                                                .layer = descriptionBox->group.get(),
                                                .letterBlending = std::move(reveal)});
  descriptionText->setPosition(boxWidth / 2, descriptionHeight / 2, 0.5, 0.5);
  // The text is drawn before its reveal and its button are started.
  descriptionText->drawText();
  descriptionText->start();
  descriptionText->startButton();
}

void item_card::makePreview() {
  // The avatar wears the player's current look with this item's part put on, so the preview shows
  // it together with the rest of the outfit.
  const Json look = avatar_records::putOn(json::getObject(data().playerData, "customization"),
                                          item_records::partId(itemId));
  platform::Group* figure = platform::newGroup(group.get());
  figure->x = width / 2;
  figure->y = avatarTop;
  avatarGroup = figure;
  // The layers must exist before turnSprite, which goes through them to start the first animation.
  avatar::createSpriteLayers(*this, look, *figure);
  turnSprite(1);
  platform::Image* arrow = platform::newImage(group.get(), "menu/first_customization/turn.png");
  // The arrow takes its place from the figure, 26 below it, so moving the figure moves both.
  arrow->x = figure->x;
  arrow->y = figure->y + arrowBelow;
  arrow->alpha = arrowAlpha;
  turnArrow = arrow;
  const auto turnOnRelease = [this](const platform::TouchEvent& event) {
    // Each release turns one step: 1, 2, 3, 4, then 4 % 4 + 1 is 1 again. The other phases are
    // claimed but do nothing. Figure and arrow share this handler, so a touch on either one turns
    // the avatar.
    if (event.phase == platform::TouchPhase::Ended) turnSprite(direction % 4 + 1);
    return true;
  };
  figure->addTouchListener(turnOnRelease);
  arrow->addTouchListener(turnOnRelease);
}

void item_card::turnSprite(int facing) {
  // Remembered so that the next touch goes on from a direction set from outside, too.
  direction = facing;
  // Direction 3 gives the sequence "5-3". The number goes into the name as it is, so it has to be
  // one of the directions 1 to 4.
  const std::string idle = "5-" + std::to_string(facing);
  // Every layer gets the same sequence in one pass, so body and clothes face the same way.
  for (platform::Sprite* layer : layers()) {
    layer->setSequence(idle);
    layer->play();
  }
}

void item_card::remove() {
  // The description's text goes before the box whose group it is drawn in, and the card's group
  // goes last. A second call, such as the destructor's after an explicit remove, finds null
  // pointers and does nothing.
  descriptionText.reset();
  titleText.reset();
  descriptionBox.reset();
  frame.reset();
  icon = nullptr;
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
