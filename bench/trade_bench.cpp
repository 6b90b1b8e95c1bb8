// The trade screen's redraw on the null renderer: both offer panels drawn
// anew from a pair with all 16 slots filled (evos and items, the
// currencies grouped), as refreshData does it, plus one frame.
#include <benchmark/benchmark.h>

#include "evo_world.h"
#include "menu/trade/trade_panel.h"

namespace {

Json filledOffer(const std::string& opponentId) {
  Json items = Json::array();
  for (int slot = 1; slot <= 8; ++slot)
    items.push_back(slot % 2 == 0 ? Json{{"itemType", "item"}, {"itemId", 1}, {"quantity", slot}}
                                  : Json{{"itemType", "evo"},
                                         {"uniqueId", slot},
                                         {"evoData", {{{"unique_id", slot}, {"evo_id", 1 + slot % 3}}}}});
  return {{"opponentId", opponentId},
          {"onlineName", "Trader"},
          {"dcoin", 123456},
          {"roduv", 1200},
          {"items", items}};
}

void redrawBothOffers(benchmark::State& state) {
  platform::Runtime& runtime = evoWorld();
  data().playerData["misc"] = {{"user_id", "1001"}};
  platform::Group* screen = platform::newGroup(nullptr);
  const Json own = filledOffer("45");
  const Json hers = filledOffer("1001");
  const auto ownPanel = trade_panel::create({.side = trade_offers::Side::own}, own, *screen);
  const auto herPanel =
      trade_panel::create({.side = trade_offers::Side::partner, .xPosition = 100}, hers, *screen);
  for (auto _ : state) {
    ownPanel->clearReady();
    herPanel->clearReady();
    ownPanel->redraw(own);
    herPanel->redraw(hers);
    runtime.step();
  }
}
BENCHMARK(redrawBothOffers);

}  // namespace
