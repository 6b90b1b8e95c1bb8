// The party rows: bar tints and lengths, the boost badge and its ticker, and
// the drag that reorders the party.
#include "menu/mon_detail/mon_box/mon_box.h"

#include <gtest/gtest.h>

#include "menu/mon_detail/evo_screen_fixture.h"

namespace {

using platform::TouchPhase;

// The red limit is in points, not in percent: 10 of 15 is two thirds and still red. Above it the
// share decides, so 49 of 100 is orange and 50 is green. With 0 of 0 the points settle it before
// any share is needed.
TEST(MonBoxTint, RedIsTenPointsOrFewerOrangeBelowHalf) {
  struct Case {
    double hpLeft, hp;
    platform::Color tint;
  };
  for (const Case& c : {Case{10, 100, mon_box_tint::red}, Case{11, 100, mon_box_tint::orange},
                        Case{49, 100, mon_box_tint::orange}, Case{50, 100, mon_box_tint::green},
                        Case{10, 15, mon_box_tint::red}, Case{0, 0, mon_box_tint::red}}) {
    const platform::Color got = mon_box_tint::ofHealth(c.hpLeft, c.hp);
    EXPECT_EQ(got.r, c.tint.r) << c.hpLeft << " of " << c.hp;
    EXPECT_EQ(got.g, c.tint.g) << c.hpLeft << " of " << c.hp;
  }
}

// Positions in these helpers count from 1, as in the party requests, while the lists behind them
// count from 0. A row that does not exist makes at() throw.
class PartyRows : public EvoScreenTest {
 protected:
  void open() { mon_detail::module().init(); }
  mon_box& row(int position) { return *mon_detail::module().column.referenceList.at(position - 1); }
  void fivePlain() {
    data().playerParty = Json::array({evo(1, 1), evo(2, 2), evo(3, 3), evo(4, 4), evo(5, 5)});
  }
  // Reads the order from the party data, not from the rows, so a test can compare the two
  // separately.
  std::vector<long long> partyOrder() {
    std::vector<long long> ids;
    for (const Json& evo : data().playerParty) ids.push_back(json::getInt(evo, "unique_id"));
    return ids;
  }
  platform::Point gripOf(int position) { return centreOf(*row(position).touchArea); }
};

// A missing hp_left counts as full health, while a missing xp counts as none. A maximum of 0 hides
// the bar instead of being divided by.
TEST_F(PartyRows, BarsFollowTheRecordWithoutDividingByZero) {
  Json& party = data().playerParty;
  party[0].erase("hp_left");
  party[1]["hp"] = 0;
  party[1]["next_lvl"] = 0;
  party[2]["xp"] = 40;
  party[2].erase("hp_left");
  party[2].erase("xp");
  open();
  const mon_box& full = row(1);
  EXPECT_DOUBLE_EQ(full.hpBar.core->width, full.hpBar.length);
  // The record has 5 of 40 points, so the bar fills an eighth of its length.
  EXPECT_DOUBLE_EQ(full.xpBar.core->width, full.xpBar.length * 5 / 40);
  EXPECT_FALSE(row(2).hpBar.core->isVisible);
  EXPECT_FALSE(row(2).xpBar.core->isVisible);
  EXPECT_FALSE(row(3).xpBar.core->isVisible) << "no xp counts as 0";
  EXPECT_EQ(full.hpBar.length, mon_detail::module().layout.width - 8 - 58);
}

TEST_F(PartyRows, ABoostBadgeShowsUntilTheTickThatEndsIt) {
  Json& party = data().playerParty;
  // The three starts surround the end of the boost: one unit of time left, exactly used up, and
  // never boosted. A boost whose full length has passed is already over.
  party[0]["xp_boost"] = now - (boostLength - 1);
  party[1]["xp_boost"] = now - boostLength;
  party[2]["xp_boost"] = 0;
  party[2]["nickname"] = "A very long nickname indeed";
  open();
  ASSERT_NE(row(1).xpBoostActive, nullptr);
  EXPECT_TRUE(data().monBoxXpBoost[0]);
  EXPECT_EQ(row(2).xpBoostActive, nullptr);
  EXPECT_FALSE(data().monBoxXpBoost[1]);
  EXPECT_FALSE(data().monBoxXpBoost[2]);
  const double narrow = row(1).monName->getWidth();
  // The badge takes 13 units from the name, and the name gets them back when the badge goes.
  EXPECT_DOUBLE_EQ(narrow, row(2).monName->getWidth() - 13);
  EXPECT_LE(row(3).monName->positionedLines.at(0).width, row(3).monName->getWidth());

  // One unit later the elapsed time equals boostLength, which must end the boost: badge, field and
  // flag all go on this tick.
  tickAt(now + 1);
  EXPECT_EQ(row(1).xpBoostActive, nullptr);
  EXPECT_FALSE(json::has(row(1).monData, "xp_boost"));
  EXPECT_FALSE(data().monBoxXpBoost[0]);
  EXPECT_DOUBLE_EQ(row(1).monName->getWidth(), narrow + 13);
}

TEST_F(PartyRows, AJumpPastTheEndAndARemovedRowLeaveNoTicker) {
  data().playerParty[1]["xp_boost"] = now - 10;
  open();
  ASSERT_TRUE(data().monBoxXpBoost[1]);
  // The clock jumps from 10 units into the boost to 10 units past its end, so the end must also be
  // noticed when no tick falls exactly on it.
  tickAt(now + boostLength);
  EXPECT_EQ(row(2).xpBoostActive, nullptr);
  EXPECT_FALSE(data().monBoxXpBoost[1]);

  mon_detail::module().remove();
  // The jump above moved the clock. It is set back before the rows are built again, or the boost
  // would already be over and no badge would appear.
  data().currentTime["timestamp"] = now;
  open();
  ASSERT_TRUE(data().monBoxXpBoost[1]);
  mon_detail::module().remove();
  // The boost is still running here, so the flag has to be cleared by the removal itself.
  EXPECT_FALSE(data().monBoxXpBoost[1]);
}

TEST_F(PartyRows, TwentyUnitsAreATapTwentyOneADrag) {
  open();
  const platform::Point grip = gripOf(2);
  touch(TouchPhase::Began, grip.x, grip.y);
  // Exactly 20 units from the touch is still a tap. The next move lies 21 to the side of the
  // starting point and starts the drag, so sideways movement counts as well.
  touch(TouchPhase::Moved, grip.x, grip.y + 20);
  EXPECT_FALSE(mon_detail::module().column.dragging);
  touch(TouchPhase::Moved, grip.x + 21, grip.y);
  EXPECT_TRUE(mon_detail::module().column.dragging);
  touch(TouchPhase::Cancelled, grip.x + 21, grip.y);
  EXPECT_FALSE(mon_detail::module().column.dragging);
  const std::vector<Json> drops = sent("userUpdateEvoIndexParty");
  ASSERT_EQ(drops.size(), 1u) << "a cancelled drag drops where it is";
  // The row never left its place, so the request carries its own position, counted from 1, and the
  // order stays the same.
  EXPECT_EQ(drops[0]["next_index"], 2);
  EXPECT_EQ(drops[0]["unique_id"], 2);
  EXPECT_FALSE(drops[0].contains("space"));
  EXPECT_EQ(partyOrder(), (std::vector<long long>{1, 2, 3}));
}

TEST_F(PartyRows, TheFirstOfFiveDraggedBelowTheLastTakesPlaceFive) {
  fivePlain();
  open();
  const platform::Point grip = gripOf(1);
  const platform::Point last = centreOf(*row(5).backPanel->group);
  touch(TouchPhase::Began, grip.x, grip.y);
  // The first move passes the 20-unit limit and starts the drag; the second carries the row below
  // the centre of the last one.
  touch(TouchPhase::Moved, grip.x, grip.y + 30);
  touch(TouchPhase::Moved, grip.x, last.y + 20);
  touch(TouchPhase::Ended, grip.x, last.y + 20);
  const std::vector<Json> drops = sent("userUpdateEvoIndexParty");
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0]["unique_id"], 1);
  EXPECT_EQ(drops[0]["next_index"], 5);
  EXPECT_EQ(partyOrder(), (std::vector<long long>{2, 3, 4, 5, 1}));
  mon_detail& screen = mon_detail::module();
  // Every row must match its new place in both its number and its height on the column, as later
  // taps and drags go by these.
  for (int p = 1; p <= 5; ++p) {
    EXPECT_EQ(row(p).monIndex, p);
    EXPECT_DOUBLE_EQ(row(p).group->y, screen.column.boxPositions[static_cast<size_t>(p) - 1]);
  }
  EXPECT_EQ(json::getInt(row(5).monData, "unique_id"), 1);
  EXPECT_EQ(screen.column.selectedBoxIndex, 5);
  EXPECT_EQ(screen.panelRight->monIndex, 5);
  EXPECT_EQ(row(5).group->parent(), screen.leftPanel->group.get());

  // The selection must follow the moved evo, and a tap on the new first row must show evo 2, which
  // has moved up from second place.
  tapAt(centreOf(*row(1).backPanel->group));
  EXPECT_EQ(json::getInt(screen.panelRight->monData, "unique_id"), 2)
      << "after a drop each row shows its evo";
}

