// The jobs screen on the null renderer: what opens it shows, the order of the
// jobs tab, the daily-jobs tab with its counter and countdown, badges and
// stale notifications, suspending a daily job, and closing.
#include "menu/quests/quests.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "menu/quests/quests_fixture.h"
#include "module/gui/class_popup.h"

namespace {

// One row of the table below: the jobs of a player and whether they are enough to open the list.
// The name goes into the failure message.
struct ShownCase {
  const char* name;
  Json jobs;
  bool shown;
};

class JobsScreen : public JobsTest {};

// Gives the first popup among the open menus, or null when there is none. The cast passes over
// menus of other types.
std::shared_ptr<class_popup> listedPopup() {
  for (const auto& menu : data().menus)
    if (auto popup = std::dynamic_pointer_cast<class_popup>(menu)) return popup;
  return nullptr;
}

}  // namespace

TEST_F(JobsScreen, OnlyAListedJobOrOneFinishedAtAnotherStepThan106OpensTheList) {
  // The last two arguments of job are finished and hidden, in that order, as the case names tell.
  // The last case shows that a single listed job is enough while the other stays hidden.
  const ShownCase cases[] = {
      {"none", Json::array(), false},
      {"hidden only", {job(1, 11, false, true)}, false},
      {"hidden finished at 106", {job(1, 106, true, true)}, false},
      {"hidden finished at another step", {job(1, 12, true, true)}, true},
      {"one listed", {job(1, 11, false, true), job(3, 13)}, true},
  };
  for (const ShownCase& c : cases) EXPECT_EQ(quests::hasShownJob(c.jobs), c.shown) << c.name;
}

TEST_F(JobsScreen, NoJobsShowsThePopupAndCloseEndsTheScreenOnce) {
  open();
  ASSERT_NE(screen->noJobsPopup, nullptr);
  EXPECT_EQ(screen->noJobsPopup->titleText->text, "NO JOBS");
  EXPECT_EQ(screen->noJobsPopup->messageText->text, "You don´t have jobs yet.");
  EXPECT_EQ(screen->questList, nullptr);
  keyUp("escape");  // the popup's own Escape closes it, and with it the screen
  EXPECT_FALSE(screen->isOpen());
  // The popup and the screen close on the same key, yet the end may be reported once and not
  // twice.
  EXPECT_EQ(std::count(log.begin(), log.end(), "closed"), 1);
  EXPECT_TRUE(data().menus.empty());
}

TEST_F(JobsScreen, AHiddenFinishedJobAtAnotherStepOpensTheHeadlineAlone) {
  // Job 1 is finished at step 12, so it passes the check that opens the list, but being hidden it
  // gets no row. With nothing to select, the detail side stays invisible.
  data().playerData["jobs"] = {job(1, 12, true, true)};
  open();
  ASSERT_NE(screen->questList, nullptr);
  EXPECT_EQ(list().headline->text, "Current jobs");
  EXPECT_TRUE(shownSlots().empty());
  EXPECT_EQ(detail().group->alpha, 0);
}

TEST_F(JobsScreen, TheJobsTabListsMainThenSideThenTheFinishedUnderTheirHeading) {
  standardJobs();
  open();
  EXPECT_EQ(shownSlots(), (std::vector<std::string>{"Mayor", "Gather", "[Finished jobs]", "Main done"}));
  EXPECT_TRUE(row(1).selected());
  EXPECT_EQ(row(3).done, true);
  EXPECT_NE(row(1).star, nullptr);
  EXPECT_EQ(row(2).star, nullptr);
  EXPECT_EQ(detail().title->text, "Mayor");
  // The heading takes a place of its own in the rows, so the finished job is the fourth entry and
  // stands three steps below the first.
  EXPECT_EQ(list().rows[3]->row->group->y - list().rows[0]->row->group->y, 3 * quest_list::rowStep);
}

