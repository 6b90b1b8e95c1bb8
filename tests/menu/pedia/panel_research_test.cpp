// The research panel: which tasks of the chains show, the percentage, the
// rows' counts and icons, the claim and its reward, and messages that come
// late or twice.
#include "menu/pedia/panel_research.h"

#include <gtest/gtest.h>

#include "menu/pedia/pedia_fixture.h"

namespace {

// The action is also the first half of the progress counter's key: "defeat" for species 1 is
// counted under "defeat1".
Json task(int taskId, int level, int goal, const std::string& action = "catch", int rewardId = 17) {
  return {{"task_id", taskId},
          {"lvl", level},
          {"title", {{"EN-US", "Task " + std::to_string(taskId)}}},
          {"description", {{"EN-US", "Do it."}}},
          {"reward_id", rewardId},
          {"reward_quantity", 50},
          {"needed_action", action},
          {"needed_amount", goal}};
}

// Chain A of three levels and chain B of one.
Json chains() {
  // The records have no field for their chain. The levels run 1, 2, 3 and then start again at 1,
  // which is where chain B begins.
  return Json::array(
      {task(11, 1, 5), task(12, 2, 10, "defeat"), task(13, 3, 20), task(21, 1, 3, "walk", 16)});
}

TEST(ResearchTasksOf, EachChainShowsItsFirstTaskNotDone) {
  // With 11 done, chain A moves on to 12 and chain B still stands at 21.
  const ResearchTasks tasks = research_tasks::of(chains(), {{"11", true}});
  ASSERT_EQ(tasks.open.size(), 2u);
  EXPECT_EQ(tasks.open[0]["task_id"], 12) << "A2 is open, A3 is not shown";
  EXPECT_EQ(tasks.open[1]["task_id"], 21);
  ASSERT_EQ(tasks.completed.size(), 1u);
  EXPECT_EQ(tasks.completed[0]["task_id"], 11);
  // The total counts 13 as well, although it is in neither list: two open, one completed and one
  // held back make 4. The percentage is taken from this total, so later levels lower it before
  // they can be seen.
  EXPECT_EQ(tasks.total, 4u);
}

TEST(ResearchTasksPercent, HalvesRoundUp) {
  struct Case {
    size_t done, total;
    long long percent;
  };
  // 1 of 8 is 12.5 and gives 13, 3 of 8 is 37.5 and gives 38, while 33.3 goes down to 33. A total
  // of 0 gives 0 instead of a division by zero.
  for (const Case& c : {Case{1, 4, 25}, Case{1, 3, 33}, Case{1, 8, 13}, Case{3, 8, 38}, Case{2, 3, 67},
                        Case{0, 5, 0}, Case{4, 4, 100}, Case{0, 0, 0}})
    EXPECT_EQ(research_tasks::percent(c.done, c.total), c.percent) << c.done << " of " << c.total;
}

TEST(ResearchBoxIcon, CurrenciesHaveTheirCoinsOtherItemsTheirPicture) {
  EXPECT_EQ(research_box::rewardIcon(16), "assets/images/money/currency_1.png");
  EXPECT_EQ(research_box::rewardIcon(17), "assets/images/money/currency_2.png");
  EXPECT_EQ(research_box::rewardIcon(407), "assets/images/money/currency_3.png");
  EXPECT_NE(research_box::rewardIcon(287).find("world/item/287.png"), std::string::npos);
}

// Opens the panel for species 1 with task 11 done, beside a server that answers the progress
// request. Tests call show() to ask and let the reply arrive, then read the rows; push() delivers
// messages nobody asked for.
class ResearchPanel : public PediaLinkTest {
 protected:
  void SetUp() override {
    PediaLinkTest::SetUp();
    data().evoCatalog["1"]["taskList"] = chains();
    Json& misc = data().playerData["misc"];
    // Completed tasks are kept by species id and then by task id, both as text keys.
    misc["pedia_research_completed"] = {{"1", {{"11", true}}}};
    data().userInventory = {{"17", {{"item_id", 17}, {"quantity", 1200}}},
                            {"16", {{"item_id", 16}, {"quantity", 7}}}};
    // One counter is past its goal (defeat1 has 12 of 10) and one is short of it (walk1 has 1 of
    // 3), so both kinds of open row appear.
    answer("getPediaProgressData", {{"pediaProgressData", {{"defeat1", 12}, {"walk1", 1}}}});
    // These hooks are static and capture this fixture, so they outlive it unless TearDown clears
    // them; a later call would then reach a destroyed object.
    panel_research::moneyText1 = [this](const std::string& text) { log.push_back("D-Aroz " + text); };
    panel_research::moneyText2 = [this](const std::string& text) { log.push_back("Roduv " + text); };
    panel = panel_research::init({.x = 10, .y = 100}, nullptr);
  }
  void TearDown() override {
    panel.reset();
    panel_research::moneyText1 = nullptr;
    panel_research::moneyText2 = nullptr;
    PediaLinkTest::TearDown();
  }
  void show(long long evoId = 1) {
    panel->callBoxes(evoId);
    // Enough rounds for the request to go out, the reply to come back and the rows to be built.
    exchange(6);
  }
  // A row's top, from the panel's top edge (the list starts 5 below it).
  static double topOf(const research_box& row) { return row.group->y + 5; }
  long long quantityOf(const std::string& itemId) const {
    return json::getInt(json::getObject(data().userInventory, itemId), "quantity");
  }
  // A claim is answered under the same action as a plain progress request; the reward fields are
  // what tells the two apart. The progress here leaves out walk1.
  Json rewardFor(int taskId, int rewardId = 17) const {
    return {{"action", "getPediaProgressData"},
            {"pediaProgressData", {{"defeat1", 12}}},
            {"rewardId", rewardId},
            {"rewardQuantity", 50},
            {"evoId", 1},
            {"taskId", taskId}};
  }