TEST_F(PartyRows, ADropInPlaceSendsItsOwnPositionAndBreedRowsOnlySelect) {
  open();
  const platform::Point grip = gripOf(3);
  touch(TouchPhase::Began, grip.x, grip.y);
  touch(TouchPhase::Moved, grip.x + 25, grip.y);
  touch(TouchPhase::Ended, grip.x + 25, grip.y);
  const std::vector<Json> drops = sent("userUpdateEvoIndexParty");
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0]["next_index"], 3);

  mon_detail::module().remove();
  // The mode is set before the rows are built, because in breed mode they are built without a
  // touch area to drag by.
  mon_detail::module().breed = true;
  open();
  EXPECT_EQ(row(1).touchArea, nullptr);
  const platform::Point left = row(2).backPanel->group->localToContent(2, 10);
  touch(TouchPhase::Began, left.x, left.y);
  // A move of 60 is three times the drag limit, yet here it only selects the row, and the count of
  // requests stays at the one from before.
  touch(TouchPhase::Moved, left.x, left.y + 60);
  touch(TouchPhase::Ended, left.x, left.y + 60);
  EXPECT_EQ(mon_detail::module().column.selectedBoxIndex, 2);
  EXPECT_EQ(sent("userUpdateEvoIndexParty").size(), 1u);
}

}  // namespace
