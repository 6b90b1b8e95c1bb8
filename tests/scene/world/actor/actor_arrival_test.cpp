// The arrival through a transition, levels, the stop of an actor's own
// movement, and seats.
#include <gtest/gtest.h>

#include "scene/world/actor/step_fixture.h"

namespace {

// A message as sent, without the link's own count.
Json withoutCount(Json message) {
  message.erase("packCount");
  return message;
}

// Map 1 gains arrival records; the free steps and paths of the movers are
// recorded and carried out at once.
class Arrival : public StepCheck {
 protected:
  void SetUp() override {
    StepCheck::SetUp();
    connect();
    // Writes the step down as text, with the time cut to whole milliseconds, and places the actor
    // before calling done. The order matters because done may start the next move of the chain at
    // once, and that move has to find the actor on its new tile.
    checker::checkerSlots().moveTypeHandler = [this](actor& who, TilePos tile, double time,
                                                     const checker::stepResultRecord& result,
                                                     std::function<void()> done) {
      moves.push_back(who.npcNum + " step " + std::to_string(tile.x) + "," + std::to_string(tile.y) + " " +
                      std::to_string(static_cast<int>(time)) + " " + summary(result));
      who.x = tile.x;
      who.y = tile.y;
      if (done) done();
    };
    // Paths are recorded in the same list as steps, so a test can compare the order of both kinds
    // in one vector.
    moveSlots().goTo = [this](actor& who, const GoToRequest& walk) {
      moves.push_back(who.npcNum + " path " + std::to_string(walk.target.x) + "," +
                      std::to_string(walk.target.y) + " " + std::to_string(static_cast<int>(walk.speed)));
      who.x = walk.target.x;
      who.y = walk.target.y;
      walk.callback(false);
    };
  }
  void TearDown() override {
    // The goTo closure holds a pointer to this fixture and must not outlive it.
    moveSlots() = {};
    StepCheck::TearDown();
  }
  // An arrival record of map 1 over a rectangle; the player leaves the map
  // through it in `direction`.
  void arrivalAt(long long id, std::string animation, int x1, int x2, int y, int direction) {
    d.transitions["1"].push_back({{"transition_id", id},
                                  {"to_transition_id", id},
                                  {"x1", x1},
                                  {"x2", x2},
                                  {"y1", y},
                                  {"y2", y},
                                  {"direction", direction},
                                  {"animation", std::move(animation)},
                                  {"to_map_id", 3}});
  }
  // The follower starts hidden, so a test can see the arrival show it. The data owns it, and the
  // returned reference ends when the follower is replaced or reset.
  actor& makeFollower(int x, int y) {
    d.actors.follower = make({.npcNum = "follower",
                              .actorType = "follower",
                              .spriteId = 116,
                              .hidden = true,
                              .x = x,
                              .y = y,
                              .mapId = 1});
    return *actor_registry::of(d.actors.follower);
  }
  actor& doorAt(int x, int y) {
    actor& door = object("31", x, y, {.stateId = 4, .specialActor = "door"});
    // The door also needs an entry in the tile list, because the arrival looks for a door by tile.
    enter(&door, TileEntryType::collision, x, y);
    return door;
  }
  void arrive(long long id, bool checkDoor = true) {
    player().comingFromTransition(1, id, checkDoor, [this] { ++done; });
  }

