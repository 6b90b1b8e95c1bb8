// Waypoint walks on the real client against the test game server: the
// waiting chain, turns and withdrawals in place, walks beside a target,
// the facing rule, watchers, and the owner's route table across runs.
#include "scene/world/script/waypoint_step.h"

#include <gtest/gtest.h>

#include "support/script_world.h"

namespace {

// Judges a pushed waypoints action by the tiles of the characters, their isMoving flags and the
// answers gathered in sent(). Walker 11 starts on (5, 8), walker 12 on (14, 9) and the player on
// (10, 8); the tiles expected below are derived from these.
class Waypoints : public support::ScriptWorld {
 protected:
  // The owner's table: trigger area 40, whose route 1 leads from (15, 9) to (16, 9).
  static Json& routes() { return data().trigger.at(1).at(40)->record["waypoints"]; }
  static TilePos at(const actor* a) { return {a->x, a->y}; }
  // With the default lead ownId this client is the one that answers. Another id, such as "44" in
  // the watcher test, makes it an onlooker of the same step.
  Json walkStep(Json actions, const std::string& lead = ownId, const Json& extra = Json::object()) {
    return push({{"action", "waypoints"}, {"waypoints", {{"actions", std::move(actions)}}}}, lead, extra);
  }
  // Wants the tile and the standstill together, because a walker crossing the tile on a longer
  // route would match by position alone.
  bool settled(long long id, TilePos tile) {
    return h.runUntil([&] { return at(character(id)) == tile && !character(id)->isMoving; }, 300);
  }
};

// Takes walker 12 from (14, 9) over (15, 9) to (16, 9). The wait flag holds back the next walker
// and brings the answer; the test that wants neither erases it from a copy.
const Json ivoRoute = {{"npcNum", 12}, {"waypointNum", 1}, {"speed", 200}, {"wait", true}};

}  // namespace

TEST_F(Waypoints, AWaitingWalkerHoldsTheNextBackAndTheAnswerFollowsTheNextsStart) {
  routes()["2"] = Json::array({{{"x", 5}, {"y", 10}}});
  walkStep(Json::array({ivoRoute, {{"npcNum", 11}, {"waypointNum", "2"}, {"speed", 200}}}));
  bool early = false;
  ASSERT_TRUE(h.runUntil(
      [&] {
        const bool arrived = at(character(12)) == TilePos{16, 9} && !character(12)->isMoving;
        // Latched over the polls, since a start that came too early could no longer be told once
        // the first walker stands on (16, 9).
        early = early || (!arrived && (character(11)->isMoving || at(character(11)) != TilePos{5, 8}));
        return !sent().empty();
      },
      300));
  EXPECT_FALSE(early) << "the second waits for the first";
  EXPECT_EQ(at(character(12)), (TilePos{16, 9}));
  EXPECT_TRUE(character(11)->isMoving) << "answered while the second still walks";
  EXPECT_TRUE(settled(11, {5, 10}));
  EXPECT_EQ(sent().size(), 1u);
}

TEST_F(Waypoints, WithoutAWaitingWalkerAllStartAtOnceAndNothingIsAnswered) {
  routes()["2"] = Json::array({{{"x", 5}, {"y", 10}}});
  Json ivo = ivoRoute;
  ivo.erase("wait");
  // The route is given as the number 2 here and as the string "2" in the test above; both find the
  // same entry of the table.
  walkStep(Json::array({ivo, {{"npcNum", 11}, {"waypointNum", 2}, {"speed", 200}}}));
  ASSERT_TRUE(h.runUntil([] { return character(12)->isMoving; }, 10));
  EXPECT_TRUE(character(11)->isMoving);
  EXPECT_TRUE(settled(12, {16, 9}));
  EXPECT_TRUE(settled(11, {5, 10}));
  EXPECT_TRUE(sent().empty());
}

TEST_F(Waypoints, AFinishInPlaceTurnsAndTheNextFollowsAMillisecondLater) {
  walkStep(Json::array({{{"npcNum", 11}, {"finishDirection", "left"}}, ivoRoute}));
  // Direction 2 is left, as in the facing table below for (7, 10) seen from (10, 10). The entry
  // names no route, so the turn is its whole work.
  ASSERT_TRUE(h.runUntil([] { return character(11)->direction == 2; }, 10));
  EXPECT_FALSE(character(12)->isMoving) << "not in the same frame";
  ASSERT_TRUE(h.runUntil([] { return character(12)->isMoving; }, 2));
  EXPECT_TRUE(settled(12, {16, 9}));
  ASSERT_TRUE(h.runUntil([&] { return !sent().empty(); }, 3));
}

TEST_F(Waypoints, RemoveForeverHidesAndMarksUnavailableAndThePixelPerfectWalkerStays) {
  walkStep(Json::array({{{"npcNum", 11}, {"finishDirection", "removeForever"}},
                        {{"npcNum", "self"}, {"finishDirection", "pixelPerfect"}, {"wait", true}},
                        {{"npcNum", 12}, {"finishDirection", "pixelPerfect"}, {"wait", true}}}));
  ASSERT_TRUE(h.runUntil([&] { return !sent().empty(); }, 10));
  EXPECT_TRUE(character(11)->hidden);
  EXPECT_FALSE(character(11)->available);
  EXPECT_EQ(at(character(12)), (TilePos{14, 9})) << "snapped onto its own tile";
}

