// The growth view: the tree at its bands with the selector and the scroll
// offset, the node looks and their pulse, learning through the skill popup,
// the level-up slide and the unlocking of the candy row with their
// withdrawn notifications, and inserting candies through the candy popup.
#include "menu/mon_detail/growth_view.h"

#include <gtest/gtest.h>

#include "menu/mon_detail/growth_view_fixture.h"
#include "menu/mon_detail/ravuzedu_popup.h"
#include "menu/mon_detail/skill_popup_mon.h"

namespace {

using growth_tree::bandTop;

// The subclass adds nothing and only gives these tests their own suite name. Opening, tapping, the
// clock and the recorded messages come from the shared fixture.
class GrowthView : public GrowthViewTest {};

TEST_F(GrowthView, TheTreeStandsOnItsBandsWithTheSelectorOnTheLevelAndTheListScrolled) {
  Json middle = grown(4, 4, 7);
  middle.erase("fertility");
  growth_view& shown = open(middle);
  frames(3);
  // The list is zero-based, so level n stands at index n - 1 and the second candy row takes index
  // 9, after the nine levels.
  ASSERT_EQ(shown.levelBack.size(), 10u) << "levels 1 to 9 and the second candy row";
  for (int band = 1; band <= 9; ++band) EXPECT_EQ(shown.levelBack[band - 1]->y, bandTop(band)) << band;
  EXPECT_EQ(shown.levelBack[9]->y, bandTop(10) - 1);
  EXPECT_EQ(shown.levelBack[9]->height, 14);
  EXPECT_EQ(shown.levelSelector->y, bandTop(7) - 1);
  EXPECT_EQ(shown.scrollView->getContentPosition().y, -69.5);

  const double centre = 2 + panel->width / 2;
  // Columns stand 25 apart around the centre line, so columns 1, 2 and 3 lie at centre - 25,
  // centre and centre + 25.
  for (int index = 1; index <= 3; ++index)
    EXPECT_EQ(node(2, index).icon.colour->x, centre + 25 * (index - 2)) << "column " << index;
  EXPECT_EQ(shown.skillTree[1].connectors.size(), 3u);
  EXPECT_EQ(shown.skillTree[4].connectors.size(), 1u) << "level 5's centre node has no link";
  EXPECT_EQ(shown.skillTree[1].skillTypeIcon->path, "assets/images/gui/icon/other/fist.png");
  EXPECT_EQ(shown.skillTree[2].skillTypeIcon->path, "assets/images/gui/icon/other/arrow_up_white_7x7.png");
  EXPECT_EQ(node(2, 1).attackImage->colour->path, "scene/battle/buttons/images/attackIcons/2.png");
  EXPECT_EQ(node(3, 1).icon.colour->path, "assets/images/gui/icon/button/skill_ability_1_18x18.png");
  ASSERT_EQ(shown.evolutionRows.size(), 1u);
  EXPECT_EQ(shown.evolutionRows[0].evocardBack.size(), 6u);
  EXPECT_EQ(shown.evolutionRows[0].arrows->numChildren(), 1u) << "level 9 starts on the centre line";
  EXPECT_TRUE(shown.evolutionRows[0].evolutionLock);
  EXPECT_NE(shown.treeId->text.find("Pyr-7004"), std::string::npos);
  EXPECT_NE(shown.fertilityText->text.find(">5<"), std::string::npos) << "no fertility counts as 5";
}

// Covers the three looks a node can have and the pulse that belongs to learnable nodes alone.
TEST_F(GrowthView, NodesAreLockedLearnableOrLearnedAndLearnableOnesPulse) {
  Json middle = grown(4, 4, 7);
  // One entry per level, holding the column learned there. The six entries cover levels 1 to 6, so
  // level 7, which the evo has reached, is still open and its nodes are learnable.
  middle["growth"] = {2, 2, 3, 3, 2, 2};
  open(middle);
  // A look is reduced to the tint's green channel, the opacity of the back and the greyness of the
  // icon. Locked is (1, 1, 1), while learned and learnable differ from it in the tint and in one
  // of the other two values.
  const auto look = [](const growth_view::NodeView& shown) {
    return std::tuple(shown.tint.g, shown.back->alpha, shown.icon.greyness());
  };
  EXPECT_EQ(look(node(1, 1)), std::tuple(growth_view::learnedTint.g, 1.0, 0.0)) << "learned";
  EXPECT_EQ(look(node(2, 1)), std::tuple(1.0, 1.0, 1.0)) << "another node of its level is learned";
  EXPECT_EQ(look(node(8, 1)), std::tuple(1.0, 1.0, 1.0)) << "above the evo's level";
  EXPECT_EQ(look(node(7, 2)), std::tuple(growth_view::learnableTint.g, 0.0, 1.0)) << "learnable";
  EXPECT_EQ(node(7, 2).attackImage->greyness(), 1);

  // At 1400 the pulse is near its peak, with the back opaque and the icon in colour, and 900 later
  // it is near its start again. The tolerance of 0.05 allows for frames that miss the exact
  // turning point.
  advance(500 + 900);
  EXPECT_NEAR(node(7, 2).back->alpha, 1, 0.05);
  EXPECT_NEAR(node(7, 2).icon.greyness(), 0, 0.05);
  EXPECT_NEAR(node(7, 2).attackImage->greyness(), 0, 0.05);
  EXPECT_EQ(node(8, 1).back->alpha, 1) << "a locked node does not pulse";
  advance(900);
  EXPECT_NEAR(node(7, 2).back->alpha, 0, 0.05);
}

// Follows one learning from the tap on the node, through the popup's button and the request, to
// the server's answer, which must reach the panel's record, the party and the nodes.
TEST_F(GrowthView, LearningANodeTurnsItTurquoiseStopsItsSiblingsAndUpdatesTheParty) {
  Json middle = grown(4, 4, 7);
  middle["growth"] = {2, 2, 3, 3, 2, 2};
  // The evo stands second in the party, so the update has to find it by its unique id. The first
  // entry is there to show that others are left alone.
  data().playerParty = Json::array({evo(1, 1), middle});
  open(middle);
  tapAt(centreOf(*node(7, 2).box->group));
  ASSERT_TRUE(view().skillPopup);
  EXPECT_TRUE(escapeBlocked);
  tapAt(centreOf(*view().skillPopup->actionButton->group));
  const std::vector<Json> asked = sent("userUpdateEvoGrowth");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]["uniqueId"], 4);
  EXPECT_EQ(asked[0]["skillLevel"], 7);
  EXPECT_EQ(asked[0]["skillIndex"], 2) << "the node's place in its row, not its column 3";

  Json learned = middle;
  // Level 7 has two nodes, in columns 1 and 3. The request names the node by its place, 2, while
  // the record that comes back stores its column, 3.
  learned["growth"] = {2, 2, 3, 3, 2, 2, 3};
  arrive({{"action", "userUpdateEvoGrowth"}, {"evoData", learned}});
  EXPECT_FALSE(view().skillPopup);
  EXPECT_FALSE(escapeBlocked);
  EXPECT_EQ(std::count(log.begin(), log.end(), "sound:collectItem"), 1);
  EXPECT_EQ(node(7, 2).tint.g, growth_view::learnedTint.g);
  EXPECT_EQ(node(7, 2).icon.greyness(), 0);
  // This is the time at which a learnable node is at the peak of its pulse, with greyness near 0.
  // Full greyness here therefore shows that the sibling's pulse has stopped, not merely that it
  // has not begun.
  advance(1400);
  EXPECT_EQ(node(7, 1).back->alpha, 1) << "its sibling is locked and still";
  EXPECT_EQ(node(7, 1).icon.greyness(), 1);
  EXPECT_EQ(panel->monData["growth"], learned["growth"]);
  EXPECT_EQ(data().playerParty[1]["growth"], learned["growth"]);
  EXPECT_EQ(data().playerParty[0], evo(1, 1));
}