  std::vector<std::string> moves;
  int done = 0;
};

// Changes of level checked from three sides: the actor's layer fields, the row group that holds
// its display group, and its entry in the tile list.
class Levels : public StepCheck {
 protected:
  void TearDown() override {
    moveSlots() = {};
    StepCheck::TearDown();
  }
  // Looks on the actor's current tile at the given level and compares by identity, so another
  // actor on the same tile does not count. A tile without entries gives null and so false.
  bool registeredOn(const actor& a, int level) const {
    const auto* entries = d.tileList.entries({.map = 1, .level = level, .row = a.y, .column = a.x});
    return entries != nullptr && std::ranges::any_of(*entries, [&](const tileEntryRecord& entry) {
             return entry.reference.actor() == &a;
           });
  }
};

// Sitting down on seat tiles; the link is connected because a seat's turn is reported to the
// server.
class Seats : public StepCheck {
 protected:
  void SetUp() override {
    StepCheck::SetUp();
    connect();
  }
  // Joins sequence and frame, so "7@3" is the seat sequence facing 3.
  std::string pose() const {
    return player().body->sequence() + "@" + std::to_string(player().body->frame());
  }
};

}  // namespace

TEST_F(Arrival, AWideDoorPutsThePlayerOnItsMiddleAndTheFollowerOneFurtherAlong) {
  arrivalAt(90, "inside", 10, 11, 12, 3);
  makeFollower(3, 3);
  // The middle of columns 10 and 11 lies between two tiles, so either is accepted. Several seeds
  // are tried so that the result does not hang on a single draw.
  for (std::uint32_t seed = 1; seed <= 4; ++seed) {
    d.random.seed(seed);
    arrive(90);
    EXPECT_TRUE(player().x == 10 || player().x == 11) << player().x;
    EXPECT_EQ(player().y, 12);
    EXPECT_EQ(player().direction, 1) << "facing back from where the record leads";
    const actor& follower = *actor_registry::of(d.actors.follower);
    // The follower's place is relative to the column drawn for the player: 11 when the player is
    // on 10, and 12 when it is on 11.
    EXPECT_EQ(follower.x, player().x + 1);
    EXPECT_EQ(follower.y, 12);
  }
  // The display has to follow the fields: the group stands at the tile's place and hangs in row 12
  // of level 1.
  EXPECT_EQ(player().group()->x, player().placeOf(player().x, 12).x);
  EXPECT_EQ(player().group()->parent(), &row(1, 12));
  EXPECT_EQ(done, 4) << "an inside arrival makes no step";
  EXPECT_TRUE(moves.empty());
}

TEST_F(Arrival, EachKindStepsOutAfterItsDoorOpens) {
  struct Case {
    std::string animation;
    bool door;
    // Zero means that the step comes at once, and a positive value is the wait after the door
    // message.
    double delayMs;  // negative: no step at all
  };
  const std::vector<Case> cases = {
      {"insideGo", false, 0},  // first, while no door stands there
      {"inside", true, -1},   {"stepOn", true, -1}, {"insideGo", true, 600}, {"elevator", true, 2000},
  };
  long long id = 90;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.animation);
    moves.clear();
    done = 0;
    d.doorCallSent.reset();
    // Each case takes a new id, since the records of earlier cases stay in the map's list.
    arrivalAt(++id, c.animation, 10, 10, 12, 1);
    if (c.door) doorAt(10, 12);
    // The server's log grows over the cases, so the door messages are counted from here.
    const size_t asked = received("manageDoor");
    player().hide();
    arrive(id);
    // These kinds end inside the call: the player is shown and done is reported, and no door
    // message goes out although a door stands on the tile.
    if (c.delayMs < 0) {
      EXPECT_EQ(done, 1);
      EXPECT_FALSE(player().hidden);
      EXPECT_EQ(received("manageDoor"), asked);
      continue;
    }
    if (c.delayMs > 0) {
      // Looks 50 ms before and 50 ms after the expected moment. For insideGo that is 550 and 650
      // ms: the door message is already sent at the first look, but the step shows only at the
      // second.
      wait(c.delayMs - 50);
      EXPECT_TRUE(moves.empty());
      EXPECT_EQ(received("manageDoor"), asked + 1);
      EXPECT_EQ(withoutCount(server->received("manageDoor").back()), (Json{{"action", "manageDoor"},
                                                                           {"actorId", "31"},
                                                                           {"stateId", 4},
                                                                           {"space", "actor"},
                                                                           {"forceAction", "open"}}));
      EXPECT_EQ(d.doorCallSent, (DoorCall{.actorId = "31", .stateId = 4}));
      wait(100);
    }
    // The record leads out in direction 1, so the player turns to 3 and steps up from row 12 to
    // row 11 in 200 ms.
    EXPECT_EQ(moves, std::vector<std::string>{"player step 10,11 200 collision=0 checkDir=3"});
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(player().hidden);
    EXPECT_EQ(player().direction, 3);
  }
}

