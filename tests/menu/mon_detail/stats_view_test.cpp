// The detail panel and its stats view: what each owner's mode offers, the
// boost countdown, the release, the summon button, the catch information
// and the basic-ability popup.
#include "menu/mon_detail/stats_view.h"

#include <gtest/gtest.h>

#include "menu/mon_detail/evo_screen_fixture.h"
#include "menu/mon_detail/panel_right.h"

namespace {

using platform::TouchPhase;

// Minutes are not split into hours, so 4500 s is 75:00. Fractions are cut off and not rounded,
// 59.5 giving 0:59, and a time already past stops at 0:00.
TEST(BoostClock, MinutesAsNeededSecondsInTwoDigits) {
  EXPECT_EQ(boostClock(245), "4:05");
  EXPECT_EQ(boostClock(4500), "75:00");
  EXPECT_EQ(boostClock(61), "1:01");
  EXPECT_EQ(boostClock(59.5), "0:59");
  EXPECT_EQ(boostClock(-3), "0:00");
}

// Fixture that owns one panel at a time. Views belong to the panel, so a `stats_view&` lasts only
// until the next openView(), open() or panel.reset().
class StatsView : public EvoScreenTest {
 protected:
  void TearDown() override {
    // The panel goes before the base fixture takes its screen down. preventEsc is static and
    // outlives the panel, so it is put back here lest one test's popup block Escape in the next.
    panel.reset();
    panel_right::preventEsc = false;
    EvoScreenTest::TearDown();
  }
  stats_view& open(PanelRightOptions options, const Json& record) {
    options.monData = record;
    // init() runs before the assignment drops the old panel, so two panels exist for a moment
    // unless the caller resets first, as the loops below do.
    panel = panel_right::init(std::move(options));
    panel->openView("stats");
    return view();
  }
  // The cast to a reference throws if another view is open, so a test fails here and does not go
  // on with the wrong type.
  stats_view& view() { return dynamic_cast<stats_view&>(*panel->view); }
  // The storage cell module's lists: the party holds these places.
  void storageParty(std::vector<std::string> places) {
    // The hook is called long after this function has returned, so it takes `places` by value.
    // Only the keys of the party count here; the records behind them are empty.
    hooks::slots().evoPanel.monBoxStorage = [places] {
      Json party = Json::object();
      for (const std::string& place : places) party[place] = Json::object();
      return Json{{"party", party}, {"storage", Json::object()}};
    };
  }

