// The jobs screen on the real client against the test servers: the tablet's
// JOBS app lists the fixture's jobs and gives the tablet back on Escape, a
// done daily job's reward is collected into the balance with the grant
// popup, a suspended daily job goes once the server has answered, and the
// server's job pushes reach the records and the open daily-jobs tab.
#include <gtest/gtest.h>

#include "data/item_records.h"
#include "menu/quests/quest_records.h"
#include "menu/quests/quests.h"
#include "menu/vezuzera/vezuzera.h"
#include "module/grantPopup.h"
#include "support/jobs_fixture.h"
#include "support/script_world.h"

namespace {

using support::FixtureJobs;

support::World jobsWorld() {
  support::World world = support::World::standard();
  support::withJobs(world);
  return world;
}

class JobsInWorld : public support::ScriptWorld {
 protected:
  JobsInWorld() : ScriptWorld(jobsWorld()) {}

  void release(const std::string& key) {
    platform::runtime().input().key({.phase = platform::KeyPhase::Down, .keyName = key});
    h.step();
    platform::runtime().input().key({.phase = platform::KeyPhase::Up, .keyName = key});
    h.step();
  }
  template <class Screen>
  static Screen* listed() {
    for (const auto& menu : data().menus)
      if (auto* screen = dynamic_cast<Screen*>(menu.get())) return screen;
    return nullptr;
  }
  static vezuzera* tablet() { return listed<vezuzera>(); }
  quests& openJobs() {
    release("e");
    EXPECT_TRUE(h.runUntil([] { return tablet() != nullptr; }, 300));
    release("j");
    EXPECT_TRUE(h.runUntil([] { return listed<quests>() != nullptr; }, 60));
    return *listed<quests>();
  }
  static class_questbox& row(int index) {
    for (class_questbox* row : class_questbox::rows())
      if (row->index == index) return *row;
    throw std::runtime_error("no row");
  }
  void tapAndWait(const platform::DisplayObject& object) {
    tap(object);
    h.runFrames(2);
  }
};

}  // namespace

TEST_F(JobsInWorld, TheJobsAppListsTheJobsAndEscapeGivesTheTabletBack) {
  quests& screen = openJobs();
  ASSERT_NE(screen.questList, nullptr);
  EXPECT_FALSE(tablet()->isShown());
  EXPECT_EQ(row(1).title->text, "Find the mayor");
  EXPECT_EQ(row(2).title->text, "Gather herbs");
  EXPECT_EQ(row(3).title->text, "The old bridge");
  EXPECT_EQ(screen.questDetail->title->text, "Find the mayor");
  // The stale notification about the hidden step goes to the server.
  ASSERT_TRUE(h.runUntil([&] { return !game().received("removeNotification").empty(); }, 60));
  EXPECT_EQ(game().received("removeNotification")[0]["notification_id"], FixtureJobs::hiddenNotification);
  release("escape");
  ASSERT_TRUE(h.runUntil([] { return tablet() != nullptr && tablet()->isShown(); }, 300));
  EXPECT_EQ(listed<quests>(), nullptr);
}

TEST_F(JobsInWorld, ACollectedRewardRaisesTheBalanceAndShowsTheGrantPopup) {
  quests& screen = openJobs();
  screen.questList->showTab("dailyJobs");
  class_questbox::changeSelection(3);
  ASSERT_NE(screen.questDetail->claimButton, nullptr);
  const long long before = item_records::balance(item_records::roduv);
  const platform::Bounds button = screen.questDetail->claimButton->group->contentBounds();
  const platform::Point middle{(button.xMin + button.xMax) / 2, (button.yMin + button.yMax) / 2};
  for (int taps = 0; taps < 2; ++taps) {
    touch(platform::TouchPhase::Began, middle);
    touch(platform::TouchPhase::Ended, middle);
  }
  ASSERT_TRUE(h.runUntil([] { return listed<grantPopup>() != nullptr; }, 120));
  EXPECT_EQ(game().received("claimDailyJobReward").size(), 1u);
  EXPECT_EQ(item_records::balance(item_records::roduv), before + FixtureJobs::roduvReward);
  EXPECT_EQ(data().dailyJobs.size(), 2u);
  EXPECT_EQ(screen.questList->counter->text, "2/3");
}

TEST_F(JobsInWorld, ASuspendedDailyJobGoesOnceTheServerHasAnswered) {
  quests& screen = openJobs();
  screen.questList->showTab("dailyJobs");
  tapAndWait(*row(1).deleteButton->group.get());
  ASSERT_TRUE(screen.questList->suspendOpen());
  tapAndWait(*screen.questList->suspendPopup->rightButton->group.get());
  ASSERT_TRUE(h.runUntil([] { return data().dailyJobs.size() == 2; }, 120));
  EXPECT_EQ(game().received("removeDailyJob")[0]["job_id"], FixtureJobs::firstDaily);
  EXPECT_EQ(row(1).dailyJobId, FixtureJobs::herbDaily);
  EXPECT_EQ(screen.questList->counter->text, "2/3");
}

TEST_F(JobsInWorld, TheServersJobPushesReachTheRecordsAndTheOpenDailyTab) {
  quests& screen = openJobs();
  screen.questList->showTab("dailyJobs");
  support::World& world = h.servers().world();
  // A step on the herb job changes its record, not the tab on show.
  ASSERT_TRUE(support::pushJobProgress(game(), world, FixtureJobs::herbDaily));
  ASSERT_TRUE(h.runUntil(
      [] {
        const Json* herbs = quest_records::dailyJob(FixtureJobs::herbDaily);
        return herbs != nullptr && json::getInt(*herbs, "progress") == 3;
      },
      60));
  EXPECT_NE(row(2).progress->text.find(">2/5<"), std::string::npos);
  // The next daily jobs: the done one gives way to the new one, the tab redraws.
  const double next = data().nextDailyJobTime + 86400;
  support::pushNextDailyJobs(game(), world, next);
  ASSERT_TRUE(h.runUntil([next] { return data().nextDailyJobTime == next; }, 60));
  ASSERT_EQ(data().dailyJobs.size(), 3u);
  EXPECT_NE(row(2).progress->text.find(">3/5<"), std::string::npos);
  EXPECT_EQ(row(3).dailyJobId, FixtureJobs::nextDaily);
  EXPECT_EQ(row(3).title->text, "Catch two evos");
}
