// What the growth view draws of a skill tree, from the record alone: the
// levels by form and line, the candy rows with their lock and candies, the
// scroll offsets and the selector's band; the links and the arrows.
#include "menu/mon_detail/growth_tree.h"

#include <gtest/gtest.h>

#include "data/data.h"
#include "platform/console.h"
#include "support/world.h"

namespace {

using growth_tree::Link;

// Calls the growth_tree functions directly with hand-made records and compares the returned plans,
// nodes and links, with no view or server involved. The records come from evo(), which copies the
// fixture world's first party member, and withSlots(), which adds the inserted candies. The
// species' forms and candies are looked up in the shared evoCatalog, so SetUp loads it before a
// plan is made and TearDown drops whatever a test changed in it.
class GrowthTree : public ::testing::Test {
 protected:
  void SetUp() override {
    resetData();
    data().evoCatalog = world.table("catalogEvo");
  }
  void TearDown() override { resetData(); }
  // An evo of that species at that level with the fixture's twelve-level tree.
  Json evo(int evoId, int level, int xp = 0, int next = 50) {
    Json made = world.player()["partyRes"][0];
    made["evo_id"] = evoId;
    made["lvl"] = level;
    made["xp"] = xp;
    made["next_lvl"] = next;
    // Without this the copied record could bring candies of its own; a record has the key only
    // through withSlots().
    made.erase("evo_slots");
    return made;
  }
  static Json withSlots(Json evo, Json slots) {
    evo["evo_slots"] = std::move(slots);
    return evo;
  }

