/*
 * Turns the font table into registered fonts: load walks the rows in order, glyphSheet builds a
 * row's sheet from its JSON rectangles, and newFont receives it with the charset and metrics.
 * Frames keep the file's order and are matched to characters by position, so the JSON and the
 * charset must agree.
 */
#include "module/pixelFont/call_fonts.h"

#include <memory>
#include <string>

#include "module/pixelFont/font_registry.h"
#include "platform/charset.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/json.h"

namespace call_fonts {

namespace {

const std::string folder = "module/pixelFont/";

std::shared_ptr<const platform::ImageSheet> glyphSheet(const FontSpec& font) {
  auto sheet = std::make_shared<platform::ImageSheet>();
  // The image follows the font's own name but the rectangles follow glyphData, so font_8battle
  // draws font_8battle.png cut by font_8black_outlined.json. Both images must share one layout.
  sheet->path = folder + std::string(font.name) + ".png";
  const std::string dataName = folder + std::string(font.glyphData) + ".json";
  const auto text = platform::files::readText(platform::files::folder(platform::Folder::resource) / dataName);
  const auto data = text ? json::parse(*text) : std::nullopt;
  // The sheet returned here is not null but has no frames, so the font still registers and can be
  // found.
  if (!data) {
    platform::console::print("call_fonts: cannot read the glyph data " + dataName);
    return sheet;
  }
  for (const Json& frame : json::getArray(*data, "frames"))
    sheet->frames.push_back({json::getNumber(frame, "x"), json::getNumber(frame, "y"),
                             json::getNumber(frame, "width"), json::getNumber(frame, "height")});
  sheet->sheetContentWidth = json::getNumber(*data, "sheetContentWidth");
  sheet->sheetContentHeight = json::getNumber(*data, "sheetContentHeight");
  return sheet;
}

}  // namespace

void load() {
  static bool loaded = false;
  if (loaded) return;
  // Set before the loop, so a repeated call never registers the fonts again.
  loaded = true;
  for (const FontSpec& font : fonts) {
    const std::string& charset =
        font.charset == Charset::Full ? platform::charset::fullText() : platform::charset::shortText();
    pixel_font_box::newFont(std::string(font.name), glyphSheet(font), charset, font.height,
                            {.caching = pixel_font_box::Caching::Global,
                             .lineHeight = font.lineHeight,
                             .wordSpacing = static_cast<double>(font.wordSpacing),
                             .letterSpacing = static_cast<double>(font.letterSpacing)});
  }
}

}  // namespace call_fonts