TEST_F(Arrival, TheFollowerStepsOutFirstAndMovesAsideToTheFirstFreeTile) {
  arrivalAt(90, "insideGo", 10, 10, 12, 1);
  makeFollower(3, 3);
  paint(11, 11, {1});  // the first tile beside the follower is a wall
  arrive(90);
  // The follower has to leave (10, 11) before the player steps onto it, so the order of the
  // entries counts. With its right side (11, 11) walled it goes to the left, (9, 11).
  EXPECT_EQ(moves, (std::vector<std::string>{"follower step 10,11 200 collision=0 checkDir=3",
                                             "follower path 9,11 200",
                                             "player step 10,11 200 collision=0 checkDir=3"}));
  const actor& follower = *actor_registry::of(d.actors.follower);
  EXPECT_FALSE(follower.hidden);
  EXPECT_EQ(follower.direction, 3) << "facing as the player";
  EXPECT_EQ(done, 1);
}

TEST_F(Arrival, WhereNothingBesideTheFollowerIsFreeThePlayerStillStepsOut) {
  arrivalAt(90, "insideGo", 10, 10, 12, 1);
  makeFollower(3, 3);
  // Blocks right, left and above of the follower's tile (10, 11). The tile below it, (10, 12), is
  // where the player still stands, so no path is started and the step out must not wait for one.
  for (const auto& [x, y] : {std::pair{11, 11}, {9, 11}, {10, 10}}) paint(x, y, {1});
  arrive(90);
  EXPECT_EQ(moves, (std::vector<std::string>{"follower step 10,11 200 collision=0 checkDir=3",
                                             "player step 10,11 200 collision=0 checkDir=3"}));
  EXPECT_EQ(done, 1);
}

TEST_F(Arrival, WithoutTheMoversHandlerThePlainGlideStepsOut) {
  // Takes away the handler from SetUp, so the step runs through the actor's own timed movement
  // instead of ending at once.
  checker::checkerSlots().moveTypeHandler = {};
  arrivalAt(90, "insideGo", 10, 10, 12, 1);
  arrive(90);
  // The tile changes when the glide starts, while done waits for its end. The 250 ms below cover
  // the 200 ms step.
  EXPECT_EQ(player().y, 11);
  EXPECT_EQ(done, 0) << "the glide is under way";
  wait(250);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(player().group()->y, player().placeOf(10, 11).y);
}

TEST_F(Arrival, AMapWithoutAPlaceDoesNothingAndAMissingRecordIsSaidAndEnds) {
  // The two failures end differently: for an unknown map done is not called at all, while a
  // missing record on a known map writes to the console and still calls done.
  player().comingFromTransition(77, 90, true, [this] { ++done; });
  EXPECT_EQ(done, 0);
  arrive(404);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(console.contains("No arrival transition 404 on map 1"));
  EXPECT_TRUE(moves.empty());
}

