#pragma once
#include <utf8cpp/utf8.h>

#include <iterator>
#include <string>
#include <string_view>

namespace assetgen {

// The characters of the glyph sheets in frame order: frame i is character i (1-based).
inline constexpr std::u32string_view fullCharset =
    U"1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
    U"ÄÀÁÂÃÅÆĀËÈÉÊÏÌÍÎÖÒÓÔÕØÜÙÚÛÇÐÑÝßäàáâãåæāëèéêïìíîöòóôõøüùúûçðñÿý"
    U"@.,:;!?¡¿\"'=+-×÷#$%&§_¯°*()[]{}/\\|¦<>∨∧~†‡ƒ∫™©®µ«»±¶€¥¤£…•Þ`´¨^¹²³⁴⁵⁶⁷⁸⁹°‰"
    U"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя"
    U"ҐЄІЇґєіїĞİŞğışĄĆĘŁŃŚŻŹąćęłńśżźŐŰőű₽₺ ";
static_assert(fullCharset.size() == 301);

// The smallest fonts' characters; their sheets have no frame for the final space.
inline constexpr std::u32string_view shortCharset = U"1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ ";

inline std::string toUtf8(std::u32string_view text) {
  std::string out;
  utf8::utf32to8(text.begin(), text.end(), std::back_inserter(out));
  return out;
}

}  // namespace assetgen
