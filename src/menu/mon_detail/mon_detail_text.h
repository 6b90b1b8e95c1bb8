#pragma once
// Texts and pictures the EVO screen's parts read out of server records.
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"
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

// The downloaded picture of an item, when it is there.
inline std::optional<std::string> itemImage(long long itemId) {
  const auto folder = platform::files::path(platform::Folder::documents, "world/item");
  const auto file = folder ? platform::files::join(*folder, std::to_string(itemId) + ".png") : std::nullopt;
  if (!file || !platform::files::isFile(*file)) return std::nullopt;
  return file->string();
}

}  // namespace mon_detail_text
