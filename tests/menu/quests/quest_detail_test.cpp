// The job detail panel: its texts by the job's kind, the collectables' counts
// and colours, the rewards after the gender filter with their counts and
// taps, the description's page size, and "Collect Reward" sent once.
#include "menu/quests/quest_detail.h"

#include <gtest/gtest.h>

#include "menu/quests/quests_fixture.h"
#include "module/itemInfoPopup.h"

namespace {

// The colour as it is written inside a count's text, which lets a test find it there by a plain
// search.
const char* const green = "0.45,0.85,0.25";

// One row for quest_detail::have: an entry asked for, the record owned, the kind of job, and the
// count expected.
struct HaveCase {
  const char* name;
  Json entry;
  Json held;  // the owned record, or null
  bool daily, finished;
  long long have;
};

class JobDetail : public JobsTest {
 protected:
  // The side job at step 11 asking for those entries and giving those rewards.
  quest_detail& showSide(Json collectables, Json rewards = Json::array()) {
    // Both lists go into the catalog before open(), because the panel is drawn from them while it
    // is built.
    data().stateCatalog["11"]["collectables"] = std::move(collectables);
    data().stateCatalog["11"]["rewards"] = std::move(rewards);
    data().playerData["jobs"] = {job(1, 11)};
    open();
    return detail();
  }
  // Finds the popup among the open menus, or gives null if none is open. A popup stays in that
  // list until closed, so checks for "nothing opened" must come before a tap that opens one.
  static std::shared_ptr<itemInfoPopup> shownInfo() {
    for (const auto& menu : data().menus)
      if (auto popup = std::dynamic_pointer_cast<itemInfoPopup>(menu)) return popup;
    return nullptr;
  }
};

}  // namespace

TEST_F(JobDetail, HeldCountsFollowTheKindOfJobAndTheUsedRule) {
  const Json used = {{"itemId", 31}, {"quantity", 4}, {"quantity_type", "USED"}};
  const Json plain = {{"itemId", 30}, {"quantity", 3}};
  // A plain entry shows what is held, even above the need. A USED entry shows what is gone: 4 less
  // 1 held is 3, none held is 4, and 6 held gives 0 and not -2. Finished and daily jobs show the
  // full need whatever the inventory says.
  const HaveCase cases[] = {
      {"held above need", plain, {{"quantity", 5}}, false, false, 5},
      {"not held", plain, nullptr, false, false, 0},
      {"used, one held", used, {{"quantity", 1}}, false, false, 3},
      {"used, none held", used, nullptr, false, false, 4},
      {"used, held above need", used, {{"quantity", 6}}, false, false, 0},
      {"finished", plain, nullptr, false, true, 3},
      {"daily", plain, nullptr, true, false, 3},
  };
  for (const HaveCase& c : cases) {
    data().userInventory = Json::object();
    // The inventory is keyed by the id as text, so 30 becomes "30". A null leaves the record out
    // altogether, which is not the same as a quantity of 0.
    if (!c.held.is_null()) data().userInventory[json::dump(c.entry["itemId"])] = c.held;
    EXPECT_EQ(quest_detail::have(c.entry, c.daily, c.finished), c.have) << c.name;
  }
}

TEST_F(JobDetail, AnOpenJobsCountsAreGreenOnceEnoughIsHeld) {
  data().userInventory = {{"30", {{"quantity", 5}}}, {"31", {{"quantity", 1}}}};
  // Item 30 has 5 of 3 and turns green. Of item 31 one is still held, so 3 of 4 are used and it
  // stays as it was.
  showSide({{{"itemId", 30}, {"quantity", 3}}, {{"itemId", 31}, {"quantity", 4}, {"quantity_type", "USED"}}});
  ASSERT_EQ(detail().collectables.size(), 2u);
  EXPECT_NE(detail().collectables[0].count->text.find("5/3"), std::string::npos);
  EXPECT_NE(detail().collectables[0].count->text.find(green), std::string::npos);
  EXPECT_NE(detail().collectables[1].count->text.find("3/4"), std::string::npos);
  EXPECT_EQ(detail().collectables[1].count->text.find(green), std::string::npos);
  EXPECT_EQ(detail().description->displayedLinesNum, 6);
}

TEST_F(JobDetail, AFinishedJobShowsItsQuestTextsAndBlackFullCounts) {
  data().stateCatalog["12"]["collectables"] = {{{"itemId", 30}, {"quantity", 3}}};
  data().stateCatalog["12"]["rewards"] = {{{"itemId", 40}, {"quantity", 2}}};
  data().playerData["jobs"] = {job(2, 12, true)};
  open();
  // The title and story come from the quest; an open job would take them from its step, here
  // "Bridge".
  EXPECT_EQ(detail().title->text, "Main done");
  EXPECT_NE(detail().description->text.find("Main done story."), std::string::npos);
  EXPECT_EQ(detail().rewardHeading->text, "Received reward:");
  // The inventory is empty, yet the count is full because the job is finished. It is not green,
  // unlike the full count of a daily job.
  EXPECT_NE(detail().collectables[0].count->text.find("3/3"), std::string::npos);
  EXPECT_EQ(detail().collectables[0].count->text.find(green), std::string::npos);
}

