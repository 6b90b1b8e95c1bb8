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
#include "scene/battle/attacks/attacks.h"
#include "scene/battle/battle.h"
#include "scene/battle/battle_screen.h"
#include "scene/battle/buttons/buttons.h"
#include "scene/battle/duel_view.h"
#include "scene/battle/stats/monBar.h"
#include "scene/battle/vivo/vivo.h"

namespace {

// Comes out of the portal again each time it has come out.
void showForEver(vivo& sprite) {
  // The group is made visible and the image hidden before each new start, so every round begins
  // from the same state whatever the last one left. The callback holds the sprite by reference: it
  // must outlive every frame that is stepped.
  sprite.group->alpha = 1;
  sprite.image->alpha = 0;
  sprite.portalShow([&sprite] { showForEver(sprite); });
}

// Sprites and bars are built into the groups of one battle screen and set going before the loop,
// which then only steps the runtime and moves the swap timer.
void BM_BattleFrameOfTwoEvosInPortalsAndTwoBars(benchmark::State& state) {
  platform::Runtime& rt = platform::resetRuntime();
  platform::resetServices();
  resetData();
  call_fonts::load();
  Data& d = data();
  d.playerData = {{"misc", {{"user_name", "Tester"}}}, {"preferences", {{"user_language", "EN-US"}}}};
  d.evoCatalog = {{"1", {{"evo_id", 1}, {"sprite_id", 101}}}, {"2", {{"evo_id", 2}, {"sprite_id", 102}}}};
  // The second evo has no hp left, so each bar is given a party with one evo standing and one
  // down.
  const Json party = Json::array({{{"evo_id", 1}, {"hp_left", 20}}, {{"evo_id", 2}, {"hp_left", 0}}});
  const DuelView view{.duel = {{"backgroundEnvironment", "grass"}}, .playerActorId = 1, .opponentActorId = 2};
  battle_screen::Layers screen = battle_screen::buildBattleScreen(view, false);
  auto own = vivo::create({.trainer = "player", .party = party}, screen.playerEvoGroup.get());
  auto other = vivo::create({.trainer = "enemy", .party = party}, screen.enemyEvoGroup.get());
  // The bars get the address of the party, not a copy made here, so the party is declared before
  // them and stays until they are gone.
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
    // The value runs from 1 to 599, falls to 0 and starts over, so the timer bar has a new value
    // in every frame.
    ownBar->updateSwapTimerBar(600, ++frame % 600);
  }
  reportLoadAverage(state);
  // Taken down from the inside out: bars and sprites go before the screen whose groups they were
  // created in, and the runtime goes last.
  ownBar.reset();
  otherBar.reset();
  own.reset();
  other.reset();
  screen = {};
  platform::resetServices();
  platform::resetRuntime();
}
BENCHMARK(BM_BattleFrameOfTwoEvosInPortalsAndTwoBars)->Unit(benchmark::kMicrosecond);

// A wild duel's screen opened by the battle module with both evos on the
// field, the sun and the heat layer, both panels with effect icons, the
// four attack buttons and the camera's sway.
void BM_BattleFrameOfAFightWithTheSunTheHeatAndTheCommands(benchmark::State& state) {
  // Unlike the benchmark above, this one builds no sprite or panel itself: it writes a duel into
  // the shared data and lets the battle module open it.
  platform::Runtime& rt = platform::resetRuntime();
  platform::resetServices();
  resetData();
  call_fonts::load();
  Data& d = data();
  d.evoCatalog = {{"1", {{"evo_id", 1}, {"sprite_id", 101}}}, {"4", {{"evo_id", 4}, {"sprite_id", 104}}}};
  // The ids 1 to 4 are those in each evo's attack_pool, so every attack of the pool is found in
  // the catalog.
  for (int id = 1; id <= 4; ++id)
    d.attackCatalog[std::to_string(id)] = {
        {"attack_name", {{"EN-US", "Strike"}}}, {"dmg", 40}, {"en_cost", 10}};
  const Json effects = {{"trapped", {{"duration", 3}}}, {"heat", {{"charges", 2}}}};
  // Both evos differ only in their id and carry the same two effects, one with a duration and one
  // with charges.
  const auto evo = [&](int id) {
    return Json{{"evo_id", id},
                {"hp", 30},
                {"hp_left", 20},
                {"enLeft", 80},
                {"attack_pool", {1, 2, 3, 4}},
                {"effect", effects},
                {"boost", Json::object()}};
  };
  // The first user is the player's side with evo 1, the second the wild evo with id 4. The duel
  // and both actor ids are in place before the battle module is started.
  d.playerData = {{"misc", {{"user_name", "Tester"}}},
                  {"preferences", {{"user_language", "EN-US"}}},
                  {"duel",
                   {{"duelType", "wild"},
                    {"backgroundEnvironment", "arena"},
                    {"environment", {{"sun", true}, {"inferno", true}}},
                    {"user",
                     {{{"userId", "1"}, {"type", "human"}, {"party", {evo(1)}}, {"activeMonIndex", 0}},
                      {{"type", "evo"}, {"party", {evo(4)}}, {"activeMonIndex", 1}}}}}}};
  d.playerActorId = 1;
  d.opponentActorId = 2;
  battle::install();
  battle::startUp();
  battle::initDuel({{"initEvos", {1, 1}}, {"bothKo", false}});
  // Steps 300 frames outside the measured loop, 5 s at 60 a second, so that the opening of the
  // duel is not counted in the frame time.
  for (int i = 0; i < 300; ++i) rt.step();
  attacks::showEnvironment("sun");
  attacks::showEnvironment("inferno");
  buttons::checkFadeIn();
  battle::swayCamera();
  for (auto _ : state) rt.step();
  reportLoadAverage(state);
  // The battle is closed while the services and the runtime it was started on still exist.
  battle::close();
  platform::resetServices();
  platform::resetRuntime();
}
BENCHMARK(BM_BattleFrameOfAFightWithTheSunTheHeatAndTheCommands)->Unit(benchmark::kMicrosecond);

}  // namespace
