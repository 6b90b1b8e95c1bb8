/*
 * Keeps the fonts in one map by name and works out each character's width and offset when a font
 * is registered, so later lookups only read the finished record. Records are shared pointers: a
 * holder keeps its font alive even after newFont replaces the entry.
 */
#include "module/pixelFont/font_registry.h"

#include <cmath>

#include "platform/display.h"
#include "platform/utf8.h"

namespace pixel_font_box {

namespace {

std::map<std::string, std::shared_ptr<FontRecord>, std::less<>>& registry() {
  static std::map<std::string, std::shared_ptr<FontRecord>, std::less<>> fonts;
  return fonts;
}

LetterRecord letterOf(int number, char32_t c, const FontRecord& font, const FontOptions& options) {
  const platform::ImageSheet::Frame* frame = font.imageSheet ? font.imageSheet->frame(number) : nullptr;
  // Without a frame the width is half the font height, rounded up: height 9 gives 4.5, so 5.
  LetterRecord letter{number, frame ? frame->width : std::ceil(font.height / 2), 0};
  // An override may set just one value: with y alone, the frame's width stays.
  if (const auto metric = options.letterMetrics.find(c); metric != options.letterMetrics.end()) {
    letter.width = metric->second.width.value_or(letter.width);
    letter.offsetY = metric->second.y.value_or(0);
  }
  return letter;
}

}  // namespace

platform::Group* newFont(std::string name, std::shared_ptr<const platform::ImageSheet> imageSheet,
                         std::string_view charset, double height, const FontOptions& options) {
  auto font = std::make_shared<FontRecord>();
  font->name = name;
  font->imageSheet = std::move(imageSheet);
  font->height = height;
  font->lineHeight = options.lineHeight.value_or(height);
  font->wordSpacing = options.wordSpacing;
  font->letterSpacing = options.letterSpacing;
  font->caching = options.caching;
  const std::u32string characters = platform::utf8::decode(charset);
  font->letterNum = static_cast<int>(characters.size());
  // Glyph numbers start at 1, so character 0 takes frame 1. The height must be set before this
  // loop, as letterOf falls back on it. Duplicates count in letterNum but share one letterData
  // entry.
  for (size_t i = 0; i < characters.size(); ++i)
    font->letterData[characters[i]] = letterOf(static_cast<int>(i + 1), characters[i], *font, options);
  // Fetched before the record is moved into the map, since font is empty after that.
  platform::Group* pool = options.caching == Caching::Global ? &cachingGroup(*font) : nullptr;
  registry()[std::move(name)] = std::move(font);
  return pool;
}

std::shared_ptr<FontRecord> findFont(std::string_view name) {
  const auto found = registry().find(name);
  return found == registry().end() ? nullptr : found->second;
}

void clearCache(std::string_view name) {
  const auto font = findFont(name);
  // Tests the handle instead of calling cachingGroup, which would create a group just to empty it.
  if (font && font->caching == Caching::Global && font->cachingGroup) font->cachingGroup->removeChildren();
}

platform::Group& cachingGroup(FontRecord& font) {
  if (!font.cachingGroup) {
    platform::Group* group = platform::newGroup(nullptr);
    group->isVisible = false;
    font.cachingGroup = group;
  }
  return *font.cachingGroup;
}

}  // namespace pixel_font_box