TEST_F(JobsScreen, AStaleQuestNotificationIsWithdrawnAndASelectedBadgeToo) {
  standardJobs();
  notify(90, "quest", 99);  // a step no row shows
  notify(91, "quest", 13);  // row 1's step
  notify(92, "quest", 11);  // row 2's step, kept
  open();
  const std::vector<Json> sentIds = [&] {
    std::vector<Json> ids;
    for (const Json& message : sent("removeNotification")) ids.push_back(message["notification_id"]);
    return ids;
  }();
  // Notification 90 goes because no row shows step 99, and 91 because row 1 is selected on opening
  // and so counts as seen. 92 waits for its row to be selected.
  EXPECT_EQ(sentIds, (std::vector<Json>{90, 91}));
  EXPECT_EQ(data().playerData["notification"].size(), 1u);
  ASSERT_NE(row(2).badge, nullptr);
  EXPECT_EQ(row(2).badge->id, "vezuzeraQuestBox1_11");
  EXPECT_EQ(row(2).badge->group->alpha, 1);
  // A badge that was seen is kept as an object and made transparent, so the check is on its alpha
  // and not on null.
  EXPECT_EQ(row(1).badge->group->alpha, 0);
  // Selecting row 2 hides its badge and takes the last notification out of the player data.
  tapOn(*row(2).back->group.get());
  EXPECT_EQ(row(2).badge->group->alpha, 0);
  EXPECT_TRUE(data().playerData["notification"].empty());
}

TEST_F(JobsScreen, TheDailyTabCountsItsJobsAndShowsProgressDeleteAndCheck) {
  standardJobs();
  notify(93, "dailyJob", 7);
  notify(94, "dailyJob", 70);  // no such daily job
  open();
  list().showTab("dailyJobs");
  EXPECT_EQ(list().headline->text, "Daily jobs");
  EXPECT_EQ(list().counter->text, "2/3");
  EXPECT_EQ(shownSlots(), (std::vector<std::string>{"Herbal stock", "Shell hunt"}));
  EXPECT_NE(row(1).progress->text.find("2/5"), std::string::npos);
  EXPECT_NE(row(1).deleteButton, nullptr);
  EXPECT_EQ(row(2).deleteButton, nullptr);
  EXPECT_NE(row(2).check, nullptr);
  EXPECT_EQ(row(1).badge->id, "vezuzeraQuestBox_dailyJob_7");
  EXPECT_EQ(sent("removeNotification").size(), 2u);  // the stale one and row 1's
  EXPECT_EQ(detail().star->isVisible, false);
  // The tab fills this function slot while it is shown and empties it on the change to another
  // tab. A filled slot therefore means that the daily tab is on screen.
  EXPECT_TRUE(data().refreshDailyJobs);
  list().showTab("jobs");
  EXPECT_FALSE(data().refreshDailyJobs);
  EXPECT_FALSE(data().dailyJobsResetTimerFunction);
}

struct CountdownCase {
  // The seconds left, the blink state handed in and the text expected for them.
  double left;
  bool blink;
  const char* shown;
};

TEST_F(JobsScreen, TheCountdownShowsHoursAndMinutesOrMinutesAndSeconds) {
  // 3725 seconds are 1 hour, 2 minutes and 5 seconds, shown as 1:02, or as 1 02 when blink is set.
  // Under an hour the text is minutes and seconds, so 545 gives 9:05, and the colon stays even
  // with blink set. Zero and negative times both give 0:00.
  const CountdownCase cases[] = {{3725, false, "1:02"}, {3725, true, "1 02"}, {545, false, "9:05"},
                                 {42, true, "0:42"},    {0, false, "0:00"},   {-3, false, "0:00"}};
  for (const CountdownCase& c : cases) {
    // A copy, because countdown takes the flag by reference and flips it on each of these calls,
    // also when the time has run out.
    bool blink = c.blink;
    EXPECT_EQ(quest_list::countdown(c.left, blink), c.shown) << c.left;
    EXPECT_NE(blink, c.blink);
  }
}

