// The grant popup: head, name, icon and quantity of what changed hands.
#include "module/grantPopup.h"

#include <array>

#include "data/avatar_records.h"
#include "data/data.h"
#include "data/evo_records.h"
#include "data/item_records.h"
#include "module/assets/preloadSheets.h"
#include "module/gui/widget.h"
#include "module/language_table.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"
#include "platform/console.h"

namespace {

// Virtual pixels.
constexpr double stripInset = 2;
// The strip spans y = 2 to 16, which leaves 2 pixels before the body at bodyTop.
constexpr double stripHeight = 14;
constexpr double innerWidth = 92;
constexpr double nameTop = 20;
constexpr double nameWidth = 90;
constexpr double bodyTop = 18;
// This is bodyTop + bodyExtra + stripInset, 18 + 8 + 2, so the frame ends 2 pixels below the body.
// Change these together.
constexpr double frameExtra = 28;  // frame height beyond icon and name
constexpr double bodyExtra = 8;
constexpr double wearableHeight = 26;
constexpr double quantityGap = 1;
constexpr double rowShift = 2;  // right of the body's centre

// The columns follow the fields of GrantTexts. The size must match the rows: a larger number would
// compile and leave empty entries at the end.
constexpr std::array<GrantTexts, 12> texts{{
    {"EN-US", "You receive", "You give", "New title"},
    {"DE", "Du erhältst", "Du gibst", "Neuer Titel"},
    {"ES", "Recibes", "Entregas", "Nuevo título"},
    {"FR", "Tu reçois", "Tu donnes", "Nouveau titre"},
    {"IT", "Ricevi", "Dai", "Nuovo titolo"},
    {"NL", "Je ontvangt", "Je geeft", "Nieuwe titel"},
    {"PT-PT", "Recebes", "Dás", "Novo título"},
    {"PT-BR", "Você recebe", "Você dá", "Novo título"},
    {"RU", "Вы получаете", "Вы отдаёте", "Новый титул"},
    {"SV", "Du får", "Du ger", "Ny titel"},
    {"PL", "Otrzymujesz", "Oddajesz", "Nowy tytuł"},
    {"TR", "Aldın", "Verdin", "Yeni unvan"},
}};

constexpr const char* unknownName = "Unknown";

// How much shorter than the plain item layout the frame and body are.
double shorterBy(const std::string& theType, const std::string& category) {
  // Tested first because a "mon" subject has no category. makeBoxes takes the cut from frame and
  // body alike, so the rim between them stays the same.
  if (theType == "mon") return 15;
  if (category == "clothes") return 6;
  if (category == "hat" || category == "accessoires") return 12;
  return 0;
}

// The middle of the icon row from the frame's top.
double rowMiddle(const std::string& theType, const grantPopup::Subject& subject, size_t nameLines) {
  if (theType == "mon") return 44;
  const std::string& category = subject.category;
  if (category == "currency" || category == "clothes") return 36;
  if (category == "hat") return 48;
  if (category == "accessoires") {
    if (subject.subcategory == "glasses") return 45;
    if (subject.subcategory == "necklaces") return 37;
    return 36;
  }
  // Only this plain layout looks at the name's lines: a two-line name moves the row 8 pixels down,
  // from 40 to 48.
  return nameLines == 2 ? 48 : 40;
}

grantPopup::Subject evoSubject(const Json& evoId) {
  const Json* species = evo_records::species(evoId);
  if (species == nullptr) {
    platform::console::print("Unknown species: " + json::dump(evoId));
    // The popup still opens for an unknown id. The icon does not depend on this lookup, as it
    // comes from the separate spriteId.
    return {.name = unknownName};
  }
  return {.name = json::getString(*species, "evo_name")};
}

grantPopup::Subject itemSubject(const Json& itemId) {
  const Json* entry = item_records::catalogEntry(itemId);
  if (entry == nullptr) {
    platform::console::print("Unknown item: " + json::dump(itemId));
    return {.name = unknownName};
  }
  grantPopup::Subject subject{.name = json::getString(*entry, "item_name"),
                              .category = json::getString(*entry, "category")};
  // The subcategory is read for accessories alone, since rowMiddle uses it only to set glasses and
  // necklaces apart.
  if (subject.category == "accessoires")
    if (const Json* part = avatar_records::part(item_records::partId(itemId)))
      subject.subcategory = json::getString(*part, "subcategory");
  return subject;
}

// "x3" in black for a grant, "-3" as given in red for a loss; nothing for
// no quantity, 0 or anything that is not a whole number.
std::string quantityLabel(const Json& quantity, bool lose) {
  const auto number = json::asInteger(quantity);
  if (!number || *number == 0) return {};
  const std::string digits = std::to_string(*number);
  // No minus sign is added for a loss: -3 shows as "-3", but 3 would show as a red "3". The caller
  // gives the sign.
  return lose ? "<span color={1,0,0}>" + digits + "</span>" : inBlack("x" + digits);
}

}  // namespace

const GrantTexts& grantTexts(std::string_view language) {
  return language_table::pick(texts, language);
}

std::shared_ptr<grantPopup> grantPopup::create(GrantPopupOptions options) {
  std::shared_ptr<grantPopup> made(new grantPopup(std::move(options)));
  made->build();
  return made;
}

// The base class is initialised before the members, so it reads its values from `given` before
// that is moved into options. Any type other than "mon" is looked up as an item.
grantPopup::grantPopup(GrantPopupOptions given)
    : grant_card(given.onClose, given.alpha, given.width, given.height), options(std::move(given)) {
  shown = options.theType == "mon" ? evoSubject(options.evoId) : itemSubject(options.itemId);
}

