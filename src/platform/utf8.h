#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text functions of the whole program. Lengths, positions and sub-strings
// count characters (Unicode code points), never bytes.
//
// Positions are 1-based; a negative position counts from the end (-1 is the
// last character), as the byte functions they replace did.
//
// Malformed input never fails: each invalid byte sequence reads as one U+FFFD
// replacement character, and every text these functions return is valid UTF-8.
namespace platform::utf8 {

using Position = std::ptrdiff_t;

inline constexpr char32_t replacementCharacter = U'\uFFFD';

bool isValid(std::string_view text);
// The text with every malformed sequence replaced by U+FFFD.
std::string sanitize(std::string_view text);

std::u32string decode(std::string_view text);
// Surrogates and values above U+10FFFF become U+FFFD.
std::string encode(std::u32string_view codePoints);
std::string encode(char32_t codePoint);
// The text split into its characters, each as its own UTF-8 text.
std::vector<std::string> characters(std::string_view text);

std::size_t len(std::string_view text);

// The characters from `first` to `last`, both included. Out-of-range
// positions are clamped; a range that ends before it starts gives "".
std::string sub(std::string_view text, Position first, Position last = -1);

// The code point at a position, or nothing outside the text.
std::optional<char32_t> codePoint(std::string_view text, Position at = 1);
// The code points from `first` to `last`, with sub's rules.
std::u32string codePoints(std::string_view text, Position first, Position last);

std::string reverse(std::string_view text);

// The text cut to its first `maxCharacters` characters, with "..." after a
// cut: the bound a text from outside keeps where it is shown, before layout.
std::string bounded(std::string_view text, std::size_t maxCharacters);

// Case mapping over the font charset: a character changes only when both it
// and its counterpart are in platform::charset (so "ÿ", "µ" and "ß" stay, and
// no mapping makes an undrawable character). Lower-case of "İ" is "i" and
// upper-case of "ı" is "I". One character stays one character, so positions
// in a text and in its lower-cased copy are the same.
std::string lower(std::string_view text);
std::string upper(std::string_view text);
char32_t lower(char32_t c);
char32_t upper(char32_t c);

// A plain find: the needle's characters stand for themselves.
struct Span {
  Position first = 0;  // 1-based position of the first character found
  Position last = 0;   // of the last one; first - 1 for an empty needle
};
// The first occurrence at or after character position `init`, or nothing.
std::optional<Span> find(std::string_view text, std::string_view needle, Position init = 1);

// Character classes (Unicode): letters of every script, upper- and lower-case
// letters, decimal digits, white space.
bool isLetter(char32_t c);
bool isUpper(char32_t c);
bool isLower(char32_t c);
bool isDigit(char32_t c);
bool isSpace(char32_t c);

// ---- scanners for the few text patterns the program matches ----

// The text without white space at both ends.
std::string trim(std::string_view text);

// Every occurrence of `from` (plain text, not empty) replaced by `to`, left to right.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);

// The pieces between separators, empty pieces included ("a,,b" gives "a", "", "b").
std::vector<std::string> split(std::string_view text, std::string_view separator);

// The first "<digits> x <digits>" in the text, as in "Resolution: 1920 x 1080".
struct Size {
  long long width = 0;
  long long height = 0;
};
std::optional<Size> findSize(std::string_view text);

// The whole text is an e-mail address of the form the login accepts: one or
// more letters, digits, "-", "_" or "."; "@"; one or more letters, digits,
// "-" or "_"; "."; one or more letters or digits.
bool isEmailAddress(std::string_view text);

}  // namespace platform::utf8