TEST_F(Waypoints, AWalkBesideATargetGoesToItsSideAndWithoutDistanceOnlyTurns) {
  ASSERT_EQ(at(player()), (TilePos{10, 8}));
  walkStep(Json::array({{{"npcNum", 11},
                         {"speed", 200},
                         {"wait", true},
                         {"goToNpcNum", "player"},
                         {"goToNpcPosition", "down"},
                         {"goToDistance", "2"}}}));
  EXPECT_TRUE(settled(11, {10, 10}));
  ASSERT_TRUE(h.runUntil([&] { return sent().size() == 1; }, 3));
  EXPECT_EQ(routes()["2"], (Json::array({{{"x", 10}, {"y", 10}}}))) << "a new route in the owner's table";

  walkStep(Json::array({{{"npcNum", 11},
                         {"speed", 200},
                         {"wait", true},
                         {"goToNpcNum", "player"},
                         {"goToNpcPosition", "left"}}}));
  ASSERT_TRUE(h.runUntil([&] { return sent().size() == 2; }, 5));
  EXPECT_EQ(at(character(11)), (TilePos{10, 10}));
  // From (10, 10) the player on (10, 8) lies straight up, which is 3. The step asked for the left
  // side, but without goToDistance the position moves nobody.
  EXPECT_EQ(character(11)->direction, 3) << "it faces the player above";
  // Route 1 was there from the start, route 2 came from the first walk, and this turn on the spot
  // added the third.
  EXPECT_EQ(routes().size(), 3u) << "a walker without a route always adds one";

  walkStep(Json::array(
      {{{"npcNum", 11}, {"speed", 200}, {"wait", true}, {"goToNpcNum", 77}, {"goToNpcPosition", "none"}}}));
  ASSERT_TRUE(h.runUntil([&] { return sent().size() == 3; }, 5)) << "a missing target skips the walker";
  EXPECT_TRUE(h.console().contains("Waypoints: the target 77 is not on the map"));
}

TEST(FacingToward, TheLongerAxisWinsAndTiesAndTheSameTileGoVertical) {
  // Seen from (10, 10), the target (12, 9) is 2 across and 1 up, so the horizontal wins and gives
  // 4, right. For (12, 8) both offsets are 2 and the tie gives 3, up. No offset at all gives 1,
  // down.
  const struct {
    TilePos target;
    int facing;
  } cases[] = {{{12, 9}, 4},  {{12, 8}, 3}, {{9, 12}, 1}, {{7, 10}, 2},
               {{10, 10}, 1}, {{10, 7}, 3}, {{12, 12}, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(waypoint_step::facingToward({10, 10}, c.target), c.facing) << c.target.x << "," << c.target.y;
}

TEST_F(Waypoints, AWatcherWithoutTheStreamSkipsThePlayerAndMovesTheOthers) {
  // The player's entry comes first and has the wait flag, yet walker 12 behind it still walks: a
  // skipped entry must not block the chain.
  walkStep(
      Json::array({{{"npcNum", "player"}, {"waypointNum", 1}, {"speed", 200}, {"wait", true}}, ivoRoute}),
      "44");
  EXPECT_TRUE(settled(12, {16, 9}));
  EXPECT_EQ(at(player()), (TilePos{10, 8}));
  EXPECT_TRUE(sent().empty());
}

TEST_F(Waypoints, TheSameScriptRunTwiceWalksTheKeptRouteAndItsSpots) {
  const Json step = Json::array({{{"npcNum", 12},
                                  {"waypointNum", 1},
                                  {"speed", 100},
                                  {"wait", true},
                                  {"goToNpcNum", "player"},
                                  {"goToNpcPosition", "down"},
                                  {"goToDistance", "1"}}});
  walkStep(step);
  EXPECT_TRUE(settled(12, {10, 9}));
  EXPECT_EQ(routes()["1"].size(), 3u);
  // Walker 12 goes back to its start and the player moves two tiles right, so the second run adds
  // (12, 9), which can be told from the first run's (10, 9).
  character(12)->sendTo(14, 9);
  player()->sendTo(12, 8);
  h.runFrames(2);
  walkStep(step);
  // The waits run one after another and so prove the order of the tiles: (16, 9), back to (10, 9),
  // then on to (12, 9).
  ASSERT_TRUE(h.runUntil([] { return at(character(12)) == TilePos{16, 9}; }, 200)) << "the route first";
  ASSERT_TRUE(h.runUntil([] { return at(character(12)) == TilePos{10, 9}; }, 200)) << "the last run's spot";
  EXPECT_TRUE(settled(12, {12, 9})) << "then the new one";
  EXPECT_EQ(
      routes()["1"],
      (Json::array(
          {{{"x", 15}, {"y", 9}}, {{"x", 16}, {"y", 9}}, {{"x", 10}, {"y", 9}}, {{"x", 12}, {"y", 9}}})));
  EXPECT_EQ(sent().size(), 2u);
}

TEST_F(Waypoints, AWaitingWalkerOnARouteTheTableLacksStillLetsTheStepAnswer) {
  // With no route 7 there is nothing to walk, but the wait flag must still be settled or no answer
  // would come.
  walkStep(Json::array({{{"npcNum", 12}, {"waypointNum", 7}, {"speed", 200}, {"wait", true}}}));
  ASSERT_TRUE(h.runUntil([&] { return sent().size() == 1; }, 5));
  EXPECT_EQ(at(character(12)), (TilePos{14, 9}));
}
