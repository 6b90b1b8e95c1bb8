#pragma once
#include <string_view>

#include "module/pixelFont/text_layout.h"

// A font whose numbers are easy to follow: every digit d is d pixels wide,
// every other character 4, except the space (5), so that advances that use
// the word spacing stand out. Frame numbers are positions in `charset`.
inline constexpr std::u32string_view syntheticCharset =
    U"123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz.'\" ";

inline pixel_font_box::LetterData syntheticLetters() {
  pixel_font_box::LetterData letters;
  for (size_t i = 0; i < syntheticCharset.size(); ++i) {
    const char32_t c = syntheticCharset[i];
    const double width = c >= U'1' && c <= U'9' ? c - U'0' : c == U' ' ? 5 : 4;
    letters[c] = {static_cast<int>(i + 1), width, 0};
  }
  return letters;
}

inline int syntheticFrame(char32_t c) {
  return static_cast<int>(syntheticCharset.find(c)) + 1;
}