TEST_F(GrowthView, LearningOnAnEvoFromStorageLeavesThePartyAsItWas) {
  // Copied before the view opens, so that the final comparison covers the whole party and not just
  // one entry.
  const Json party = data().playerParty;
  Json stored = grown(90, 4, 7);
  stored["store_location"] = "storage";
  open(stored, {.viewMode = "storage"});
  tapAt(centreOf(*node(7, 1).box->group));
  tapAt(centreOf(*view().skillPopup->actionButton->group));
  ASSERT_EQ(sent("userUpdateEvoGrowth").size(), 1u);
  Json learned = stored;
  // Levels without a learned node are held as null so that each entry keeps its level: the 1 at
  // index 6 means column 1 of level 7.
  learned["growth"] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1};
  arrive({{"action", "userUpdateEvoGrowth"}, {"evoData", learned}});
  EXPECT_EQ(panel->monData, learned);
  EXPECT_EQ(data().playerParty, party);
}

// Two notifications for the same evo must not add up to two slides or a start two levels back.
TEST_F(GrowthView, TwoNewSkillsSlideTheSelectorOnceAndAreBothWithdrawn) {
  addNotification(11, "skillReady", 4);
  addNotification(12, "skillReady", 4);
  // This one targets evo 5, so it must neither be withdrawn nor affect the view of evo 4.
  addNotification(13, "skillReady", 5);
  growth_view& shown = open(grown(4, 4, 7));
  // The slide starts one level below the evo's own: level 7 opens with the selector on level 6.
  EXPECT_EQ(shown.levelSelector->y, bandTop(6) - 1);
  // Halfway through, the selector has moved by less than 3 units, from bandTop(6) - 1 to somewhere
  // short of bandTop(6) + 2. An even slide would be about half a band down. At 1020 it must stand
  // exactly on its end.
  advance(500);
  EXPECT_GT(shown.levelSelector->y, bandTop(6) - 1);
  EXPECT_LT(shown.levelSelector->y, bandTop(6) + 2) << "an accelerating slide";
  advance(520);
  EXPECT_EQ(shown.levelSelector->y, bandTop(7) - 1);
  EXPECT_EQ(withdrawn(), (std::vector<Json>{11, 12}));
  EXPECT_EQ(data().playerData["notification"].size(), 1u) << "another evo's stays";

  // Opening the view again finds no notification for this evo, so there is nothing to slide for.
  // The checks go through view() because the earlier reference belongs to the view from before.
  panel->openView("growth");
  EXPECT_EQ(view().levelSelector->y, bandTop(7) - 1) << "seen: the end state at once";
  EXPECT_EQ(withdrawn().size(), 2u) << "nothing more is sent";
}

