/*
 * Checks how fonts are registered and looked up: the game's own fonts against their table, the
 * defaults newFont fills in, the pool of cached letters and the answer to an unknown name. Fonts
 * are first registered, by call_fonts::load() or through the fixture, and then fetched by name
 * with findFont. Boxes drawn in the synthetic font show which letters sit in the pool and which
 * are in use.
 */
#include <gtest/gtest.h>

#include "module/pixelFont/call_fonts.h"
#include "module/pixelFont/pixel_font_box.h"
#include "platform/console.h"
#include "text_box_fixture.h"

namespace pixel_font_box {
namespace {

using Fonts = TextBoxTest;

TEST_F(Fonts, TheGameFontsMapCharactersToTheirCharsetPositions) {
  call_fonts::load();
  const auto font = findFont("font_5normal");
  ASSERT_TRUE(font);
  EXPECT_EQ(font->letterNum, 301);
  // Positions count from 1, and the digits run from 1 to 9 with 0 after them, so '0' is 10 and 'A'
  // is 11. The space comes last, at 301, which is also the letterNum.
  const std::pair<char32_t, int> positions[] = {
      {U'1', 1},
      {U'0', 10},
      {U'A', 11},
      {U'Z', 36},
      {U'a', 37},
      {U'Ä', 63},
      {U'ß', 93},
      {U'ý', 124},
      {U'@', 125},
      {U'"', 134},
      {U'\'', 135},
      {U'\\', 157},
      {U'|', 158},
      {U'`', 184},
      {U'´', 185},
      {U'‰', 198},
      {U'°', 197},  // stands at 148 too: the later
                    // position wins
      {U'А', 199},
      {U'Ё', 205},
      {U'я', 264},
      {U'ї', 272},
      {U'ş', 278},
      {U'ź', 294},
      {U'ű', 298},
      {U'₽', 299},
      {U'₺', 300},
      {U' ', 301},
  };
  for (const auto& [c, position] : positions) {
    SCOPED_TRACE(platform::utf8::encode(c));
    ASSERT_TRUE(font->letterData.contains(c));
    EXPECT_EQ(font->letterData.at(c).number, position);
  }
}

TEST_F(Fonts, TheSeventeenFontsAreRegisteredWithTheirMetrics) {
  call_fonts::load();
  for (const auto& entry : call_fonts::fonts) {
    SCOPED_TRACE(std::string(entry.name));
    const auto font = findFont(entry.name);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->height, entry.height);
    EXPECT_EQ(font->lineHeight, entry.lineHeight);
    EXPECT_EQ(font->wordSpacing, entry.wordSpacing);
    EXPECT_EQ(font->letterSpacing, entry.letterSpacing);
    EXPECT_EQ(font->caching, Caching::Global);
    EXPECT_EQ(font->imageSheet->path, "module/pixelFont/" + std::string(entry.name) + ".png");
    // The full charset has a frame for each of its 301 positions; the short one has 36 frames for
    // 37 letters, as its space goes without.
    EXPECT_EQ(font->imageSheet->frames.size(), entry.charset == call_fonts::Charset::Full ? 301u : 36u);
  }
  // The short charset's space has no frame: its advance is half the height, rounded up.
  const auto tiny = findFont("font_3normal");
  EXPECT_EQ(tiny->letterNum, 37);
  EXPECT_EQ(tiny->letterData.at(U' ').width, 5);
  EXPECT_EQ(tiny->letterData.at(U' ').number, 37);
  // Fonts that share another's glyph data share its rectangles.
  EXPECT_EQ(findFont("font_5battle")->letterData.at(U'W').width,
            findFont("font_5normal_outlined")->letterData.at(U'W').width);
}

TEST_F(Fonts, RegistrationOptions) {
  // Local caching has no shared pool to return; global caching returns a group that stays hidden.
  EXPECT_EQ(registerSynthetic("local", Caching::Local), nullptr);
  platform::Group* pool = registerSynthetic("pooled", Caching::Global);
  ASSERT_NE(pool, nullptr);
  EXPECT_FALSE(pool->isVisible);

  auto sheet = syntheticSheet();
  sheet->frames.resize(3);  // "1", "2", "3" only
  // Five characters but three frames, and metrics that override only the field they name: '2' gets
  // a new width, '3' a vertical offset.
  newFont("metrics", sheet, "123AA", 7, {.letterMetrics = {{U'2', {.width = 9}}, {U'3', {.y = -2}}}});
  const auto font = findFont("metrics");
  // Not given in the options, so it falls back to the height of 7.
  EXPECT_EQ(font->lineHeight, 7);
  EXPECT_EQ(font->wordSpacing, 5);
  EXPECT_EQ(font->letterSpacing, 0);
  EXPECT_EQ(font->letterData.at(U'1').width, 1);
  EXPECT_EQ(font->letterData.at(U'2').width, 9);
  EXPECT_EQ(font->letterData.at(U'3').offsetY, -2);
  EXPECT_EQ(font->letterData.at(U'A').number, 5);  // a repeated character keeps its later place
  EXPECT_EQ(font->letterData.at(U'A').width, 4);   // no frame: half the height, rounded up

  // Registering a name again replaces the font as a whole: one letter is left, nothing is merged.
  newFont("metrics", sheet, "1", 3);
  EXPECT_EQ(findFont("metrics")->letterData.size(), 1u);
}

TEST_F(Fonts, ClearCacheEmptiesOnlyTheGlobalPool) {
  auto shown = box("ab");
  shown->drawText();
  auto gone = box("cde");
  gone->drawText();
  gone->eraseText();
  platform::Group& pool = cachingGroup(*findFont("test"));
  // The three letters of the erased "cde"; the two of "ab" are still in use by their box and not
  // in the pool.
  EXPECT_EQ(pool.numChildren(), 3u);
  clearCache("test");
  EXPECT_EQ(pool.numChildren(), 0u);
  EXPECT_EQ(letters(*shown).size(), 2u);
  for (auto* letter : letters(*shown)) EXPECT_NE(letter, nullptr);
  // A name that is not registered must be accepted without an error.
  clearCache("no such font");
}

TEST_F(Fonts, AnUnknownFontGivesAnEmptyBoxAndAConsoleLine) {
  platform::console::Capture console;
  auto unknown = newTextBox("font_none", "abc");
  unknown->drawText();
  EXPECT_TRUE(console.contains("pixel_font_box: the font \"font_none\" is not registered"));
  EXPECT_EQ(unknown->positionedLinesNum(), 0u);
}

}  // namespace
}  // namespace pixel_font_box
