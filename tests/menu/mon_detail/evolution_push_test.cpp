// The evolution push on the manual clock: the cut-scene with the old and
// new species, the growth view reopened on the evolved evo and the closing
// of its candy row, with every touch and Escape held meanwhile; an evo in
// neither list, no panel on screen, and a reset half-way.
#include <gtest/gtest.h>

#include "menu/mon_detail/growth_view_fixture.h"
#include "menu/mon_detail/mon_detail.h"
#include "module/net/client.h"

namespace {

using growth_tree::bandTop;

// Plays an evolutionReady push from its arrival to the end of the closing animation. SetUp puts an
// evo that is ready to evolve in the party and fills the cut-scene hook with one that only stores
// its options, so a test ends the scene itself by running the stored callback. push() hands the
// message straight to the socket's handlers, and advance() then moves the clock through the
// animation. The flags inEvolution and afterEvolution in data() tell which phase holds the input.
class EvolutionPush : public GrowthViewTest {
 protected:
  void SetUp() override {
    GrowthViewTest::SetUp();
    // Level 5 with 50 of 50 xp and all four candies inserted: the state just before the first
    // evolution.
    ready = grown(1, 1, 5, 50, 50);
    ready["evo_slots"] = {601, 602, 603, 604};
    data().playerParty = Json::array({ready, grown(2, 3, 4)});
    // Must follow the base SetUp, which resets the hook slots.
    hooks::slots().evoPanel.evolution = [this](const hooks::EvolutionOptions& options) {
      scenes.push_back(options);
    };
  }
  void TearDown() override {
    // Closes the screen while the documents folder and the data it was opened on are still in
    // place; the base TearDown resets both.
    screen().remove();
    GrowthViewTest::TearDown();
  }
  static mon_detail& screen() { return mon_detail::module(); }
  void openGrowth() {
    // init() opens the right panel on this view; with another one the cast in shown() would throw.
    data().lastPanelRightView = "growth";
    screen().init();
  }
  growth_view& shown() { return dynamic_cast<growth_view&>(*screen().panelRight->view); }
  // The copy keeps unique_id, by which the push finds its party member, and the candies; only
  // species, level and xp change.
  Json evolvedOf(const Json& record, int evoId, int level) {
    Json next = record;
    next["evo_id"] = evoId;
    next["lvl"] = level;
    next["xp"] = 0;
    return next;
  }
  void push(const Json& result) { arrive({{"action", "evolutionReady"}, {"result", result}}); }

