// A battle frame on the null renderer: the battle screen with its background
// and grounds, both evo sprites coming out of their portals over and over,
// and both trainer bars with their texts.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "data/data.h"
#include "machine_load.h"
#include "module/pixelFont/call_fonts.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "scene/battle/battle_screen.h"
#include "scene/battle/duel_view.h"
#include "scene/battle/stats/monBar.h"
#include "scene/battle/vivo/vivo.h"

namespace {

// Comes out of the portal again each time it has come out.
void showForEver(vivo& sprite) {
  sprite.group->alpha = 1;
  sprite.image->alpha = 0;
  sprite.portalShow([&sprite] { showForEver(sprite); });
}

void BM_BattleFrameOfTwoEvosInPortalsAndTwoBars(benchmark::State& state) {
  platform::Runtime& rt = platform::resetRuntime();
  platform::resetServices();
  resetData();
  call_fonts::load();
  Data& d = data();
  d.playerData = {{"misc", {{"user_name", "Tester"}}}, {"preferences", {{"user_language", "EN-US"}}}};
  d.evoCatalog = {{"1", {{"evo_id", 1}, {"sprite_id", 101}}}, {"2", {{"evo_id", 2}, {"sprite_id", 102}}}};
  const Json party = Json::array({{{"evo_id", 1}, {"hp_left", 20}}, {{"evo_id", 2}, {"hp_left", 0}}});
  const DuelView view{.duel = {{"backgroundEnvironment", "grass"}}, .playerActorId = 1, .opponentActorId = 2};
  battle_screen::Layers screen = battle_screen::buildBattleScreen(view, false);
  auto own = vivo::create({.trainer = "player", .party = party}, screen.playerEvoGroup.get());
  auto other = vivo::create({.trainer = "enemy", .party = party}, screen.enemyEvoGroup.get());
  auto ownBar = monBar::create({.name = "<username></username>", .party = &party, .trainer = "player"},
                               screen.playerStatsGroup.get());
  auto otherBar =
      monBar::create({.name = "Rival", .party = &party, .trainer = "enemy"}, screen.enemyStatsGroup.get());
  for (monBar* bar : {ownBar.get(), otherBar.get()}) {
    bar->uncover(1);
    bar->showReady();
    bar->fade("in");
  }
  showForEver(*own);
  showForEver(*other);

  int frame = 0;
  for (auto _ : state) {
    rt.step();
    ownBar->updateSwapTimerBar(600, ++frame % 600);
  }
  reportLoadAverage(state);
  ownBar.reset();
  otherBar.reset();
  own.reset();
  other.reset();
  screen = {};
  platform::resetServices();
  platform::resetRuntime();
}
BENCHMARK(BM_BattleFrameOfTwoEvosInPortalsAndTwoBars)->Unit(benchmark::kMicrosecond);

}  // namespace
