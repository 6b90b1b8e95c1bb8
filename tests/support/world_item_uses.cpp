// The fixture world's cases of the bag's item uses and the crafting bench:
// recipes against the standard player's items, the tiles that forbid item
// uses, and the player variation that owns what the uses need.
#include <string>
#include <utility>

#include "support/world.h"

namespace support {
namespace {

Json described(const std::string& text) {
  return {{"EN-US", text}, {"DE", text}, {"ES", text}, {"FR", text}, {"RU", text}};
}

Json need(int itemId, int quantity) {
  return {{"item_id", itemId}, {"quantity", quantity}};
}

void addRecipe(World& world, int id, const std::string& name, int resultId, Json ingredients) {
  world.addItem(id, name, "recipe");
  Json& entry = world.table("catalogItem")[std::to_string(id)];
  entry["custom_data"] = {{"item_id", resultId}, {"ingredients", std::move(ingredients)}};
  entry["description"] = described("What the bench makes of it.");
}

}  // namespace

void addItemUseRecords(World& world) {
  world.addItem(821, "Travel Kit", "collectible").addItem(822, "Star Shard", "collectible");
  world.addItem(824, "Pebble Charm", "collectible");
  // Against the withItemUses player: Super Potions present (3), pebbles short (7 of 9), shards absent.
  addRecipe(world, 820, "Travel Kit Recipe", 821, {need(2, 1), need(30, 9), need(822, 1)});
  addRecipe(world, 823, "Pebble Charm Recipe", 824, {need(30, 2), need(2, 1)});
  // Beside each other on the bottom row of map 1, where nobody walks.
  world.addTilePart(1, 27, 19, "noItems").addTilePart(1, 28, 19, "blockHealStation");
}

World& World::addTilePart(int mapId, int x, int y, const std::string& type) {
  Json& parts = table("mapParts")[std::to_string(mapId)];
  const int part = static_cast<int>(parts["parts"].size()) + 1;
  parts["parts"][std::to_string(part)] = {{"custom_data", {{"type", type}}}};
  parts["coordinates"][std::to_string(y)][std::to_string(x)].push_back(part);
  return *this;
}

World& World::withItemUses() {
  Json hurt = userData["partyRes"][0];
  hurt.update({{"unique_id", 620},
               {"hp", 100},
               {"hp_left", 20},
               {"xp", 60},
               {"next_lvl", 60},
               {"xp_boost", 0},
               {"store_index", 6},
               {"st_public_id", 7620},
               {"nickname", ""}});
  userData["partyRes"].push_back(std::move(hurt));
  for (Json& row : userData["inventory"])
    if (row["item_id"] == 17) row["quantity"] = 150;
  const std::pair<int, int> owned[] = {{21, 3},  {365, 3}, {366, 1}, {42, 1},
                                       {820, 1}, {823, 1}, {5, 2},   {303, 1}};
  int inventoryId = 200;
  for (const auto& [itemId, quantity] : owned)
    userData["inventory"].push_back(
        {{"item_id", itemId}, {"inventory_id", inventoryId++}, {"quantity", quantity}});
  return *this;
}

}  // namespace support
