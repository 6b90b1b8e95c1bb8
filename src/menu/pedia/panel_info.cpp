/*
 * Shows one species in three stages of knowledge, chosen by the status the player's pedia holds
 * for it. build() lays out the fixed parts once, and setSelection() then swaps the picture and
 * badges and rewrites the texts in place. Children are placed relative to the panel's own group or
 * to a box inside it, so moving or hiding the panel touches just that group. The shadow, the icons
 * and the text boxes have to exist before showPicture() and showFacts() run, because both read or
 * change them.
 */
#include "menu/pedia/panel_info.h"

#include <array>

#include "data/data.h"
#include "data/evo_records.h"
#include "menu/mon_detail/mon_detail_text.h"
#include "menu/pedia/panel_commander.h"
#include "module/gui/widget.h"
#include "module/language_table.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"
#include "platform/files.h"

namespace {

using pixel_font_box::Align;

constexpr double pictureSide = 128;
constexpr double pictureBottom = 42;  // from the panel's bottom edge
constexpr double stripHeight = 14;
constexpr double descriptionHeight = 32;
constexpr double badgeSide = 12;
constexpr double valueGap = 3;
constexpr std::string_view emptyPicture = "assets/images/mon/empty.png";
constexpr std::string_view badgeFolder = "assets/images/badges";

constexpr std::array<PediaInfoTexts, 12> infoTexts{{
    {"EN-US", "See one to get more data.", "Get one to get more data."},
    {"DE", "Sieh eines, um mehr zu erfahren.", "Fang eines, um mehr zu erfahren."},
    {"ES", "Ve uno para obtener más datos.", "Consigue uno para obtener más datos."},
    {"FR", "Vois-en un pour en savoir plus.", "Obtiens-en un pour en savoir plus."},
    {"IT", "Vedine uno per saperne di più.", "Ottienine uno per saperne di più."},
    {"NL", "Zie er een voor meer gegevens.", "Vang er een voor meer gegevens."},
    {"PT-PT", "Vê um para obter mais dados.", "Obtém um para obter mais dados."},
    {"PT-BR", "Veja um para obter mais dados.", "Obtenha um para obter mais dados."},
    {"RU", "Увидь его, чтобы узнать больше.", "Поймай его, чтобы узнать больше."},
    {"SV", "Se en för att få mer data.", "Fånga en för att få mer data."},
    {"PL", "Zobacz jednego, by poznać więcej.", "Zdobądź jednego, by poznać więcej."},
    {"TR", "Daha fazla bilgi için birini gör.", "Daha fazla bilgi için birini yakala."},
}};

// The badge image of a type name from the catalog, when it is one plain name.
std::optional<std::string> badgePath(const Json& type) {
  // The catalog text becomes part of a file path, so a name that does not join as a single file
  // name gives no badge.
  const auto name = json::asString(type);
  if (!name || !platform::files::join(badgeFolder, *name + ".png", platform::NameKind::single)) return {};
  return std::string(badgeFolder) + "/" + *name + ".png";
}

// The catalog entry itself, since a title sent as JSON text is decoded in it.
Json* speciesEntry(long long evoId) {
  Json& catalog = data().evoCatalog;
  // Id 0 is what a blank pedia row passes on; it counts as no species, like an id the catalog
  // lacks.
  if (evoId == 0 || !catalog.is_object()) return nullptr;
  const auto found = catalog.find(std::to_string(evoId));
  return found == catalog.end() || !found->is_object() ? nullptr : &*found;
}

}  // namespace

const PediaInfoTexts& pediaInfoTexts(std::string_view language) {
  return language_table::pick(infoTexts, language);
}

std::unique_ptr<panel_info> panel_info::init(PanelInfoOptions options, platform::Group* parent) {
  std::unique_ptr<panel_info> made(new panel_info(std::move(options)));
  made->build(parent);
  return made;
}

panel_info::~panel_info() {
  remove();
}

std::unique_ptr<pixel_font_box::TextBox> panel_info::text(const char* font, double atX, double atY,
                                                          double textWidth) {
  pixel_font_box::TextBoxOptions options{
      .textAlign = Align::Left, .displayedLinesNum = 1, .layer = group.get()};
  // Without a width the option keeps its default. The value and unit texts use this, as
  // showFacts() places them by their own extent.
  if (textWidth > 0) options.width = textWidth;
  auto box = pixel_font_box::newTextBox(font, "", std::move(options));
  box->setPosition(atX, atY, 0, 0);
  return box;
}

