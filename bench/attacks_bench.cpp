// An attack frame on the null renderer: the inferno's and the heatwave's
// full-screen effects, the turning sun, the heat layer, three travelling
// attack sprites and six floating texts over the battle screen, each
// started again as it ends.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "data/data.h"
#include "machine_load.h"
#include "module/pixelFont/call_fonts.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "scene/battle/attacks/attacks.h"
#include "scene/battle/attacks/attacks_animations.h"
#include "scene/battle/attacks/attacks_animations_special.h"
#include "scene/battle/battle_screen.h"
#include "scene/battle/duel_view.h"
#include "scene/battle/stats/fadeText.h"
#include "scene/battle/vivo/vivo.h"

namespace {

// Each travelling sprite passes a callback to play that calls this function again with the same
// name and side, so the three started before the measured loop renew themselves while it steps the
// runtime. The callback keeps its own copy of the name but only the pointer of the side, which is
// why callers pass string literals. The effects and texts have no such callback, so the loop
// itself renews them.
void travelForEver(const std::string& name, const char* side) {
  attacks_animations::play(name, side, [name, side] { travelForEver(name, side); });
}

void BM_AttackFrameOfEffectsSunHeatSpritesAndTexts(benchmark::State& state) {
  platform::Runtime& rt = platform::resetRuntime();
  platform::resetServices();
  resetData();
  call_fonts::load();
  Data& d = data();
  d.evoCatalog = {{"1", {{"evo_id", 1}, {"sprite_id", 101}}}};
  const Json party = Json::array({{{"evo_id", 1}, {"hp_left", 20}}});
  DuelView view{.duel = {{"backgroundEnvironment", "grass"}}, .playerActorId = 1, .opponentActorId = 2};
  battle_screen::Layers screen = battle_screen::buildBattleScreen(view, false);
  auto own = vivo::create({.trainer = "player", .party = party}, screen.playerEvoGroup.get());
  auto other = vivo::create({.trainer = "enemy", .party = party}, screen.enemyEvoGroup.get());
  attacks_animations::fields() = {.atkSpriteGroupBack = screen.atkSpriteGroupBack,
                                  .atkSpriteGroupFront = screen.atkSpriteGroupFront,
                                  .playerVivo = own.get(),
                                  .enemyVivo = other.get()};
  // The layers are handed over before the calls below, because showEnvironment and play are given
  // only names and sides, no group.
  attacks::fields() = {.environmentGroup = screen.environmentGroup, .duelView = &view};
  attacks_animations_special::fields().environmentGroup = screen.environmentGroup;
  attacks::showEnvironment("sun");
  attacks::showEnvironment("inferno");
  travelForEver("sonicbeam", "player");
  travelForEver("rapidspin", "enemy");
  travelForEver("windblow", "player");
  std::shared_ptr<attacks_animations_special::Effect> effects[2];
  auto texts = std::make_shared<FadeTextList>();

  int frame = 0;
  for (auto _ : state) {
    // True at frames 0, 48, 96 and so on; 48 frames at 60 a second last the 800 ms of the effects'
    // duration. Assigning to the array lets go of the effect before.
    if (frame++ % 48 == 0) {
      effects[0] = attacks_animations_special::play({.name = "inferno", .duration = 800});
      effects[1] = attacks_animations_special::play({.name = "heatwave", .duration = 800});
    }
    // The loop ends only because create puts its text into the list it is handed.
    while (texts->size() < 6)
      fadeText::create({.theText = "12", .color = "red", .xPos = 100, .yPos = 80, .objectStoreTable = texts});
    rt.step();
  }
  reportLoadAverage(state);
  for (auto& effect : effects) effect.reset();
  texts->clear();
  attacks::stop();
  attacks::remove();
  // The fields hold plain pointers to both sprites and to the local view, so they are emptied
  // before the sprites are destroyed.
  attacks_animations::fields() = {};
  attacks::fields() = {};
  own.reset();
  other.reset();
  screen = {};
  platform::resetServices();
  platform::resetRuntime();
}
BENCHMARK(BM_AttackFrameOfEffectsSunHeatSpritesAndTexts)->Unit(benchmark::kMicrosecond);

}  // namespace
