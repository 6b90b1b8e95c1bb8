// The world map on the null renderer: the markers and where the view starts,
// job pins, taps that bounce a pin and drags that do not, the pin toggles,
// the rescue button's presence and the rescue, Escape and a second remove.
#include "menu/map/map.h"

#include <gtest/gtest.h>

#include "menu/pedia/pedia_fixture.h"

namespace {

using platform::Point;

// The tablet as the map sees it: a menu whose closes are counted.
struct StandInTablet : Menu {
  // Counts the call and does nothing else, so a test can tell one close from two.
  void remove() override { ++removed; }
  int removed = 0;
};

// Opens the map over a small world of two outdoor maps, with the player on map 172. Closes are
// reported through the shared log, where closes() counts them.
class WorldMap : public PediaLinkTest {
 protected:
  // Runs after the base SetUp and replaces its catalogs where the map needs known places. State 31
  // leads to pin 77, in row 40 and column 50 of map 157, while state 32 has no pin.
  void SetUp() override {
    PediaLinkTest::SetUp();
    Data& d = data();
    d.mapList = {{"172", {{"display_name", "Tarvel"}, {"overworld", true}}},
                 {"157", {{"display_name", "Route 2"}, {"overworld", true}}}};
    d.transitions = {{"157", {{{"transition_id", 5}, {"x1", 40}, {"y1", 30}, {"x2", 42}, {"y2", 30}}}}};
    d.playerData["localization"] = {{"map_id", 172}, {"x", 10}, {"y", 20}, {"user_id", 7}};
    d.stateCatalog = {{"31", {{"map_pin_id", 77}}}, {"32", Json::object()}};
    d.mapParts = {{"157", {{"parts", {{"77", {{"position", {{"40", {50}}}}}}}}}}};
  }
  // A test may already have removed the screen. That is fine here, because a second remove does
  // nothing.
  void TearDown() override {
    if (screen) screen->remove();
    screen.reset();
    PediaLinkTest::TearDown();
  }
  // A callback given by the test is kept; otherwise the close is logged as "closed". The returned
  // reference is good until the next open() replaces the screen.
  map& open(MapOptions options = {}) {
    if (!options.onRemoveCallback) options.onRemoveCallback = note("closed");
    screen = map::init(std::move(options));
    frames(1);
    return *screen;
  }
  // Throws when the map has no pin, which fails the test at once instead of handing out a
  // reference to nothing.
  map::Pin& pinOf(long long mapId) {
    for (map::Pin& pin : screen->pins)
      if (pin.mapId == mapId) return pin;
    throw std::runtime_error("no pin");
  }
  // The centre of the first hit box of map 172 (208, 51, 64 x 56), on the screen.
  Point hitBoxOf172() const { return centreOf(*screen->mapBoxes.at(5).get()); }
  // Sends the whole movement in one step, so the deltas are exactly what the map weighs when it
  // tells a tap from a drag.
  void press(Point at, double dx, double dy) {
    touch(platform::TouchPhase::Began, at.x, at.y);
    touch(platform::TouchPhase::Moved, at.x + dx, at.y + dy);
    touch(platform::TouchPhase::Ended, at.x + dx, at.y + dy);
  }
  static platform::DisplayObject& dialogButton(const std::shared_ptr<info_dialog>& dialog) {
    return *dialog->centerButton->group.get();
  }
  static Point at(const map::Marker& marker) { return marker.place.island; }
  int closes() const { return static_cast<int>(std::count(log.begin(), log.end(), "closed")); }