// Covers the unlocking from its hidden start to its end, and then a second opening that must skip
// it.
TEST_F(GrowthView, TheReadyEvoUnlocksItsCandyRowOnceAndLaterShowsItOpen) {
  Json ready = grown(1, 1, 5, 50, 50);
  // Two of the four slots are filled, which is why sprites 0 and 1 count as inserted and sprite 2
  // is greyed.
  ready["evo_slots"] = {601, 602};
  addNotification(13, "evolutionReady", 1);
  growth_view& shown = open(ready);
  EXPECT_EQ(shown.levelSelector->y, bandTop(5) - 1);
  EXPECT_EQ(withdrawn(), (std::vector<Json>{13})) << "at once";
  EXPECT_TRUE(data().playerData["notification"].empty());
  ASSERT_EQ(shown.evolutionRows.size(), 1u);
  // This reference serves only until the view is opened again below; from there the rows are
  // fetched anew through view().
  growth_view::CandyRowView& row = shown.evolutionRows[0];
  ASSERT_EQ(row.divorovSprite.size(), 4u);
  // Opacity and greyness are separate: all candies start invisible for the fade, yet each already
  // carries the greyness that tells a filled slot from an empty one.
  for (const auto& candy : row.divorovSprite) EXPECT_EQ(candy.group->alpha, 0);
  EXPECT_EQ(row.divorovSprite[0].picture.greyness(), 0) << "inserted";
  EXPECT_EQ(row.divorovSprite[2].picture.greyness(), 0.75);
  ASSERT_TRUE(row.evolutionLock);

  advance(1000);
  // The slide ends 22 below the level's own position, while a view opened with the row already
  // unlocked puts the selector at 23. The two numbers must be changed separately.
  EXPECT_EQ(shown.levelSelector->y, bandTop(5) - 1 + 22) << "onto the candy row";
  EXPECT_TRUE(row.evolutionLock->isPlaying());
  // At 1750 after opening, the lock has faded out and the first candy is fully shown while the
  // fourth is still fading. Another 900 brings the fourth to full opacity.
  advance(150 + 300 + 300);
  EXPECT_EQ(row.divorovSprite[0].group->alpha, 1);
  EXPECT_LT(row.divorovSprite[3].group->alpha, 1) << "one after the other";
  EXPECT_EQ(row.evolutionLock->alpha, 0);
  advance(900);
  EXPECT_EQ(row.divorovSprite[3].group->alpha, 1);

  panel->openView("growth");
  EXPECT_FALSE(view().evolutionRows[0].evolutionLock) << "the lock is gone";
  EXPECT_EQ(view().evolutionRows[0].divorovSprite[3].group->alpha, 1);
  EXPECT_EQ(view().levelSelector->y, bandTop(5) - 1 + 23) << "on the open candy row";
  EXPECT_EQ(withdrawn().size(), 1u) << "nothing more is sent";
}