TEST_F(JobsScreen, TheCountdownRunsOnTheTickAndNotAfterTheResetTime) {
  standardJobs();
  data().nextDailyJobTime = 1000 + 3725;
  // The blink state is shared and outlives a list, so it is set here to make the first text carry
  // its colon.
  quest_list::blink() = false;
  open();
  list().showTab("dailyJobs");
  ASSERT_NE(list().countdownText, nullptr);
  EXPECT_EQ(list().countdownText->text, "Next jobs:/n1:02");
  ASSERT_TRUE(data().dailyJobsResetTimerFunction);
  // Calling the slot by hand stands for one tick: the flag has flipped, so the colon turns into a
  // space.
  data().dailyJobsResetTimerFunction();
  EXPECT_EQ(list().countdownText->text, "Next jobs:/n1 02");
  // The expected 1:02 rests on a clock standing at 1000, so this leaves no time at all. The
  // refresh then drops both the text and the tick function.
  data().nextDailyJobTime = 1000;
  data().refreshDailyJobs();
  EXPECT_EQ(list().countdownText, nullptr);
  EXPECT_FALSE(data().dailyJobsResetTimerFunction);
}

TEST_F(JobsScreen, SuspendingAsksFirstAndTheAnswerRemovesTheRow) {
  standardJobs();
  open();
  list().showTab("dailyJobs");
  tapOn(*row(1).deleteButton->group.get());
  ASSERT_TRUE(list().suspendOpen());
  EXPECT_EQ(list().suspendPopup->titleText->text, "Suspend Task");
  tapOn(*list().suspendPopup->leftButton->group.get());
  EXPECT_FALSE(list().suspendOpen());
  EXPECT_TRUE(sent("removeDailyJob").empty());
  tapOn(*row(1).deleteButton->group.get());
  tapOn(*list().suspendPopup->rightButton->group.get());
  const auto asked = sent("removeDailyJob");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]["job_id"], 7);
  EXPECT_EQ(data().dailyJobs.size(), 2u);  // until the answer
  // An answer for a job the player does not have changes nothing. The next one, for job 7, removes
  // the row, and the selection passes to the job that remains.
  push({{"action", "removeDailyJob"}, {"job_id", 70}});
  EXPECT_EQ(data().dailyJobs.size(), 2u);
  push({{"action", "removeDailyJob"}, {"job_id", 7}});
  EXPECT_EQ(shownSlots(), (std::vector<std::string>{"Shell hunt"}));
  EXPECT_TRUE(row(1).selected());
}

TEST_F(JobsScreen, EscapeGoesToAnOpenSuspendPopupAlone) {
  standardJobs();
  open();
  list().showTab("dailyJobs");
  tapOn(*row(1).deleteButton->group.get());
  keyUp("escape");  // cancels, as the popup's Cancel button does
  EXPECT_TRUE(screen->isOpen());
  EXPECT_FALSE(list().suspendOpen());
  EXPECT_TRUE(sent("removeDailyJob").empty());
}

TEST_F(JobsScreen, ASuspendAnswerOnTheJobsTabRemovesOnlyTheEntry) {
  standardJobs();
  open();
  list().showTab("dailyJobs");
  list().showTab("jobs");
  // With the jobs tab on screen the answer shortens the stored daily jobs from two to one, but
  // must neither switch the tab nor rebuild it with daily rows.
  push({{"action", "removeDailyJob"}, {"job_id", 8}});
  EXPECT_EQ(data().dailyJobs.size(), 1u);
  EXPECT_EQ(list().shown, "jobs");
  EXPECT_EQ(shownSlots().front(), "Mayor");
}

TEST_F(JobsScreen, RemoveReleasesTheSlotsAndTheScreenEscapeClosesIt) {
  standardJobs();
  open();
  list().showTab("dailyJobs");
  keyUp("escape");
  EXPECT_FALSE(screen->isOpen());
  // Both slots call into the list, so they have to be empty once the screen has closed.
  EXPECT_FALSE(data().refreshDailyJobs);
  EXPECT_FALSE(data().dailyJobsResetTimerFunction);
  EXPECT_EQ(std::count(log.begin(), log.end(), "closed"), 1);
  EXPECT_EQ(class_questbox::questDetail(), nullptr);
  EXPECT_EQ(listedPopup(), nullptr);
}
