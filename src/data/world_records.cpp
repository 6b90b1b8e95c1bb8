/*
 * Looks up the server's map tables in the shared record by map id, tolerating ids and keys in
 * either number or text form, and reads sizes and transitions from them. The record pointers it
 * returns point into those tables and hold only while the tables stay unchanged. The transition
 * check runs the same arrival lookups that other code can call, so it reports what they would
 * really find.
 */
#include "data/world_records.h"

#include "data/data.h"
#include "platform/console.h"

namespace {

// Ids compare as numbers when both read as numbers, else as text.
bool sameId(const Json& a, const Json& b) {
  const auto x = json::asNumber(a);
  const auto y = json::asNumber(b);
  if (x && y) return *x == *y;
  const auto s = json::asString(a);
  const auto t = json::asString(b);
  return s && t && *s == *t;
}

// The first match in the server's order wins; a later record with the same id is not returned.
const Json* firstWith(MapId target, std::string_view field, const Json& id) {
  for (const Json* record : transitionList(target)) {
    const Json* value = json::find(*record, field);
    if (value != nullptr && sameId(*value, id)) return record;
  }
  return nullptr;
}

std::string idText(const Json& record, std::string_view field) {
  const Json* value = json::find(record, field);
  return value != nullptr ? json::asString(*value).value_or("?") : "?";
}

// The console line for a transition whose arrival lookups disagree, or none.
std::optional<std::string> pairFault(MapId map, const Json& record) {
  // A record that names no target map is not checked at all.
  const Json* targetField = json::find(record, "to_map_id");
  if (targetField == nullptr) return std::nullopt;
  const std::string name = "Transition " + idText(record, "transition_id") + " of map " + mapKey(map) +
                           " to map " + idText(record, "to_map_id");
  const auto target = mapIdOf(*targetField);
  const Json* arrivalId = json::find(record, "to_transition_id");
  // Stays null when the target id is unreadable or the arrival id is missing, so a non-null result
  // also means that both can be dereferenced below.
  const Json* placed = target && arrivalId != nullptr ? placementTarget(*target, record) : nullptr;
  if (placed == nullptr) return name + ": no arrival record " + idText(record, "to_transition_id");
  // Compares addresses, so equal contents in two records still count as different. For arrival id
  // 5, the first record with `transition_id` 5 must also be the first with `to_transition_id` 5.
  if (placed != changeArrival(*target, *arrivalId) || placed != walkArrival(*target, *arrivalId))
    return name + ": its arrival lookups name different records";
  return std::nullopt;
}

}  // namespace

std::optional<MapId> mapIdOf(const Json& value) {
  return json::asInteger(value);
}

std::string mapKey(MapId id) {
  return std::to_string(id);
}

const Json* byMapId(const Json& table, MapId id) {
  if (const Json* plain = json::find(table, mapKey(id))) return plain;
  if (!table.is_object()) return nullptr;
  // Reached only when the plain key is absent, and then walks the whole table. A key that is no
  // whole number yields no id and cannot match.
  for (const auto& [key, value] : table.items())
    if (mapIdOf(Json(key)) == id) return &value;
  return nullptr;
}

Json* byMapId(Json& table, MapId id) {
  // `as_const` selects the const overload; without it this function would call itself forever.
  // Casting the result back is allowed because the table came in as non-const.
  return const_cast<Json*>(byMapId(std::as_const(table), id));
}

const Json* mapEntry(MapId id) {
  const Json* entry = byMapId(data().mapList, id);
  return entry != nullptr && entry->is_object() ? entry : nullptr;
}

std::optional<MapSize> sizeOf(const Json& entry) {
  const long long width = json::getInt(entry, "width");
  const long long height = json::getInt(entry, "height");
  // Both sides are bounded before they are multiplied, so the product cannot overflow. 1024 by
  // 1024 gives 1048576 cells, exactly the limit, and passes.
  if (width < 1 || height < 1 || width > maxMapSide || height > maxMapSide || width * height > maxMapCells)
    return std::nullopt;
  return MapSize{static_cast<int>(width), static_cast<int>(height)};
}

std::optional<MapSize> mapSize(MapId id) {
  const Json* entry = mapEntry(id);
  return entry != nullptr ? sizeOf(*entry) : std::nullopt;
}

std::vector<const Json*> transitionList(MapId id) {
  std::vector<const Json*> records;
  const Json* list = byMapId(data().transitions, id);
  if (list == nullptr || !list->is_array()) return records;
  // Skipped entries shift the positions: in a list of record, null, record, the last is element 1
  // here but index 2 for transitionAt.
  for (const Json& record : *list)
    if (record.is_object()) records.push_back(&record);
  return records;
}

const Json* transitionAt(MapId id, std::size_t index) {
  const Json* list = byMapId(data().transitions, id);
  if (list == nullptr || !list->is_array() || index >= list->size()) return nullptr;
  const Json& record = (*list)[index];
  return record.is_object() ? &record : nullptr;
}

const Json* placementTarget(MapId target, const Json& source) {
  const Json* id = json::find(source, "to_transition_id");
  return id != nullptr ? firstWith(target, "transition_id", *id) : nullptr;
}

const Json* changeArrival(MapId target, const Json& arrivalId) {
  return firstWith(target, "transition_id", arrivalId);
}

const Json* walkArrival(MapId target, const Json& arrivalId) {
  return firstWith(target, "to_transition_id", arrivalId);
}

void checkTransitionPairs() {
  const Json& transitions = data().transitions;
  if (!transitions.is_object()) return;
  for (const auto& [key, list] : transitions.items()) {
    // A key that is not a map id, or a value that is not an array, is passed over without a
    // console line.
    const auto map = mapIdOf(Json(key));
    if (!map || !list.is_array()) continue;
    for (const Json& record : list)
      if (const auto fault = record.is_object() ? pairFault(*map, record) : std::nullopt)
        platform::console::print(*fault);
  }
}
