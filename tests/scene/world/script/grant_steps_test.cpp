// The grant, job and online-duel search steps on the real client against the
// test game server: the grant cards of items and evos, the merged job list
// and its cards one after another, the actor reload of both kinds, and the
// arena opponent's search and name.
#include "scene/world/script/grant_steps.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/data.h"
#include "module/popups/questPopup.h"
#include "scene/world/screen_slots.h"
#include "support/script_world.h"

namespace {

class GrantSteps : public support::ScriptWorld {
 protected:
  void SetUp() override {
    ScriptWorld::SetUp();
    screen_slots::slots().screens.newGrantPopup = [this](const screen_slots::GrantPopupOptions& options) {
      grants.push_back(options);
    };
  }
  void TearDown() override {
    // The slot's lambda captures `this` and writes to `grants`, so it has to go while the fixture
    // still exists.
    screen_slots::resetSlots();
    ScriptWorld::TearDown();
  }
  // The job card on top, or nullptr.
  static questPopup* card() {
    // back() on an empty list is undefined, hence the check first. A menu of another type on top
    // also gives nullptr, so a null result means "no job card on top", not "no menu open".
    return data().menus.empty() ? nullptr : dynamic_cast<questPopup*>(data().menus.back().get());
  }
  static Json job(int quest, int state, bool done = false, bool hidden = false) {
    return {{"quest_id", quest}, {"state_id", state}, {"done", done}, {"hidden", hidden}};
  }

  std::vector<screen_slots::GrantPopupOptions> grants;
};

}  // namespace

TEST_F(GrantSteps, AnItemsCardShowsAGainOrALossAndClosingItAnswers) {
  // Zero sits on the losing side: 3 reads "get", while 0 and -2 both read "lose".
  const struct {
    int quantity;
    const char* text;
  } cases[] = {{3, "get"}, {0, "lose"}, {-2, "lose"}};
  for (const auto& c : cases) {
    push({{"action", "inventoryManager"}, {"item", 1}, {"itemQuantity", c.quantity}});
    h.runFrames(1);
    // The list keeps growing through the loop, so this protects back() on the first pass. Later a
    // card that failed to open would show up as the previous case's quantity.
    ASSERT_FALSE(grants.empty());
    EXPECT_EQ(grants.back().itemId, 1);
    EXPECT_EQ(grants.back().quantity, c.quantity);
    EXPECT_EQ(grants.back().text, c.text);
    EXPECT_EQ(grants.back().theType, "item");
    grants.back().onClose();
  }
  // Three cards were closed, and each close answered its own step.
  EXPECT_EQ(sent().size(), 3u);
}

TEST_F(GrantSteps, AnEvosCardShowsItsVariantOrItsSpeciesSprite) {
  // Both evos are of species 2. The variant 777 takes the place of the species' sprite; the second
  // step has no variant and falls back to 102.
  push({{"action", "giveZantroc"}, {"actionType", "Grant"}, {"evo", {{"evo_id", 2}, {"variant", 777}}}});
  push({{"action", "giveZantroc"}, {"actionType", "Remove"}, {"evo", {{"evo_id", 2}}}});
  // Both cards arrive before either is closed, so an open grant card does not hold back the next
  // step.
  h.runFrames(2);
  ASSERT_EQ(grants.size(), 2u);
  EXPECT_EQ(grants[0].theType, "mon");
  EXPECT_EQ(grants[0].spriteId, 777);
  EXPECT_EQ(grants[0].evoId, 2);
  EXPECT_EQ(grants[0].text, "get");
  EXPECT_EQ(grants[1].spriteId, 102) << "the species' sprite";
  EXPECT_EQ(grants[1].text, "lose");
  EXPECT_TRUE(sent().empty());
  // Closing in reverse order shows that each card answers for its own step, whichever opened
  // first.
  grants[1].onClose();
  grants[0].onClose();
  EXPECT_EQ(sent().size(), 2u);
}

TEST_F(GrantSteps, WithoutAGrantPopupTheStepSaysSoAndAnswers) {
  screen_slots::resetSlots();
  push({{"action", "giveZantroc"}, {"evo", {{"evo_id", 3}}}});
  ASSERT_TRUE(h.runUntil([&] { return sent().size() == 1; }, 5));
  EXPECT_TRUE(h.console().contains("Not available yet: the grant popup (evo 3)"));
}

