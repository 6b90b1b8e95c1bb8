// The pedia screen: the empty party's popup, the fetch of the player's pedia,
// the layout, the first caught species selected, the switch between entry and
// tasks, Escape, a late reply, and the tablet's app that fetches the party.
#include "menu/pedia/pedia.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "menu/pedia/pedia_fixture.h"

namespace {

// Holds the screen under test beside a server that answers both of its requests. The screen's
// callbacks write "init" and "removed" into the log, and count() tells how often each one ran.
class PediaScreen : public PediaLinkTest {
 protected:
  void SetUp() override {
    PediaLinkTest::SetUp();
    // One member is enough to pass the empty party's popup; the tests of the popup clear the list
    // again.
    data().playerParty = Json::array({{{"unique_id", 1}, {"evo_id", 1}}});
    answer("getUserPedia", {{"result", {{"1", 2}, {"2", 1}, {"5", 2}}}});
    answer("getPediaProgressData", Json::object());
  }
  void TearDown() override {
    // Some tests have closed the screen by now, so remove() also has to work on a closed one. It
    // runs before the base class takes down the link and the data.
    if (screen) screen->remove();
    screen.reset();
    PediaLinkTest::TearDown();
  }
  // Runs enough rounds for the pedia to be fetched and the panels to be built, except where a test
  // takes the party or the reply away. The reference holds until the next open().
  pedia& open(bool preventTouch = false) {
    screen = pedia::init(
        {.preventTouch = preventTouch, .onInitCallback = note("init"), .onRemoveCallback = note("removed")});
    exchange(6);
    return *screen;
  }
  long long count(std::string_view entry) const { return std::count(log.begin(), log.end(), entry); }

