#pragma once
// Readers and local patches of the item records the server owns: the item
// catalog, the owned items and eggs, the currencies (items too), a shop's
// offer and the player's bought counts. Both owned maps are JSON objects, so
// their keys are the ids' decimal text, as the catalog's are.
#include <optional>
#include <string>
#include <string_view>

#include "platform/json.h"

namespace item_records {

// Items with a fixed role.
inline constexpr long long dAroz = 16;
inline constexpr long long roduv = 17;
inline constexpr long long dIvuz = 407;
inline constexpr long long essence = 249;        // a duel's essence drop
inline constexpr long long xpBoost = 287;        // its custom_data.time is every boost's length
inline constexpr long long healStation = 303;    // set up where the player stands
inline constexpr long long leagueBadge = 363;    // the league panel's badge
inline constexpr long long incubator = 364;      // never used up; busy while its hatchTime lies ahead
inline constexpr long long incubatorOnce = 365;  // used up by one egg
inline constexpr long long incubatorFast = 366;  // used up by one egg, halves the incubation

// A field of a server record; null when absent or when the record is no object.
const Json& field(const Json& record, std::string_view key);
// The id's decimal text; nothing for an id that is not a whole number.
std::optional<std::string> idText(const Json& itemId);
// The catalog entry, the owned record, an owned egg by its inventory id; nullptr when absent.
const Json* catalogEntry(const Json& itemId);
Json* owned(const Json& itemId);
const Json* egg(const Json& inventoryId);
// The entry's `category`, empty when the item is unknown.
std::string category(const Json& itemId);
// The `type` of the entry's `custom_data` ("hp", "en", "xp", ...), empty when it has none.
std::string type(const Json& itemId);
// Clothes, hats and accessories, which stand for avatar parts.
bool isWearable(const std::string& category);
// The avatar part a wearable or style item stands for (`customization_id`
// of its `custom_data`); null when it names none.
Json partId(const Json& itemId);
// The item's downloaded icon "world/item/<id>.png" in the documents
// folder; nothing, with a console line, when it is not there.
std::optional<std::string> iconFile(const Json& itemId);
// The owned quantity, 0 without a record; a currency's balance.
long long quantity(const Json& itemId);
inline long long balance(long long currency) {
  return quantity(currency);
}

// What a shop asks for an item: the last entry of `items` that names it.
struct ShopPrice {
  long long currency = dAroz;
  long long price = 0;
  bool operator==(const ShopPrice&) const = default;
};
std::optional<ShopPrice> shopPrice(const Json& shopData, const Json& itemId);
// The most units one player may buy (the second element of its `limits`
// entry, a number or numeric text); nothing for an unlimited item.
std::optional<long long> limit(const Json& shopData, const Json& itemId);
// The units the player bought in that shop, from `shop_limits` of `misc`;
// a "rotator" shop keeps them as the third element inside its own `limits`.
long long bought(const Json& shopData, const Json& itemId);
// The maximum less the units bought, never below 0; nothing when unlimited.
std::optional<long long> remaining(const Json& shopData, const Json& itemId);

// The units of an item locked for trading in `untradeableData`: for good,
// and for 72 hours after a purchase (summed over its entries).
struct TradeLocks {
  long long permanent = 0;
  long long temporary = 0;
};
TradeLocks tradeLocks(const Json& untradeableData, const Json& itemId);

// ---- local changes after a successful reply ----

// Raises the owned quantity, or makes the record {item_id, quantity}.
void add(const Json& itemId, long long units);
// Lowers the owned quantity; a record at 0 or below leaves the map.
void take(const Json& itemId, long long units);
// Pays unit price times units in a currency, taken as units are.
void pay(long long currency, long long unitPrice, long long units);
// Counts units bought of a limited item against the player: a "rotator"
// keeps them in its own `limits` entry, any other shop under its id.
void addBought(const Json& shopData, const Json& shopId, const Json& itemId, long long units);

}  // namespace item_records
