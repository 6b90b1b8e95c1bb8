#pragma once
#include <utf8cpp/utf8.h>

#include <iterator>
#include <string>
#include <string_view>

#include "platform/charset.h"

namespace assetgen {

// The client's charsets fix the frame order of the glyph images: frame i
// draws character i (1-based).
inline constexpr std::u32string_view fullCharset = platform::charset::full;
// The smallest fonts' characters; their sheets have no frame for the final space.
inline constexpr std::u32string_view shortCharset = platform::charset::shortSet;

inline std::string toUtf8(std::u32string_view text) {
  std::string out;
  utf8::utf32to8(text.begin(), text.end(), std::back_inserter(out));
  return out;
}

}  // namespace assetgen
