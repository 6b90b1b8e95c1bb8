#pragma once
// How script steps read their fields: a missing field is null, and empty
// text counts as absent where a step asks for a non-empty value.
#include <string>
#include <string_view>

#include "data/data.h"
#include "platform/json.h"

namespace script_fields {

inline const Json& fieldOf(const Json& record, std::string_view key) {
  static const Json none;
  const Json* found = json::find(record, key);
  return found != nullptr ? *found : none;
}

// A number or text as text; "" for anything else.
inline std::string textOf(const Json& value) {
  return json::asString(value).value_or("");
}

// Present and not empty text.
inline bool nonEmpty(const Json& record, std::string_view key) {
  const Json& value = fieldOf(record, key);
  return !value.is_null() && !(value.is_string() && value.get<std::string>().empty());
}

// A flag as scripts set it: present, not false and not empty text.
inline bool isSet(const Json& value) {
  return !value.is_null() && value != Json(false) && value != Json("");
}

// `misc` of the player's record, made a record when it is none.
inline Json& playerMisc() {
  Json& misc = data().playerData["misc"];
  if (!misc.is_object()) misc = Json::object();
  return misc;
}

}  // namespace script_fields