  std::shared_ptr<map> screen;
};

// The layer's origin is island point (113, 79), so (212, 63) becomes (99, -16) on the layer.
// Centring it would need the offset (-99, 16), but 16 would pull the picture's top edge into the
// window, so y stays at 0.
TEST_F(WorldMap, TheOwnMarkerStandsOnItsTileAndTheViewStaysOnThePicture) {
  open();
  ASSERT_EQ(screen->markers.size(), 1u);
  EXPECT_EQ(at(*screen->markers[0]), (Point{212, 63}));
  EXPECT_EQ(screen->markers[0]->group->x, 99);
  EXPECT_EQ(screen->markers[0]->group->y, -16);
  EXPECT_EQ(screen->offset(), (Point{-99, 0}));
  EXPECT_EQ(screen->headline->text, "Rivadova Island");
  EXPECT_EQ(pinOf(172).name->text, "Tarvel");
}

// User 7 is the player of the localization record, so no second marker appears. User 8 is indoors
// on map 900 and is placed by door 5 of map 157: the middle of x 40 to 42 is 41, at y 30.
TEST_F(WorldMap, AnotherPlayerGetsASecondMarkerUnlessItIsThePlayer) {
  open({.userId = 7, .userMapId = 172, .userX = 1, .userY = 1});
  EXPECT_EQ(screen->markers.size(), 1u);
  screen->remove();
  open({.userId = 8,
        .userMapId = 900,
        .userX = 1,
        .userY = 1,
        .lastOutsideMap = 157,
        .lastOutsideTransition = 5});
  ASSERT_EQ(screen->markers.size(), 2u);
  EXPECT_EQ(at(*screen->markers[1]), (Point{313, 73}));
}

// Job 2 is done and job 3 has a state without a pin, which leaves job 1; being hidden does not
// keep it off the map. Its island point (322, 83) less the origin (113, 79) gives the offset
// (-209, -4).
TEST_F(WorldMap, OpenJobsWithAPlaceGetPinsAndTheJobsMenuCentresOnOne) {
  data().playerData["jobs"] = {{{"quest_id", 1}, {"state_id", 31}, {"hidden", true}},
                               {{"quest_id", 2}, {"state_id", 31}, {"done", true}},
                               {{"quest_id", 3}, {"state_id", 32}}};
  open({.openedFromJobsMenu = 31});
  ASSERT_EQ(screen->jobPins.size(), 1u);
  EXPECT_EQ(screen->jobPins[0].place.island, (Point{322, 83}));
  EXPECT_EQ(screen->jobPins[0].place.map, 157);
  EXPECT_EQ(screen->offset(), (Point{-209, -4}));
}

TEST_F(WorldMap, ATapBouncesThePinAndPutsItBackLater) {
  open();
  map::Pin& pin = pinOf(172);
  // Ten units on both axes make a path of about 14, yet it still counts as a tap, so the limit is
  // not taken on the length of the path.
  press(hitBoxOf172(), 10, 10);
  EXPECT_NE(std::find(log.begin(), log.end(), "sound:tap"), log.end());
  frames(2);
  EXPECT_LT(pin.group->y, pin.baseY);
  frames(20);  // every step has ended
  EXPECT_NEAR(pin.group->y, pin.baseY, 0.01);
  const platform::Group& island = *screen->layer.get();
  // The bounce is over by now; what is still to come is the pin's return in the drawing order, to
  // the place directly above the picture.
  frames(45);
  EXPECT_EQ(island.indexOf(*pin.group), *island.indexOf(*screen->picture) + 1);
}

// The second tap lands while the pin is raised. One frame later it is less than 2 above its base,
// so the new bounce started from baseY and not from the raised position, which would let the pin
// drift upwards.
TEST_F(WorldMap, ATapDuringTheBounceStartsItAgainFromTheBase) {
  open();
  map::Pin& pin = pinOf(172);
  press(hitBoxOf172(), 0, 0);
  frames(4);
  press(hitBoxOf172(), 0, 0);
  frames(1);
  EXPECT_GT(pin.group->y, pin.baseY - 2);
  EXPECT_LT(pin.group->y, pin.baseY);
}

// Eleven units are past the tap limit, and the view follows by half of them, 5.5.
TEST_F(WorldMap, AMoveOfElevenDragsAtHalfTheFingerAndBouncesNothing) {
  open();
  const Point before = screen->offset();
  press(hitBoxOf172(), -11, 0);
  EXPECT_EQ(std::find(log.begin(), log.end(), "sound:tap"), log.end());
  EXPECT_EQ(screen->offset(), (Point{before.x - 5.5, before.y}));
}

// The toggles stand in the order city, route, jobs. After the second one no map pin is left
// visible, while the job pin needs the third.
TEST_F(WorldMap, TheTogglesHideTheirKindOfPin) {
  data().playerData["jobs"] = {{{"quest_id", 1}, {"state_id", 31}}};
  open();
  tapAt(centreOf(*screen->toggles[0]->group.get()));
  for (const map::Pin& pin : screen->pins)
    EXPECT_EQ(pin.group->isVisible, pin.pinType != "city") << pin.mapId;
  tapAt(centreOf(*screen->toggles[1]->group.get()));
  for (const map::Pin& pin : screen->pins) EXPECT_FALSE(pin.group->isVisible) << pin.mapId;
  tapAt(centreOf(*screen->toggles[2]->group.get()));
  EXPECT_FALSE(screen->jobPins.at(0).group->isVisible);
  EXPECT_FALSE(screen->cityShown || screen->routeShown || screen->jobsShown);
}

TEST_F(WorldMap, TheRescueButtonShowsOnlyFromTheTabletOutsideJail) {
  struct Case {
    bool blockRescueButton, banned, shown;
  };
  for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
    data().banned = c.banned;
    open({.blockRescueButton = c.blockRescueButton});
    EXPECT_EQ(screen->rescueButton != nullptr, c.shown) << c.blockRescueButton << c.banned;
    screen->remove();
  }
  data().banned = false;
}