void grantPopup::build() {
  openCard(options.sound);
  // The boxes are sized by the texts and icon made after them, but stand behind them.
  platform::Group* boxes = platform::newGroup(group.get());
  // The order matters: the icon row asks nameText for its line count, and the boxes need both
  // nameHeight and iconHeight.
  makeTexts();
  makeIconRow();
  makeBoxes(*boxes);
  showAt(iconHeight);
}

void grantPopup::makeTexts() {
  const GrantTexts& words = grantTexts(data().playerLanguage());
  // Only "lose" selects the giving words; any other value reads as receiving.
  const std::string head(options.text == "lose" ? words.give : words.receive);
  headText = pixel_font_box::newTextBox(
      "font_5normal_box", inBlack(head),
      {.width = innerWidth, .letterSpacing = 1, .wordSpacing = 2, .layer = group.get()});
  headText->setPosition(width / 2, stripInset + stripHeight / 2, 0.5, 0.5);
  headText->drawText();
  nameText = pixel_font_box::newTextBox(
      "font_5normal_box", inBlack(shown.name),
      {.width = nameWidth, .letterSpacing = 1, .wordSpacing = 2, .layer = group.get()});
  // Anchored at its top edge, so a second line grows downwards from nameTop and leaves the head
  // strip free.
  nameText->setPosition(width / 2, nameTop, 0.5, 0);
  nameText->drawText();
  nameHeight = nameText->height;
}

void grantPopup::makeIconRow() {
  platform::Group* row = platform::newGroup(group.get());
  iconRow = row;
  const platform::Shape* icon = makeIcon(*row);
  const bool wearable = item_records::isWearable(shown.category);
  const double iconWidth = icon != nullptr ? icon->width : 0;
  // A wearable reserves a fixed height, even when its picture could not be found; for anything
  // else a missing icon counts as 0 by 0.
  iconHeight = wearable ? wearableHeight : (icon != nullptr ? icon->height : 0);
  double rowWidth = iconWidth;
  // Wearables and evos get no label, whatever quantity was passed in.
  const std::string label = options.theType == "item" && !wearable
                                ? quantityLabel(options.quantity, options.text == "lose")
                                : std::string();
  if (!label.empty()) {
    // The plain font's white letters take the black and red of the label.
    quantityText = pixel_font_box::newTextBox("font_5normal", label,
                                              {.textAlign = pixel_font_box::Align::Left, .layer = row});
    quantityText->setPosition(iconWidth + quantityGap, 0, 0, 0.5);
    quantityText->drawText();
    rowWidth += quantityGap + quantityText->width;
  }
  iconMiddle = rowMiddle(options.theType, shown, nameText->positionedLinesNum());
  // The row's parts start at its x = 0, so half its width is taken off to centre it. An icon 20
  // wide and a label 10 wide make 31 with the gap: x = 2 + 46 + 2 - 15.5 = 34.5, and the row's
  // middle lies at 50.
  row->x = stripInset + innerWidth / 2 + rowShift - rowWidth / 2;
  row->y = iconMiddle;
}

// Returns null when the sprite id is no whole number or no picture is found; makeIconRow then lays
// out the row without an icon.
platform::Shape* grantPopup::makeIcon(platform::Group& row) {
  platform::Shape* icon = nullptr;
  if (options.theType == "mon") {
    const auto sprite = json::asInteger(options.spriteId);
    if (sprite)
      icon = platform::newImage(&row, "assets/images/mon/icons/" + std::to_string(*sprite) + ".png");
  } else if (item_records::isWearable(shown.category)) {
    const Json partId = item_records::partId(options.itemId);
    const auto image = avatar_records::iconImage(partId);
    if (!image) platform::console::print("Unknown avatar part: " + json::dump(partId));
    if (const auto sheet = image ? preloadSheets::avatarSheet(data(), *image) : nullptr)
      icon = platform::newImageRect(&row, sheet, 1, preloadSheets::avatarFrameSize,
                                    preloadSheets::avatarFrameSize);
  } else if (!shown.category.empty()) {
    if (const auto file = item_records::iconFile(options.itemId)) icon = platform::newImage(&row, *file);
  }
  if (icon != nullptr) {
    // The left edge at 0 lets makeIconRow use the icon's width as the label's offset, and the
    // vertical middle puts icon and label on one line at iconMiddle.
    icon->anchorX = 0;
    icon->anchorY = 0.5;
  }
  return icon;
}

// Frame and body grow with the icon and the name, less the subject's own cut.
void grantPopup::makeBoxes(platform::Group& boxes) {
  // For a plain item with an icon 24 high and a name 9 high, the frame is 28 + 24 + 9 = 61 and the
  // body 41, from 18 to 59. An evo of the same measures loses 15 from both: 46 and 26.
  const double cut = shorterBy(options.theType, shown.category);
  height = frameExtra + iconHeight + nameHeight - cut;
  // The frame is made first, so the strip and the body stand in front of it.
  frame = class_box::create({.width = width, .height = height, .sheetImageName = "blueBoxSheet"}, &boxes);
  headStrip = class_box::create({.width = innerWidth,
                                 .height = stripHeight,
                                 .xPosition = stripInset,
                                 .yPosition = stripInset,
                                 .sheetImageName = "whiteBoxSheet"},
                                &boxes);
  body = class_box::create({.width = innerWidth,
                            .height = bodyExtra + iconHeight + nameHeight - cut,
                            .xPosition = stripInset,
                            .yPosition = bodyTop,
                            .sheetImageName = "whiteBoxSheet"},
                           &boxes);
}

void grantPopup::removeParts() {
  // The quantity text lies inside the icon row, so it is released before the row's group is
  // removed.
  quantityText.reset();
  nameText.reset();
  headText.reset();
  if (platform::Group* row = iconRow.get()) row->removeSelf();
  iconRow = nullptr;
  body.reset();
  headStrip.reset();
}
