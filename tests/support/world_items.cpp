// The fixture world's items, avatar parts and titles for the item screens:
// one item of every kind and fixed role, wearables for each slot and
// gender, eggs in an incubator, a record at 0, and the tunables of the join
// reply that the item and avatar screens read.
#include <vector>

#include "support/world.h"

namespace support {
namespace {

// Gives the same text in five languages, so a screen shows it whichever of them is chosen.
Json described(const std::string& text) {
  return {{"EN-US", text}, {"DE", text}, {"ES", text}, {"FR", text}, {"RU", text}};
}

// One catalog item; `addItemRecords` copies the fields into the table and adds a price of 100.
// Prices particular to an item, such as `sellPrice`, travel inside `customData`.
struct ItemRow {
  int id;
  const char* name;
  const char* category;
  Json customData;
  const char* description;
};

// Parts 710 to 717; the item of a wearable is its part's id less 100.
struct PartRow {
  // Besides naming the part, the id picks its item name in `addParts`, so the ids from 710 on must
  // stay without gaps.
  int id;
  const char* category;
  const char* subcategory;
  const char* gender;
  Json flags;
};

// The last field lists just what differs from the defaults in `addParts`: part 717 sets its
// colours and `back`, and keeps `top` and `cutoffhair` false.
const PartRow parts[] = {
    {710, "clothes", "", "male", {{"top", true}}},
    {711, "hat", "", "unisex", {{"cutoffhair", true}}},
    {712, "accessoires", "glasses", "unisex", Json::object()},
    {713, "accessoires", "glasses", "female", Json::object()},
    {714, "accessoires", "necklaces", "unisex", Json::object()},
    {715, "accessoires", "backpacks", "male", Json::object()},
    {716, "facialhair", "", "male", {{"colors", {"brown", "black"}}}},
    {717, "hair", "", "female", {{"colors", {"brown", "blonde"}}, {"back", true}}},
};

// The rows are built on the first call and shared by later ones. Some refer to each other by id:
// recipe 42 makes item 2 from two of item 30 and one of item 43, and the styles 620 and 621 name
// parts 717 and 716 in `customization_id`. Change such ids together.
const std::vector<ItemRow>& itemRows() {
  static const std::vector<ItemRow> rows = {
      {2, "Super Potion", "health", {{"type", "hp"}}, "Restores 50 HP of one Duv."},
      {3, "Revive", "health", {{"type", "reviver"}}, "Wakes a knocked-out Duv."},
      {4, "Energy Drink", "health", {{"type", "en"}}, "Restores energy."},
      {5, "Focus Tea", "health", {{"type", "xp"}}, "Starts an XP boost."},
      {303, "Heal Station", "health", {{"type", "healstation"}}, "Sets up a heal station."},
      {20, "Capture Ball", "capture", Json::object(), "Catches a wild Duv."},
      {21, "Lucky Sphere", "sphere", Json::object(), "Open it for a surprise."},
      {93, "Spotted Egg", "egg", {{"evoId", 2}, {"breedTime", 172800}}, "Something moves inside."},
      {94, "Striped Egg", "egg", {{"evoId", 3}, {"breedTime", 172800}}, "It is warm."},
      {30, "Shiny Pebble", "collectible", {{"sellPrice", 25}}, "Traders like it."},
      {43, "Herb", "collectible", {{"sellPrice", 5}}, "Grows by the path."},
      {42,
       "Tonic Recipe",
       "recipe",
       {{"item_id", 2},
        {"ingredients", {{{"item_id", 30}, {"quantity", 2}}, {{"item_id", 43}, {"quantity", 1}}}}},
       "Two pebbles and a herb make a Super Potion."},
      {530, "Old Key", "special", Json::object(), "Opens something, somewhere."},
      {540, "Secret Note", "hidden", Json::object(), "Nobody may read it."},
      {363, "League Badge", "special", Json::object(), "Shows the league you reached."},
      {364, "Incubator", "special", Json::object(), "Keeps an egg warm, again and again."},
      {365, "Simple Incubator", "special", Json::object(), "Keeps one egg warm."},
      {366, "Fast Incubator", "special", Json::object(), "Keeps one egg warm and halves the wait."},
      {550, "Grand Lantern of the Old Harbour", "special", Json::object(),
       "Its light reached the far shore. Its keeper counted the ships, named the storms and wrote "
       "each name in the harbour book, page after page, for forty years."},
      {620, "Short Cut", "hair", {{"customization_id", 717}, {"buyPrice", 200}}, "A style."},
      {621, "Full Beard", "facialhair", {{"customization_id", 716}, {"buyPrice", 150}}, "A beard."},
  };
  return rows;
}

void addParts(World& world) {
  Json& catalog = world.table("catalogCustomization");
  Json& items = world.table("catalogItem");
  for (const PartRow& part : parts) {
    const int itemId = part.id - 100;
    // Category and type carry the same value, so code that reads either name finds it.
    Json entry = {{"customization_id", part.id},
                  {"part_id", part.id},
                  {"category", part.category},
                  {"type", part.category},
                  {"subcategory", part.subcategory},
                  {"gender", part.gender},
                  {"ver", 1},
                  {"item_id", itemId},
                  {"colors", Json::array()},
                  {"top", false},
                  {"back", false},
                  {"cutoffhair", false}};
    // The flags are merged after the defaults, so they win: part 716 replaces the empty colour
    // list with brown and black.
    entry.update(part.flags);
    catalog[std::to_string(part.id)] = std::move(entry);
    // This check also guards the name lookup below: the six names cover 710 to 715, and 716 would
    // read past the end.
    if (part.id >= 716) continue;  // the style parts have their items below
    const char* names[] = {"Sailor Shirt", "Straw Hat",      "Round Glasses",
                           "Cat Glasses",  "Shell Necklace", "Hiking Pack"};
    // Item and part point at each other: part 711 has `item_id` 611, and item 611, the Straw Hat,
    // has `customization_id` 711.
    items[std::to_string(itemId)] = {{"item_id", itemId},
                                     {"item_name", names[part.id - 710]},
                                     {"category", part.category},
                                     {"price", 100},
                                     {"description", described("Something to wear.")},
                                     {"custom_data", {{"customization_id", part.id}}}};
  }
}

}  // namespace

// Catalog entries are assigned by key, so a second call would overwrite them with the same values,
// but the inventory rows are appended and would appear twice.
void addItemRecords(World& world) {
  Json& items = world.table("catalogItem");
  for (const ItemRow& row : itemRows())
    items[std::to_string(row.id)] = {
        {"item_id", row.id}, {"item_name", row.name},         {"category", row.category},
        {"price", 100},      {"custom_data", row.customData}, {"description", described(row.description)}};
  addParts(world);
  // Sets the text alone and leaves other fields of title 1 as they are, while title 4 is written
  // as a whole.
  world.extras()["catalogUserTitle"]["1"]["title_text"] = "Newcomer";
  world.extras()["catalogUserTitle"]["4"] = {{"title_id", 4}, {"title_text", "Egg Whisperer"}};
  world.extras()["solariumPrice"] = 500;
  world.extras()["nameChangePrice"] = 1000;
  Json& inventory = world.player()["inventory"];
  // The rows depend on each other and on other fixtures. Egg 93 names incubator 364 and shares its
  // `hatchTime`, so the two must change together; egg 94 has empty data and is in no incubator.
  // The 3 potions and 7 pebbles decide which recipes of the item-use cases can be made: one needs
  // 9 pebbles and falls short, another needs 2. Item 611 is the wearable that `addParts` creates.
  const Json rows = Json::array({
      {{"item_id", 407}, {"inventory_id", 10}, {"quantity", 1200}},
      {{"item_id", 2}, {"inventory_id", 11}, {"quantity", 3}},
      {{"item_id", 4}, {"inventory_id", 12}, {"quantity", 0}},
      {{"item_id", 30}, {"inventory_id", 13}, {"quantity", 7}},
      {{"item_id", 364}, {"inventory_id", 14}, {"quantity", 1}, {"custom_data", {{"hatchTime", 1767427200}}}},
      {{"item_id", 93},
       {"inventory_id", 15},
       {"custom_data",
        {{"hatchTime", 1767427200}, {"incubatorId", 364}, {"public_id_1", 7001}, {"public_id_2", 7002}}}},
      {{"item_id", 94}, {"inventory_id", 16}, {"custom_data", Json::object()}},
      {{"item_id", 611}, {"inventory_id", 17}, {"quantity", 1}},
  });
  // Appending keeps whatever the player already owns; the inventory ids 10 to 17 stay below those
  // from 200 on that `withItemUses` hands out.
  for (const Json& row : rows) inventory.push_back(row);
}

}  // namespace support
