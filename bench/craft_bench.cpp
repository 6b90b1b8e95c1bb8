// The crafting bench on the null renderer: the recipe list of 100 owned
// recipes rebuilt after a craft, and the commander showing a recipe with
// its ingredients counted.
#include <benchmark/benchmark.h>

#include <string>

#include "evo_world.h"
#include "menu/craft/craft.h"

namespace {

// Also the distance from a recipe's id to the id of the item it makes.
constexpr int recipes = 100;
constexpr int firstRecipe = 1000;

// 100 recipes, each making its own item of three ingredients, one short.
platform::Runtime& workshop() {
  // menuGround() resets the runtime and the data, so it has to run before anything is filled in.
  platform::Runtime& runtime = menuGround();
  Data& d = data();
  d.playerData = {{"preferences", {{"user_language", "EN-US"}}}};
  // The player holds 4 of each ingredient while a recipe asks for 2, 4 and 5, so the first two are
  // covered, the second exactly, and the third is one short.
  for (int ingredient = 1; ingredient <= 3; ++ingredient) {
    const std::string key = std::to_string(ingredient);
    d.itemCatalog[key] = {{"item_id", ingredient}, {"item_name", "Part " + key}, {"category", "collectible"}};
    d.userInventory[key] = {{"item_id", ingredient}, {"inventory_id", ingredient}, {"quantity", 4}};
  }
  // Recipes take ids 1000 to 1099 and their products 1100 to 1199, so the two ranges never meet
  // each other or the ingredients 1 to 3. Recipe 1007, for example, makes item 1107.
  for (int id = firstRecipe; id < firstRecipe + recipes; ++id) {
    const std::string key = std::to_string(id);
    const std::string made = std::to_string(id + recipes);
    d.itemCatalog[made] = {{"item_id", id + recipes},
                           {"item_name", "Made " + made},
                           {"category", "collectible"},
                           {"description", {{"EN-US", "What the bench makes of recipe " + key + "."}}}};
    d.itemCatalog[key] = {{"item_id", id},
                          {"item_name", "Recipe " + key},
                          {"category", "recipe"},
                          {"custom_data",
                           {{"item_id", id + recipes},
                            {"ingredients",
                             {{{"item_id", 1}, {"quantity", 2}},
                              {{"item_id", 2}, {"quantity", 4}},
                              {{"item_id", 3}, {"quantity", 5}}}}}}};
    d.userInventory[key] = {{"item_id", id}, {"inventory_id", id}, {"quantity", 1}};
  }
  return runtime;
}

void reloadListOfAHundredRecipes(benchmark::State& state) {
  platform::Runtime& runtime = workshop();
  auto screen = craft::init();
  // The same screen is reused, so opening it stays out of the figure and only the rebuild of the
  // list is timed.
  for (auto _ : state) screen->list->reloadList();
  // The rows are counted while the screen is still up, since it is removed next.
  state.counters["rows"] = static_cast<double>(screen->list->rows.size());
  screen->remove();
  runtime.step();
}
BENCHMARK(reloadListOfAHundredRecipes)->Unit(benchmark::kMillisecond);

void commanderSetView(benchmark::State& state) {
  platform::Runtime& runtime = workshop();
  auto screen = craft::init();
  // front() needs a list that is not empty, which rests on workshop() having put the recipes into
  // both the catalog and the inventory.
  const recipeRecord shown = screen->recipeList.front();
  for (auto _ : state) screen->commander->setView(shown);
  state.counters["ingredients"] = static_cast<double>(screen->commander->ingredients.size());
  screen->remove();
  runtime.step();
}
BENCHMARK(commanderSetView)->Unit(benchmark::kMillisecond);

}  // namespace
