// The wardrobe's list and the hairdresser on the null renderer: the
// listing's setView of 200 owned wearables, and one style arrow step of the
// hairdresser (rows, price and preview rebuilt).
#include <benchmark/benchmark.h>

#include <string>

#include "data/data.h"
#include "menu/customization_new/panel_listing/panel_listing.h"
#include "menu/hairdresser/hairdresser.h"
#include "module/pixelFont/call_fonts.h"
#include "platform/runtime.h"

namespace {

// The catalog loop numbers hats and hair styles in one run: n 0 to 199 are hats, items 1000 to
// 1199, and n 200 to 219 are styles, items 1200 to 1219.
constexpr int wearables = 200;
constexpr int firstItem = 1000;
constexpr int styles = 20;

// Resets the runtime and the data before filling them, so each call starts from the same state
// whatever an earlier benchmark left behind.
platform::Runtime& dressedPlayer() {
  platform::Runtime& runtime = platform::resetRuntime();
  resetData();
  call_fonts::load();
  Data& d = data();
  d.scaleN = 2;
  d.contentWidth = 560;
  d.contentHeight = 400;
  d.resetDisplayInfo();
  // Replaces the whole object, so benchShop can only be added after this.
  d.playerData = {{"preferences", {{"user_language", "EN-US"}}},
                  {"customization",
                   {{"gender", "male"},
                    {"body_type", 1},
                    {"skin_color", 1},
                    {"mimic", 1},
                    {"hair", 0},
                    {"hair_color", "black"},
                    {"facialhair", 0},
                    {"makeup", 0},
                    {"accessoires", Json::array()}}}};
  Json offers = Json::array();
  for (int n = 0; n < wearables + styles; ++n) {
    const int item = firstItem + n;
    // The offset keeps customization ids (2000 to 2219) apart from item ids as long as fewer than
    // 1000 entries are made.
    const int part = item + 1000;
    const bool style = n >= wearables;
    const std::string category = style ? "hair" : "hat";
    d.customizationCatalog[std::to_string(part)] = {
        {"customization_id", part}, {"category", category},        {"gender", "unisex"}, {"ver", 1},
        {"item_id", item},          {"colors", {"black", "brown"}}};
    d.itemCatalog[std::to_string(item)] = {{"item_id", item},
                                           {"item_name", "Bench wearable " + std::to_string(n)},
                                           {"category", category},
                                           {"custom_data", {{"customization_id", part}, {"buyPrice", 50}}}};
    // Styles go on sale and hats into the inventory, so the player owns all 200 hats but none of
    // the styles.
    if (style)
      offers.push_back({{"item", item}, {"price", 50}, {"buyCurrency", 16}});
    else
      d.userInventory[std::to_string(item)] = {{"item_id", item}, {"inventory_id", item}, {"quantity", 1}};
  }
  d.playerData["benchShop"] = {{"items", offers}};
  return runtime;
}

void setViewOfTwoHundredWearables(benchmark::State& state) {
  platform::Runtime& runtime = dressedPlayer();
  // The empty callback keeps any commander work out of the timing.
  auto list =
      wardrobe::panel_listing::create({.setCommanderView = [](const Json&) {}}, *platform::newGroup(nullptr));
  for (auto _ : state) list->setView(1, "hat");
  // Read before the reset below, while the list still exists; it reports the rows left by the last
  // setView.
  state.counters["rows"] = static_cast<double>(list->rows.size());
  list.reset();
  runtime.step();
}
BENCHMARK(setViewOfTwoHundredWearables)->Unit(benchmark::kMillisecond);

void hairdresserArrowStep(benchmark::State& state) {
  platform::Runtime& runtime = dressedPlayer();
  // The offers come from the benchShop entry that dressedPlayer stores, so that call has to come
  // first.
  const std::shared_ptr<hairdresser> screen =
      hairdresser::create({.shopData = data().playerData["benchShop"]});
  // One screen serves all iterations, so building and removing it stay outside the timed loop.
  for (auto _ : state) screen->panel->stepStyle(1);
  screen->remove();
  runtime.step();
}
BENCHMARK(hairdresserArrowStep)->Unit(benchmark::kMillisecond);

}  // namespace