// The callback count of 0 matters: a rescue closes the map without reporting it through
// onRemoveCallback, and closes the tablet itself instead.
TEST_F(WorldMap, AConfirmedRescueSendsClosesTheTabletAndTheMapOnce) {
  const auto tablet = std::make_shared<StandInTablet>();
  open({.vezuzeraRef = tablet});
  tapAt(centreOf(*screen->rescueButton->group.get()));
  const std::shared_ptr<info_dialog> dialog = screen->rescuePopup.lock();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(screen->group->isVisible);
  tapAt(centreOf(dialogButton(dialog)));
  const auto sent = this->sent("useRescueService");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["toDuelStop"], true);
  EXPECT_EQ(sent[0]["space"], "user");
  EXPECT_EQ(tablet->removed, 1);
  EXPECT_FALSE(screen->isOpen());
  EXPECT_EQ(closes(), 0);
  // The map holds the dialog weakly, but this test's own pointer keeps it alive, so a closed
  // dialog is accepted as well as an expired one.
  EXPECT_TRUE(screen->rescuePopup.expired() || !dialog->isOpen());
}

TEST_F(WorldMap, ACancelledRescueShowsTheMapAgain) {
  open();
  tapAt(centreOf(*screen->rescueButton->group.get()));
  // Looks at the weak pointer without locking it, so nothing here keeps the dialog alive and the
  // check for expiry below can hold.
  ASSERT_FALSE(screen->rescuePopup.expired());
  tapAt({2, 2});  // the dialog's backdrop
  EXPECT_TRUE(screen->group->isVisible);
  EXPECT_TRUE(screen->rescuePopup.expired());
  EXPECT_TRUE(screen->isOpen());
}

// Two closes are counted: the direct remove of the blocked map and the Escape on the second one.
// The last remove finds the map closed and adds none.
TEST_F(WorldMap, EscapeClosesUnlessBlockedAndASecondRemoveDoesNothing) {
  open({.blockEscape = true});
  keyUp("escape");
  EXPECT_TRUE(screen->isOpen());
  screen->remove();
  open();
  keyUp("escape");
  EXPECT_FALSE(screen->isOpen());
  screen->remove();
  EXPECT_EQ(closes(), 2);
  EXPECT_TRUE(data().menus.empty());
}

}  // namespace
