// Readers of the evo records and catalogs: lookups by the id's text and the
// values every evo screen derives the same way.
#include "data/evo_records.h"

#include <algorithm>

#include "data/data.h"

namespace evo_records {
namespace {

constexpr long long boostItemId = 287;

std::optional<long long> wholeField(const Json& record, std::string_view key) {
  const Json* value = json::find(record, key);
  return value != nullptr ? json::asInteger(*value) : std::nullopt;
}

}  // namespace

// The result points into the catalog itself, so it must not be kept across a replacement of that
// catalog.
const Json* byId(const Json& catalog, const Json& id) {
  const auto number = json::asInteger(id);
  return number ? json::find(catalog, std::to_string(*number)) : nullptr;
}

const Json* species(const Json& evoId) {
  return byId(data().evoCatalog, evoId);
}

const Json* attack(const Json& attackId) {
  return byId(data().attackCatalog, attackId);
}

const Json* ability(const Json& abilityId) {
  return byId(data().abilityCatalog, abilityId);
}

const Json* speciesOf(const Json& evo) {
  const Json* id = json::find(evo, "evo_id");
  return id != nullptr ? species(*id) : nullptr;
}

std::string shownName(const Json& evo, std::string_view held) {
  if (!held.empty()) return std::string(held);
  const std::string nickname = json::getString(evo, "nickname");
  if (!nickname.empty()) return nickname;
  const Json* entry = speciesOf(evo);
  return entry != nullptr ? json::getString(*entry, "evo_name") : std::string();
}

std::optional<long long> spriteId(const Json& evo) {
  // A variant that is present but not a whole number counts as missing, and the species' sprite is
  // used instead.
  if (const auto variant = wholeField(evo, "variant")) return variant;
  const Json* entry = speciesOf(evo);
  return entry != nullptr ? wholeField(*entry, "sprite_id") : std::nullopt;
}

double hpLeft(const Json& evo) {
  const Json* left = json::find(evo, "hp_left");
  const auto number = left != nullptr ? json::asNumber(*left) : std::nullopt;
  // A stored 0 is returned as 0; only a missing or non-numeric value falls back to the full hp, so
  // a knocked-out evo does not appear healed.
  return number ? *number : json::getNumber(evo, "hp");
}

bool readyToEvolve(const Json& evo) {
  const Json* entry = speciesOf(evo);
  const auto evolvesAt = entry != nullptr ? wholeField(*entry, "evo_at") : std::nullopt;
  const long long nextLevel = json::getInt(evo, "next_lvl");
  // With evo_at 16, the evo must be at level 15 and its xp must equal next_lvl exactly. The check
  // for evolvesAt comes first because the next operand dereferences it.
  return evolvesAt && json::getInt(evo, "lvl") == *evolvesAt - 1 && nextLevel > 0 &&
         json::getInt(evo, "xp") == nextLevel;
}

double boostLeft(const Json& evo, double now) {
  const double started = json::getNumber(evo, "xp_boost");
  // A missing xp_boost reads as 0 too, so both mean that no boost was started.
  if (started == 0) return 0;
  const Json* item = byId(data().itemCatalog, boostItemId);
  const double length = item != nullptr ? json::getNumber(json::getObject(*item, "custom_data"), "time") : 0;
  // With a length of 3600, a start at 1000 and now at 2000, 2600 seconds are left; past the end
  // the result stays at 0.
  return std::max(0.0, length - (now - started));
}

double boostLeft(const Json& evo) {
  return boostLeft(evo, json::getNumber(data().currentTime, "timestamp"));
}

int form(const Json& evo) {
  const Json* entry = speciesOf(evo);
  const Json* line = entry != nullptr ? json::find(*entry, "evo_forms") : nullptr;
  if (line == nullptr || !line->is_array() || line->empty()) return 0;
  const auto id = wholeField(evo, "evo_id");
  // Only the first two entries are compared. An id further along the line, or not in it at all,
  // gives 3.
  for (int position = 1; position <= 2 && static_cast<size_t>(position) <= line->size(); ++position)
    if (json::asInteger((*line)[static_cast<size_t>(position) - 1]) == id) return position;
  return 3;
}

std::optional<int> storageIndex(StoragePlace place) {
  if (place.box < 1 || place.box > storageBoxes || place.place < 1 || place.place > storageBoxPlaces)
    return std::nullopt;
  // Box 2, place 3 gives 3 + 18 = 21; box 10, place 18 gives the last position, 180.
  return place.place + (place.box - 1) * storageBoxPlaces;
}

std::optional<StoragePlace> storagePlace(long long storeIndex) {
  // The range is checked on the long long, before the narrowing to int.
  if (storeIndex < 1 || storeIndex > storageBoxes * storageBoxPlaces) return std::nullopt;
  const int index = static_cast<int>(storeIndex) - 1;
  // Reverses storageIndex: 21 becomes 20 counted from zero, so box 20 / 18 + 1 = 2 and place 20 %
  // 18 + 1 = 3.
  return StoragePlace{.box = index / storageBoxPlaces + 1, .place = index % storageBoxPlaces + 1};
}

// The reference points into speciesEntry, or to a shared null when there is no title, so it lasts
// only as long as that entry is left in place.
const Json& evoTitle(Json& speciesEntry) {
  static const Json none;
  const auto found = speciesEntry.is_object() ? speciesEntry.find("evo_title") : speciesEntry.end();
  if (found == speciesEntry.end()) return none;
  // Once decoded the title is an object, so later calls skip this step. Text that does not parse
  // to an object is left as it is and returned as a string.
  if (found->is_string())
    if (auto decoded = json::parse(found->get<std::string>()); decoded && decoded->is_object())
      *found = std::move(*decoded);
  return *found;
}

}  // namespace evo_records