  std::unique_ptr<panel_right> panel;
};

TEST_F(StatsView, EachOwnersModeOffersItsButtons) {
  // A record kept in storage, not in the party. With a party of one it can still be released,
  // whereas a party evo can be released only if another one remains.
  Json stored = evo(9, 2);
  stored["store_location"] = "storage";
  stored["store_index"] = 40;
  struct Case {
    const char* name;
    PanelRightOptions options;
    Json record;
    std::vector<std::string> party;
    bool banned, summon, release, badge, fertility;
  };
  // The five flags are, in order: banned, then whether the summon button, release button,
  // notification badge and fertility text exist. Storage mode is tried with one and with two party
  // places because that count alone decides the release of a party evo.
  const std::vector<Case> cases = {
      {"vezuzera", {}, evo(1, 1), {}, false, true, false, true, false},
      {"trade", {.trade = true}, evo(1, 1), {}, false, false, false, true, false},
      {"breed", {.breed = true}, evo(1, 1), {}, false, false, false, true, true},
      {"storage, party of one", {.viewMode = "storage"}, evo(1, 1), {"1"}, false, false, false, true, false},
      {"storage, party of two",
       {.viewMode = "storage"},
       evo(1, 1),
       {"1", "2"},
       false,
       false,
       true,
       true,
       false},
      {"storage evo", {.viewMode = "storage"}, stored, {"1"}, false, false, true, true, false},
      {"catch", {.viewMode = "catch"}, evo(1, 1), {}, false, false, false, false, false},
      {"preview", {.calledFromFirstEvoMenu = true}, evo(1, 1), {}, false, false, false, false, false},
      {"banned", {}, evo(1, 1), {}, true, false, false, true, false},
  };
  for (const Case& c : cases) {
    data().banned = c.banned;
    storageParty(c.party);
    stats_view& shown = open(c.options, c.record);
    EXPECT_EQ(shown.summonButton != nullptr, c.summon) << c.name;
    EXPECT_EQ(shown.releaseButton != nullptr, c.release) << c.name;
    EXPECT_EQ(panel->notificationVezuzera != nullptr, c.badge) << c.name;
    EXPECT_EQ(shown.fertilityText != nullptr, c.fertility) << c.name;
    // Drops the panel before the next case builds its own, so nothing of the old one is there to
    // react or to be counted.
    panel.reset();
  }
}

TEST_F(StatsView, TheBoostCountsDownAndClearsItselfAtZero) {
  Json boosted = evo(1, 1);
  // The boost began boostLength - 61 seconds ago, so 61 seconds are left and the clock starts at
  // 1:01. One second later it reads 1:00, and at now + 61 nothing is left.
  boosted["xp_boost"] = now - (boostLength - 61);
  stats_view& shown = open({}, boosted);
  ASSERT_TRUE(shown.boostText);
  EXPECT_TRUE(data().monDetailXpIconTime);
  EXPECT_EQ(shown.boostText->text, "<span color={0,0,0}>1:01</span>");
  tickAt(now + 1);
  EXPECT_EQ(shown.boostText->text, "<span color={0,0,0}>1:00</span>");
  tickAt(now + 61);
  // At zero the text, the ticker and the record's own field all go, so that a view opened later
  // doesn't find the old boost.
  EXPECT_FALSE(shown.boostText);
  EXPECT_FALSE(data().monDetailXpIconTime);
  EXPECT_FALSE(json::has(panel->monData, "xp_boost"));

  // Start plus boostLength is exactly now + 61, the moment of the last tick, so zero seconds
  // remain when the view is built. This is the edge where a boost counts as over and not as 0:00.
  panel->monData["xp_boost"] = now + 61 - boostLength;
  panel->monData["hp"] = 0;
  panel->openView("stats");
  EXPECT_FALSE(view().boostText) << "a boost that ran out before the view shows nothing";
  EXPECT_FALSE(json::has(panel->monData, "xp_boost"));
}

TEST_F(StatsView, OpeningAViewAndRemovingThePanelStopTheTicker) {
  Json boosted = evo(1, 1);
  // Begun five seconds ago, so the boost is still running throughout the test and only the view
  // change or the panel's end can stop the ticker.
  boosted["xp_boost"] = now - 5;
  open({}, boosted);
  ASSERT_TRUE(data().monDetailXpIconTime);
  panel->openView("growth");
  EXPECT_FALSE(data().monDetailXpIconTime);
  panel->openView("stats");
  ASSERT_TRUE(data().monDetailXpIconTime);
  // The ticker is held in the shared data and not in the panel, so the panel has to stop it when
  // it is destroyed; nothing else here would.
  panel.reset();
  EXPECT_FALSE(data().monDetailXpIconTime);
}

TEST_F(StatsView, ReleasingSendsOnceAndEveryOtherCloseSendsNothing) {
  Json stored = evo(9, 2);
  stored["store_location"] = "storage";
  stored["store_index"] = 40;
  std::vector<std::string> removed;
  const PanelRightOptions storage{.viewMode = "storage",
                                  .onEvoRemove = [&](long long index, const std::string& location) {
                                    removed.push_back(std::to_string(index) + " " + location);
                                  }};
  // Three ways to back out of the release. Each must close the popup and lift preventEsc again, or
  // Escape would stay blocked after the question is gone.
  for (const char* close : {"no", "escape", "outside"}) {
    stats_view& shown = open(storage, stored);
    tapAt(centreOf(*shown.releaseButton->group));
    ASSERT_TRUE(shown.releasePopup) << close;
    EXPECT_TRUE(panel_right::preventEsc);
    if (std::string(close) == "no") tapAt(centreOf(*shown.releasePopup->rightButton->group));
    if (std::string(close) == "escape") keyUp("escape");
    if (std::string(close) == "outside") tapAt({2, 2});
    // A closed release popup is still held by the view, so the test asks isOpen() and not whether
    // the pointer is empty.
    EXPECT_FALSE(shown.releasePopup->isOpen()) << close;
    EXPECT_FALSE(panel_right::preventEsc) << close;
    panel.reset();
  }
  EXPECT_TRUE(sent("userRemoveEvo").empty());
  EXPECT_TRUE(removed.empty());

  stats_view& shown = open(storage, stored);
  tapAt(centreOf(*shown.releaseButton->group));
  // The left button confirms, the right one is "no". The request carries the unique id 9, while
  // onEvoRemove gets the place, index 40 in storage, and is called without waiting for an answer.
  tapAt(centreOf(*shown.releasePopup->leftButton->group));
  const std::vector<Json> requests = sent("userRemoveEvo");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["uniqueId"], 9);
  EXPECT_EQ(requests[0]["space"], "user");
  EXPECT_EQ(removed, (std::vector<std::string>{"40 storage"}));
  EXPECT_FALSE(panel_right::preventEsc);
}

TEST_F(StatsView, TheSummonButtonSendsUnlessTheFollowerIsBusyAndGreysForAKnockedOutEvo) {
  // Element 1 of the party is the evo with monIndex 2, as the game counts places from 1. No hp
  // left makes the button grey and 0.8 opaque.
  data().playerParty[1]["hp_left"] = 0;
  stats_view& shown = open({.monIndex = 2}, data().playerParty[1]);
  ASSERT_TRUE(shown.summonButton);
  EXPECT_TRUE(shown.summonButton->isGrayScale);
  EXPECT_DOUBLE_EQ(shown.summonButton->group->alpha, 0.8);
  const platform::Point at = centreOf(*shown.summonButton->group);
  // Grey is only a look here: the button lights up to 1 while held, falls back to 0.8 on release
  // and still sends its request.
  touch(TouchPhase::Began, at.x, at.y);
  EXPECT_DOUBLE_EQ(shown.summonButton->group->alpha, 1);
  touch(TouchPhase::Ended, at.x, at.y);
  EXPECT_DOUBLE_EQ(shown.summonButton->group->alpha, 0.8);
  const std::vector<Json> asked = sent("uUpdateFollowerId");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]["index"], 2);
  EXPECT_EQ(asked[0]["space"], "user");
}