  std::unique_ptr<panel_research> panel;
};

TEST_F(ResearchPanel, ShowsOpenRowsThenTheSeparatorThenTheDoneOnes) {
  show();
  ASSERT_EQ(sent("getPediaProgressData").size(), 1u);
  EXPECT_EQ(sent("getPediaProgressData").front()["space"], "user");
  EXPECT_EQ(panel->menuTitle->text, "RESEARCH TASKS");
  EXPECT_NE(panel->progressText->text.find("Research: 25%"), std::string::npos);
  ASSERT_EQ(panel->box.size(), 3u);
  // Open rows stand 44 apart from 30: 30, then 74. The done rows continue that grid 6 lower, so
  // the third is at 36 + 88 = 124, with the separator at 120 in the gap. A height of 43 leaves 1
  // between rows.
  EXPECT_EQ(topOf(*panel->box[0]), 30);
  EXPECT_EQ(topOf(*panel->box[1]), 74);
  EXPECT_EQ(topOf(*panel->box[2]), 36 + 44 * 2);
  EXPECT_TRUE(panel->box[2]->done);
  EXPECT_NE(panel->box[2]->tick, nullptr);
  ASSERT_NE(panel->doneTaskSeparator, nullptr);
  EXPECT_EQ(panel->doneTaskSeparator->y + 5, 32 + 44 * 2);
  EXPECT_EQ(panel->box[0]->height, 43);
}

TEST_F(ResearchPanel, RowsShowTheirCountUpToTheGoalAndTheirReward) {
  show();
  const research_box& reached = *panel->box[0];
  EXPECT_NE(reached.progressText->text.find("10/10"), std::string::npos) << "12 of 10 shows the goal";
  // A row has either the claim button or the description: the button once the goal is reached, the
  // description before.
  EXPECT_NE(reached.claimButton, nullptr);
  EXPECT_EQ(reached.description, nullptr);
  EXPECT_EQ(reached.rewardImage->path, "assets/images/money/currency_2.png");
  const research_box& open = *panel->box[1];
  EXPECT_NE(open.progressText->text.find("1/3"), std::string::npos);
  EXPECT_EQ(open.claimButton, nullptr);
  EXPECT_NE(open.description, nullptr);
  EXPECT_EQ(open.rewardImage->path, "assets/images/money/currency_1.png");
}

TEST_F(ResearchPanel, WithoutDoneTasksThereIsNoSeparator) {
  // Without the map nothing is done, so chain A falls back to task 11 and the two rows are 11 and
  // 21.
  data().playerData["misc"].erase("pedia_research_completed");
  show();
  EXPECT_EQ(panel->doneTaskSeparator, nullptr);
  EXPECT_EQ(panel->box.size(), 2u);
  EXPECT_NE(panel->progressText->text.find("Research: 0%"), std::string::npos);
}

TEST_F(ResearchPanel, ASpeciesWithoutTasksShowsNoneAtZeroPercent) {
  // Species 2 is in the catalog without a task list, and 444 is not in the catalog at all.
  for (const long long evoId : {2LL, 444LL}) {
    show(evoId);
    EXPECT_TRUE(panel->box.empty());
    EXPECT_NE(panel->progressText->text.find("Research: 0%"), std::string::npos) << evoId;
  }
}

TEST_F(ResearchPanel, AClaimIsSentOnceAndItsRewardLandsOnce) {
  show();
  server->on("claimPediaReward", [this](support::Peer& peer, const Json&) { peer.send(rewardFor(12)); });
  // Taken once, before the first tap, so both taps land on the same spot.
  const platform::Point button = centreOf(*panel->box[0]->claimButton->group);
  tapAt(button);
  // No exchange runs between the taps, so the second one comes while the first claim is still
  // unanswered.
  tapAt(button);
  const std::vector<Json> claims = sent("claimPediaReward");
  ASSERT_EQ(claims.size(), 1u);
  EXPECT_EQ(claims[0]["taskId"], 12);
  EXPECT_EQ(claims[0]["evoId"], 1);
  EXPECT_EQ(claims[0]["space"], "user");
  exchange(4);
  // 1200 owned plus the reward of 50. The hook gets the new total, not the amount added, and
  // without a thousands separator.
  EXPECT_EQ(quantityOf("17"), 1250);
  EXPECT_EQ(log.back(), "Roduv 1250") << "plain digits";
  EXPECT_TRUE(json::getBool(data().playerData["misc"]["pedia_research_completed"]["1"], "12"));
  // Open are 13 and 21, done are 11 and 12. The rows were built anew from the reply, so anything
  // held from before the claim must be fetched again through the panel.
  ASSERT_EQ(panel->box.size(), 4u);
  EXPECT_EQ(json::getInt(panel->box[0]->taskData, "task_id"), 13) << "A3 comes up";
  EXPECT_TRUE(panel->box[2]->done);
  EXPECT_TRUE(panel->box[3]->done);
  EXPECT_NE(panel->progressText->text.find("Research: 50%"), std::string::npos);
  // The same message a second time: 12 is already marked done, and that mark is what keeps the 50
  // from being added again.
  push(rewardFor(12));
  EXPECT_EQ(quantityOf("17"), 1250) << "a task already done adds nothing";
}

TEST_F(ResearchPanel, ARewardOfAnItemNotOwnedCreatesItsRecord) {
  // Removes the whole completed map, so the reward has to create both the map and the entry for
  // species 1.
  data().playerData["misc"].erase("pedia_research_completed");
  show();
  // The inventory holds only 16 and 17. The message comes without a claim before it, and the
  // reward counts all the same.
  push(rewardFor(21, 407));
  EXPECT_EQ(quantityOf("407"), 50);
  EXPECT_EQ(json::getInt(data().userInventory["407"], "item_id"), 407);
  EXPECT_TRUE(json::getBool(data().playerData["misc"]["pedia_research_completed"]["1"], "21"))
      << "the species' map is created";
}

TEST_F(ResearchPanel, AMessageAfterThePanelHasGoneOnlyUpdatesTheRecords) {
  show();
  // Inventory and progress belong to the player's data, so the message must be handled without a
  // panel to draw on.
  panel.reset();
  push(rewardFor(12));
  EXPECT_EQ(quantityOf("17"), 1250);
  EXPECT_EQ(json::getInt(data().playerData["misc"]["pedia_research_progress"], "defeat1"), 12);
}

TEST_F(ResearchPanel, AMessageWithoutProgressKeepsTheOldOne) {
  // The reply to the request holds nothing but its action. Had it cleared the stored progress,
  // walk1 would be 0 of 3 and its row would have no button.
  data().playerData["misc"]["pedia_research_progress"] = {{"walk1", 3}};
  answer("getPediaProgressData", Json::object());
  show();
  EXPECT_NE(panel->box[1]->claimButton, nullptr) << "walk1 reached its goal of 3";
}

}  // namespace
