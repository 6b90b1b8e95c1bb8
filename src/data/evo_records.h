#pragma once
// Readers of the evo records the server owns: an owned evo (`evoData`) and
// the species, attack and ability catalogs. The records stay as the server
// sent them (fields no screen reads are kept); these functions only read.
#include <optional>
#include <string>
#include <string_view>

#include "platform/json.h"

namespace evo_records {

// The catalogs are keyed by the decimal text of the id: 12 and "12" find the
// entry under "12". Nothing for an id that is not a whole number, or unknown.
const Json* byId(const Json& catalog, const Json& id);
const Json* species(const Json& evoId);
const Json* attack(const Json& attackId);
const Json* ability(const Json& abilityId);
// The species entry of an owned evo (its `evo_id`), or nullptr.
const Json* speciesOf(const Json& evo);

// A name the screen holds for the record, else the evo's nickname when not
// empty, else its species' name (empty when the species is unknown).
std::string shownName(const Json& evo, std::string_view held = {});
// The evo's `variant`, else its species' `sprite_id`; nothing when neither
// is a whole number (image paths are built from it).
std::optional<long long> spriteId(const Json& evo);
// `hp_left`, else the full `hp`; 0 means knocked out.
double hpLeft(const Json& evo);
// The species evolves (`evo_at`), the evo stands one level below it and its
// experience fills a level (`xp` equals `next_lvl`, which must be above 0:
// the catch screen's records carry 0 there).
bool readyToEvolve(const Json& evo);
// Seconds the experience boost still runs at the server time `now`: item
// 287's `custom_data.time` minus the time since `xp_boost`; 0 without a boost.
// The boost runs while this is above 0.
double boostLeft(const Json& evo, double now);
// The same at the server time of the last keep-alive answer.
double boostLeft(const Json& evo);
// The evo's place in its species' evolution line: 1 for the first form, 2
// for the second, else 3; 0 when the species or its line is unknown.
int form(const Json& evo);

// A place of the storage's 10 boxes of 18: position = place + (box - 1) x 18.
inline constexpr int storageBoxes = 10;
inline constexpr int storageBoxPlaces = 18;
struct StoragePlace {
  int box = 0;    // 1 to 10
  int place = 0;  // 1 to 18
  bool operator==(const StoragePlace&) const = default;
};
// The storage position of a box place; nothing outside the boxes.
std::optional<int> storageIndex(StoragePlace place);
// The box place of a storage position 1 to 180; nothing otherwise.
std::optional<StoragePlace> storagePlace(long long storeIndex);

// The species' pedia title: an `evo_title` that came as the JSON text of a
// map is decoded in place on the first reading and stays decoded.
const Json& evoTitle(Json& speciesEntry);

}  // namespace evo_records