TEST_F(Levels, TheMissingLevelOrLayerFollowsFromTheOther) {
  struct Case {
    std::optional<int> level;
    std::optional<int> layer;
    int wantLayer;
    int wantLevel;
  };
  // Levels 1, 2 and 3 pair with layers 5, 9 and 13, given from either side. All cases run on the
  // same player, so level 1 is entered from level 3 and not from the start position.
  const std::vector<Case> cases = {{2, {}, 9, 2}, {3, {}, 13, 3},  {1, {}, 5, 1},
                                   {{}, 9, 9, 2}, {{}, 13, 13, 3}, {{}, 5, 5, 1}};
  for (const Case& c : cases) {
    player().changeLayer(c.level, c.layer);
    EXPECT_EQ(player().layer, c.wantLayer);
    EXPECT_EQ(player().layerLevel, c.wantLevel);
    EXPECT_EQ(d.playerData["localization"]["layer"], c.wantLayer);
    EXPECT_EQ(player().group()->parent(), &row(c.wantLevel, 8)) << "the row group of its level";
    EXPECT_TRUE(registeredOn(player(), c.wantLevel));
    // Only level 1 itself may have an entry there, so moving up must not leave the old one behind.
    EXPECT_EQ(registeredOn(player(), 1), c.wantLevel == 1);
  }
}

TEST_F(Levels, ARowWithoutARowGroupLandsInTheLevelsFirstRowGroup) {
  actor& a = object("20", 10, 8);
  // Row 25 is written straight into the field and has no row group on level 2, which leads to the
  // fallback to row 1.
  a.y = 25;
  a.changeLayer(2);
  EXPECT_EQ(a.group()->parent(), &row(2, 1));
}

TEST_F(Levels, OnAMapThatIsNotLoadedOnlyTheFieldsChange) {
  actor& a = object("20", 10, 8);
  const platform::Group* before = a.group()->parent();
  // Without a loaded map 99 there are no row groups to move into, so the parent stays while layer
  // and level still change.
  a.mapId = 99;
  a.changeLayer(3);
  EXPECT_EQ(a.layer, 13);
  EXPECT_EQ(a.layerLevel, 3);
  EXPECT_EQ(a.group()->parent(), before);
}

TEST_F(Levels, TheFollowerWalksOverAndFollowsOnTheNewLevelUnlessKept) {
  actor& follower = object("follower", 10, 10, {.actorType = "follower"});
  player().follower = {.follower = &follower, .active = true};
  std::vector<std::string> calls;
  std::function<void(bool)> arrive;
  // Keeps the callback instead of calling it, so the test can look at the time when the follower
  // is still on its way.
  moveSlots().goTo = [&](actor& who, const GoToRequest& walk) {
    calls.push_back(who.npcNum + " to " + std::to_string(walk.target.x) + "," +
                    std::to_string(walk.target.y) + " in " + std::to_string(static_cast<int>(walk.speed)));
    arrive = walk.callback;
  };
  moveSlots().followStart = [&](actor& who, actor* leader) {
    calls.push_back(who.npcNum + " start " + (leader != nullptr ? leader->npcNum : ""));
  };
  // Stands in for the follower's wandering; at 1000 ms it cannot run out by itself before the
  // check.
  follower.timer = follower.after(1000, [](const platform::TimerEvent&) {});
  // The third argument keeps the follower where it is. The call after it asks for level 2 again
  // without that argument, and the follower is sent although the player is already there.
  player().changeLayer(2, {}, true);
  EXPECT_TRUE(calls.empty());
  player().changeLayer(2);
  EXPECT_EQ(calls, std::vector<std::string>{"follower to 10,8 in 200"});
  EXPECT_FALSE(follower.timer.get().isActive()) << "it stopped wandering";
  EXPECT_TRUE(player().follower.active);
  ASSERT_TRUE(arrive);
  // The follower takes the new level and starts to follow again only on arrival. Until then its
  // link to the player stays active.
  arrive(false);
  EXPECT_EQ(follower.layerLevel, 2);
  EXPECT_EQ(calls.back(), "follower start player");
}

TEST_F(Levels, StopMoveEndsWanderingAndThePathWithoutItsCallback) {
  actor& a = object("20", 10, 8);
  bool wandered = false;
  // The wait below is twice the timer's 100 ms, so a timer that was not stopped would be noticed.
  a.timer = a.after(100, [&](const platform::TimerEvent&) { wandered = true; });
  a.goToActive = true;
  a.restartBlock = true;
  a.stopMove();
  wait(200);
  EXPECT_FALSE(wandered);
  EXPECT_FALSE(a.goToActive);
  EXPECT_FALSE(a.restartBlock);
  EXPECT_TRUE(a.preventLastGoToCallback);
}

