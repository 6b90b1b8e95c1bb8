/*
 * Draws the parts two player cards have in common from a player's JSON record, adding them to a
 * display group the caller passes in. The free functions keep no state: each builds one part or
 * one string, and missing catalog data or pictures yield an empty result instead of an error.
 * Stats does keep its parts, so its calls have an order: make() fills it, show() toggles what
 * make() built, and clear() takes it down again. Touches pass through tapArea() or the badge's own
 * listener to the callbacks handed to make().
 */
#include "menu/id/id_parts.h"

#include <cmath>
#include <utility>

#include "data/data.h"
#include "module/gui/widget.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/sound/sound_service.h"
#include "module/text_color.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/image_info.h"

namespace id_parts {

namespace {

constexpr double frameSide = 48;  // of an actor sprite sheet

// A favorite_sprite_id that is present and not null decides alone: if it cannot be read as an
// integer, the species' sprite_id is not tried instead.
std::optional<long long> spriteOf(const Json& record, const Json& species) {
  if (const Json* favorite = json::find(record, "favorite_sprite_id"); favorite && !favorite->is_null())
    return json::asInteger(*favorite);
  return json::asInteger(json::find(species, "sprite_id") ? species["sprite_id"] : Json());
}

std::unique_ptr<pixel_font_box::TextBox> text(platform::Group* card, const char* font,
                                              const std::string& shown, double x, double y) {
  auto box =
      pixel_font_box::newTextBox(font, shown, {.textAlign = pixel_font_box::Align::Left, .layer = card});
  box->setPosition(x, y, 0, 0);
  box->drawText();
  return box;
}

}  // namespace

platform::Rect* tapArea(platform::Group* parent, double x, double y, double width, double height,
                        std::function<void()> onTap) {
  platform::Rect* area = widget::atTopLeft(platform::newRect(parent, 0, 0, width, height), x, y);
  // The rectangle is never drawn, so it needs isHitTestable to go on receiving touches.
  area->isVisible = false;
  area->isHitTestable = true;
  area->addTouchListener([onTap = std::move(onTap)](const platform::TouchEvent& event) {
    if (event.phase == platform::TouchPhase::Ended) {
      sound_service::playSound("tap");
      widget::invoke(onTap);
    }
    // Every phase is consumed, not just Ended, so a press that starts here does not also reach
    // what lies behind the area.
    return true;
  });
  return area;
}

// Looks up the species, then the sprite's version, then the PNG in the documents folder, and
// returns null at the first step that fails. An unknown species ends quietly, while a missing
// version or picture is printed with the screen's name. Callers must therefore expect null. Sprite
// 12 with version 3 is read from world/actor/12_ver_3.png.
platform::SheetFrame* favoriteEvo(platform::Group* parent, const Json& record, std::string_view screen) {
  const Data& d = data();
  const Json* species = json::find(
      d.evoCatalog,
      json::asString(json::find(record, "favorite_id") ? record["favorite_id"] : Json()).value_or(""));
  if (species == nullptr || !species->is_object()) return nullptr;
  const std::optional<long long> spriteId = spriteOf(record, *species);
  const Json* version = spriteId ? json::find(d.spriteCatalog, std::to_string(*spriteId)) : nullptr;
  if (version == nullptr) {
    platform::console::print(std::string(screen) + ": favourite evo sprite not in the catalog");
    return nullptr;
  }
  const std::string fileName =
      "world/actor/" + std::to_string(*spriteId) + "_ver_" + json::getString(*version, "ver") + ".png";
  const auto file = platform::files::path(platform::Folder::documents, fileName);
  const auto size = file ? platform::image_info::pngSize(*file) : std::nullopt;
  // At least one full frame must fit, otherwise the grid below would have no frame 1 to show.
  if (!size || size->width < frameSide || size->height < frameSide) {
    platform::console::print(std::string(screen) + ": no favourite evo picture " + fileName);
    return nullptr;
  }
  // The casts drop partial frames at the right and bottom edges: a 150 x 200 picture gives 3
  // columns and 4 rows, so 12 frames.
  const int columns = static_cast<int>(size->width / frameSide);
  const int rows = static_cast<int>(size->height / frameSide);
  const auto sheet =
      platform::ImageSheet::grid(file->string(), frameSide, frameSide, columns * rows, size->width);
  return platform::newImageRect(parent, sheet, 1, frameSide, frameSide);
}

// Only EN-US is renamed; PT-BR, for instance, keeps its full code as the file name. The code
// becomes part of a path, so join() must first accept it as a single name inside the flag folder.
std::optional<std::string> miniFlag(std::string_view language) {
  if (language.empty()) return std::nullopt;
  const std::string shown = language == "EN-US" ? "EN" : std::string(language);
  if (!platform::files::join("assets/images/gui/flags/mini", shown + ".png", platform::NameKind::single))
    return std::nullopt;
  return "assets/images/gui/flags/mini/" + shown + ".png";
}

// Halves round away from zero, so 12.5 becomes "13"; a value that does not convert to an integer
// shows as "0".
std::string wholeText(const Json& record, std::string_view key) {
  const double value = json::getNumber(record, key);
  return std::to_string(json::toInteger(std::round(value)).value_or(0));
}

// Lays everything out from place. With left 4 and width 132, the icons start at x 8, the duels
// icon at x 72, and the badge's right edge is at x 132. Rows begin 4 and 22 below top. Icons and
// texts are appended and the badge and map pointers overwritten, so a filled Stats needs clear()
// before it is made again.
void Stats::make(platform::Group* card, StatsPlace place, const Json& record, std::function<void()> openMap,
                 std::function<void()> openBadge) {
  box = class_box::create({.width = place.width,
                           .height = 40,
                           .xPosition = place.left,
                           .yPosition = place.top,
                           .sheetImageName = "mon_box_sheet"},
                          card);
  const auto row = [&](const char* icon, const char* caption, const std::string& value, double left,
                       double top) {
    icons.push_back(widget::atTopLeft(
        platform::newImage(card, std::string("assets/images/gui/icon/button/") + icon), left, top));
    texts.push_back(text(card, "font_4normal", inBlack(caption), left + 9, top));
    texts.push_back(text(card, "font_5normal_box", inBlack(value), left + 9, top + 7));
  };
  const double first = place.top + 4;
  const double second = place.top + 22;
  const double left = place.left + 4;
  row("location.png", "LAST SEEN:", json::getString(record, "lastSeen"), left, first);
  // The catch count is shown against the game's total, for example "37/151".
  const long long total = json::toInteger(std::round(data().totalEvoAmount)).value_or(0);
  row("evo_catched.png", "EVO CAUGHT:", wholeText(record, "evo_caught") + "/" + std::to_string(total), left,
      second);
  row("win.png", "DUELS WON:", wholeText(record, "duels_won"), left + 64, second);
  // Starts 2 units outside the location icon and is 16 high, so it ends at top + 18, short of the
  // second row at top + 22.
  mapArea = tapArea(card, left - 2, first - 2, 55, 16, std::move(openMap));
  const double right = place.left + place.width - 4;
  if (!json::getBool(record, "has_item_363")) {
    badge = platform::newImage(card, "assets/images/gui/icon/other/badge_back.png", right, first);
    badge->alpha = 0.5;
  } else {
    const auto file = platform::files::path(platform::Folder::documents, "world/item/363.png");
    badge = platform::newImageRect(card, file ? file->string() : std::string(), 16, 16);
    badge->x = right;
    badge->y = first;
    // The flag records that this badge has a listener, so show() gives hit testing back to it and
    // never to the dimmed placeholder.
    badge->isHitTestable = badgeTakesTouch = true;
    badge->addTouchListener([openBadge = std::move(openBadge)](const platform::TouchEvent& event) {
      if (event.phase != platform::TouchPhase::Ended) return true;
      sound_service::playSound("tap");
      widget::invoke(openBadge);
      return true;
    });
  }
  badge->anchorX = 1;
  badge->anchorY = 0;
}

// Hit testing is switched separately because mapArea is invisible even when shown, so visibility
// alone could not silence it.
void Stats::show(bool shown) const {
  if (box) box->setVisibility(shown ? 1 : 0);
  for (const auto& line : texts) line->hide(!shown);
  for (platform::Image* icon : icons) icon->isVisible = shown;
  if (badge) badge->isVisible = shown;
  if (badge && badgeTakesTouch) badge->isHitTestable = shown;
  if (mapArea) mapArea->isHitTestable = shown;
}

// Icons, badge and map area are raw pointers to display objects, so they are removed by hand.
// Nulling the pointers lets show() or a second clear() skip them.
void Stats::clear() {
  texts.clear();
  box.reset();
  for (platform::DisplayObject* part : icons) part->removeSelf();
  icons.clear();
  if (badge) badge->removeSelf();
  if (mapArea) mapArea->removeSelf();
  badge = nullptr;
  mapArea = nullptr;
  badgeTakesTouch = false;
}

}  // namespace id_parts