void panel_info::build(platform::Group* parent) {
  platform::Group* own = platform::newGroup(parent);
  // Set before the parts are made, since text(), makeFacts(), makeDescription() and showPicture()
  // take their parent from it.
  group = own;
  back = class_box::create(
      {.width = width, .height = height, .sheetImageName = "blueBoxSheet", .touchBlocker = true}, own);
  setPosition(x, y, anchorX, anchorY);
  evoShadow = platform::newImageRect(own, "assets/images/other/ground_shadow.png", pictureSide, pictureSide);
  // Anchored at its lower edge, as the picture is, so both stand on the same line. At the default
  // height of 170 that line is 170 - 42 = 128.
  evoShadow->anchorY = 1;
  evoShadow->x = width / 2;
  evoShadow->y = height - pictureBottom;
  showPicture(std::string(emptyPicture), false);
  evoName = text("font_7normal_outlined", 7, 2, width - 8);
  evoTitle = text("font_5normal_box", 6, 18, width - 8);
  makeFacts();
  makeDescription();
  showFacts("?", "?");
}

void panel_info::makeFacts() {
  // At the default height of 170 the strip runs from 118 to 132, and the description box from 134
  // to 166.
  const double top = specsTop();
  specsBack = class_box::create({.width = width - 8,
                                 .height = stripHeight,
                                 .xPosition = 4,
                                 .yPosition = top,
                                 .sheetImageName = "whiteBoxSheet"},
                                group.get());
  const double middle = top + stripHeight / 2;
  heightIcon = platform::newImageRect(group.get(), "assets/images/other/icon_size.png", 5, 9);
  weightIcon = platform::newImageRect(group.get(), "assets/images/other/icon_weight.png", 6, 9);
  for (auto [icon, left] : {std::pair{heightIcon, 8.0}, std::pair{weightIcon, 44.0}}) {
    // Anchored at the left edge so that showFacts() can start the value at icon.x + icon.width
    // plus the gap.
    icon->anchorX = 0;
    icon->x = left;
    icon->y = middle;
  }
  heightTextNum = text("font_5normal_outlined", 0, 0);
  heightTextMeter = text("font_5normal", 0, 0);
  weightTextNum = text("font_5normal_outlined", 0, 0);
  weightTextMeter = text("font_5normal", 0, 0);
}

void panel_info::makeDescription() {
  const double stripWidth = width - 8;
  descriptionBack = class_box::create({.width = stripWidth,
                                       .height = descriptionHeight,
                                       .xPosition = 4,
                                       .yPosition = height - 4 - descriptionHeight,
                                       .sheetImageName = "whiteBoxSheet"},
                                      group.get());
  // The text lives in the description box's group, so its position counts from that box. Its width
  // is 8 less than the box's, which leaves 4 on either side.
  evoDescriptionBox = pixel_font_box::newTextBox(
      "font_5normal_box", "",
      {.width = width - 16,
       .textAlign = Align::Left,
       .letterSpacing = 1,
       .wordSpacing = 4,
       .displayedLinesNum = 3,
       .layer = descriptionBack->group.get(),
       .letterBlending =
           pixel_font_box::pagedReveal(pixel_font_box::bobbingArrow(stripWidth, descriptionHeight, 5, 4))});
  evoDescriptionBox->setPosition(4, 3, 0, 0);
  evoDescriptionBox->drawText();
  evoDescriptionBox->start();
  evoDescriptionBox->startButton();
}

void panel_info::showPicture(const std::string& path, bool withShadow) {
  evoShadow->isVisible = withShadow;
  // The image is replaced, not reloaded, so the old one has to leave the group or it would stay
  // visible under the new one. On the first call, from build(), there is none yet.
  if (evoSprite != nullptr) evoSprite->removeSelf();
  evoSprite = platform::newImageRect(nullptr, path, pictureSide, pictureSide);
  // Goes in right after the shadow and not at the end: the picture reaches below the top of the
  // size and weight strip and would otherwise cover it and the name.
  group->insert(*evoSprite, group->indexOf(*evoShadow).value_or(0) + 1);
  evoSprite->anchorY = 1;
  evoSprite->x = width / 2;
  evoSprite->y = height - pictureBottom;
}

void panel_info::showFacts(const std::string& heightValue, const std::string& weightValue) {
  const double middle = specsTop() + stripHeight / 2;
  const auto place = [middle](pixel_font_box::TextBox& value, pixel_font_box::TextBox& unit,
                              const platform::Image& icon, const std::string& shown,
                              std::string_view unitText) {
    value.setText(shown);
    // The height icon starts at 8 and is 5 wide, so its value starts at 8 + 5 + 3 = 16; the weight
    // value starts at 44 + 6 + 3 = 53.
    value.setPosition(icon.x + icon.width + valueGap, middle, 0, 0.5);
    value.drawText();
    unit.setText(inBlack(unitText));
    // The unit is placed from the value's x, so the value must have its new text and position
    // first. This lets "m" and "kg" shift with the length of the number.
    unit.setPosition(*value.getX(1) + valueGap, middle, 0, 0.5);
    unit.drawText();
  };
  place(*heightTextNum, *heightTextMeter, *heightIcon, heightValue, "m");
  place(*weightTextNum, *weightTextMeter, *weightIcon, weightValue, "kg");
}

