/*
 * Provides the character sets as UTF-8 text, encoded once on first use, and answers membership by
 * binary search. The search needs its own copy sorted at compile time, because the original order
 * carries the glyph numbers.
 */
#include "platform/charset.h"

#include <algorithm>
#include <array>

#include "platform/utf8.h"

namespace platform::charset {
namespace {

constexpr auto sortedFull = [] {
  std::array<char32_t, full.size()> sorted{};
  std::copy(full.begin(), full.end(), sorted.begin());
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}();

}  // namespace

const std::string& fullText() {
  static const std::string text = utf8::encode(full);
  return text;
}

const std::string& shortText() {
  static const std::string text = utf8::encode(shortSet);
  return text;
}

bool contains(char32_t c) {
  return std::binary_search(sortedFull.begin(), sortedFull.end(), c);
}

}  // namespace platform::charset
