// The fixture's shops, their keepers and the server's till.
#include "support/shop_fixture.h"

#include <utility>

#include "support/link_server.h"
#include "support/script_server.h"
#include "support/wardrobe_fixture.h"
#include "support/world.h"

namespace support {
namespace {

// Prices are in item 16 unless a shop names another currency, as the crown's offer does with 407.
Json offer(long long item, long long price, long long currency = 16) {
  return {{"item", item}, {"price", price}, {"buyCurrency", currency}};
}

Json described(const std::string& text) {
  return {{"EN-US", text}, {"DE", text}};
}

struct ShopItemRow {
  long long id;
  const char* name;
  const char* category;
  Json customData;
};

}  // namespace

// Built afresh on each call and used twice: addShopScripts puts it in the step for the client and
// ShopDesk::purchase takes prices from it, so the two agree. A keeper id without a case gets the
// empty "sell" record, which has no offer to buy.
Json shopRecord(long long keeper) {
  using I = ShopItems;
  switch (keeper) {
    case ShopKeepers::bar:
      return {{"shop_id", keeper},
              {"shop_type", "bar"},
              {"items", {offer(I::juice, 5), offer(I::tea, 8), offer(I::cocoa, 12), offer(I::juice, 5)}}};
    case ShopKeepers::limited:
      return {{"shop_id", keeper},
              {"shop_type", "normal"},
              {"items", {offer(I::coin, 20), offer(2, 15), offer(I::ballPack, 50)}},
              {"limits", {{"703", {I::coin, "3"}}}}};
    case ShopKeepers::rotator:
      return {{"shop_id", keeper},
              {"shop_type", "rotator"},
              {"items", {offer(3, 30), offer(5, 40)}},
              {"limits", {{"3", {3, 2, 0}}}}};
    case ShopKeepers::prestige:
      return {
          {"shop_id", keeper}, {"shop_type", "normal"}, {"items", {offer(I::crown, 100, 407), offer(2, 10)}}};
    default:
      return {{"shop_id", keeper}, {"shop_type", "sell"}, {"items", Json::array()}};
  }
}

// Index 2 gives amount 2000, price "100 R" and ingame_price "100". The prices are text, and
// purchase reads ingame_price back as an integer.
Json exchangeOffer(long long index) {
  return {{"product_type", "DC"},
          {"index", index},
          {"amount", 1000 * index},
          {"price", std::to_string(50 * index) + " R"},
          {"ingame_price", std::to_string(50 * index)},
          {"ingame_amount", 1000 * index}};
}

void addShopRecords(World& world) {
  Json& items = world.table("catalogItem");
  const ShopItemRow rows[] = {
      {ShopItems::juice, "Berry Juice", "health", {{"type", "en"}}},
      {ShopItems::tea, "Mint Tea", "health", {{"type", "en"}}},
      {ShopItems::cocoa, "Hot Cocoa", "health", {{"type", "en"}}},
      {ShopItems::coin, "Lucky Coin", "collectible", {{"sellPrice", 10}}},
      {ShopItems::ballPack, "Ball Pack", "capture", Json::object()},
      {ShopItems::crown, "Paper Crown", "special", Json::object()},
  };
  for (const ShopItemRow& row : rows)
    items[std::to_string(row.id)] = {
        {"item_id", row.id},
        {"item_name", row.name},
        {"category", row.category},
        {"price", 100},
        {"custom_data", row.customData},
        {"description", described(std::string("A ") + row.name + " from the shop.")}};
  // Must follow the loop, which assigns each entry whole and would drop these fields. They make
  // one pack stand for five of item 20.
  items["704"].update({{"Bundle", true}, {"itemQuantity", 5}, {"itemId", 20}});
  // The outer key is the rotator keeper's id, and the inner "3" is the item its record limits.
  world.player()["misc"]["shop_limits"] = {{"72", {{"shopData", {{"limits", {{"3", {3, 2, 1}}}}}}}}};
}

const std::vector<KeeperPlace>& keeperPlaces() {
  static const std::vector<KeeperPlace> places = {{ShopKeepers::bar, 20},
                                                  {ShopKeepers::limited, 22},
                                                  {ShopKeepers::rotator, 24},
                                                  {ShopKeepers::prestige, 26},
                                                  {ShopKeepers::sell, 28}};
  return places;
}

void addShopScripts(ScriptServer& scripts) {
  // One id serves as actor, store and shop id, so a purchase naming that shop finds the same
  // record.
  for (const auto& [id, x] : keeperPlaces()) {
    Json step = {{"action", "specialNpc"},
                 {"actionType", "Shopkeeper"},
                 {"storeId", id},
                 {"shopData", shopRecord(id)}};
    if (id == ShopKeepers::sell) step["mode"] = "sell";
    // With a single node, an answer that matches its push ends the script.
    scripts.add(id, {.nodes = {{.step = step, .waits = true}}});
  }
}

// Keeps pointers, not copies: the world, the inventory array and this desk must outlive the
// handlers.
void ShopDesk::install(LinkServer& game, World& fixture, Json& inventory) {
  world = &fixture;
  rows = &inventory;
  game.on("purchaseItem", [this](Peer& peer, const Json& message) { peer.send(purchase(message)); });
  game.on("sellItem", [this](Peer& peer, const Json& message) { peer.send(sale(message)); });
}

Json* ShopDesk::row(std::string_view field, const Json& value) {
  for (Json& entry : *rows)
    if (const Json* found = json::find(entry, field); found != nullptr && *found == value) return &entry;
  return nullptr;
}

// Negative units are a payment. An item with no row gets a new one holding just `units`, and that
// push may move the other rows, so a pointer from row() must not be used after add.
void ShopDesk::add(long long itemId, long long units) {
  if (Json* owned = row("item_id", itemId)) {
    (*owned)["quantity"] = json::getInt(*owned, "quantity") + units;
    return;
  }
  rows->push_back({{"item_id", itemId}, {"inventory_id", nextInventoryId++}, {"quantity", units}});
}

Json ShopDesk::purchase(const Json& message) {
  const long long itemId = json::getInt(message, "item_id");
  const long long units = json::getInt(message, "quantity", 1);
  // Item 16 with an `index` is an exchange, not a shop offer: index 1 adds 1000 of item 16 and
  // takes 50 of item 17.
  if (itemId == 16 && json::find(message, "index") != nullptr) {
    const Json deal = exchangeOffer(json::getInt(message, "index"));
    add(16, json::getInt(deal, "ingame_amount"));
    add(17, -json::getInt(deal, "ingame_price"));
    return {{"action", "purchaseItem"}, {"success", true}};
  }
  const long long shopId = json::getInt(message, "shop_id");
  // Relies on the clothing shop ids forming one range, with hatFirst the lowest and prestige the
  // highest.
  const bool clothing = shopId >= ClothingShops::hatFirst && shopId <= ClothingShops::prestige;
  const Json shop = clothing ? clothingShopRecord(shopId) : shopRecord(shopId);
  for (const Json& entry : json::getArray(shop, "items")) {
    if (json::getInt(entry, "item") != itemId) continue;
    // The first matching offer settles the purchase, so the juice listed twice is charged once.
    // Two Ball Packs cost 50 * 2 = 100 of item 16 and add 5 * 2 = 10 of item 20, with no row for
    // the pack itself.
    add(json::getInt(entry, "buyCurrency", 16), -json::getInt(entry, "price") * units);
    const Json item = json::getObject(world->table("catalogItem"), std::to_string(itemId));
    if (json::has(item, "Bundle"))
      add(json::getInt(item, "itemId"), json::getInt(item, "itemQuantity") * units);
    else
      add(itemId, units);
    return {{"action", "purchaseItem"}, {"success", true}};
  }
  return {{"action", "purchaseItem"}, {"success", false}};
}

Json ShopDesk::sale(const Json& message) {
  // Reads and clears the flag in one step, so a single sale is refused, before its row is even
  // looked up.
  if (std::exchange(refuseSale, false))
    return {{"action", "sellItem"}, {"failReason", 2}, {"leftPossibleAmount", 40}};
  Json* sold = row("inventory_id", message.value("inventory_id", Json()));
  if (sold == nullptr) return {{"action", "sellItem"}, {"failReason", 0}};
  const long long units = json::getInt(message, "quantity", 1);
  const Json item =
      json::getObject(world->table("catalogItem"), std::to_string(json::getInt(*sold, "item_id")));
  (*sold)["quantity"] = json::getInt(*sold, "quantity") - units;
  // Four coins at a sellPrice of 10 bring 40 of item 16. This comes last because add may grow the
  // array and leave `sold` dangling.
  add(16, json::getInt(json::getObject(item, "custom_data"), "sellPrice") * units);
  return {{"action", "sellItem"}, {"success", true}};
}

}  // namespace support
