#pragma once
#include <array>
#include <string_view>

// The font set of the game: the bitmap fonts every screen draws with.
namespace call_fonts {

enum class Charset { Full, Short };

struct FontSpec {
  std::string_view name;
  // The glyph data whose rectangles cut the font's image ("module/pixelFont/<glyphData>.json").
  std::string_view glyphData;
  Charset charset;
  int height;
  int lineHeight;
  int wordSpacing;
  int letterSpacing;
};

// In order of registration.
inline constexpr std::array<FontSpec, 17> fonts{{
    {"font_9normal", "font_9normal", Charset::Full, 9, 16, 4, 1},
    {"font_9normal_outlined", "font_9normal_outlined", Charset::Full, 9, 16, 4, -1},
    {"font_8black", "font_8black", Charset::Full, 20, 14, 4, 1},
    {"font_8black_outlined", "font_8black_outlined", Charset::Full, 9, 14, 4, -1},
    {"font_8battle", "font_8black_outlined", Charset::Full, 18, 14, 4, -1},
    {"font_7normal", "font_7normal", Charset::Full, 9, 12, 3, 1},
    {"font_7normal_outlined", "font_7normal_outlined", Charset::Full, 20, 12, 3, -1},
    {"font_7battle", "font_7normal_outlined", Charset::Full, 9, 12, 3, -1},
    {"font_7normal_box", "font_7normal_box", Charset::Full, 20, 12, 2, 0},
    {"font_5normal", "font_5normal", Charset::Full, 8, 9, 3, 1},
    {"font_5normal_outlined", "font_5normal_outlined", Charset::Full, 8, 9, 3, -1},
    {"font_5battle", "font_5normal_outlined", Charset::Full, 8, 9, 3, -1},
    {"font_5normal_box", "font_5normal", Charset::Full, 8, 9, 2, 1},
    {"font_4normal", "font_4normal", Charset::Full, 6, 8, 3, 1},
    {"font_4normal_outlined", "font_4normal_outlined", Charset::Full, 5, 8, 3, -1},
    {"font_3normal", "font_3normal", Charset::Short, 9, 4, 3, 1},
    {"font_3normal_outlined", "font_3normal_outlined", Charset::Short, 9, 4, 3, -1},
}};

// Registers the fonts above, once, with global caching; each draws the image
// "module/pixelFont/<name>.png" cut by its glyph data. A glyph data file that
// cannot be read leaves its font without glyphs, with a console line.
void load();

}  // namespace call_fonts
