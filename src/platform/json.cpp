/*
 * Reads JSON without letting bad input throw. Text passes a nesting check and then the parser;
 * after that the getters look a field up with find(), convert it with the matching as... function
 * and fall back when either step yields nothing. Lists that arrive as arrays or as numbered
 * objects are put in order by listed(), on which asList() and getArray() build.
 */
#include "platform/json.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>

#include "platform/console.h"

namespace json {
namespace {

// The deepest nesting of arrays and objects, brackets inside strings not counted.
bool nestsWithin(std::string_view text, int limit) {
  // This scan runs before the parser, so text that is too deep is refused before any value is
  // built. It does not validate: unbalanced brackets may pass here and are left to the parser.
  // With a limit of 256, the 257th bracket open at once fails.
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

}  // namespace

std::optional<Json> parse(std::string_view text) {
  if (!nestsWithin(text, maxDepth)) return std::nullopt;
  // The last argument turns exceptions off; a syntax error then comes back as a discarded value.
  Json value = Json::parse(text.begin(), text.end(), nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

std::string dump(const Json& value) {
  // Compact, on one line. Invalid UTF-8 is replaced, because the default handler would throw on
  // it.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A field that is present with the value null is found, so has() is true for it, while the typed
// getters still give their fallback.
const Json* find(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

bool has(const Json& object, std::string_view key) {
  return find(object, key) != nullptr;
}

std::optional<double> asNumber(const Json& value) {
  if (value.is_number()) return value.get<double>();
  if (value.is_boolean()) return std::nullopt;
  if (!value.is_string()) return std::nullopt;
  const auto& text = value.get_ref<const std::string&>();
  double result = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  auto [end, error] = std::from_chars(first, last, result);
  // The whole text must be a number: "12" gives 12, but "12px", " 12" and an empty text give
  // nothing.
  if (error != std::errc() || end != last || text.empty()) return std::nullopt;
  return result;
}

std::optional<std::string> asString(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  // Unsigned goes first because is_number_integer() is true for unsigned values too, and those
  // above the signed range would come out wrong as long long.
  if (value.is_number_unsigned()) return std::to_string(value.get<unsigned long long>());
  if (value.is_number_integer()) return std::to_string(value.get<long long>());
  if (value.is_number()) return dump(value);
  return std::nullopt;
}

std::optional<long long> asInteger(const Json& value) {
  // Integers are read directly and not through a double, which cannot hold every whole number
  // above 2^53: 9007199254740993 would become 9007199254740992.
  if (value.is_number_unsigned()) {
    const auto unsignedValue = value.get<unsigned long long>();
    if (unsignedValue > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
      return std::nullopt;
    return static_cast<long long>(unsignedValue);
  }
  if (value.is_number_integer()) return value.get<long long>();
  const auto number = asNumber(value);
  return number ? toInteger(*number) : std::nullopt;
}

long long getInt(const Json& object, std::string_view key, long long fallback) {
  const Json* value = find(object, key);
  if (value == nullptr) return fallback;
  if (const auto integer = asInteger(*value)) return *integer;
  // Only a numeric value earns the console line: 3.5 or "3.5" is reported, while "abc" or true
  // falls back silently.
  if (value->is_number() || asNumber(*value))
    platform::console::print("Not a whole number in range: " + std::string(key) + " " + dump(*value));
  return fallback;
}

double getNumber(const Json& object, std::string_view key, double fallback) {
  const Json* value = find(object, key);
  if (value == nullptr) return fallback;
  return asNumber(*value).value_or(fallback);
}

std::string getString(const Json& object, std::string_view key, std::string_view fallback) {
  const Json* value = find(object, key);
  if (value == nullptr) return std::string(fallback);
  auto text = asString(*value);
  return text ? *text : std::string(fallback);
}

bool getBool(const Json& object, std::string_view key, bool fallback) {
  const Json* value = find(object, key);
  // Strict, unlike the number readers: 1 or "true" gives the fallback.
  if (value == nullptr || !value->is_boolean()) return fallback;
  return value->get<bool>();
}

Json getObject(const Json& object, std::string_view key) {
  const Json* value = find(object, key);
  if (value == nullptr || !(value->is_object() || value->is_array())) return Json::object();
  return *value;
}

Json getArray(const Json& object, std::string_view key) {
  const Json* value = find(object, key);
  if (value == nullptr) return Json::array();
  if (value->is_array()) return *value;
  // A numbered object becomes a plain array, so {"2": b, "1": a} gives [a, b].
  if (value->is_object()) return Json(asList(*value));
  return Json::array();
}

std::vector<Json> asList(const Json& value) {
  std::vector<Json> list;
  const std::vector<const Json*> entries = listed(value);
  list.reserve(entries.size());
  for (const Json* entry : entries) list.push_back(*entry);
  return list;
}

// The pointers lead into the value, which must outlive them and stay unchanged.
std::vector<const Json*> listed(const Json& value) {
  std::vector<const Json*> list;
  if (value.is_array()) {
    list.reserve(value.size());
    for (const Json& entry : value) list.push_back(&entry);
    return list;
  }
  if (!value.is_object()) return list;
  // Sorted by number, since the object itself is ordered by text and would put "10" before "2".
  std::map<long long, const Json*> ordered;
  for (auto it = value.begin(); it != value.end(); ++it) {
    const std::string& key = it.key();
    long long index = 0;
    auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), index);
    // The key must be a number to its last character, so "3a" is skipped, as are "0" and "-1".
    // Where two keys give the same index, the later one wins: "01" comes first in text order and
    // "1" replaces it.
    if (error == std::errc() && end == key.data() + key.size() && index > 0) ordered[index] = &it.value();
  }
  list.reserve(ordered.size());
  for (const auto& [index, entry] : ordered) list.push_back(entry);
  return list;
}

}  // namespace json