  std::shared_ptr<pedia> screen;
};

TEST(PediaLayoutOf, SizesFollowTheDisplayUpToTheirLimits) {
  const PediaLayout small = PediaLayout::of(280, 200);
  EXPECT_DOUBLE_EQ(small.listWidth, 100);
  EXPECT_DOUBLE_EQ(small.panelWidth, 120);
  EXPECT_DOUBLE_EQ(small.height, 170);
  // The parts and gaps leave 33 of the 280, half on each side: the list starts at 16.5, the panel
  // at 120.5 and the button at 241.5.
  EXPECT_DOUBLE_EQ(small.listLeft, (280 - 100 - 4 - 120 - 1 - 22) / 2.0);
  EXPECT_DOUBLE_EQ(small.panelLeft, small.listLeft + 104);
  EXPECT_DOUBLE_EQ(small.buttonLeft, small.panelLeft + 121);
  const PediaLayout wide = PediaLayout::of(500, 150);
  EXPECT_DOUBLE_EQ(wide.listWidth, 120);
  EXPECT_DOUBLE_EQ(wide.panelWidth, 120);
  // 150 less 8. At a display height of 200 the same margin would give 192, so the limit of 170
  // applies there.
  EXPECT_DOUBLE_EQ(wide.height, 142);
}

TEST_F(PediaScreen, AnEmptyPartyShowsThePopupAndAsksNothing) {
  data().playerParty = Json::array();
  open();
  ASSERT_NE(screen->classPopup, nullptr);
  EXPECT_EQ(screen->classPopup->title, "NO EVO");
  EXPECT_EQ(screen->classPopup->message, "You don´t have an Duv yet.");
  EXPECT_EQ(screen->classPopup->centerButtonText, "CLOSE");
  EXPECT_TRUE(sent("getUserPedia").empty());
  // With the popup up, init has not been reported yet; closing the popup reports both removed and
  // init.
  EXPECT_EQ(count("init"), 0);
  tapAt(centreOf(*screen->classPopup->centerButton->group));
  EXPECT_FALSE(screen->isOpen());
  EXPECT_EQ(count("removed"), 1);
  EXPECT_EQ(count("init"), 1) << "a script waiting on the pedia goes on";
  // The screen has gone, so this Escape must not report a second removal.
  keyUp("escape");
  EXPECT_EQ(count("removed"), 1);
  EXPECT_TRUE(data().menus.empty());
}

TEST_F(PediaScreen, EscapeClosesTheEmptyPartyPopupOnce) {
  data().playerParty = Json::array();
  open();
  keyUp("escape");
  keyUp("escape");
  EXPECT_EQ(count("removed"), 1);
  EXPECT_EQ(count("init"), 1);
}

TEST_F(PediaScreen, OpensOnTheFirstCaughtSpeciesOnceThePediaArrives) {
  open();
  ASSERT_EQ(sent("getUserPedia").size(), 1u);
  // Unlike the requests of the research panel, this one carries no "space" field.
  EXPECT_FALSE(sent("getUserPedia").front().contains("space"));
  ASSERT_NE(screen->panelCommander, nullptr);
  EXPECT_EQ(screen->panelCommander->box.size(), 5u);
  EXPECT_EQ(screen->selectedEvoId, 1);
  EXPECT_EQ(screen->mode, "info");
  EXPECT_EQ(screen->panelInfo->evoName->text, "Evo1");
  EXPECT_TRUE(screen->infoButton->group->isVisible);
  EXPECT_EQ(count("init"), 1);
  // The reply's map is stored in the player's data as it came, besides being shown.
  EXPECT_EQ(json::getObject(data().playerData, "pedia"), (Json{{"1", 2}, {"2", 1}, {"5", 2}}));
  EXPECT_EQ(data().menus.size(), 1u);
}

TEST_F(PediaScreen, TheButtonSwitchesBetweenEntryAndTasks) {
  open();
  tapAt(centreOf(*screen->infoButton->group));
  EXPECT_EQ(screen->mode, "research");
  EXPECT_FALSE(screen->panelInfo->group->isVisible);
  EXPECT_TRUE(screen->panelCommanderResearch->group->isVisible);
  // The icon stands for the view the button leads to, so it shows info while the tasks are open.
  EXPECT_EQ(screen->infoButton->imageIconPath, "assets/images/gui/icon/button/vivo_info_14x14");
  EXPECT_EQ(sent("getPediaProgressData").size(), 1u);
  bool done = false;
  // The callback has run by the time the call returns; the check on the next line depends on that,
  // and so does capturing a local by reference.
  screen->pressInfoButton([&done] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_EQ(screen->mode, "info");
  EXPECT_TRUE(screen->panelInfo->group->isVisible);
  EXPECT_EQ(screen->infoButton->imageIconPath, "assets/images/gui/icon/button/vivo_research_14x14");
}

TEST_F(PediaScreen, SelectingASpeciesNotCaughtInTheTasksGoesBackToTheEntry) {
  open();
  // setSelection takes the number of a species, not its place in the catalog: 5 below gives Evo5,
  // the third entry. 2 is only seen, and 3 has no species at all.
  for (const int row : {2, 3}) {
    // Called directly because after the first round the button is hidden and could not be tapped.
    // It is needed in each round, since the selection has gone back to the entry.
    screen->switchView();
    ASSERT_EQ(screen->mode, "research");
    screen->panelCommander->setSelection(row);
    EXPECT_EQ(screen->mode, "info") << "row " << row;
    EXPECT_FALSE(screen->infoButton->group->isVisible) << "row " << row;
  }
  screen->panelCommander->setSelection(5);
  EXPECT_TRUE(screen->infoButton->group->isVisible);
  EXPECT_EQ(screen->panelInfo->evoName->text, "Evo5");
}

TEST_F(PediaScreen, EachOpeningStartsWithTheEntry) {
  // Leaves the first screen on the tasks; the mode must not carry over into the next one.
  open().switchView();
  screen->remove();
  open();
  EXPECT_EQ(screen->mode, "info");
}

TEST_F(PediaScreen, PreventTouchCoversTheBuiltScreen) {
  open(true);
  ASSERT_NE(screen->touchCover, nullptr);
  // The cover lies over the button and takes the tap, so the mode stays as it was.
  tapAt(centreOf(*screen->infoButton->group));
  EXPECT_EQ(screen->mode, "info");
}

TEST_F(PediaScreen, EscapeAndTheBackdropClose) {
  open();
  keyUp("escape");
  EXPECT_FALSE(screen->isOpen());
  EXPECT_EQ(count("removed"), 1);
  open();
  // A point near the corner, left of where the list starts, so the tap meets the backdrop and none
  // of the parts.
  tapAt({2, 2});
  EXPECT_FALSE(screen->isOpen());
  EXPECT_EQ(pedia::current(), nullptr);
}

TEST_F(PediaScreen, ALateReplyKeepsTheRecordAndBuildsNothing) {
  // An empty handler leaves the request unanswered, so the push below plays the reply that comes
  // after the screen has closed.
  server->on("getUserPedia", {});
  open();
  screen->remove();
  push({{"action", "getUserPedia"}, {"result", {{"9", 1}}}});
  EXPECT_EQ(screen->panelCommander, nullptr);
  EXPECT_EQ(json::getObject(data().playerData, "pedia"), (Json{{"9", 1}}));
}

TEST_F(PediaScreen, AReplyWithoutAMapSaysSo) {
  answer("getUserPedia", {{"result", Json::array()}});
  open();
  EXPECT_EQ(screen->panelCommander, nullptr);
  EXPECT_TRUE(console.contains("getUserPedia reply without a pedia map"));
}

TEST_F(PediaScreen, TheAppFetchesThePartyAndOpensOnePedia) {
  // An empty party would lead to the popup, so the panels can only appear if the fetched party is
  // stored before the screen opens.
  data().playerParty = Json::array();
  answer("getUserParty", {{"result", Json::array({{{"unique_id", 7}, {"evo_id", 2}}})}});
  pedia::openApp({.onRemoveCallback = note("removed")});
  // More rounds than open() uses, because two requests follow each other: the party, then the
  // pedia.
  exchange(8);
  ASSERT_NE(pedia::current(), nullptr);
  EXPECT_EQ(json::listed(data().playerParty).size(), 1u);
  EXPECT_NE(pedia::current()->panelCommander, nullptr);
  pedia::openApp({});
  exchange(8);
  EXPECT_EQ(data().menus.size(), 1u) << "no second pedia over the open one";
  // openApp keeps its screen to itself and the fixture's pointer stays null, so TearDown would not
  // close this one.
  pedia::current()->remove();
  EXPECT_EQ(count("removed"), 1);
}

}  // namespace