  // As a member it is built before SetUp reads its catalog.
  support::World world = support::World::standard();
};

TEST_F(GrowthTree, LevelsCandyRowsOffsetsAndSelectorByFormLineLevelAndNotification) {
  // Empty candies mean that the row is drawn without any, which differs from candies shown but not
  // inserted.
  struct Row {
    int evolution;
    bool locked;
    std::vector<long long> candies;  // item ids shown, by slot
    std::vector<bool> inserted;
  };
  // pending stands for an unlock notification not yet seen, after for the level just reached by
  // evolving, as in data().afterEvolution.
  struct Case {
    const char* name;
    Json evo;
    bool pending;
    std::optional<int> after;
    int levels;
    std::vector<Row> rows;
    double offset;
    int selector;
  };
  // A row unlocks only with full xp and the unlock seen: at level 5, 10 of 50 xp gives a locked
  // row without candies, 50 of 50 with the unlock pending a locked row with them, and the same
  // once seen an open row. With after at 6 the finished first row stays beside the locked second.
  // The selector is still expected on band 6 there, although level 6 lies on band 7 until that row
  // closes.
  const std::vector<Case> cases = {
      {"a first form at 3", evo(1, 3), false, {}, 5, {{1, true, {}, {}}}, 0, 3},
      {"a three-form line's first form at 4", evo(3, 4), false, {}, 5, {{1, true, {}, {}}}, 0, 4},
      {"at 5 without a full level", withSlots(evo(1, 5, 10), {601}), false, {}, 5, {{1, true, {}, {}}}, 0, 5},
      {"ready with its unlock pending",
       withSlots(evo(1, 5, 50), {601, 602}),
       true,
       {},
       5,
       {{1, true, {601, 602, 603, 604}, {true, true, false, false}}},
       0,
       5},
      {"ready, the unlock seen",
       withSlots(evo(1, 5, 50), {601, 602}),
       false,
       {},
       5,
       {{1, false, {601, 602, 603, 604}, {true, true, false, false}}},
       0,
       5},
      {"ready without evo_slots shows no candies", evo(1, 5, 50), false, {}, 5, {{1, false, {}, {}}}, 0, 5},
      {"a middle form at 7", evo(4, 7), false, {}, 9, {{2, true, {}, {}}}, 69.5, 7},
      {"a middle form just evolved",
       withSlots(evo(4, 6), {601, 602, 603, 604}),
       false,
       6,
       9,
       {{1, false, {601, 602, 603, 604}, {true, true, true, true}}, {2, true, {}, {}}},
       46.5,
       6},
      {"a later view of a level 6 evo",
       withSlots(evo(4, 6), {601}),
       false,
       {},
       9,
       {{2, true, {}, {}}},
       46.5,
       6},
      {"a middle form ready",
       withSlots(evo(4, 9, 90, 90), Json::array()),
       false,
       {},
       9,
       {{2, false, {601, 602, 603, 604, 605, 606}, {false, false, false, false, false, false}}},
       94,
       9},
      {"a last form", evo(5, 11), false, {}, 12, {}, 140, 11},
      {"a two-form line's second form at 7", evo(2, 7), false, {}, 12, {}, 69.5, 7},
      {"a level past the tree keeps the selector on top", evo(5, 14), false, {}, 12, {}, 0, 1},
  };
  for (const Case& c : cases) {
    const growth_tree::Plan plan = growth_tree::plan(c.evo, c.pending, c.after);
    EXPECT_EQ(plan.levels, c.levels) << c.name;
    EXPECT_EQ(plan.scrollOffset, c.offset) << c.name;
    EXPECT_EQ(plan.selectorBand, c.selector) << c.name;
    // Stops the test on a mismatch, since the loop below indexes both lists together.
    ASSERT_EQ(plan.candyRows.size(), c.rows.size()) << c.name;
    for (size_t i = 0; i < c.rows.size(); ++i) {
      const growth_tree::CandyRow& row = plan.candyRows[i];
      EXPECT_EQ(row.evolution, c.rows[i].evolution) << c.name;
      // The row's size comes from the evolution alone, so it holds even when no candies are shown.
      EXPECT_EQ(row.slots, row.evolution == 1 ? 4 : 6) << c.name;
      EXPECT_EQ(row.locked, c.rows[i].locked) << c.name;
      std::vector<long long> ids;
      std::vector<bool> inserted;
      for (const growth_tree::Candy& candy : row.candies) {
        ids.push_back(candy.itemId);
        inserted.push_back(candy.inserted);
      }
      EXPECT_EQ(ids, c.rows[i].candies) << c.name;
      EXPECT_EQ(inserted, c.rows[i].inserted) << c.name;
    }
  }
}

TEST_F(GrowthTree, BandsCountTheCandyRowsAboveThem) {
  const growth_tree::Plan plan = growth_tree::plan(withSlots(evo(4, 6), {601}), false, 6);
  // Nine levels plus two candy rows. The first row follows level 5 and pushes level 6 to band 7
  // and level 9 to band 10; the second closes the tree on band 11.
  EXPECT_EQ(plan.bands(), 11);
  EXPECT_EQ(plan.bandOfLevel(5), 5);
  EXPECT_EQ(plan.bandOfCandyRow(plan.candyRows[0]), 6);
  EXPECT_EQ(plan.bandOfLevel(6), 7);
  EXPECT_EQ(plan.bandOfLevel(9), 10);
  EXPECT_EQ(plan.bandOfCandyRow(plan.candyRows[1]), 11);
  // Bands are 23 apart from a top of 4, so band 3 starts at 4 + 2 * 23 = 50.
  EXPECT_EQ(growth_tree::bandTop(1), 4);
  EXPECT_EQ(growth_tree::bandTop(3), 50);
}

TEST(GrowthTreeScroll, TheCurrentLevelIsMovedIntoView) {
  struct Case {
    int line, form;
    long long level;
    double offset;
  };
  // In a middle form of three, levels 6 to 8 go up by 23 (46.5, 69.5, 92.5), but level 9 stops at
  // 94 instead of 115.5. Levels outside a form's range, such as 13 or a second form's 4, give 0.
  // The values are whole or half numbers, which a double holds exactly, so plain equality works.
  const Case cases[] = {{3, 1, 5, 0},    {3, 2, 6, 46.5}, {3, 2, 7, 69.5}, {3, 2, 8, 92.5}, {3, 2, 9, 94},
                        {3, 3, 10, 117}, {3, 3, 11, 140}, {3, 3, 12, 140}, {3, 3, 13, 0},   {2, 2, 5, 23.5},
                        {2, 2, 8, 92.5}, {2, 2, 9, 94},   {2, 2, 10, 94},  {2, 2, 11, 0},   {2, 2, 4, 0},
                        {2, 1, 5, 0},    {2, 1, 8, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(growth_tree::scrollOffset(c.line, c.form, c.level), c.offset)
        << c.line << " forms, form " << c.form << ", level " << c.level;
}

TEST_F(GrowthTree, EachPairingHasItsLinkAndTheArrowsStopAtACentreLineNode) {
  const Json tree = world.player()["partyRes"][0]["skilltree"];
  // Levels count from one and the list from zero, so the row is tree[level - 1] and the row above
  // tree[level - 2]; level must be at least 2.
  const auto links = [&](int level) {
    std::vector<Link> found;
    for (const growth_tree::Node& node : growth_tree::rowNodes(tree[level - 1], &tree[level - 2], level))
      found.push_back(growth_tree::linkOf(node));
    return found;
  };
  EXPECT_EQ(links(2), (std::vector<Link>{Link::BotRight, Link::Straight, Link::BotLeft}));
  EXPECT_EQ(links(3), (std::vector<Link>{Link::Straight, Link::Straight}));
  EXPECT_EQ(links(4), (std::vector<Link>{Link::CenterLeft, Link::CenterRight}));
  EXPECT_EQ(links(5), (std::vector<Link>{Link::None, Link::Straight})) << "a centre node under a side node";
  EXPECT_EQ(growth_tree::rowNodes(tree[0], nullptr, 1).front().parentColumn, std::nullopt);
  EXPECT_EQ(growth_tree::pictureOf(Link::CenterLeft).file, "center_left_turkish_17x16.png");
  EXPECT_EQ(growth_tree::pictureOf(Link::CenterLeft).height, 28);

  // The row above is left out because the arrows depend on this row's nodes only.
  const auto arrows = [&](const Json& row) {
    return growth_tree::arrowColumns(growth_tree::rowNodes(row, nullptr, 5), 2);
  };
  EXPECT_EQ(arrows(tree[4]), (std::vector<int>{2, 3}));
  EXPECT_EQ(arrows(tree[8]), (std::vector<int>{2})) << "level 9 starts on the centre line";
  // The centre-line node has boxPosition 3, yet column 3 gets no arrow.
  const Json mixed =
      Json::array({{{"boxPosition", 1}}, {{"boxPosition", 3}, {"centerLine", true}}, {{"boxPosition", 2}}});
  EXPECT_EQ(arrows(mixed), (std::vector<int>{1, 2}));
  EXPECT_TRUE(growth_tree::isAbilityRow(tree[2]));
  EXPECT_FALSE(growth_tree::isAbilityRow(tree[3]));
}

TEST_F(GrowthTree, NodesOutsideTheColumnsAndSlotsBeyondTheRowAreSkippedWithALine) {
  // Has to exist before the calls whose lines it counts.
  platform::console::Capture console;
  // Column 4 is out of range and "x" is no number; only the middle node is kept.
  const Json row = Json::array({{{"boxPosition", 4}}, {{"boxPosition", 2}}, {{"boxPosition", "x"}}});
  const std::vector<growth_tree::Node> nodes = growth_tree::rowNodes(row, nullptr, 3);
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_EQ(nodes[0].index, 2) << "a node keeps its place in the row's list";
  EXPECT_EQ(console.count("Growth view: level 3 node 1 has no column 1 to 3 (4)"), 1u);

  // One candy more than the first evolution's row of four can hold; the fifth is dropped with a
  // console line, not drawn.
  data().evoCatalog["1"]["evo_slots"] = {601, 602, 603, 604, 605};
  const growth_tree::Plan plan = growth_tree::plan(withSlots(evo(1, 5, 50), Json::array()), false, {});
  EXPECT_EQ(plan.candyRows.at(0).candies.size(), 4u);
  EXPECT_EQ(console.count("Growth view: candy slot 5 beyond the row's 4 skipped"), 1u);
}

TEST(GrowthTreeEntries, TablesFromOneAsListsOrObjects) {
  // Positions count from one. A null entry and a position past the end both come back as nullptr,
  // so callers need a single check.
  const Json list = Json::array({2, nullptr, 3});
  EXPECT_EQ(*growth_tree::entryAt(list, 1), 2);
  EXPECT_EQ(growth_tree::entryAt(list, 2), nullptr);
  EXPECT_EQ(growth_tree::entryAt(list, 4), nullptr);
  // In an object the position is the key as text. The pointer leads into the temporary, which
  // lives only until the end of this statement.
  EXPECT_EQ(*growth_tree::entryAt(Json{{"3", 1}}, 3), 1);
  // A null value becomes a list, padded with nulls up to the position; an object stays an object
  // and gets the key "2".
  Json slots;
  growth_tree::setEntry(slots, 3, 603);
  EXPECT_EQ(slots, Json::array({nullptr, nullptr, 603}));
  Json keyed = Json::object();
  growth_tree::setEntry(keyed, 2, 602);
  EXPECT_EQ(keyed, Json({{"2", 602}}));
}

}  // namespace
