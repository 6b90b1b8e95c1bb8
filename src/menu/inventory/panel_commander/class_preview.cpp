// The bag's item preview.
#include "menu/inventory/panel_commander/class_preview.h"

#include "data/data.h"
#include "data/evo_records.h"
#include "data/item_records.h"
#include "module/gui/widget.h"
#include "module/item_card.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"

namespace {

using pixel_font_box::Align;

// Draws the panel for one bag item: icon, name, owned count, description, placed count and, for an
// egg, its gene pool. The frame, the name and the placed mark are made once in build, while
// setView has callTextBox make the other boxes and texts anew for each item, because their sizes
// depend on whether it is an egg. Display objects held by plain pointers belong to the groups they
// stand in, so they must be set to null whenever they or their group are removed.
constexpr double iconBoxSide = 24;
constexpr double iconSide = 20;
constexpr double textLeft = 27;
constexpr double countTop = 15;
constexpr double descriptionTop = 27;
constexpr double genePoolHeight = 22;
constexpr double genePoolGap = 2;
// The height an egg's description gives up, 22 + 2 = 24, so that the gene pool box fits below it
// within the same panel height.
constexpr double eggRoom = genePoolHeight + genePoolGap;
constexpr double lineHeight = 9;
constexpr double textMargin = 8;
constexpr double placedWidth = 13;
constexpr double placedHeight = 14;

// Falls back to a shared empty object when custom_data is missing or not an object, so callers can
// look up fields without testing first. It is static because a reference to it is returned.
const Json& customOf(const Json& record) {
  static const Json none = Json::object();
  const Json* custom = json::find(record, "custom_data");
  return custom != nullptr && custom->is_object() ? *custom : none;
}

std::string idText(const Json& value) {
  return json::asString(value).value_or("");
}

}  // namespace

// The constructor only stores the options; the display objects come from build, so a preview is
// not usable before both have run.
std::unique_ptr<class_preview> class_preview::create(PreviewOptions options, platform::Group& parent) {
  std::unique_ptr<class_preview> made(new class_preview(std::move(options)));
  made->build(parent);
  return made;
}

class_preview::~class_preview() {
  remove();
}

// Tries its sources in order. A Bundle is counted by its itemId in the player's records, even
// without a record passed in. For other items no record means 0, a quantity in the record is taken
// as it stands (0 if it is not a number), and a record without one is looked up by its item_id.
long long class_preview::ownedCount(const Json& itemCatalogData, const Json* itemUserData) {
  if (json::find(itemCatalogData, "Bundle") != nullptr)
    return item_records::quantity(item_records::field(itemCatalogData, "itemId"));
  if (itemUserData == nullptr) return 0;
  if (const Json* quantity = json::find(*itemUserData, "quantity"))
    return json::asInteger(*quantity).value_or(0);
  return item_records::quantity(item_records::field(*itemUserData, "item_id"));
}

std::string class_preview::genePoolText(const Json& itemCatalogData, const Json& egg) {
  const Json& custom = customOf(egg);
  // The egg's own evoId goes before the catalog's.
  const Json evoId =
      custom.contains("evoId") ? custom["evoId"] : item_records::field(customOf(itemCatalogData), "evoId");
  const Json* species = evo_records::species(evoId);
  const std::string code = species != nullptr ? json::getString(*species, "short") : std::string();
  // With the short code ABC and the ids 12 and 34, the second line holds ABC-12 and ABC-34. An
  // unknown species leaves the code empty, and a missing id leaves nothing after its dash.
  return "GEN POOL:/n" + code + "-" + idText(item_records::field(custom, "public_id_1")) + "       " + code +
         "-" + idText(item_records::field(custom, "public_id_2"));
}

void class_preview::build(platform::Group& parent) {
  open = true;
  platform::Group* own = platform::newGroup(&parent);
  group = own;
  own->x = xPosition;
  own->y = yPosition;
  iconBox = class_box::create(
      {.width = iconBoxSide, .height = iconBoxSide, .sheetImageName = "whiteBoxSheet"}, own);
  pixel_font_box::LetterBlending reveal;
  reveal.framesPerLetter = 1;
  nameText = pixel_font_box::newTextBox("font_7normal_outlined", "",
                                        {.width = width - textLeft,
                                         .textAlign = Align::Left,
                                         .displayedLinesNum = 1,
                                         .layer = own,
                                         .literal = true,
                                         .letterBlending = std::move(reveal)});
  nameText->setPosition(textLeft, 1, 0, 0);
  placedMark =
      platform::newImageRect(own, "assets/images/gui/icon/other/placed.png", placedWidth, placedHeight);
  // Stays hidden until showPlaced finds a placed count.
  placedMark->isVisible = false;
}

// Each text goes before the box whose group it is drawn in. The count icon is a plain pointer, so
// it is removed by hand and set to null, which makes a repeated call harmless.
void class_preview::clearChanging() {
  descriptionText.reset();
  countText.reset();
  genePoolShown.reset();
  genePoolBox.reset();
  descriptionBox.reset();
  if (countIcon != nullptr) countIcon->removeSelf();
  countIcon = nullptr;
}

