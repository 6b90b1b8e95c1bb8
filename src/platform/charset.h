#pragma once
#include <string>
#include <string_view>

// The characters the bitmap fonts can draw. A character's 1-based position in
// `full` is its glyph's frame number in every full-charset glyph image and
// glyph-data module, so the order below is part of the asset format.
//
// Notes on the order:
// - the degree sign stands twice (148 and 197); a font registration keeps the
//   later position, so glyph 148 is never drawn;
// - the acute accent (185) is folded onto the apostrophe before lookup;
// - the space is the last character (301).
namespace platform::charset {

inline constexpr std::u32string_view full =
    U"1234567890"                         // 1-10: the digit one first, zero last
    U"ABCDEFGHIJKLMNOPQRSTUVWXYZ"         // 11-36
    U"abcdefghijklmnopqrstuvwxyz"         // 37-62
    U"ÄÀÁÂÃÅÆĀËÈÉÊÏÌÍÎÖÒÓÔÕØÜÙÚÛÇÐÑÝß"    // 63-93
    U"äàáâãåæāëèéêïìíîöòóôõøüùúûçðñÿý"    // 94-124
    U"@.,:;!?¡¿"                          // 125-133
    U"\"'=+-×÷#$%&§_¯°*()[]{}/"           // 134-156 (first degree sign: 148)
    U"\\|¦<>∨∧~†‡ƒ∫™©®µ«»±¶€¥¤£…•Þ"       // 157-183
    U"`´¨^¹²³⁴⁵⁶⁷⁸⁹°‰"                    // 184-198 (acute accent: 185, degree sign: 197)
    U"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"  // 199-231
    U"абвгдеёжзийклмнопрстуфхцчшщъыьэюя"  // 232-264
    U"ҐЄІЇґєії"                           // 265-272
    U"ĞİŞğış"                             // 273-278
    U"ĄĆĘŁŃŚŻŹąćęłńśżź"                   // 279-294
    U"ŐŰőű"                               // 295-298
    U"₽₺ ";                           // 299-301

// The charset of the two smallest fonts: digits, capitals, the space last.
inline constexpr std::u32string_view shortSet = U"1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ ";

// Both sets as UTF-8 text (what a font registration splits into characters).
const std::string& fullText();
const std::string& shortText();

// Whether the character is one of `full` (and so has a glyph in every font
// of the full charset).
bool contains(char32_t c);

}  // namespace platform::charset
