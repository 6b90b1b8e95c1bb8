/*
 * Turns numbers into display text: plain, grouped in thousands by the player's language, or padded
 * at the front.
 */
#include "module/tools.h"

#include <cmath>
#include <cstdio>

#include "data/data.h"
#include "platform/utf8.h"

namespace tools {
namespace {

std::string separatorFor(const std::string& language) {
  return language == "EN-US" || language == "EN-UK" || language == "EN-GB" ? "," : ".";
}

}  // namespace

std::string numberText(double value) {
  // Whole numbers are written in full, where "%.14g" would turn 100000000000000 into 1e+14. The
  // limit also keeps the cast in range.
  if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
    return std::to_string(static_cast<long long>(value));
  char text[32];
  std::snprintf(text, sizeof text, "%.14g", value);
  return text;
}

std::string addCommas(double value) {
  // Values up to 999, negative ones and NaN stay ungrouped and keep their fraction.
  if (!(value > 999) || !std::isfinite(value)) return numberText(value);
  const std::string digits = numberText(std::floor(value));
  const std::string separator = separatorFor(data().playerLanguage());
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    text += digits[i];
    const size_t after = digits.size() - (i + 1);
    // A separator follows a digit when a multiple of three remain: 1234567.8 becomes 1,234,567.
    if (after > 0 && after % 3 == 0) text += separator;
  }
  return text;
}

std::string fillString(std::string_view text, std::string_view fill, size_t width) {
  std::string filled(text);
  if (fill.empty()) return filled;
  // Counts characters, not bytes. "7" filled with "0" to 3 gives "007"; a longer fill may
  // overshoot, and an empty one would never end the loop.
  for (size_t length = platform::utf8::len(filled); length < width; length += platform::utf8::len(fill))
    filled.insert(0, fill);
  return filled;
}

std::string fillString(double value, std::string_view fill, size_t width) {
  return fillString(numberText(value), fill, width);
}

}  // namespace tools