TEST_F(GrantSteps, TheJobListKeepsFinishedJobsTheStepDoesNotNameAndTakesTheStepsJobs) {
  // Job 1 is finished and not named by the step, so it stays. Job 2 is unfinished and not named,
  // so it is dropped. Job 3 is named, so the step's state 7 replaces the stored row although that
  // was done. Job 4 is new. Kept rows come first, then the step's rows in their order.
  data().playerData["jobs"] = Json::array({job(1, 1, true), job(2, 4), job(3, 6, true)});
  push({{"action", "manageQuest"}, {"jobs", {job(3, 7), job(4, 8)}}});
  ASSERT_TRUE(h.runUntil([&] { return sent().size() == 1; }, 5)) << "no card asked: answered";
  EXPECT_EQ(data().playerData["jobs"], (Json::array({job(1, 1, true), job(3, 7), job(4, 8)})));
}

TEST_F(GrantSteps, TheNewJobCardAndTheStateCardsOpenOneAfterAnotherThenTheStepAnswers) {
  // Three cards come out of this one step: the new-job card for 5, then a state card for each of
  // the jobs 5 and 6, since both are in state 9.
  push({{"action", "manageQuest"},
        {"jobs", {job(5, 9), job(6, 9)}},
        {"startQuest", 5},
        {"showPopupNewQuest", true},
        {"changeStateTo", 9},
        {"showPopupStateUpdate", true}});
  h.runFrames(1);
  ASSERT_NE(card(), nullptr);
  EXPECT_TRUE(card()->startQuest);
  EXPECT_EQ(card()->theQuest, "5");
  std::vector<std::string> stateCards;
  // The first pass closes the new-job card and finds the state card of 5; the second closes that
  // one and finds the card of 6, which is still open after the loop.
  for (int closed = 0; closed < 2; ++closed) {
    card()->remove();
    h.runFrames(1);
    ASSERT_NE(card(), nullptr);
    EXPECT_TRUE(card()->changeStateTo);
    EXPECT_TRUE(card()->updatedState);
    EXPECT_EQ(card()->theState, "9");
    stateCards.push_back(card()->theQuest);
    EXPECT_TRUE(sent().empty()) << "not before the last card";
  }
  EXPECT_EQ(stateCards, (std::vector<std::string>{"5", "6"}));
  card()->remove();
  h.runFrames(1);
  EXPECT_EQ(card(), nullptr);
  EXPECT_EQ(sent().size(), 1u);
}

TEST_F(GrantSteps, AHiddenNewJobShowsNoCardButItsStateCardAndABlockAnswersAtOnce) {
  // The last argument makes job 5 hidden. That suppresses its new-job card only, so the first card
  // to appear is already the state card.
  push({{"action", "manageQuest"},
        {"jobs", {job(5, 9, false, true)}},
        {"startQuest", 5},
        {"showPopupNewQuest", true},
        {"changeStateTo", 9},
        {"showPopupNewState", true}});
  h.runFrames(1);
  ASSERT_NE(card(), nullptr);
  EXPECT_TRUE(card()->changeStateTo);
  EXPECT_FALSE(card()->updatedState) << "a new state shows as a new job";
  card()->remove();
  h.runFrames(1);
  EXPECT_EQ(sent().size(), 1u);

  // The same step with a visible job: blockPopup overrides both popup flags, and with no card to
  // wait for the answer goes out at once.
  push({{"action", "manageQuest"},
        {"jobs", {job(5, 9)}},
        {"startQuest", 5},
        {"showPopupNewQuest", true},
        {"changeStateTo", 9},
        {"showPopupNewState", true},
        {"blockPopup", true}});
  h.runFrames(1);
  EXPECT_EQ(card(), nullptr);
  EXPECT_EQ(sent().size(), 2u);
}

TEST_F(GrantSteps, ALostLinkClosesTheOpenCardAndOpensNoFurtherOne) {
  // Two jobs share state 9, so closing the first card normally brings up a second. A close caused
  // by the lost link must not continue that chain.
  push({{"action", "manageQuest"},
        {"jobs", {job(5, 9), job(6, 9)}},
        {"changeStateTo", 9},
        {"showPopupNewState", true}});
  h.runFrames(1);
  ASSERT_NE(card(), nullptr);
  game().lastPeer()->close();
  ASSERT_TRUE(h.runUntil([] { return card() == nullptr; }, 120));
  ASSERT_TRUE(h.runUntil([] { return data().startOver && !data().isStartingUp; }, 900))
      << "back in the world";
  // Some frames in the restarted world, so that a leftover card or a late answer would have time
  // to appear.
  h.runFrames(5);
  EXPECT_EQ(card(), nullptr);
  EXPECT_TRUE(sent().empty());
}