TEST_F(Seats, ASeatFacesAsItsCodeAllowsAndTheTurnIsReportedEveryTime) {
  struct Case {
    int code;
    std::optional<int> requested;
    std::optional<int> sitStart;
    int facing;
  };
  // The facing depends on the seat's code first. On 33 a request for 1 is taken, while 2 falls
  // back to the stored 3. Code 34 without request or stored direction keeps the player's 2, 19
  // takes the requested 4, and 22 gives 3 even when 1 is asked for.
  const std::vector<Case> cases = {
      {33, 2, 3, 3},    // a bench turned across keeps the seat direction
      {33, 1, 3, 1},    // along the bench: the request
      {34, {}, {}, 2},  // across, no seat direction: the current one (left)
      {19, 4, 1, 4},    // any direction
      {22, 1, {}, 3},   // a fixed seat faces its way
  };
  for (const Case& c : cases) {
    paint(10, 8, {3, c.code});
    player().direction = 2;
    // Puts the player back into a sequence that is not the seat's. Without it the later cases
    // would find it already seated, which is handled differently.
    player().setLayeredSequence("1");
    d.sitStartDirection = c.sitStart;
    const size_t before = received("uTurn");
    player().checkForSit(c.requested);
    EXPECT_EQ(pose(), "7@" + std::to_string(c.facing)) << c.code;
    EXPECT_EQ(player().direction, c.facing);
    ASSERT_EQ(received("uTurn"), before + 1) << c.code;
    const Json sent = withoutCount(server->received("uTurn").back());
    EXPECT_EQ(sent, (Json{{"action", "uTurn"},
                          {"direction", c.facing},
                          {"userId", 7},
                          {"space", "user"},
                          {"npcNum", "player"}}));
    // The facing becomes the stored seat direction, except on code 19, where the stored 1 stays
    // although the player faces 4.
    EXPECT_EQ(d.sitStartDirection, c.code == 19 ? c.sitStart : c.facing);
  }
  const size_t before = received("uTurn");
  // The player still sits on code 22 and already faces 3, so nothing changes, yet the turn goes
  // out once more.
  player().checkForSit(3);
  EXPECT_EQ(received("uTurn"), before + 1) << "sent again without the last-turn test";
}

TEST_F(Seats, ASeatedPlayerKeepsItsSeatDirectionUnlessOneIsRequested) {
  paint(10, 8, {3, 33});
  d.sitStartDirection = 1;
  // The first sitting has a request along the bench, so 3 replaces the stored 1.
  player().checkForSit(3);
  EXPECT_EQ(d.sitStartDirection, 3);
  // Turned to 1 while seated, the player shows frame 1, but without a request the stored 3 is not
  // overwritten.
  player().direction = 1;
  player().checkForSit();
  EXPECT_EQ(pose(), "7@1");
  EXPECT_EQ(d.sitStartDirection, 3) << "already seated, no request";
}

TEST_F(Seats, WithoutASeatNothingHappens) {
  const size_t before = received("uTurn");
  const std::string shown = player().body->sequence();
  player().checkForSit(3);
  EXPECT_EQ(received("uTurn"), before);
  EXPECT_EQ(player().body->sequence(), shown);
  // The requested 3 is ignored as well: without a seat the call does not even turn the player.
  EXPECT_EQ(player().direction, 2);
}

TEST_F(Seats, InAMenuTheMenuSeatShows) {
  paint(10, 8, {3, 20});
  // The flag alone selects the other sequence; the seat is found by its tile as before.
  player().inMenu = true;
  player().checkForSit();
  EXPECT_EQ(player().body->sequence(), "7-menu");
}
