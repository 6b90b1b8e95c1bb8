#pragma once
#include <cmath>
#include <concepts>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using Json = nlohmann::json;

// Readers of server records and stored files that never throw: a missing or
// mistyped field gives the default. Numbers given as numeric text are accepted
// where a number is asked for, since servers send ids both ways.
namespace json {

// Deeper input is refused: copying and destroying a value recurse once per level.
inline constexpr int maxDepth = 256;

// Nothing for text that is not JSON or nests arrays and objects deeper than maxDepth.
std::optional<Json> parse(std::string_view text);
std::string dump(const Json& value);

const Json* find(const Json& object, std::string_view key);
// The result points into the object: a temporary would leave it dangling.
const Json* find(Json&& object, std::string_view key) = delete;
bool has(const Json& object, std::string_view key);

// The field as an integer by toInteger's rule; a number that is not one gives
// the fallback with a console line.
long long getInt(const Json& object, std::string_view key, long long fallback = 0);
double getNumber(const Json& object, std::string_view key, double fallback = 0.0);
std::string getString(const Json& object, std::string_view key, std::string_view fallback = "");
bool getBool(const Json& object, std::string_view key, bool fallback = false);
// The field when it is an object (or array), else an empty one.
Json getObject(const Json& object, std::string_view key);
Json getArray(const Json& object, std::string_view key);

// The value itself read as a number or text, with the same tolerance.
std::optional<double> asNumber(const Json& value);

// The one conversion of a number to an integer: only a finite, whole number
// within the range of the type gives one (never an out-of-range cast).
template <std::integral Int = long long>
std::optional<Int> toInteger(double number) {
  // The type's range ends at powers of two, which doubles hold exactly.
  const double beyond = std::ldexp(1.0, std::numeric_limits<Int>::digits);
  const double lowest = std::numeric_limits<Int>::is_signed ? -beyond : 0.0;
  if (!std::isfinite(number) || number != std::floor(number) || number < lowest || number >= beyond)
    return std::nullopt;
  return static_cast<Int>(number);
}
// The value (a number or numeric text) as an integer by toInteger's rule.
std::optional<long long> asInteger(const Json& value);
std::optional<std::string> asString(const Json& value);

// A list that may arrive as an array or as an object keyed "1", "2", ...
// (1-based tables). Entries are returned in index order; for an object, keys
// that are not positive integers are ignored, and gaps are skipped.
std::vector<Json> asList(const Json& value);
// The same entries in the same order, read in place: nothing is copied.
std::vector<const Json*> listed(const Json& value);
std::vector<const Json*> listed(Json&& value) = delete;

// Calls `visit(index, value)` for every entry of a table that arrives as an
// array (index 1 for the first element) or as an object keyed by whole
// numbers from 1. Unlike asList it keeps each entry's own index, so a gap
// stays a gap; other keys are skipped. Object entries come in key order.
template <class Visit>
void forEachIndexed(const Json& table, Visit&& visit) {
  if (table.is_array()) {
    for (size_t i = 0; i < table.size(); ++i) visit(static_cast<long long>(i) + 1, table[i]);
    return;
  }
  if (!table.is_object()) return;
  for (const auto& [key, value] : table.items()) {
    const auto index = asInteger(Json(key));
    if (index && *index >= 1) visit(*index, value);
  }
}

}  // namespace json
