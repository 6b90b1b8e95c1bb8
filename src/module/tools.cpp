#include "module/tools.h"

#include <cmath>
#include <cstdio>

#include "data/data.h"

namespace tools {
namespace {

std::string separatorFor(const std::string& language) {
  return language == "EN-US" || language == "EN-UK" || language == "EN-GB" ? "," : ".";
}

std::string playerLanguage() {
  return json::getString(json::getObject(data().playerData, "preferences"), "user_language");
}

}  // namespace

std::string numberText(double value) {
  if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
    return std::to_string(static_cast<long long>(value));
  char text[32];
  std::snprintf(text, sizeof text, "%.14g", value);
  return text;
}

std::string addCommas(double value) {
  if (!(value > 999) || !std::isfinite(value)) return numberText(value);
  const std::string digits = numberText(std::floor(value));
  const std::string separator = separatorFor(playerLanguage());
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    text += digits[i];
    const size_t after = digits.size() - (i + 1);
    if (after > 0 && after % 3 == 0) text += separator;
  }
  return text;
}

}  // namespace tools
