// The jobs screen on the null renderer: the jobs tab of 100 jobs drawn again
// (main, side and finished under their heading), and the daily-jobs tab with
// its countdown rewritten on a tick.
#include <benchmark/benchmark.h>

#include <string>

#include "evo_world.h"
#include "menu/quests/quests.h"

namespace {

// The share of main and finished jobs follows from this number: 33 are main and 20 finished, 6 of
// them both, which leaves 27 open main jobs and 53 open side jobs.
constexpr int jobs = 100;

Json english(const std::string& text) {
  return {{"EN-US", text}};
}

// 100 jobs: every third a main job, every fifth finished; three daily jobs.
platform::Runtime& jobBoard() {
  // Everything below is written into data that menuGround() has just reset, so this call comes
  // first.
  platform::Runtime& runtime = menuGround();
  Data& d = data();
  d.playerData = {{"preferences", {{"user_language", "EN-US"}}},
                  {"customization", {{"gender", "male"}}},
                  {"notification", Json::object()},
                  {"jobs", Json::array()}};
  for (int id = 1; id <= jobs; ++id) {
    const std::string key = std::to_string(id);
    d.questCatalog[key] = {{"title", english("Job " + key)}, {"icon", id % 4}, {"main_quest", id % 3 == 0}};
    // State ids are the job's id plus 1000, which keeps them apart from the job ids: job 7 points
    // to state 1007 through its state_id.
    d.stateCatalog[std::to_string(1000 + id)] = {
        {"title", english("Step of job " + key)},
        {"description", english("What job " + key + " asks for now, told at some length.")},
        {"collectables", {{{"itemId", 1}, {"quantity", 2}}}},
        {"rewards", {{{"itemId", 16}, {"quantity", 50}}}}};
    d.playerData["jobs"].push_back({{"quest_id", id}, {"state_id", 1000 + id}, {"done", id % 5 == 0}});
  }
  d.dailyJobs = Json::array();
  for (int id = 1; id <= 3; ++id) {
    d.catalogDailyJobs[std::to_string(id)] = {{"title", english("Daily " + std::to_string(id))},
                                              {"max_needed", 5}};
    // Progress is 1, 2 and 3 of 5, and only the third is flagged done, so the tab shows both
    // kinds.
    d.dailyJobs.push_back({{"job_id", id}, {"progress", id}, {"done", id == 3}});
  }
  d.maxDailyJobsAmount = 3;
  d.currentTime = {{"timestamp", 1000}};
  // Lies 3725 after the timestamp set above, so the countdown has time left to show.
  d.nextDailyJobTime = 1000 + 3725;
  return runtime;
}

void drawJobsTabOfAHundredJobs(benchmark::State& state) {
  platform::Runtime& runtime = jobBoard();
  auto screen = quests::create();
  // Each pass draws the tab again on the same list, so the opening of the screen is not timed.
  for (auto _ : state) screen->questList->setView(1, "jobs");
  state.counters["slots"] = static_cast<double>(screen->questList->rows.size());
  screen->remove();
  runtime.step();
}
BENCHMARK(drawJobsTabOfAHundredJobs)->Unit(benchmark::kMillisecond);

void countdownTick(benchmark::State& state) {
  platform::Runtime& runtime = jobBoard();
  auto screen = quests::create();
  // The tab is switched once before the loop, so the ticks run with the daily jobs shown.
  screen->questList->showTab("dailyJobs");
  // The tick is called directly instead of through a timer, and no frame is stepped, so an
  // iteration is one tick and nothing else.
  for (auto _ : state) data().dailyJobsResetTimerFunction();
  screen->remove();
  runtime.step();
}
BENCHMARK(countdownTick)->Unit(benchmark::kMicrosecond);

}  // namespace
