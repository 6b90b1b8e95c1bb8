#pragma once
// Texts the EVO screen's parts read out of server records.
#include <string>
#include <string_view>

#include "platform/json.h"

namespace mon_detail_text {

// A field as text (a number as its digits); empty when absent or not a number or text.
inline std::string field(const Json& record, std::string_view key) {
  const Json* value = json::find(record, key);
  return value != nullptr ? json::asString(*value).value_or("") : "";
}

// A number as written: a whole one without a fraction.
inline std::string number(double value) {
  if (const auto whole = json::toInteger(value)) return std::to_string(*whole);
  return json::dump(Json(value));
}

// A catalog text in that language: the map's entry for it, else its "EN-US" one, else empty.
inline std::string localized(const Json& record, std::string_view key, const std::string& language) {
  const Json texts = json::getObject(record, key);
  const std::string own = json::getString(texts, language);
  return own.empty() ? json::getString(texts, "EN-US") : own;
}

}  // namespace mon_detail_text
