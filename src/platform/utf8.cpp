/*
 * Text functions that count in characters (code points) rather than bytes and accept input that is
 * not valid UTF-8. Public functions that decode or cut text first pass it through Clean, which
 * repairs it if needed, because the unchecked decoders and the byte-level helpers below rely on
 * valid input. Positions are 1-based and inclusive, with negative ones counted from the end;
 * absolute() and slice() turn them into byte ranges. Case mapping and character classes come from
 * ICU, with case changes outside ASCII limited to the characters in the charset.
 */
#include "platform/utf8.h"

#include <unicode/uchar.h>
#include <utf8.h>

#include <algorithm>
#include <charconv>
#include <iterator>

#include "platform/charset.h"

namespace platform::utf8 {
namespace {

// A valid UTF-8 view of any text: the text itself, or a repaired copy.
class Clean {
 public:
  explicit Clean(std::string_view text) : view(text) {
    if (!isValid(text)) {
      repaired = sanitize(text);
      view = repaired;
    }
  }
  // Not copyable: `view` may point into this object's own `repaired`, and a copy's view would
  // still refer to the original.
  Clean(const Clean&) = delete;
  Clean& operator=(const Clean&) = delete;

  std::string_view text() const { return view; }

 private:
  std::string repaired;
  std::string_view view;
};

bool isContinuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Characters of valid UTF-8.
Position countCharacters(std::string_view valid) {
  // Every character has exactly one byte that is not a continuation byte, so "é" (C3 A9) counts
  // once.
  return std::count_if(valid.begin(), valid.end(), [](char byte) { return !isContinuation(byte); });
}

// Byte offset of the character with 0-based index `index` in valid UTF-8 (the
// text's size when the index is at or past the end).
std::size_t offsetOf(std::string_view valid, Position index) {
  for (std::size_t offset = 0; offset < valid.size(); ++offset) {
    // The index goes down only on a character's first byte: in "aéb", index 2 passes offsets 0 and
    // 1, skips the second byte of "é" and returns 3.
    if (!isContinuation(valid[offset]) && index-- == 0) return offset;
  }
  return valid.size();
}

// A position made absolute against a length, as the byte functions did:
// negative counts from the end, and one before the start gives 0.
Position absolute(Position position, Position length) {
  if (position >= 0) return position;
  if (-position > length) return 0;
  // With length 5, -1 becomes 5 and -5 becomes 1, while -6 has already given 0 above.
  return length + position + 1;
}

// The bytes of the characters first..last after clamping, or nothing when
// the range is empty.
std::optional<std::string_view> slice(std::string_view valid, Position first, Position last) {
  const Position length = countCharacters(valid);
  first = std::max<Position>(absolute(first, length), 1);
  last = std::min(absolute(last, length), length);
  if (first > last) return std::nullopt;
  const std::size_t begin = offsetOf(valid, first - 1);
  // Counts on from `begin` instead of from the start. For "héllo" with -3 to -1, the range is 3 to
  // 5, `begin` is byte 3 and `end` is 3 + 3 = 6, which gives "llo".
  const std::size_t end = begin + offsetOf(valid.substr(begin), last - first + 1);
  return valid.substr(begin, end - begin);
}

// Maps one code point to one code point, so the number of characters stays the same though the
// number of bytes may change. The map must return a valid code point, since append does not check
// it.
template <typename Map>
std::string mapCharacters(std::string_view text, Map map) {
  const Clean clean(text);
  std::string out;
  out.reserve(clean.text().size());
  for (auto it = clean.text().begin(); it != clean.text().end();) {
    ::utf8::unchecked::append(map(::utf8::unchecked::next(it)), std::back_inserter(out));
  }
  return out;
}

// The case counterpart when both characters have glyphs, else the character.
char32_t withinCharset(char32_t c, UChar32 mapped) {
  const auto counterpart = static_cast<char32_t>(mapped);
  return charset::contains(c) && charset::contains(counterpart) ? counterpart : c;
}

// Surrogates (D800 to DFFF) and values above 10FFFF have no UTF-8 form.
bool isCodePoint(char32_t c) {
  return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

bool isAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

std::optional<long long> readNumber(std::string_view digits) {
  long long value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // A number too large for long long, or any character left unread, gives nothing rather than a
  // partial value.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

std::size_t digitRunEnd(std::string_view text, std::size_t from) {
  while (from < text.size() && isAsciiDigit(text[from])) ++from;
  return from;
}

template <typename Predicate>
bool allOf(std::u32string_view text, Predicate predicate) {
  // Empty text fails here, whereas std::all_of alone would accept it; isEmailAddress() relies on
  // this to refuse empty parts.
  return !text.empty() && std::all_of(text.begin(), text.end(), predicate);
}

bool isAlphanumeric(char32_t c) {
  return isLetter(c) || isDigit(c);
}

}  // namespace

bool isValid(std::string_view text) {
  return ::utf8::is_valid(text.begin(), text.end());
}

std::string sanitize(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  ::utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(out), replacementCharacter);
  return out;
}

std::u32string decode(std::string_view text) {
  const Clean clean(text);
  std::u32string out;
  ::utf8::unchecked::utf8to32(clean.text().begin(), clean.text().end(), std::back_inserter(out));
  return out;
}

std::string encode(std::u32string_view codePoints) {
  std::string out;
  out.reserve(codePoints.size());
  // Values that cannot be encoded are replaced first, because the unchecked append would write
  // malformed bytes for them.
  for (const char32_t c : codePoints) {
    ::utf8::unchecked::append(isCodePoint(c) ? c : replacementCharacter, std::back_inserter(out));
  }
  return out;
}

std::string encode(char32_t codePoint) {
  return encode(std::u32string_view(&codePoint, 1));
}

// Splits by code point, so a letter followed by a combining accent gives two strings.
std::vector<std::string> characters(std::string_view text) {
  const Clean clean(text);
  std::vector<std::string> out;
  for (auto it = clean.text().begin(); it != clean.text().end();) {
    const auto start = it;
    ::utf8::unchecked::next(it);
    out.emplace_back(start, it);
  }
  return out;
}

std::size_t len(std::string_view text) {
  // The temporary Clean lives until the end of the whole expression, so the view is still good
  // while it is counted.
  return static_cast<std::size_t>(countCharacters(Clean(text).text()));
}

std::string sub(std::string_view text, Position first, Position last) {
  const Clean clean(text);
  return std::string(slice(clean.text(), first, last).value_or(""));
}

std::string bounded(std::string_view text, std::size_t maxCharacters) {
  const Clean clean(text);
  const auto limit = static_cast<Position>(maxCharacters);
  if (countCharacters(clean.text()) <= limit) return std::string(clean.text());
  // The dots come on top of the limit: "hello" with a limit of 3 gives "hel...", six characters. A
  // limit of 0 leaves only the dots.
  return std::string(slice(clean.text(), 1, limit).value_or("")) + "...";
}

std::optional<char32_t> codePoint(std::string_view text, Position at) {
  // A position of 0 or outside the text gives an empty range and so no value, instead of being
  // moved to the nearest character.
  const std::u32string found = codePoints(text, at, at);
  if (found.empty()) return std::nullopt;
  return found.front();
}

std::u32string codePoints(std::string_view text, Position first, Position last) {
  const Clean clean(text);
  return decode(slice(clean.text(), first, last).value_or(""));
}

std::string reverse(std::string_view text) {
  // Reversing code points instead of bytes keeps multi-byte characters whole.
  std::u32string codes = decode(text);
  std::reverse(codes.begin(), codes.end());
  return encode(codes);
}

char32_t lower(char32_t c) {
  // ASCII letters are mapped here directly, without asking ICU or the charset.
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
  return withinCharset(c, u_tolower(static_cast<UChar32>(c)));
}

char32_t upper(char32_t c) {
  if (c < 0x80) return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
  return withinCharset(c, u_toupper(static_cast<UChar32>(c)));
}

std::string lower(std::string_view text) {
  return mapCharacters(text, [](char32_t c) { return lower(c); });
}

std::string upper(std::string_view text) {
  return mapCharacters(text, [](char32_t c) { return upper(c); });
}

std::optional<Span> find(std::string_view text, std::string_view needle, Position init) {
  const Clean cleanText(text);
  const Clean cleanNeedle(needle);
  const std::string_view haystack = cleanText.text();
  const Position length = countCharacters(haystack);
  init = std::max<Position>(absolute(init, length), 1);
  // The position just after the last character is allowed, so an empty needle can still match
  // there, as a span whose end is one before its start.
  if (init > length + 1) return std::nullopt;
  const std::size_t from = offsetOf(haystack, init - 1);
  // A byte search is enough: in valid UTF-8 a needle's first byte is never a continuation byte, so
  // a match cannot begin inside a character.
  const std::size_t at = haystack.find(cleanNeedle.text(), from);
  if (at == std::string_view::npos) return std::nullopt;
  // Turns the byte offset back into a position: "l" in "héllo" is found at byte 3, with two
  // characters before it, so the span is 3 to 3.
  const Position first = init + countCharacters(haystack.substr(from, at - from));
  return Span{first, first + countCharacters(cleanNeedle.text()) - 1};
}

bool isLetter(char32_t c) {
  return u_isalpha(static_cast<UChar32>(c));
}
bool isUpper(char32_t c) {
  return u_isupper(static_cast<UChar32>(c));
}
bool isLower(char32_t c) {
  return u_islower(static_cast<UChar32>(c));
}
// Accepts decimal digits of any script, unlike isAsciiDigit(), which findSize() needs because
// readNumber() parses only ASCII.
bool isDigit(char32_t c) {
  return u_isdigit(static_cast<UChar32>(c));
}
bool isSpace(char32_t c) {
  return u_isUWhiteSpace(static_cast<UChar32>(c));
}

std::string trim(std::string_view text) {
  const std::u32string codes = decode(text);
  const std::u32string_view view = codes;
  const auto first = std::find_if_not(view.begin(), view.end(), isSpace);
  // The backward search stops at `first`, so for text made up of spaces both ends meet and the
  // length is 0, not negative.
  const auto last = std::find_if_not(view.rbegin(), std::make_reverse_iterator(first), isSpace).base();
  return encode(
      view.substr(static_cast<std::size_t>(first - view.begin()), static_cast<std::size_t>(last - first)));
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
  const Clean cleanText(text);
  const Clean cleanFrom(from);
  const Clean cleanTo(to);
  const std::string_view rest = cleanText.text();
  // An empty pattern would match without moving `done` forward, and the loop would not end.
  if (cleanFrom.text().empty()) return std::string(rest);
  std::string out;
  std::size_t done = 0;
  for (std::size_t at = rest.find(cleanFrom.text()); at != std::string_view::npos;
       at = rest.find(cleanFrom.text(), done)) {
    out.append(rest.substr(done, at - done)).append(cleanTo.text());
    // Goes on after the match in the source text, so inserted text is not searched again: "aaa"
    // with "aa" replaced by "b" gives "ba".
    done = at + cleanFrom.text().size();
  }
  return out.append(rest.substr(done));
}

std::vector<std::string> split(std::string_view text, std::string_view separator) {
  const Clean cleanText(text);
  const Clean cleanSeparator(separator);
  const std::string_view rest = cleanText.text();
  const std::string_view sep = cleanSeparator.text();
  if (sep.empty()) return {std::string(rest)};
  std::vector<std::string> pieces;
  std::size_t done = 0;
  for (std::size_t at = rest.find(sep); at != std::string_view::npos; at = rest.find(sep, done)) {
    pieces.emplace_back(rest.substr(done, at - done));
    done = at + sep.size();
  }
  // The part after the last separator is added even when empty, so n separators give n + 1 pieces:
  // "a,,b" gives "a", "" and "b".
  pieces.emplace_back(rest.substr(done));
  return pieces;
}

// Returns the first "width x height" in the text, with exactly one space on each side of the x. In
// "800 x 600" the width ends at 3 and the height starts at 6.
std::optional<Size> findSize(std::string_view text) {
  constexpr std::string_view by = " x ";
  for (std::size_t start = 0; start < text.size(); ++start) {
    if (!isAsciiDigit(text[start])) continue;
    const std::size_t widthEnd = digitRunEnd(text, start);
    const std::size_t heightStart = widthEnd + by.size();
    if (text.substr(widthEnd, by.size()) == by && heightStart < text.size() &&
        isAsciiDigit(text[heightStart])) {
      const auto width = readNumber(text.substr(start, widthEnd - start));
      const auto height = readNumber(text.substr(heightStart, digitRunEnd(text, heightStart) - heightStart));
      if (width && height) return Size{*width, *height};
    }
    // Skips the whole run of digits; otherwise a width that was too large would be tried again
    // from its second digit.
    start = widthEnd;
  }
  return std::nullopt;
}

// A check of form only: letters, digits, "-", "_" or "." before the first @, then a name without
// dots, one dot, and an ending of letters and digits. A second @ or a second dot after the @
// fails. Letters and digits of any script count, hence the decoding.
bool isEmailAddress(std::string_view text) {
  const std::u32string codes = decode(text);
  const std::u32string_view address = codes;
  const std::size_t at = address.find(U'@');
  if (at == std::u32string_view::npos) return false;
  const std::u32string_view domain = address.substr(at + 1);
  const std::size_t dot = domain.find(U'.');
  if (dot == std::u32string_view::npos) return false;
  const auto localCharacter = [](char32_t c) {
    return isAlphanumeric(c) || c == U'-' || c == U'_' || c == U'.';
  };
  const auto nameCharacter = [](char32_t c) { return isAlphanumeric(c) || c == U'-' || c == U'_'; };
  return allOf(address.substr(0, at), localCharacter) && allOf(domain.substr(0, dot), nameCharacter) &&
         allOf(domain.substr(dot + 1), isAlphanumeric);
}

}  // namespace platform::utf8