void class_preview::callTextBox(bool egg) {
  clearChanging();
  platform::Group* own = group.get();
  // For a panel height of 100 the box is 100 - 27 = 73 high, or 49 for an egg. The gene pool box
  // then starts at 27 + 49 + 2 = 78 and ends exactly at 100.
  const double boxHeight = height - descriptionTop - (egg ? eggRoom : 0);
  descriptionBox = class_box::create(
      {.width = width, .height = boxHeight, .yPosition = descriptionTop, .sheetImageName = "whiteBoxSheet"},
      own);
  // Eggs and goods bought at a bar show no owned count. countText then stays empty, which setView
  // tests before writing to it.
  const bool counted =
      !egg && !(inventoryMode == "store_buy" && json::getString(shopData, "shop_type") == "bar");
  if (counted) {
    countIcon = widget::atTopLeft(platform::newImage(own, "assets/images/gui/icon/other/bag_8x8.png"),
                                  textLeft, countTop);
    countText = pixel_font_box::newTextBox("font_5normal", "", {.textAlign = Align::Left, .layer = own});
  }
  pixel_font_box::LetterBlending reveal =
      pixel_font_box::pagedReveal(pixel_font_box::bobbingArrow(width, boxHeight));
  // One line fewer than the height would hold, but at least one: a height of 73 has room for 8
  // lines of 9 and shows 7, a height of 49 shows 4.
  const int lines = std::max(1, static_cast<int>(boxHeight / lineHeight) - 1);
  descriptionText = pixel_font_box::newTextBox("font_5normal_box", "",
                                               {.width = width - textMargin,
                                                .lineHeight = lineHeight,
                                                .displayedLinesNum = lines,
                                                .layer = descriptionBox->group.get(),
                                                .letterBlending = std::move(reveal)});
  // The text stands in the box's own group, so the centre is measured from the box and not from
  // the panel.
  descriptionText->setPosition(width / 2, boxHeight / 2, 0.5, 0.5);
  if (!egg) return;
  genePoolBox = class_box::create({.width = width,
                                   .height = genePoolHeight,
                                   .yPosition = descriptionTop + boxHeight + genePoolGap,
                                   .sheetImageName = "whiteBoxSheet"},
                                  own);
  genePoolShown = pixel_font_box::newTextBox("font_5normal_box", "",
                                             {.width = width - textMargin,
                                              .lineHeight = lineHeight,
                                              .displayedLinesNum = 2,
                                              .layer = genePoolBox->group.get()});
  genePoolShown->setPosition(width / 2, genePoolHeight / 2, 0.5, 0.5);
}

void class_preview::setView(const Json& itemCatalogData, const Json* itemUserData) {
  const bool egg = json::getString(itemCatalogData, "category") == "egg";
  // Has to come first, since it replaces the texts that are filled in below.
  callTextBox(egg);
  const Json itemId = item_records::field(itemCatalogData, "item_id");
  // The old icon is removed even if the new item has no icon file; the box then stays empty
  // instead of showing the previous item.
  if (icon != nullptr) icon->removeSelf();
  icon = nullptr;
  if (const auto file = item_records::iconFile(itemId)) {
    icon = platform::newImageRect(iconBox->group.get(), *file, iconSide, iconSide);
    icon->x = icon->y = iconBoxSide / 2;
  }
  nameText->setText(json::getString(itemCatalogData, "item_name"));
  nameText->drawText();
  nameText->start();
  descriptionText->setText(
      inBlack(data().convertText(item_card_text::inLanguage(itemCatalogData, "description"))));
  descriptionText->drawText();
  descriptionText->start();
  descriptionText->startButton();
  // An egg without an owned record keeps an empty gene pool box, as its ids are only known from
  // the record.
  if (egg && itemUserData != nullptr) {
    genePoolShown->setText(inBlack(genePoolText(itemCatalogData, *itemUserData)));
    genePoolShown->drawText();
  }
  showPlaced(itemUserData);
  if (countText) {
    countText->setText(inBlack("x" + std::to_string(ownedCount(itemCatalogData, itemUserData))));
    countText->setPosition(textLeft + 10, countTop + 4, 0, 0.5);
    countText->drawText();
  }
}

void class_preview::showPlaced(const Json* itemUserData) {
  const Json* placed = itemUserData != nullptr ? json::find(*itemUserData, "placed") : nullptr;
  // Only a missing or null field hides the mark; a placed count of 0 is shown as x0.
  placedMark->isVisible = placed != nullptr && !placed->is_null();
  placedText.reset();
  if (!placedMark->isVisible) return;
  placedText =
      pixel_font_box::newTextBox("font_5normal", inBlack("x" + json::asString(*placed).value_or("0")),
                                 {.textAlign = Align::Right, .layer = group.get()});
  placedText->setPosition(width, placedHeight / 2, 1, 0.5);
  placedText->drawText();
  // Depends on the width of the drawn text, so the mark is placed last. With a panel width of 100
  // and a text 9 wide, the centre is at 100 - 9 - 1 - 6.5 = 83.5; the mark ends at 90, one unit
  // before the text.
  placedMark->x = width - placedText->getWidth() - 1 - placedWidth / 2;
  placedMark->y = placedHeight / 2;
}

void class_preview::setVisibility(double alpha, bool hitTestable) {
  if (platform::Group* own = group.get()) widget::setVisibility(*own, alpha, hitTestable);
}

void class_preview::remove() {
  // The destructor calls this too, so a second call after an explicit remove has to do nothing.
  if (!open) return;
  open = false;
  // Runs while the group still exists, because it removes the count icon, which is a child of that
  // group.
  clearChanging();
  nameText.reset();
  placedText.reset();
  iconBox.reset();
  // Both images go with the groups they stand in, so only the pointers are cleared here.
  icon = placedMark = nullptr;
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
