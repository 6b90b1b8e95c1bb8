// The EVO screen in normal mode: its layout, the empty party, the tab kept
// across rows, Escape and the withdrawal of stale readiness notifications.
#include "menu/mon_detail/mon_detail.h"

#include <gtest/gtest.h>

#include "menu/mon_detail/evo_screen_fixture.h"
#include "menu/mon_detail/stats_view.h"

namespace {

TEST(MonDetailLayout, ColumnsMeetAtTheCentreAndCapAtTheirLargestSize) {
  struct Case {
    double width, height, columnWidth, columnHeight;
  };
  // The second case reaches the caps of 120 and 173, and the third is limited by its height. For a
  // width of 280 the column ends at 138 and the panel starts at 142, leaving a gap of 4. Five rows
  // share the height: 173 / 5 - 5 = 29.6 each.
  for (const Case& c : {Case{280, 200, 109, 173}, Case{400, 300, 120, 173}, Case{280, 150, 109, 142}}) {
    const MonDetailLayout layout = MonDetailLayout::of(c.width, c.height);
    EXPECT_DOUBLE_EQ(layout.width, c.columnWidth) << c.width;
    EXPECT_DOUBLE_EQ(layout.height, c.columnHeight) << c.width;
    EXPECT_DOUBLE_EQ(layout.boxHeight, c.columnHeight / 5 - 5);
    EXPECT_DOUBLE_EQ(layout.columnRight, c.width / 2 - 2);
    EXPECT_DOUBLE_EQ(layout.panelLeft, c.width / 2 + 2);
  }
}

class EvoScreen : public EvoScreenTest {
 protected:
  mon_detail& screen() { return mon_detail::module(); }
  void open() { screen().init(); }
  mon_box& row(int position) { return *screen().column.referenceList.at(position - 1); }
  int removals = 0;
  // Set once, the callback must serve every later opening too: one test opens and closes the
  // screen three times and expects a count of 3.
  void countRemovals() {
    screen().onRemoveCallback = [this] { ++removals; };
  }
};

TEST_F(EvoScreen, ThePartsStandWhereTheLayoutSaysOnAWiderDisplay) {
  for (const double width : {280.0, 400.0}) {
    // The size is set before the screen opens and the screen is removed at the end of each round,
    // so each width gets a layout of its own.
    setDisplay(width, 200);
    open();
    const MonDetailLayout& layout = screen().layout;
    const platform::Bounds column = screen().leftPanel->group->contentBounds();
    const platform::Bounds panel = screen().panelRight->group->contentBounds();
    EXPECT_NEAR(column.xMax, (width / 2 - 2) * scale, 1) << width;
    EXPECT_NEAR(panel.xMin, (width / 2 + 2) * scale, 1) << width;
    EXPECT_NEAR(column.yMin, (100 - layout.height / 2) * scale, 1) << width;
    // Rows start 4 from the top and are 4 apart. At a row height of 29.6 the second one stands at
    // 37.6.
    EXPECT_DOUBLE_EQ(row(2).group->y, 4 + layout.boxHeight + 4);
    EXPECT_DOUBLE_EQ(row(1).width, layout.width - 8);
    screen().remove();
  }
}

TEST_F(EvoScreen, AnEmptyPartyShowsNoEvoAndEveryCloseClosesTheScreenOnce) {
  data().playerParty = Json::array();
  countRemovals();
  // Each way of closing the message must take the screen with it and leave no menu behind, as
  // there is no evo to go back to.
  for (const char* close : {"button", "backdrop", "escape"}) {
    open();
    ASSERT_TRUE(screen().noEvoPopup) << close;
    EXPECT_EQ(screen().noEvoPopup->title, "NO EVO");
    EXPECT_EQ(screen().noEvoPopup->message, "You don´t have an Duv yet.");
    EXPECT_FALSE(screen().panelRight);
    if (std::string(close) == "button") tapAt(centreOf(*screen().noEvoPopup->centerButton->group));
    if (std::string(close) == "backdrop") tapAt({3, 3});
    if (std::string(close) == "escape") keyUp("escape");
    EXPECT_FALSE(screen().isOpen()) << close;
    EXPECT_TRUE(data().menus.empty()) << close;
  }
  EXPECT_EQ(removals, 3);
}

TEST_F(EvoScreen, TheChosenTabStaysAcrossRowsAndANewScreenStartsOnStats) {
  open();
  EXPECT_EQ(screen().panelRight->currentView, "stats");
  screen().changeView("attack");
  // The tab is kept in the global data, from where the panel of the next row takes it. Removing
  // the screen clears it, which is why a new screen starts on stats.
  EXPECT_EQ(data().lastPanelRightView, "attack");
  tapAt(centreOf(*row(2).backPanel->group));
  EXPECT_EQ(screen().panelRight->currentView, "attack");
  EXPECT_EQ(screen().panelRight->monIndex, 2);
  screen().remove();
  EXPECT_FALSE(data().lastPanelRightView);
  open();
  EXPECT_EQ(screen().panelRight->currentView, "stats");
}

TEST_F(EvoScreen, SelectingFollowsTheNewPartyAndAPositionItLacksSelectsNothing) {
  open();
  // The party is replaced while the rows still stand for the old one, as may happen when an update
  // arrives with the screen open.
  data().playerParty = Json::array({evo(7, 2)});
  tapAt(centreOf(*row(1).backPanel->group));
  EXPECT_EQ(json::getInt(screen().panelRight->monData, "unique_id"), 1) << "the row shown stays shown";
  // The new party has one entry, so position 3 names nothing and the panel keeps both its evo and
  // its index.
  tapAt(centreOf(*row(3).backPanel->group));
  EXPECT_EQ(json::getInt(screen().panelRight->monData, "unique_id"), 1);
  EXPECT_EQ(screen().panelRight->monIndex, 1);
  data().playerParty = Json::array({evo(7, 2), evo(8, 3)});
  tapAt(centreOf(*row(2).backPanel->group));
  // The second row was built for evo 2, yet selecting it takes the record from the present party,
  // which has evo 8 there.
  EXPECT_EQ(json::getInt(screen().panelRight->monData, "unique_id"), 8);
}

TEST_F(EvoScreen, EscapeClosesUnlessADialogOrAnEvolutionHoldsIt) {
  countRemovals();
  open();
  // Each flag is tried alone, so either one must be enough to hold Escape.
  for (bool* flag : {&data().inEvolution, &screen().blockEscape}) {
    *flag = true;
    keyUp("escape");
    EXPECT_TRUE(screen().isOpen());
    *flag = false;
  }
  // A value in afterEvolution holds the screen as well, even with both flags off.
  data().afterEvolution = 6;
  keyUp("escape");
  EXPECT_TRUE(screen().isOpen());
  data().afterEvolution.reset();
  // The cast to a reference throws if the panel is not on its stats tab, which is the one a new
  // screen opens with.
  auto& view = dynamic_cast<stats_view&>(*screen().panelRight->view);
  tapAt(centreOf(*view.abilityButton->group));
  ASSERT_TRUE(view.abilityPopup);
  keyUp("escape");
  EXPECT_FALSE(view.abilityPopup) << "the popup alone closes";
  EXPECT_TRUE(screen().isOpen());
  keyUp("escape");
  EXPECT_FALSE(screen().isOpen());
  EXPECT_EQ(removals, 1);
}

TEST_F(EvoScreen, StaleReadinessNotificationsAreWithdrawnOneRequestEach) {
  // Evo 1 is in the party, so 11 stays. Evos 40 and 41 are not, so 12 and 13 go, the latter with
  // its target given as text. Number 14 also names an absent evo but is of another type and must
  // be left alone.
  data().playerData["notification"] = {
      {"11", {{"notification_id", 11}, {"notification_type", "skillReady"}, {"target_id", 1}}},
      {"12", {{"notification_id", 12}, {"notification_type", "skillReady"}, {"target_id", 40}}},
      {"13", {{"notification_id", 13}, {"notification_type", "evolutionReady"}, {"target_id", "41"}}},
      {"14", {{"notification_id", 14}, {"notification_type", "contactNotification"}, {"target_id", 42}}}};
  open();
  std::vector<Json> withdrawn = sent("removeNotification");
  ASSERT_EQ(withdrawn.size(), 2u);
  EXPECT_EQ(withdrawn[0]["notification_id"], 12);
  EXPECT_EQ(withdrawn[1]["notification_id"], 13);
  EXPECT_EQ(withdrawn[0]["space"], "user");
  const Json& left = data().playerData["notification"];
  EXPECT_TRUE(left.contains("11"));
  EXPECT_TRUE(left.contains("14"));
  EXPECT_EQ(left.size(), 2u);
  // The remaining notification 11 belongs to evo 1, so the first row still shows its mark.
  EXPECT_EQ(row(1).notificationParty->group->alpha, 1);
}

}  // namespace
