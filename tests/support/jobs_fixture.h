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
  // Daily jobs: 55 at 1 of 3, 56 at 2 of 5 asking for herbs, 57 done.
  static constexpr long long firstDaily = 55, herbDaily = 56, doneDaily = 57;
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

}  // namespace support
