/*
 * Plays the game server's part in using items: healing, XP boosts, spheres, eggs and crafting. One
 * handler per action finds its rows in the caller's party and inventory, changes them in place and
 * sends an answer. The handlers hold those lists, the catalog and the player by reference, so one
 * message sees the effects of the last, and the caller must keep them alive as long as the
 * handlers. A request that cannot be met leaves the lists unchanged and gets a reply without a
 * result, or none at all, depending on the action.
 */
#include "support/item_use_server.h"

#include <algorithm>

#include "support/link_server.h"
#include "support/world.h"

namespace support {

namespace {

constexpr double potionHeal = 50;
// Added to now() to give the hatch time, so it is in the clock's unit.
constexpr double incubation = 3600;

// Returns the first match as a pointer into the list, which adding or erasing rows can invalidate.
// A null value matches nothing, so callers can pass the result of a failed lookup straight in.
Json* rowWhere(Json& list, std::string_view key, const Json* value) {
  if (value == nullptr) return nullptr;
  for (Json& row : list)
    if (row.is_object() && row.contains(key) && row[key] == *value) return &row;
  return nullptr;
}

// Adds to the item's existing row if there is one, so an item does not gain a second row here.
void give(Json& inventory, const Json& itemId, long long units) {
  if (Json* row = rowWhere(inventory, "item_id", &itemId)) {
    (*row)["quantity"] = json::getInt(*row, "quantity") + units;
    return;
  }
  inventory.push_back({{"item_id", itemId}, {"inventory_id", 2000 + inventory.size()}, {"quantity", units}});
}

long long owned(Json& inventory, const Json& itemId) {
  const Json* row = rowWhere(inventory, "item_id", &itemId);
  return row != nullptr ? json::getInt(*row, "quantity") : 0;
}

// A catalog key: the id's decimal text.
std::string keyOf(const Json& id) {
  // An id that is not an integer becomes "0".
  return std::to_string(json::asInteger(id).value_or(0));
}

// The heal station has no answer of its own: the push puts it on the map.
void placeHealStation(Peer& peer, Json& inventory, const Json& player, double now) {
  const Json station = healStationItem;
  // With no station in stock nothing is sent and nothing changes.
  if (owned(inventory, station) <= 0) return;
  takeItem(inventory, station);
  const Json spot = json::getObject(player, "localization");
  peer.send(
      {{"action", "spawnHealStation"},
       {"data", healStationRecord(playersStation, spot.value("user_id", Json()),
                                  json::getString(json::getObject(player, "misc"), "user_name"),
                                  static_cast<int>(json::getInt(spot, "x")),
                                  static_cast<int>(json::getInt(spot, "y")), static_cast<long long>(now))}});
}

}  // namespace

// Taking 1 from 3 leaves 2; taking 1 from 1 removes the row, which makes row pointers held by the
// caller invalid. An item that is not in the list is ignored.
void takeItem(Json& inventory, const Json& itemId, long long units) {
  Json* row = rowWhere(inventory, "item_id", &itemId);
  if (row == nullptr) return;
  (*row)["quantity"] = json::getInt(*row, "quantity") - units;
  if (json::getInt(*row, "quantity") <= 0)
    inventory.erase(std::remove(inventory.begin(), inventory.end(), *row), inventory.end());
}

Json sphereRewards() {
  return Json::array({{{"item_id", 43}, {"quantity", 2}}});
}

void installItemUseServer(LinkServer& game, Json& party, Json& inventory, const Json& catalog,
                          const Json& player, std::function<double()> now) {
  game.on("consumeHealthItem", [&party, &inventory, &catalog, &player, now](Peer& peer, const Json& message) {
    const Json itemId = message.value("item_id", Json());
    Json* evo = rowWhere(party, "unique_id", json::find(message, "unique_id"));
    // A station has no target in the party, so it must be recognised before the missing evo ends
    // the handler.
    if (evo == nullptr && itemId == healStationItem) return placeHealStation(peer, inventory, player, now());
    if (evo == nullptr) return;
    const std::string type =
        json::getString(json::getObject(json::getObject(catalog, keyOf(itemId)), "custom_data"), "type");
    const double hp = json::getNumber(*evo, "hp");
    const double left = json::getNumber(*evo, "hp_left");
    Json reply = {{"action", "consumeHealthItem"}};
    // A potion needs an evo that is hurt but not at 0; a reviver needs exactly 0. With hp 120, a
    // potion lifts 90 to 120, not 140, and a reviver gives 60. Otherwise the item is kept and the
    // reply has no "health".
    if ((type == "hp" && left > 0 && left < hp) || (type == "reviver" && left == 0)) {
      (*evo)["hp_left"] = type == "hp" ? std::min(hp, left + potionHeal) : hp / 2;
      takeItem(inventory, itemId);
      reply["health"] = {{"hp_left", (*evo)["hp_left"]}};
    }
    peer.send(reply);
  });
  game.on("consumeXpBoostItem", [&party, &inventory, now](Peer& peer, const Json& message) {
    Json* evo = rowWhere(party, "unique_id", json::find(message, "unique_id"));
    // An unknown evo counts as boosted, so both cases keep the item and answer with time 0.
    const bool boosted = evo == nullptr || json::getNumber(*evo, "xp_boost") > 0;
    if (!boosted) {
      (*evo)["xp_boost"] = now();
      takeItem(inventory, message.value("item_id", Json()));
    }
    peer.send({{"action", "consumeXpBoostItem"}, {"time", boosted ? 0 : now()}});
  });
  game.on("openSphere", [&inventory](Peer& peer, const Json& message) {
    takeItem(inventory, message.value("item_id", Json()));
    // The stock and the reply below both draw on sphereRewards(), so the client is told exactly
    // what was added.
    for (const Json& reward : sphereRewards()) give(inventory, reward["item_id"], reward["quantity"]);
    peer.send({{"action", "openSphere"}, {"result", {{"rewards", sphereRewards()}}}});
  });
  game.on("userBreedEgg", [&inventory, now](Peer& peer, const Json& message) {
    Json* incubator = rowWhere(inventory, "inventory_id", json::find(message, "incubatorInventoryId"));
    Json* egg = rowWhere(inventory, "inventory_id", json::find(message, "eggInventoryId"));
    if (incubator == nullptr || egg == nullptr) return peer.send({{"action", "userBreedEgg"}});
    // Copied, because takeItem below may erase the incubator's row. The egg is also written before
    // that, since an erase shifts the rows and would leave its pointer wrong.
    const Json incubatorId = (*incubator)["item_id"];
    const double hatchTime = now() + incubation;
    (*egg)["custom_data"]["hatchTime"] = hatchTime;
    (*egg)["custom_data"]["incubatorId"] = incubatorId;
    // Item 364 stays in the inventory and is marked with the hatch time; any other incubator loses
    // one unit.
    if (incubatorId == 364)
      (*incubator)["custom_data"] = {{"hatchTime", hatchTime}};
    else
      takeItem(inventory, incubatorId);
    peer.send({{"action", "userBreedEgg"},
               {"result",
                {{"incubatorId", incubatorId},
                 {"eggInventoryId", message["eggInventoryId"]},
                 {"hatchTime", hatchTime}}}});
  });
  game.on("userHatchEgg", [&inventory](Peer& peer, const Json& message) {
    const Json* eggId = json::find(message, "inventoryId");
    Json* egg = rowWhere(inventory, "inventory_id", eggId);
    if (egg == nullptr) return peer.send({{"action", "userHatchEgg"}});
    // Read out before the egg's row is erased in the next step.
    const Json incubatorId = json::getObject(*egg, "custom_data").value("incubatorId", Json());
    inventory.erase(std::remove(inventory.begin(), inventory.end(), *egg), inventory.end());
    const Json permanent = 364;
    // Looked up after the erase, as rows may have moved. Dropping its custom data removes the
    // hatch time set when incubation began.
    if (incubatorId == 364)
      if (Json* incubator = rowWhere(inventory, "item_id", &permanent)) incubator->erase("custom_data");
    peer.send(
        {{"action", "userHatchEgg"}, {"result", {{"eggInventoryId", *eggId}, {"incubatorId", incubatorId}}}});
  });
  game.on("craftItem", [&inventory, &catalog](Peer& peer, const Json& message) {
    const Json recipe = json::getObject(catalog, keyOf(message.value("recipe_id", Json())));
    const Json ingredients = json::getArray(json::getObject(recipe, "custom_data"), "ingredients");
    // All ingredients are checked before the first is taken, so a shortage of the last one cannot
    // use up the others.
    const bool enough = std::all_of(ingredients.begin(), ingredients.end(), [&inventory](const Json& need) {
      return owned(inventory, need.value("item_id", Json())) >= json::getInt(need, "quantity");
    });
    // A shortage gets no reply.
    if (!enough) return;
    for (const Json& need : ingredients) takeItem(inventory, need["item_id"], json::getInt(need, "quantity"));
    give(inventory, message.value("craftedItemId", Json()), 1);
    // Sends the whole inventory as it stands after the exchange, not just the changed rows.
    peer.send(
        {{"action", "craftItem"}, {"craftedItemId", message["craftedItemId"]}, {"inventory", inventory}});
  });
}

}  // namespace support