TEST_F(StatsView, CatchInformationShowsWhileATouchIsHeldOnTheBodyOnly) {
  Json caught = evo(1, 1);
  // Markup inside the name: it has to come out as plain characters, which the `literal` flag below
  // checks.
  caught["caught_by"] = "Ada<span color={1,0,0}>";
  caught["caught_date"] = "2026-03-04 10:11:12";
  caught["caught_location"] = 1;
  stats_view& shown = open({}, caught);
  ASSERT_TRUE(shown.catchInfo);
  platform::Group& box = *shown.catchInfo->group;
  EXPECT_FALSE(box.isVisible);
  // Points are given in the view's own coordinates and turned into screen coordinates, so the test
  // doesn't depend on where the panel stands.
  const platform::Point body = shown.group->localToContent(20, 70);
  touch(TouchPhase::Began, body.x, body.y);
  EXPECT_TRUE(box.isVisible);
  // The touch decides only where it begins. Moving 40 in both directions leaves the box visible
  // until the touch ends.
  touch(TouchPhase::Moved, body.x + 40, body.y + 40);
  EXPECT_TRUE(box.isVisible);
  touch(TouchPhase::Ended, body.x + 40, body.y + 40);
  EXPECT_FALSE(box.isVisible);
  const platform::Point corner = shown.group->localToContent(panel->width - 10, 50);
  touch(TouchPhase::Began, corner.x, corner.y);
  EXPECT_FALSE(box.isVisible) << "the corner of the level, ability and summon button";
  touch(TouchPhase::Ended, corner.x, corner.y);
  const platform::Point edge = shown.group->localToContent(2, 70);
  touch(TouchPhase::Began, edge.x, edge.y);
  EXPECT_FALSE(box.isVisible);
  touch(TouchPhase::Ended, edge.x, edge.y);
  ASSERT_EQ(shown.catchTexts.size(), 6u);
  // The first ten characters of caught_date; the time of day is cut off.
  EXPECT_EQ(shown.catchTexts[3]->text, "2026-03-04");
  EXPECT_TRUE(shown.catchTexts[1]->literal) << "a name another player typed is drawn as typed";
  // This replaces the panel, so `shown` and `box` no longer refer to anything and must not be used
  // below.
  EXPECT_FALSE(open({}, evo(1, 1)).catchInfo) << "without caught_by there is none";
}

TEST_F(StatsView, TheAbilityPopupBlocksTheOwnersEscapeWhileOpen) {
  std::vector<bool> guard;
  // Each call of blockEscape is recorded in order, so the list shows one block on opening and one
  // release on closing, with no repeats.
  stats_view& shown = open({.blockEscape = [&](bool blocked) { guard.push_back(blocked); }}, evo(1, 1));
  ASSERT_TRUE(shown.abilityButton);
  tapAt(centreOf(*shown.abilityButton->group));
  ASSERT_TRUE(shown.abilityPopup);
  EXPECT_EQ(guard, (std::vector<bool>{true}));
  EXPECT_EQ(shown.abilityPopup->captionText->text, "BASIC SKILL:");
  EXPECT_EQ(shown.abilityPopup->nameText->text, "Static");
  keyUp("escape");
  // Unlike the release popup, this one is dropped by the view when it closes, so the pointer
  // itself is empty.
  EXPECT_FALSE(shown.abilityPopup);
  EXPECT_EQ(guard, (std::vector<bool>{true, false}));
  EXPECT_TRUE(data().menus.empty());
}

TEST_F(StatsView, MissingCatalogEntriesShowWhatThereIs) {
  // Species 77 has no catalog entry. The view still opens, logs the gap and leaves out the ability
  // button and type boxes, which depend on the species.
  Json unknown = evo(1, 77);
  stats_view& shown = open({}, unknown);
  EXPECT_TRUE(console.contains("Stats view: no species 77"));
  EXPECT_FALSE(shown.abilityButton);
  EXPECT_TRUE(shown.typeBoxes.empty());
  // The other half: species 1 is known but its ability is not. The type box is still built, so one
  // missing entry doesn't take the rest along. `shown` is stale after openView(), hence view().
  data().abilityCatalog = Json::object();
  panel->monData = evo(1, 1);
  panel->openView("stats");
  EXPECT_TRUE(console.contains("Stats view: no ability 1"));
  EXPECT_EQ(view().typeBoxes.size(), 1u);
}

}  // namespace
