// The item records' readers and the local patches after successful replies.
#include "data/item_records.h"

#include <algorithm>
#include <limits>

#include "data/data.h"
#include "platform/console.h"
#include "platform/files.h"

namespace item_records {
namespace {

namespace files = platform::files;

constexpr long long most = std::numeric_limits<long long>::max();
constexpr long long least = std::numeric_limits<long long>::min();

// Sums and products of server numbers stop at the ends of the range.
long long plus(long long a, long long b) {
  // A sum can only overflow when both operands have the same sign, so the sign of b tells which
  // end was passed.
  long long sum = 0;
  return __builtin_add_overflow(a, b, &sum) ? (b > 0 ? most : least) : sum;
}

long long times(long long a, long long b) {
  long long product = 0;
  // An overflowing product has no zero factor, so equal signs mean the upper end and different
  // signs the lower.
  return __builtin_mul_overflow(a, b, &product) ? ((a > 0) == (b > 0) ? most : least) : product;
}

const Json* byText(const Json& map, const Json& id) {
  const auto key = idText(id);
  return key ? json::find(map, *key) : nullptr;
}

// One shared null lets the readers return a reference even when nothing was found.
const Json& none() {
  static const Json nothing;
  return nothing;
}

const Json& fieldOf(const Json* record, std::string_view key) {
  const Json* value = record != nullptr ? json::find(*record, key) : nullptr;
  return value != nullptr ? *value : none();
}

// The list entry at a 1-based place as a whole number (numeric text too).
std::optional<long long> element(const Json& list, size_t place) {
  // The size is checked first, so a short list gives nothing instead of an access past its end.
  if (!list.is_array() || list.size() < place) return std::nullopt;
  return json::asInteger(list[place - 1]);
}

// The shop's `limits` entry of the item.
const Json& limitEntry(const Json& shopData, const Json& itemId) {
  const Json& limits = fieldOf(&shopData, "limits");
  const Json* entry = byText(limits, itemId);
  return entry != nullptr ? *entry : none();
}

}  // namespace

const Json& field(const Json& record, std::string_view key) {
  return fieldOf(&record, key);
}

std::optional<std::string> idText(const Json& itemId) {
  const auto number = json::asInteger(itemId);
  return number ? std::optional(std::to_string(*number)) : std::nullopt;
}

const Json* catalogEntry(const Json& itemId) {
  return byText(data().itemCatalog, itemId);
}

// Points at the live record in the inventory, so add and take change it in place. The pointer is
// no longer valid once the record is erased.
Json* owned(const Json& itemId) {
  const auto key = idText(itemId);
  Json& inventory = data().userInventory;
  if (!key || !inventory.is_object()) return nullptr;
  const auto found = inventory.find(*key);
  return found != inventory.end() ? &*found : nullptr;
}

const Json* egg(const Json& inventoryId) {
  return byText(data().userEggInventory, inventoryId);
}

std::string category(const Json& itemId) {
  const Json* entry = catalogEntry(itemId);
  return entry != nullptr ? json::getString(*entry, "category") : std::string();
}

std::string type(const Json& itemId) {
  const Json* entry = catalogEntry(itemId);
  const Json* custom = entry != nullptr ? json::find(*entry, "custom_data") : nullptr;
  return custom != nullptr ? json::getString(*custom, "type") : std::string();
}

bool isWearable(const std::string& category) {
  return category == "clothes" || category == "hat" || category == "accessoires";
}

// Each missing step gives null, which the next lookup accepts, so an unknown item or one without
// custom_data needs no check here.
Json partId(const Json& itemId) {
  const Json& custom = fieldOf(catalogEntry(itemId), "custom_data");
  return fieldOf(&custom, "customization_id");
}

std::optional<std::string> iconFile(const Json& itemId) {
  const auto id = idText(itemId);
  const auto folder = files::path(platform::Folder::documents, "world/item");
  // The path is built only when both the id and the documents folder are known; otherwise the call
  // ends in the console line below.
  const auto file =
      id && folder ? files::join(*folder, *id + ".png", platform::NameKind::single) : std::nullopt;
  if (file && files::isFile(*file)) return file->string();
  platform::console::print("Missing image: world/item/" + id.value_or(json::dump(itemId)) + ".png");
  return std::nullopt;
}

long long quantity(const Json& itemId) {
  const Json* record = owned(itemId);
  return record != nullptr ? json::getInt(*record, "quantity") : 0;
}

std::optional<ShopPrice> shopPrice(const Json& shopData, const Json& itemId) {
  const auto wanted = json::asInteger(itemId);
  std::optional<ShopPrice> last;
  if (!wanted) return last;
  // The loop runs on after a match, so a later offer for the same item replaces an earlier one.
  // Since wanted holds a number here, an offer without a readable item cannot match.
  for (const Json* offer : json::listed(fieldOf(&shopData, "items")))
    if (json::asInteger(fieldOf(offer, "item")) == wanted)
      last = ShopPrice{.currency = json::getInt(*offer, "buyCurrency", dAroz),
                       .price = json::getInt(*offer, "price")};
  return last;
}

std::optional<long long> limit(const Json& shopData, const Json& itemId) {
  return element(limitEntry(shopData, itemId), 2);
}

long long bought(const Json& shopData, const Json& itemId) {
  const Json& shopLimits = fieldOf(&fieldOf(&data().playerData, "misc"), "shop_limits");
  const Json* ofShop = byText(shopLimits, fieldOf(&shopData, "shop_id"));
  if (ofShop == nullptr) return 0;
  // The player's saved rotator data has the same limits layout as the shop itself, so limitEntry
  // reads both. For a saved entry [1, 5, 2], the units bought are 2.
  if (json::getString(shopData, "shop_type") == "rotator")
    return element(limitEntry(fieldOf(ofShop, "shopData"), itemId), 3).value_or(0);
  const Json* count = byText(*ofShop, itemId);
  return count != nullptr ? json::asInteger(*count).value_or(0) : 0;
}

std::optional<long long> remaining(const Json& shopData, const Json& itemId) {
  const auto maximum = limit(shopData, itemId);
  if (!maximum) return std::nullopt;
  // With a maximum of 5, 2 bought leaves 3 and 7 bought leaves 0. A negative count is treated as
  // 0, which also keeps the negation from overflowing.
  return std::max(0LL, plus(*maximum, -std::max(0LL, bought(shopData, itemId))));
}

TradeLocks tradeLocks(const Json& untradeableData, const Json& itemId) {
  const std::string key = idText(itemId).value_or("");
  TradeLocks held{.permanent =
                      json::getInt(json::getObject(untradeableData, "untradeableItemsPermanent"), key)};
  // An item can appear in several purchase entries, so their units are added up: 2 in one and 3 in
  // another lock 5.
  for (const Json& entry : json::asList(json::getArray(untradeableData, "untradeable72")))
    held.temporary += json::getInt(json::getObject(entry, "untradeable_items"), key);
  return held;
}

void addBought(const Json& shopData, const Json& shopId, const Json& itemId, long long units) {
  const auto shopKey = json::asString(shopId.is_null() ? field(shopData, "shop_id") : shopId);
  const auto itemKey = idText(itemId);
  if (!shopKey || !itemKey) return;
  Json& misc = data().playerData["misc"];
  // Each level of misc, shop_limits and shop is replaced by an empty object when it is anything
  // else, because the keyed writes that follow need an object.
  if (!misc.is_object()) misc = Json::object();
  Json& limits = misc["shop_limits"];
  if (!limits.is_object()) limits = Json::object();
  Json& ofShop = limits[*shopKey];
  if (!ofShop.is_object()) ofShop = Json::object();
  // Read before either write below, since the new count is this one plus the units.
  const long long before = bought(shopData, itemId);
  if (json::getString(shopData, "shop_type") != "rotator") {
    ofShop[*itemKey] = before + units;
    return;
  }
  // Starts from a copy of the shop's own entry, so its first two elements are carried into the
  // player's record. A shop entry [1, 5] is padded to [1, 5, 0], and with 2 units bought and none
  // before it is stored as [1, 5, 2]. shopData itself is not changed.
  Json entry = json::getObject(json::getObject(shopData, "limits"), *itemKey);
  if (!entry.is_array()) entry = Json::array();
  while (entry.size() < 3) entry.push_back(0);
  entry[2] = before + units;
  ofShop["shopData"]["limits"][*itemKey] = entry;
}

void add(const Json& itemId, long long units) {
  const auto key = idText(itemId);
  if (!key) return;
  // An existing record keeps its other fields; only its quantity changes.
  if (Json* record = owned(itemId)) {
    (*record)["quantity"] = plus(json::getInt(*record, "quantity"), units);
    return;
  }
  Json& inventory = data().userInventory;
  if (!inventory.is_object()) inventory = Json::object();
  inventory[*key] = {{"item_id", json::asInteger(itemId).value_or(0)}, {"quantity", units}};
}

void take(const Json& itemId, long long units) {
  Json* record = owned(itemId);
  if (record == nullptr) return;
  // The lowest long long has no positive counterpart, so its negation is replaced by the highest
  // value.
  const long long left = plus(json::getInt(*record, "quantity"), units == least ? most : -units);
  if (left > 0) {
    (*record)["quantity"] = left;
    return;
  }
  // Owning 3 and taking 5 gives -2, so the record goes. The key can be dereferenced because owned
  // has already found a record by it.
  data().userInventory.erase(*idText(itemId));
}

void pay(long long currency, long long unitPrice, long long units) {
  // The currency is an item id, so paying with one the player does not own changes nothing, and
  // spending the whole balance removes its record.
  take(currency, times(unitPrice, units));
}

}  // namespace item_records
