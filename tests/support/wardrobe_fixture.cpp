// The fixture's wearables, clothing shops and the server's wardrobe desk.
#include "support/wardrobe_fixture.h"

#include <string>

#include "support/link_server.h"
#include "support/script_server.h"
#include "support/world.h"

namespace support {
namespace {

using I = WardrobeItems;

// Requests and shop offers carry item ids, while the player's customization record and
// catalogCustomization hold part ids, so this is added wherever one becomes the other: top hat
// item 874 is part 974.
constexpr long long partOffset = 100;

struct WearableRow {
  long long item;
  const char* name;
  const char* category;
  const char* subcategory;
  const char* gender;
};

// Item ids must be unique across this table and the styles, since addWardrobeRecords keys its
// records by them and a later row would replace an earlier one. Only accessories have a
// subcategory, the field that wearAccessory compares.
const WearableRow wearables[] = {
    {I::blueGlasses, "Blue Glasses", "accessoires", "glasses", "unisex"},
    {I::starGlasses, "Star Glasses", "accessoires", "glasses", "unisex"},
    {I::necklace, "Pearl Necklace", "accessoires", "necklaces", "unisex"},
    {I::backpack, "Canvas Backpack", "accessoires", "backpacks", "unisex"},
    {I::topHat, "Top Hat", "hat", "", "male"},
    {I::bonnet, "Lace Bonnet", "hat", "", "female"},
    {I::cap, "Sports Cap", "hat", "", "unisex"},
    {I::workShirt, "Work Shirt", "clothes", "", "male"},
    {I::dress, "Summer Dress", "clothes", "", "female"},
    {I::scarf, "Limited Scarf", "accessoires", "scarves", "unisex"},
    {I::firstShirt, "Striped Shirt", "clothes", "", "unisex"},
    {I::firstShirt + 1, "Denim Jacket", "clothes", "", "unisex"},
    {I::firstShirt + 2, "Wool Sweater", "clothes", "", "unisex"},
    {I::firstShirt + 3, "Rain Coat", "clothes", "", "unisex"},
    {I::beret, "Beret", "hat", "", "unisex"},
    {I::sunHat, "Sun Hat", "hat", "", "female"},
};

// Unlike a wearable, a style brings its own price and a list of colours, which may be empty.
struct StyleRow {
  long long item;
  const char* name;
  const char* category;
  const char* gender;
  long long price;
  Json colors;
};

const StyleRow styles[] = {
    {StyleItems::spikes, "Spikes", "hair", "male", 300, {"black", "brown"}},
    {StyleItems::bob,
     "Bob",
     "hair",
     "unisex",
     120,
     {"black", "brown", "blonde", "orange", "red", "blue", "pink"}},
    {StyleItems::braids, "Braids", "hair", "female", 80, {"blonde", "red"}},
    {StyleItems::goatee, "Goatee", "facialhair", "male", 60, {"black", "brown"}},
    {StyleItems::lipstick, "Lipstick", "makeup", "female", 40, Json::array()},
};

struct OwnedRow {
  long long item;
  long long quantity;
};

// The order matters: inventory ids are handed out row by row, so blueGlasses gets 300 and
// workShirt 307. A row inserted in the middle shifts the ids after it.
const OwnedRow owned[] = {
    {I::blueGlasses, 1}, {I::starGlasses, 1}, {I::necklace, 1}, {I::backpack, 1},
    {I::topHat, 3},      {I::bonnet, 1},      {I::cap, 5},      {I::workShirt, 1},
};

// Currency 16 is the standard world's D-Aroz; an offer in another currency passes its item id, as
// the cap's does with 407.
Json offer(long long item, long long price, long long currency = 16) {
  return {{"item", item}, {"price", price}, {"buyCurrency", currency}};
}

// A shop list at a flat 40 each, in the order given, which is the order the record keeps.
Json offers(std::initializer_list<long long> items) {
  Json list = Json::array();
  for (const long long item : items) list.push_back(offer(item, 40));
  return list;
}

// Catalog keys are decimal text, so the integer 970 is dumped to "970" to look it up. The result
// points into the world's own catalog, and is nullptr for a part the catalog lacks.
Json* subcategoryOf(World& world, const Json& partId) {
  Json& catalog = world.table("catalogCustomization");
  const std::string key = json::dump(partId);
  return catalog.contains(key) ? &catalog[key]["subcategory"] : nullptr;
}

// The server's choice: an accessory replaces the worn one of its subcategory.
Json wearAccessory(World& world, const Json& worn, const Json& partId) {
  // Works on a copy, so the player's record changes only when the caller stores the result; a worn
  // value that is no list counts as nothing worn.
  Json list = worn.is_array() ? worn : Json::array();
  const Json* kind = subcategoryOf(world, partId);
  for (Json& entry : list)
    if (kind != nullptr && subcategoryOf(world, entry) != nullptr && *subcategoryOf(world, entry) == *kind) {
      // The new part takes the old one's place in the list. With 970 (glasses) worn, 971 gives
      // [971]; 972, a necklace, then gives [971, 972]. Wearing the same accessory again replaces
      // it with itself, so it isn't listed twice.
      entry = partId;
      return list;
    }
  // Reached when no worn part shares the subcategory, or when the new part is not in the catalog.
  list.push_back(partId);
  return list;
}

// Changes the record first and builds the reply from it, so the accessories sent back are the ones
// stored.
Json updatePart(World& world, const Json& message) {
  Json& record = world.player()["customization"];
  const std::string category = json::getString(message, "category");
  const long long itemId = json::getInt(message, "item_id");
  const long long removed = json::getInt(message, "to_remove_item_id");
  if (category != "accessoires") {
    // Other categories hold a single part, so a new one simply overwrites the old. Item 0 takes
    // the part off and must stay 0: with the offset it would become part 100.
    record[category] = itemId == 0 ? 0 : itemId + partOffset;
    return {{"action", "updateCustomizationPart"}};
  }
  if (itemId != 0) {
    record["accessoires"] = wearAccessory(world, record["accessoires"], itemId + partOffset);
  } else {
    // No item to wear means one is taken off: removing 872 drops part 972 and keeps the rest in
    // order. An entry that is no integer reads as 0 and is kept when a wearable's id is removed.
    Json kept = Json::array();
    for (const Json& part : json::asList(record["accessoires"]))
      if (json::asInteger(part).value_or(0) != removed + partOffset) kept.push_back(part);
    record["accessoires"] = kept;
  }
  return {{"action", "updateCustomizationPart"}, {"accessoires", record["accessoires"]}};
}

}  // namespace

Json hairdresserShopRecord() {
  Json items = Json::array();
  // The price is the row's own, the same number addWardrobeRecords writes as the item's
  // "buyPrice"; the item's plain "price" is 100 for every style.
  for (const StyleRow& row : styles) items.push_back(offer(row.item, row.price));
  return {{"shop_id", ClothingShops::hairdresser}, {"shop_type", "normal"}, {"items", items}};
}

Json clothingShopRecord(long long storeId) {
  using S = ClothingShops;
  switch (storeId) {
    case S::hatFirst:
      return {{"shop_id", storeId},
              {"shop_type", "normal"},
              {"items", offers({I::topHat, I::blueGlasses, I::workShirt, I::firstShirt, I::firstShirt + 1,
                                I::necklace, I::cap})}};
    case S::eightLong:
      return {{"shop_id", storeId},
              {"shop_type", "normal"},
              {"items", offers({I::workShirt, I::firstShirt, I::firstShirt + 1, I::firstShirt + 2,
                                I::firstShirt + 3, I::dress, I::topHat, I::starGlasses})}};
    case S::hats:
      return {{"shop_id", storeId},
              {"shop_type", "normal"},
              {"items", offers({I::topHat, I::bonnet, I::cap, I::beret, I::sunHat})}};
    // The standard player holds 500 D-Aroz, enough for the scarf at 50 but far from the 900000
    // asked for the shirt. The limits are keyed by item id as text.
    case S::rotator:
      return {{"shop_id", storeId},
              {"shop_type", "rotator"},
              {"items", {offer(I::scarf, 50), offer(I::firstShirt + 3, 900000)}},
              {"limits", {{std::to_string(I::scarf), {I::scarf, 1, 0}}}}};
    // Serves prestige (34) and any id without a case, with the cap at 100 of currency 407. The
    // hairdresser's record comes from hairdresserShopRecord instead.
    default:
      return {{"shop_id", storeId}, {"shop_type", "normal"}, {"items", {offer(I::cap, 100, 407)}}};
  }
}

// Each row yields two records that point at each other: the part names its item in "item_id", and
// the item names its part in "custom_data". Both must use the same offset or the link breaks.
void addWardrobeRecords(World& world) {
  Json& catalog = world.table("catalogCustomization");
  Json& items = world.table("catalogItem");
  for (const WearableRow& row : wearables) {
    const long long part = row.item + partOffset;
    catalog[std::to_string(part)] = {{"customization_id", part},
                                     {"part_id", part},
                                     {"category", row.category},
                                     {"type", row.category},
                                     {"subcategory", row.subcategory},
                                     {"gender", row.gender},
                                     {"ver", 1},
                                     {"item_id", row.item},
                                     {"colors", Json::array()},
                                     {"top", false},
                                     {"back", false},
                                     {"cutoffhair", false}};
    items[std::to_string(row.item)] = {{"item_id", row.item},
                                       {"item_name", row.name},
                                       {"category", row.category},
                                       {"price", 100},
                                       {"description", {{"EN-US", "Something to wear."}}},
                                       {"custom_data", {{"customization_id", part}}}};
  }
  // Styles get the same pair of records, but with their colours filled in, no subcategory and a
  // "buyPrice" beside the part id.
  for (const StyleRow& row : styles) {
    const long long part = row.item + partOffset;
    catalog[std::to_string(part)] = {{"customization_id", part},
                                     {"part_id", part},
                                     {"category", row.category},
                                     {"type", row.category},
                                     {"subcategory", ""},
                                     {"gender", row.gender},
                                     {"ver", 1},
                                     {"item_id", row.item},
                                     {"colors", row.colors},
                                     {"top", false},
                                     {"back", false},
                                     {"cutoffhair", false}};
    items[std::to_string(row.item)] = {
        {"item_id", row.item},
        {"item_name", row.name},
        {"category", row.category},
        {"price", 100},
        {"description", {{"EN-US", "A style."}}},
        {"custom_data", {{"customization_id", part}, {"buyPrice", row.price}}}};
  }
  // The rows are appended to what the player already has, so the inventory must be a list by now;
  // ids from 300 keep clear of the low ones standardPlayer uses.
  Json& inventory = world.player()["inventory"];
  long long inventoryId = 300;
  for (const OwnedRow& row : owned)
    inventory.push_back({{"item_id", row.item}, {"inventory_id", inventoryId++}, {"quantity", row.quantity}});
}

void addWardrobeScripts(ScriptServer& scripts) {
  // The hairdresser breaks the keeper rule by one: 35 + 60 - 1 = 94, directly after the clothing
  // keepers 90 to 93.
  scripts.add(ClothingShops::hairdresser + ClothingShops::keeperOffset - 1,
              {.nodes = {{.step = {{"action", "specialNpc"},
                                   {"actionType", "Hairdresser"},
                                   {"storeId", ClothingShops::hairdresser},
                                   {"shopData", hairdresserShopRecord()},
                                   {"onSelectBranch", "paid"}},
                          .waits = true}}});
  // Relies on the store ids 30 to 33 being consecutive. It stops before prestige, whose keeper
  // would be 34 + 60 = 94, the hairdresser's id.
  for (long long store = ClothingShops::hatFirst; store <= ClothingShops::rotator; ++store) {
    const Json step = {{"action", "specialNpc"},
                       {"actionType", "CustomizationShop"},
                       {"storeId", store},
                       {"shopData", clothingShopRecord(store)}};
    scripts.add(store + ClothingShops::keeperOffset, {.nodes = {{.step = step, .waits = true}}});
  }
}

// Both handlers hold the world by reference, so it must outlive them; each request reads and
// changes the player's record as it is at that moment.
void installWardrobeDesk(LinkServer& game, World& world) {
  game.on("updateCustomizationPart",
          [&world](Peer& peer, const Json& message) { peer.send(updatePart(world, message)); });
  game.on("changeLookHairdresser", [&world](Peer& peer, const Json& message) {
    Json& record = world.player()["customization"];
    // Fields missing from the message keep their stored value. Those present are stored exactly as
    // sent, without the part offset that updatePart adds, and the inventory is not charged here.
    for (const char* key : {"hair", "hair_color", "facialhair", "facialhair_color", "makeup"})
      if (message.contains(key)) record[key] = message[key];
    peer.send({{"action", "changeLookHairdresser"}, {"success", true}});
  });
}

}  // namespace support
