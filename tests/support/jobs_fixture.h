#pragma once
// The fixture world's jobs and daily jobs, and the game server's answers to
// suspending a daily job and to claiming a fulfilled one's reward.
#include "platform/json.h"
#include "support/link_server.h"

namespace support {

class World;

struct FixtureJobs {
  // Quests and their current steps, in the player's job order: side open,
  // main finished, main open, hidden open.
  static constexpr long long sideQuest = 550, mainDone = 551, mainQuest = 552, hiddenQuest = 553;
  static constexpr long long sideState = 5501, doneState = 5502, mainState = 5503, hiddenState = 5504;
  // Daily jobs: 55 at 1 of 3, 56 at 2 of 5 asking for herbs, 57 done; the
  // catalog's 58 comes with the next daily jobs.
  static constexpr long long firstDaily = 55, herbDaily = 56, doneDaily = 57, nextDaily = 58;
  // The side step asks for 3 herbs (the player holds 5) and uses up 4 ore
  // (the player holds 1); it rewards 50 D-Aroz, 2 berries, a shirt of each
  // gender, a unisex hat and the inert item 323.
  static constexpr long long herb = 1200, ore = 1201, berry = 1202;
  static constexpr long long maleShirt = 1203, femaleShirt = 1204, hat = 1205, inert = 323;
  // Notifications: the side step's, the herb daily job's and one about the hidden step.
  static constexpr long long sideNotification = 5510, dailyNotification = 5511, hiddenNotification = 5512;
  static constexpr double roduvReward = 10;  // the done daily job's
};

// The player's jobs, daily jobs and notifications above, their catalogs and
// items; the next daily jobs come at that server time.
World& withJobs(World& world, double nextDailyJobTime = 0);
// "removeDailyJob" answers with the id of a daily job the player holds and
// drops it; "claimDailyJobReward" pays a done one's first reward into the
// inventory and drops it.
void installJobsServer(LinkServer& game, World& world, Json& inventory);

// The game server's job pushes to every open link. The next daily jobs:
// the done ones give way to catalog jobs the player did not hold, up to the
// most it can hold ("refreshDailyJobs"), and the ones after come at that
// time ("updateNextDailyJobTime").
void pushNextDailyJobs(LinkServer& game, World& world, double nextDailyJobTime);
// One step more on a daily job the player holds ("updateJobProgress"), done
// at its catalog's need; false for a job it does not hold.
bool pushJobProgress(LinkServer& game, World& world, const Json& jobId);
// The first daily job the player holds that is not done; null when none.
Json openDailyJob(const World& world);

}  // namespace support
