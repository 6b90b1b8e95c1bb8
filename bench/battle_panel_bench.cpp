// One "duelSync" worth of work on the status panels and the command menu
// with nothing changed: the attack buttons' checks, both panels' energy,
// instant fills and icons. Nothing new is drawn: texts are set only when
// they differ.
#include <benchmark/benchmark.h>

#include <cstddef>

#include "data/data.h"
#include "machine_load.h"
#include "module/pixelFont/call_fonts.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "scene/battle/buttons/buttons.h"
#include "scene/battle/duel_view.h"
#include "scene/battle/stats/stats.h"

namespace {

// Counts an object and, for a group, everything below it, so a group with two plain children gives
// 3. The benchmark takes this count of the stage before and after its loop and reports the
// difference as new_objects, where 0 means that the repeated syncs left nothing more on the stage.
// The panels and the buttons all work from one DuelView, which does not change during the loop.
std::size_t objectsUnder(const platform::DisplayObject& object) {
  std::size_t count = 1;
  if (const auto* group = dynamic_cast<const platform::Group*>(&object))
    for (std::size_t i = 0; i < group->numChildren(); ++i) count += objectsUnder(group->child(i));
  return count;
}

// The four attacks share type, damage and cost and differ only in their effect data, so each
// button has a different special case to check.
Json attack(int id, Json effectData) {
  return {{"attack_id", id},  {"attack_name", {{"EN-US", "Strike"}}}, {"atk_type", "fire"},
          {"dmg", 30},        {"en_cost", 20},
          {"effect_data", std::move(effectData)}};
}

// Both sides mid-duel: states with durations and charges, a boost, a field.
DuelView midDuel() {
  // The hp and energy left are fractions on purpose of the data, 180.5 of 300 and 64.2, so the
  // panels work with values that are not whole.
  const Json evo = {{"evo_id", 1},
                    {"lvl", 12},
                    {"hp", 300},
                    {"hp_left", 180.5},
                    {"enLeft", 64.2},
                    {"xp", 40},
                    {"next_lvl", 120},
                    {"attack_pool", {1, 2, 3, 4}},
                    {"effect", {{"heat", {{"uses", 2}, {"duration", 3}}}, {"hoard", {{"uses", 1}}}}},
                    {"boost", {{"b", {{"stat", "dmg"}, {"power", 5}, {"duration", 2}}}}},
                    {"affinity", {{"fire", 4}}}};
  // Both places in the party hold the same evo, so the active one has the same values whichever
  // place the index picks.
  const auto side = [&](int index, const char* type) {
    return Json{{"index", index},
                {"type", type},
                {"activeMonIndex", 1},
                {"inventory", Json::object()},
                {"field", {{"shield", {{"charges", 2}}}}},
                {"party", {evo, evo}}};
  };
  return {.duel = {{"duelType", "human"},
                   {"environment", {{"sun", {{"evoType", "fire"}, {"power", 5}}}}},
                   {"user", {side(0, "human"), side(1, "human")}}},
          .playerActorId = 1,
          .opponentActorId = 2};
}

void BM_DuelSyncOnBothPanelsAndFourAttackButtons(benchmark::State& state) {
  platform::Runtime& rt = platform::resetRuntime();
  platform::resetServices();
  resetData();
  call_fonts::load();
  Data& d = data();
  d.contentWidth = 480;
  d.contentHeight = 320;
  d.scaleN = 2;
  d.resetDisplayInfo();
  d.evoCatalog = {{"1", {{"evo_id", 1}, {"evo_name", "Voltik"}, {"sprite_id", 101}, {"evo_type", {"fire"}}}}};
  d.attackCatalog = {{"1", attack(1, {{"heat", {{"cost", 5}}}})},
                     {"2", attack(2, {{"multihit", "hoard"}})},
                     {"3", attack(3, {{"enToDmg", true}})},
                     {"4", attack(4, {{"sneak", 10}})}};
  // Panels keep to this view through its address, so it is declared before them and outlives them.
  const DuelView view = midDuel();
  auto own = stats::create({.trainer = "player", .duelView = &view}, &rt.stage());
  auto foe = stats::create({.trainer = "enemy", .duelView = &view}, &rt.stage());
  buttons::create(view);
  buttons::checkFadeIn();
  // One full sync: the buttons once, then each panel with the user of its own side. Both the user
  // and its active evo are dereferenced unchecked, so the view must hold both sides with an active
  // evo. The fill is instant, so no pass leaves a running bar animation to the next.
  const auto sync = [&] {
    buttons::updateValues();
    for (stats* panel : {own.get(), foe.get()}) {
      const Json& user = *view.userOfSide(panel->trainer);
      panel->enRec();
      panel->fill({.instant = true});
      panel->refreshIcons(*DuelView::activeEvo(user), user);
    }
  };
  // A refresh and one sync come before the first count, so objects drawn only the first time are
  // not reported as new.
  for (stats* panel : {own.get(), foe.get()}) panel->refresh();
  sync();
  const std::size_t before = objectsUnder(rt.stage());
  for (auto _ : state) sync();
  state.counters["new_objects"] = static_cast<double>(objectsUnder(rt.stage()) - before);
  reportLoadAverage(state);
  // Buttons and panels go before the runtime, because the panels were created on its stage.
  buttons::remove();
  own.reset();
  foe.reset();
  platform::resetServices();
  platform::resetRuntime();
}
BENCHMARK(BM_DuelSyncOnBothPanelsAndFourAttackButtons)->Unit(benchmark::kMicrosecond);

}  // namespace