TEST_F(JobDetail, RewardsDropTheOtherGenderAndCountCurrenciesBare) {
  const Json rewards = {{{"itemId", 16}, {"quantity", 50}}, {{"itemId", 40}, {"quantity", 2}},
                        {{"itemId", 50}, {"quantity", 1}},  {{"itemId", 51}, {"quantity", 1}},
                        {{"itemId", 52}, {"quantity", 1}},  {{"itemId", 323}}};
  const std::vector<QuestReward> shown = quest_detail::rewardsToShow(rewards);
  std::vector<Json> ids;
  for (const QuestReward& reward : shown) ids.push_back(reward.itemId);
  // 51 leads to part 151, which is for the other gender. 52 leads to a unisex part and stays, and
  // items without a part are not filtered.
  EXPECT_EQ(ids, (std::vector<Json>{16, 40, 50, 52, 323}));
  // The positions are those after the filter: with 51 gone, the hat 52 is fourth and 323 is fifth.
  EXPECT_TRUE(shown[3].hat);
  EXPECT_FALSE(shown[2].hat);
  EXPECT_EQ(quest_detail::quantityText(shown[0]), "50");
  EXPECT_EQ(quest_detail::quantityText(shown[1]), "x2");
  // The entry for 323 has no quantity, and so gets no text rather than "x0".
  EXPECT_EQ(quest_detail::quantityText(shown[4]), "");
  data().playerData["customization"]["gender"] = "female";
  // Again five, but with 50 dropped and 51 kept.
  EXPECT_EQ(quest_detail::rewardsToShow(rewards).size(), 5u);
}

TEST_F(JobDetail, RewardsStand20ApartWithTheHatLowerAndItem323Inert) {
  showSide(Json::array(), {{{"itemId", 40}, {"quantity", 2}},
                           {{"itemId", 52}, {"quantity", 1}},
                           {{"itemId", 323}, {"quantity", 1}}});
  const auto& slots = detail().rewardSlots;
  ASSERT_EQ(slots.size(), 3u);
  // Seven lines with nothing to collect; the test above with two collectables has six.
  EXPECT_EQ(detail().description->displayedLinesNum, 7);
  EXPECT_EQ(detail().rewardHeading->text, "Reward:");
  EXPECT_EQ(slots[0].icon->x, 40);
  EXPECT_EQ(slots[2].icon->x, 80);
  // Only the hat's icon is moved down. Its quantity stays level with the others, as the next line
  // checks.
  EXPECT_EQ(slots[1].icon->y - slots[2].icon->y, quest_detail::hatDrop);
  EXPECT_EQ(slots[1].quantity->getGroup()->y, slots[2].quantity->getGroup()->y);
  // This tap comes first, since the popup opened by the berry further down would still be listed.
  tapOn(*slots[2].icon.get());
  EXPECT_EQ(shownInfo(), nullptr);
  tapOn(*slots[0].icon.get());
  EXPECT_NE(shownInfo(), nullptr);
}

TEST_F(JobDetail, EveryRewardFilteredLeavesNoHeadingAndAHiddenItemOpensNothing) {
  // The reward is for the other gender, so none is left. Item 32 is of the category "hidden" and
  // opens no popup.
  showSide({{{"itemId", 32}, {"quantity", 1}}}, {{{"itemId", 51}, {"quantity", 1}}});
  EXPECT_TRUE(detail().rewardSlots.empty());
  EXPECT_TRUE(detail().rewardHeading->getGroup()->isVisible == false);
  tapOn(*detail().collectables[0].icon.get());
  EXPECT_EQ(shownInfo(), nullptr);
}

TEST_F(JobDetail, ADailyJobShowsItsCatalogTextsProgressAndNoStar) {
  data().catalogDailyJobs["7"]["collect_data"] = {{{"itemId", 30}, {"quantity", 2}}};
  standardJobs();
  open();
  list().showTab("dailyJobs");
  EXPECT_EQ(detail().title->text, "Herbal stock");
  EXPECT_FALSE(detail().star->isVisible);
  EXPECT_NE(detail().dailyProgress->text.find("2/5"), std::string::npos);
  // Full and green with an empty inventory, because a daily job counts its collectables as held.
  EXPECT_NE(detail().collectables[0].count->text.find(green), std::string::npos);
  EXPECT_EQ(detail().claimButton, nullptr);
}

TEST_F(JobDetail, CollectRewardIsSentOnceUntilTheTabIsDrawnAgainOrTheLockRunsOut) {
  data().catalogDailyJobs["8"]["rewards"] = {{{"itemId", 40}, {"quantity", 3}}};
  standardJobs();
  open();
  list().showTab("dailyJobs");
  // Rows count from 1, so this is job 8, the one that is done. Only a done job has the claim
  // button.
  class_questbox::changeSelection(2);
  ASSERT_NE(detail().claimButton, nullptr);
  EXPECT_EQ(detail().claimButton->width, 114);
  EXPECT_FALSE(detail().rewardHeading->getGroup()->isVisible);
  // The button lies over the rewards and takes the tap, so this already sends the first claim. The
  // tap on the button itself then falls within the lock, and one message is counted.
  tapOn(*detail().rewardSlots[0].icon.get());  // presses the button, opens nothing
  EXPECT_EQ(shownInfo(), nullptr);
  tapOn(*detail().claimButton->group.get());
  EXPECT_EQ(sent("claimDailyJobReward").size(), 1u);
  // The lock's milliseconds turned into frames of a 60th of a second, plus two to be past its end.
  // The server has no answer scripted, so no redraw lifts the lock earlier.
  frames(static_cast<int>(quest_detail::claimLockMs / (1000.0 / 60)) + 2);
  tapOn(*detail().claimButton->group.get());
  const auto asked = sent("claimDailyJobReward");
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1]["job_id"], 8);
}