void panel_info::removeBadges() {
  // Each pointer is cleared as its image is removed, so a repeated call finds nothing left to
  // remove.
  for (platform::Image** badge : {&badge1, &badge2})
    if (*badge != nullptr) std::exchange(*badge, nullptr)->removeSelf();
}

void panel_info::showBadges(const Json* species) {
  // Comes before the null check so that the badges of the species shown before also vanish when
  // the new one is not caught.
  removeBadges();
  if (species == nullptr) return;
  // Kept in a named variable because the pointers in types refer to its elements; a temporary
  // would leave them dangling.
  const Json typeList = json::getArray(*species, "evo_type");
  const std::vector<const Json*> types = json::listed(typeList);
  // The strip's right edge less 3: 113 at the default width of 120. Two badges of 12 then cover 87
  // to 99 and 101 to 113.
  const double right = 4 + width - 8 - 3;
  const double middle = specsTop() + stripHeight / 2;
  const auto badge = [&](const Json& type, double rightEdge) -> platform::Image* {
    const auto path = badgePath(type);
    // A type without a usable image name leaves its slot empty; the other badge does not move
    // over.
    if (!path) return nullptr;
    platform::Image* image = platform::newImageRect(group.get(), *path, badgeSide, badgeSide);
    image->anchorX = 1;
    image->x = rightEdge;
    image->y = middle;
    return image;
  };
  if (types.empty()) return;
  // With two types the second takes the right slot and the first the left one.
  if (types.size() >= 2) {
    // Types after the second are not shown.
    badge1 = badge(*types[0], right - 14);
    badge2 = badge(*types[1], right);
  } else {
    badge1 = badge(*types[0], right);
  }
}

void panel_info::setSelection(long long evoId) {
  const std::string language = data().playerLanguage();
  const PediaInfoTexts& words = pediaInfoTexts(language);
  Json* species = speciesEntry(evoId);
  // A species missing from the catalog gets status 0 even if the pedia lists it. So status above 0
  // implies that species is not null, and the dereferences below depend on that.
  const int status = species ? pedia_index::statusOf(evoId) : 0;
  const auto sprite =
      species && json::find(*species, "sprite_id") ? json::asInteger((*species)["sprite_id"]) : std::nullopt;
  showPicture(status > 0 && sprite ? "assets/images/mon/" + std::to_string(*sprite) + "_f.png"
                                   : std::string(emptyPicture),
              status > 0);
  // Called for its effect on the catalog entry, not for its result: a title held as JSON text has
  // to be decoded there before localized() reads evo_title below.
  if (status > 0) evo_records::evoTitle(*species);
  evoName->setText(status > 0 ? json::getString(*species, "evo_name") : "Unknown");
  evoName->drawText();
  evoTitle->setText(status > 0 ? inBlack(mon_detail_text::localized(*species, "evo_title", language)) : "");
  evoTitle->drawText();
  const bool caught = status == 2;
  showFacts(caught ? mon_detail_text::field(*species, "height") : "?",
            caught ? mon_detail_text::field(*species, "weight") : "?");
  showBadges(caught ? species : nullptr);
  // Status 1 asks the player to catch one and status 0 to see one; the latter also covers blank
  // rows and species missing from the catalog.
  const std::string description = caught ? mon_detail_text::localized(*species, "description", language)
                                         : std::string(status == 1 ? words.notCaught : words.notSeen);
  evoDescriptionBox->setText(inBlack(description));
  evoDescriptionBox->drawText();
  // Started again for the new text, whereas startButton() is called once, in makeDescription().
  evoDescriptionBox->start();
}

void panel_info::setPosition(double toX, double toY, double toAnchorX, double toAnchorY) {
  x = toX;
  y = toY;
  anchorX = toAnchorX;
  anchorY = toAnchorY;
  if (platform::Group* own = group.get()) widget::setPosition(*own, width, height, {x, y, anchorX, anchorY});
}

void panel_info::setVisible(bool shown) {
  if (platform::Group* own = group.get()) own->isVisible = shown;
}

void panel_info::remove() {
  // The text goes before descriptionBack, whose group it was made in.
  evoDescriptionBox.reset();
  evoName.reset();
  evoTitle.reset();
  heightTextNum.reset();
  heightTextMeter.reset();
  weightTextNum.reset();
  weightTextMeter.reset();
  descriptionBack.reset();
  specsBack.reset();
  back.reset();
  // These images are children of group and leave with it, so the pointers are just cleared.
  evoShadow = evoSprite = heightIcon = weightIcon = badge1 = badge2 = nullptr;
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