TEST_F(GrowthView, ACandyGoesInOnlyWhileOneIsOwnedAndItsSlotIsEmpty) {
  Json ready = grown(1, 1, 5, 50, 50);
  ready["evo_slots"] = {601, 602};
  data().playerParty = Json::array({ready});
  // The bag is keyed by the item id as text. It holds a single 603, the candy of slot 3, and
  // nothing for slot 4, so one setup gives both the owned and the missing case.
  data().userInventory = {{"603", {{"item_id", 603}, {"inventory_id", 5}, {"quantity", 1}}}};
  growth_view& shown = open(ready);
  // Slots are counted from 1 as in the request. The sprite is looked up anew on each call, so the
  // lambda does not hold on to a picture from before an insertion.
  const auto candy = [&](int slot) { return shown.evolutionRows[0].divorovSprite[slot - 1].picture.colour; };

  tapAt(centreOf(*candy(1)));
  EXPECT_FALSE(shown.candyPopup) << "a filled slot opens nothing";
  // An empty slot opens the popup even if the player owns none of its candy; only the insert
  // button is greyed.
  tapAt(centreOf(*candy(4)));
  ASSERT_TRUE(shown.candyPopup);
  EXPECT_EQ(shown.candyPopup->quantityText->text, "<span color={0,0,0}>x 0</span>");
  EXPECT_TRUE(shown.candyPopup->insertButton->isGrayScale);
  tapAt(centreOf(*shown.candyPopup->insertButton->group));
  EXPECT_TRUE(shown.candyPopup) << "a grey button does nothing";
  tapAt({1, 1});
  EXPECT_FALSE(shown.candyPopup) << "the backdrop closes it";

  tapAt(centreOf(*candy(3)));
  ASSERT_TRUE(shown.candyPopup);
  EXPECT_EQ(shown.candyPopup->quantityText->text, "<span color={0,0,0}>x 1</span>");
  tapAt(centreOf(*shown.candyPopup->insertButton->group));
  EXPECT_FALSE(shown.candyPopup);
  EXPECT_EQ(std::count(log.begin(), log.end(), "sound:switch_on"), 1);
  // No answer is fed in between the tap and these checks: the picture, the record and the bag are
  // expected to change on the tap itself.
  EXPECT_EQ(shown.evolutionRows[0].divorovSprite[2].picture.greyness(), 0);
  EXPECT_EQ(panel->monData["evo_slots"], Json::array({601, 602, 603}));
  EXPECT_FALSE(data().userInventory.contains("603")) << "the last one leaves the bag";
  std::vector<Json> inserts = sent("userInsertDivOrov");
  ASSERT_EQ(inserts.size(), 1u);
  // The counter is dropped so that the comparison covers the other fields exactly and does not
  // depend on how many messages went before.
  inserts[0].erase("packCount");
  EXPECT_EQ(inserts[0], Json({{"action", "userInsertDivOrov"},
                              {"space", "user"},
                              {"uniqueId", 1},
                              {"cubeId", 603},
                              {"cubeInventoryId", 5},
                              {"slotIndex", 3}}));
  tapAt(centreOf(*candy(3)));
  EXPECT_FALSE(shown.candyPopup) << "now filled";
}

TEST_F(GrowthView, InTradeOrBreedModeNoCandyOpens) {
  Json ready = grown(1, 1, 5, 50, 50);
  // All slots are empty, and an empty slot otherwise opens the popup even without a candy in the
  // bag, so only the mode can be what keeps it shut here.
  ready["evo_slots"] = Json::array();
  for (const PanelRightOptions& mode : {PanelRightOptions{.trade = true}, PanelRightOptions{.breed = true}}) {
    growth_view& shown = open(ready, mode);
    tapAt(centreOf(*shown.evolutionRows[0].divorovSprite[0].picture.colour));
    EXPECT_FALSE(shown.candyPopup);
  }
}

}  // namespace