  Json ready;
  std::vector<hooks::EvolutionOptions> scenes;
};

TEST_F(EvolutionPush, TheCutSceneThenTheCandyRowClosesWithTouchesAndEscapeHeldUntilItsEnd) {
  openGrowth();
  const Json evolved = evolvedOf(ready, 2, 6);
  push(evolved);
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0].oldMonId, 1);
  EXPECT_EQ(scenes[0].newMonId, 2);
  EXPECT_EQ(scenes[0].monData, ready);
  EXPECT_EQ(scenes[0].newMonData, evolved);
  EXPECT_TRUE(data().inEvolution);
  keyUp("escape");
  EXPECT_TRUE(screen().isOpen()) << "Escape waits for the cut-scene";

  scenes[0].callback();
  EXPECT_FALSE(data().inEvolution);
  // Holds the new level, not just a flag; it keeps the played row on screen until the animation
  // clears it.
  EXPECT_EQ(data().afterEvolution, 6);
  EXPECT_EQ(data().playerParty[0], evolved);
  EXPECT_EQ(screen().panelRight->monData, evolved);
  growth_view& view = shown();
  ASSERT_TRUE(view.afterEvolutionBlocker);
  ASSERT_EQ(view.evolutionRows.size(), 1u) << "the row of the evolution just played";
  growth_view::CandyRowView& row = view.evolutionRows[0];
  ASSERT_EQ(row.divorovSprite.size(), 4u);
  EXPECT_EQ(row.divorovSprite[3].picture.greyness(), 0);
  // Level 6 sits on band 7 because the candy row still takes band 6: 4 + 6 * 23 = 142.
  const double levelSix = view.skillTree[5].group->y;
  EXPECT_EQ(levelSix, bandTop(7));

  tapAt(centreOf(*screen().monBox[1]->group));
  EXPECT_EQ(screen().panelRight->monIndex, 1) << "the rows take no touch";
  keyUp("escape");
  EXPECT_TRUE(screen().isOpen());

  // The steps below add up from the callback: about 600 ms here, then 1500, 1800, 2100, 2700 and
  // 3000. Moving one shifts all later checks.
  advance(300 + 300);
  EXPECT_EQ(row.divorovSprite[0].group->alpha, 0);
  EXPECT_GT(row.divorovSprite[3].group->alpha, 0) << "slot by slot";
  advance(900);
  EXPECT_EQ(row.evocardBack[3]->alpha, 0);
  advance(300);
  EXPECT_EQ(view.levelBack[5]->height, 0) << "the candy band shrinks";
  advance(300);
  EXPECT_EQ(view.levelSelector->alpha, 0);
  advance(600);
  // From 142 up to 119, one band of 23.
  EXPECT_EQ(view.skillTree[5].group->y, bandTop(6)) << "the levels move up one band";
  EXPECT_EQ(view.levelBack[6]->y, bandTop(6));
  EXPECT_EQ(row.arrows->y, bandTop(5) + 2);
  EXPECT_TRUE(data().afterEvolution);
  advance(300 + 20);
  EXPECT_EQ(view.levelSelector->alpha, 1);
  EXPECT_EQ(view.levelSelector->y, bandTop(6) - 1);
  EXPECT_FALSE(data().afterEvolution);
  EXPECT_FALSE(view.afterEvolutionBlocker);
  advance(50);
  // The closed candy band stays in levelBack, so one is taken off the count.
  EXPECT_EQ(view.scrollView->scrollHeight(), (view.levelBack.size() - 1) * 23.0 - 1);

  tapAt(centreOf(*screen().monBox[1]->group));
  EXPECT_EQ(screen().panelRight->monIndex, 2) << "touches are back";
  Json other = grown(2, 4, 6);
  screen().changeView("growth", &other, 2);
  EXPECT_EQ(shown().evolutionRows.size(), 1u) << "another level 6 evo shows only the second row";
  EXPECT_EQ(shown().evolutionRows[0].row.evolution, 2);
  keyUp("escape");
  EXPECT_FALSE(screen().isOpen());
}

TEST_F(EvolutionPush, AnEvoInNeitherListChangesNothing) {
  openGrowth();
  const Json party = data().playerParty;
  // The party holds unique ids 1 and 2 only, so 77 finds no record to replace.
  push(evolvedOf(grown(77, 1, 5), 2, 6));
  EXPECT_TRUE(scenes.empty());
  EXPECT_FALSE(data().inEvolution);
  EXPECT_EQ(data().playerParty, party);
  EXPECT_TRUE(console.contains("evolutionReady for an evo in neither list: 77"));
}

TEST_F(EvolutionPush, WithNoPanelOpenThePartyIsStillReplaced) {
  // With the hook empty a console line stands in for the scene and the push completes at once,
  // with no callback to wait for.
  hooks::slots().evoPanel.evolution = nullptr;
  const Json evolved = evolvedOf(ready, 2, 6);
  push(evolved);
  EXPECT_TRUE(console.contains("Not available yet: the evolution cut-scene from 1 to 2"));
  EXPECT_EQ(data().playerParty[0], evolved);
  EXPECT_FALSE(data().inEvolution);
  EXPECT_FALSE(data().afterEvolution);
}

TEST_F(EvolutionPush, AResetHalfWayFreesEscapeForTheNextScreen) {
  openGrowth();
  push(evolvedOf(ready, 2, 6));
  client::resetStuff();
  // The stored callback never runs here, so the reset itself has to clear the flag, or Escape
  // would stay held.
  EXPECT_FALSE(data().inEvolution) << "the cut-scene went without calling back";
  EXPECT_FALSE(screen().isOpen());

  openGrowth();
  push(evolvedOf(ready, 2, 6));
  // The first push left its own entry in scenes; back() is the scene of the second.
  scenes.back().callback();
  // Stops well inside the closing animation, which needs about 3000 ms to clear afterEvolution.
  advance(600);
  ASSERT_TRUE(data().afterEvolution);
  client::resetStuff();
  EXPECT_FALSE(data().afterEvolution);
  EXPECT_FALSE(screen().isOpen());
}

}  // namespace
