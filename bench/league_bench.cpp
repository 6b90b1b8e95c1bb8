// The league's list panel on the null renderer: a weekly list of 100 and the
// all-time top 100 built, and a selection moved between two rows.
#include <benchmark/benchmark.h>

#include "data/data.h"
#include "evo_world.h"
#include "menu/league/panel_commander.h"
#include "support/league_server.h"

namespace {

// The top 100's entries as a week's list of 100.
Json weekOfHundred() {
  // Both list benchmarks take their entries from the same reply, so weekly and all-time figures
  // cover the same rows.
  Json result = json::getObject(support::top100Rank({}), "result");
  return {{"list", result["list"]}, {"finished", false}};
}

platform::Runtime& leagueGround() {
  // Must run before the fields below are set, because it resets the data and assigns playerData
  // whole.
  platform::Runtime& runtime = evoWorld();
  // evoWorld() keeps its own world to itself, so the rewards are added to a second one here and
  // only rankRewards is carried over.
  support::World world = support::World::standard();
  support::addLeagueRewards(world);
  Data& d = data();
  d.rankRewards = world.extras()["rankRewards"];
  d.playerData["misc"] = {{"user_id", 1001}};
  d.currentTime = {{"timestamp", 1767254400}};
  return runtime;
}

void buildWeeklyList(benchmark::State& state) {
  platform::Runtime& runtime = leagueGround();
  // Prepared outside the loop, so an iteration covers storing the list, building the view and one
  // frame.
  const Json week = weekOfHundred();
  platform::Group* parent = platform::newGroup(nullptr);
  auto panel = rank::panel_commander::init({}, *parent);
  for (auto _ : state) {
    panel->storeWeekly(week);
    panel->setViewLeague();
    runtime.step();
  }
  // The panel was built in the parent group, so it is released first, while that group still
  // exists.
  panel.reset();
  parent->removeSelf();
}
BENCHMARK(buildWeeklyList)->Unit(benchmark::kMillisecond);

void buildAllTimeList(benchmark::State& state) {
  platform::Runtime& runtime = leagueGround();
  const Json top = json::getObject(support::top100Rank({}), "result");
  platform::Group* parent = platform::newGroup(nullptr);
  auto panel = rank::panel_commander::init({}, *parent);
  for (auto _ : state) {
    panel->storeAllTime(top);
    panel->setViewAllTime();
    runtime.step();
  }
  panel.reset();
  parent->removeSelf();
}
BENCHMARK(buildAllTimeList)->Unit(benchmark::kMillisecond);

void changeSelection(benchmark::State& state) {
  platform::Runtime& runtime = leagueGround();
  platform::Group* parent = platform::newGroup(nullptr);
  auto panel = rank::panel_commander::init({}, *parent);
  // The list is stored, shown and stepped through one frame before the loop, so the selection has
  // rows to move between.
  panel->storeWeekly(weekOfHundred());
  panel->setViewLeague();
  runtime.step();
  size_t position = 1;
  for (auto _ : state) {
    // Alternates 2, 1, 2 and so on, so every call really changes the selection. No frame is
    // stepped, which leaves the call itself as the whole cost.
    position = position == 1 ? 2 : 1;
    panel->setSelection(position);
  }
  panel.reset();
  parent->removeSelf();
}
BENCHMARK(changeSelection);

}  // namespace