TEST_F(GrantSteps, TheReloadOfReloadActorsSkipsMapsWithoutSpawnPointOneAndTheJobsReloadTakesThem) {
  Json fresh = h.servers().world().freshActorData(h.servers().currentTime());
  fresh["userList"]["44"] = {{"userId", 44}, {"x", 8}, {"y", 8}, {"mapId", 1}, {"layer", 9}};
  // Checks the premise: map 1 does have a wild evo in the data, so an empty list further down
  // comes from the reload skipping it.
  ASSERT_TRUE(fresh["activeEvo"]["1"].contains("3"));
  push({{"action", "specialNpc"}, {"actionType", "reloadActors"}, {"freshActorData", fresh}});
  h.runFrames(2);
  EXPECT_TRUE(data().wildMon["1"].empty()) << "map 1 has no spawn point 1";
  EXPECT_NE(character(12), nullptr);
  EXPECT_TRUE(data().actors.multiplayer.contains("44"));
  EXPECT_EQ(data().userList["44"]["layer"], 9);

  // With no userList in the data, player 44 can only come from the list stored by the first
  // reload.
  fresh.erase("userList");
  push({{"action", "manageQuest"}, {"jobs", Json::array()}, {"freshActorData", fresh}, {"blockPopup", true}});
  h.runFrames(2);
  // The same evo data that reloadActors skipped is taken here, because this reload does not ask
  // for spawn point 1.
  EXPECT_EQ(data().wildMon["1"].size(), 1u);
  EXPECT_TRUE(data().actors.multiplayer.contains("44")) << "the known players come back";
  EXPECT_EQ(sent().size(), 2u);
}

TEST_F(GrantSteps, AFoundOpponentAnswersWithTheStepsActionIdAndNamesTheNextDialog) {
  // Set by hand as if a search were already waiting on character 12; finding the opponent has to
  // clear it.
  data().waitDuelActorId = 12;
  push({{"action", "searchOnlineDuel"},
        {"theType", "startSearch"},
        {"actionId", 77},
        {"opponent",
         {{"userId", 55}, {"onlineName", "Rivalin"}, {"x", 9}, {"y", 8}, {"mapId", 1}, {"layer", 13}}}});
  ASSERT_TRUE(h.runUntil([&] { return !sent().empty(); }, 5));
  EXPECT_EQ(sent()[0]["actionId"], 77);
  EXPECT_FALSE(data().waitDuelActorId);
  const auto* rival = dynamic_cast<const actor*>(data().actors.onlineArenaOpponent.get());
  ASSERT_NE(rival, nullptr);
  EXPECT_EQ(rival->actorType, "human");
  // The opponent was sent with layer 13 and ends up with layerLevel 3.
  EXPECT_EQ(rival->layerLevel, 3);

  // The name replaces the whole tag pair, so no markup is left in the text box.
  push({{"action", "dialog"}, {"index", 12}, {"dialog", "Here is <opponentName></opponentName>!"}});
  h.runFrames(2);
  EXPECT_EQ(character(12)->overhead->textbox->text(), "Here is Rivalin!");
}

TEST_F(GrantSteps, TheSearchWaitsOnACharacterUntilItStopsAndOtherKindsDoNothing) {
  push({{"action", "searchOnlineDuel"}, {"theType", "startSearch"}, {"waitDuelActorId", 12}});
  h.runFrames(1);
  EXPECT_EQ(data().waitDuelActorId, 12);
  push({{"action", "searchOnlineDuel"}, {"theType", "stopSearch"}});
  h.runFrames(1);
  EXPECT_FALSE(data().waitDuelActorId);
  push({{"action", "searchOnlineDuel"}, {"theType", "pause"}});
  h.runFrames(3);
  // Start and stop were answered; the unknown kind "pause" added nothing in its three frames.
  EXPECT_EQ(sent().size(), 2u);
}
