// Sequences and turning: the reports of the player's and its follower's
// turns, seats, the ground effects on the way, and the completion of a
// sequence that already shows.
#include <gtest/gtest.h>

#include "scene/world/actor/step_fixture.h"

namespace {

// Every test here runs with a live connection, so a turn made on the actor can be read back as the
// message the server got. The player stands on (10, 8) at first.
class Turning : public StepCheck {
 protected:
  void SetUp() override {
    StepCheck::SetUp();
    connect();
  }
  // The fixture's helper is called for its effect and its result dropped; the list is then read
  // from the server. It keeps growing, so tests compare its size before and after a turn.
  std::vector<Json> turns() {
    received("uTurn");
    return server->received("uTurn");
  }
  // Sequence and frame in one string: "7@3" is frame 3 of sequence 7.
  std::string pose(const actor& a) const {
    return a.body->sequence() + "@" + std::to_string(a.body->frame());
  }
};

}  // namespace

TEST_F(Turning, TheSameTurnOnTheSameTileIsReportedOnceUnlessTheMenuPoseEnds) {
  // Counts are taken relative to this, so turns reported earlier do not matter.
  const size_t before = turns().size();
  player().turn(3);
  player().turn(3);
  ASSERT_EQ(turns().size(), before + 1);
  const Json sent = turns().back();
  EXPECT_EQ(sent["direction"], 3);
  EXPECT_EQ(sent["npcNum"], "player");
  EXPECT_EQ(sent["userId"], 7);
  EXPECT_EQ(sent["space"], "user");
  EXPECT_EQ(sent["collisionInFront"], false);
  // Direction and tile are both unchanged, so only the flag lets this one through.
  player().turn(3, {.removeInMenu = true});
  EXPECT_EQ(turns().size(), before + 2);
  EXPECT_EQ(turns().back()["removeInMenu"], true);
  // The position is written directly, without a step. Direction 3 is then reported again because
  // the tile differs from the last report.
  player().x = 11;
  player().turn(3);
  EXPECT_EQ(turns().size(), before + 3) << "another tile";
}

TEST_F(Turning, TheFollowersTurnIsReportedWithItsOwnersId) {
  actor& follower = object("follower", 10, 9, {.actorType = "follower"});
  follower.turn(4);
  ASSERT_FALSE(turns().empty());
  EXPECT_EQ(turns().back()["npcNum"], "follower");
  EXPECT_EQ(turns().back()["userId"], 7);
}

TEST_F(Turning, ASeatedAvatarKeepsItsPoseWhereTheTileHasNoSeat) {
  // The seat code decides the frame: the request is 3, yet frame 1 shows and 1 is kept as the
  // sitting direction.
  paint(10, 8, {3, 20});
  player().turn(3);
  EXPECT_EQ(pose(player()), "7@1") << "seat 20 faces down";
  EXPECT_EQ(d.sitStartDirection, 1);
  paint(10, 8, {3});
  // With the seat code gone, the direction follows the request while the picture stays as it was.
  player().turn(2);
  EXPECT_EQ(pose(player()), "7@1");
  EXPECT_EQ(player().direction, 2);
}

TEST_F(Turning, ABenchTurnedAcrossKeepsThePlayersSeatDirectionButNotAnNpcs) {
  paint(10, 8, {3, 33});
  player().turn(2);
  EXPECT_EQ(pose(player()), "7@2") << "no seat direction yet: the request";
  player().turn(3);
  EXPECT_EQ(pose(player()), "7@3");
  player().turn(4);
  EXPECT_EQ(pose(player()), "7@3") << "across the bench: the direction it sat down in";
  paint(12, 8, {3, 33});
  // The NPC wears the player's customization and sits on the same kind of bench. Its turn to 4
  // shows frame 4, so the kept direction applies to the player alone.
  actor& npc = object("20", 12, 8, {.customization = d.playerData["customization"]});
  npc.turn(4);
  EXPECT_EQ(pose(npc), "7@4");
}

// The tile ahead decides, not the one under the actor. Sequence "2" leads one column to the left:
// from 10 it looks at the grass on 9, from 9 at the grass on 8, and from 8 at plain ground on 7.
TEST_F(Turning, WalkingIntoGrassRaisesItAndWalkingOutTakesItAway) {
  actor& a = player();
  ASSERT_TRUE(a.grassSpriteBack);
  paint(9, 8, {6});
  paint(8, 8, {6});
  a.setSequence("2");
  EXPECT_EQ(a.lastDecoDirectional, 6);
  EXPECT_TRUE(a.grassSpriteBack->isVisible);
  a.x = 9;
  a.setSequence("2");
  EXPECT_TRUE(a.grassSpriteBack->isVisible) << "grass to grass";
  a.x = 8;
  a.setSequence("2");
  EXPECT_EQ(a.lastDecoDirectional, 3);
  EXPECT_FALSE(a.grassSpriteBack->isVisible);
}

TEST_F(Turning, TheSequenceAlreadyShowingCompletesOnTheNextFrame) {
  actor& npc = object("21", 12, 8);
  int done = 0;
  npc.setSequence("2", [&] { ++done; });
  EXPECT_TRUE(npc.inAnimation);
  npc.direction = 2;
  int again = 0;
  // The second call replaces the pending completion. The new one must not run inside the call,
  // only on the following frame, and the first is never run.
  npc.setSequence("2", [&] { ++again; });
  EXPECT_EQ(again, 0);
  frames(1);
  EXPECT_EQ(again, 1);
  EXPECT_EQ(done, 0) << "the completion it replaced";
  EXPECT_FALSE(npc.inAnimation);
}

TEST_F(Turning, ALiftCarriesItsRiderThroughEveryFrameWithAStepCheckEachTick) {
  Json& entry = d.spriteCatalog["116"];
  // Four frames in 400 ms make one frame per 100 ms, the length of each wait below.
  entry["animation_sequence"].push_back({{"name", "up"}, {"frames", {1, 2, 3, 4}}, {"time", 400}});
  // The box grows by one row per frame. The rider's height is the top row less one, so frames 1 to
  // 4 lift it by 0, 1, 2 and 3 tiles.
  for (int frame = 1; frame <= 4; ++frame)
    entry["box_coordinates"][frame - 1]["p"] = {
        {"x1", 1}, {"x2", 1}, {"y1", 1}, {"y2", frame}, {"yOffset", 2}};
  actor& lift = object("60", 10, 8);
  actor& rider = player();
  lift.actorStanding.push_back(&rider);
  // A map edge under the rider: each step check on its tile marks the next step.
  Json& edges = d.transitions["1"];
  edges.push_back(
      {{"transition_id", 901}, {"x1", 10}, {"y1", 8}, {"x2", 10}, {"y2", 8}, {"animation", "connect"}});
  enter(TransitionRef{.map = 1, .index = edges.size() - 1}, TileEntryType::transition, 10, 8);
  // Cleared here and after each tick, so that a set flag proves a check in that very tick.
  d.nextStepNeed = false;
  lift.setSequence("up");
  EXPECT_EQ(rider.group()->parent(), lift.group()) << "the rider stands in the lift's group";
  // The first frame has height 0, which leaves only the box's yOffset of 2.
  EXPECT_EQ(rider.group()->y, 2 + rider.offsetY);
  EXPECT_TRUE(rider.stop);
  std::vector<std::string> seen;
  for (int tick = 1; tick <= 4; ++tick) {
    wait(100);
    seen.push_back(std::to_string(static_cast<int>(rider.group()->y - rider.offsetY)) + "/" +
                   std::to_string(rider.elevatedHeight.value_or(-1)) + (d.nextStepNeed ? " checked" : ""));
    d.nextStepNeed = false;
  }
  // Each value is 2 - 16 * height: -14, -30 and -46 for heights 1 to 3. The fourth tick ends the
  // sequence, with no new frame and no further check.
  EXPECT_EQ(seen, (std::vector<std::string>{"-14/1 checked", "-30/2 checked", "-46/3 checked", "-46/3"}));
  EXPECT_FALSE(rider.stop);
  EXPECT_EQ(rider.placeOffsetY, -2);
}

TEST_F(Turning, ASwipeOverOrdinaryTilesOnlyCostsItsCharge) {
  actor& a = player();
  a.swipeCharge = 720;
  int done = 0;
  // No frame passes before the checks: on ordinary tiles the swipe completes within the call and
  // the actor stays on its tile.
  a.swipe(4, [&] { ++done; });
  EXPECT_EQ(a.swipeCharge, 720 - 240);
  EXPECT_FALSE(a.inSwipe);
  EXPECT_EQ(a.x, 10);
  EXPECT_EQ(done, 1);
}

TEST_F(Turning, AStoneLiftSetsItsRiderDownBesideItAndChecksThePlayersTile) {
  d.spriteCatalog["116"]["animation_sequence"].push_back(
      {{"name", "drop"}, {"frames", {1, 2}}, {"time", 200}});
  actor& lift = object("61", 10, 8, {.specialActor = "stoneLiftR"});
  actor& rider = player();
  // Both sides of the ride are set by hand, the lift's list and the rider's link, together with
  // its height and offset, as if it had already been lifted.
  lift.actorStanding.push_back(&rider);
  rider.standingOnActor = &lift;
  rider.elevatedHeight = 1;
  rider.placeOffsetY = -2;
  Json& edges = d.transitions["1"];
  // The edge covers only (11, 9), one column right of and one row below the lift, so the step flag
  // can only come from the tile the rider is set down on.
  edges.push_back(
      {{"transition_id", 902}, {"x1", 11}, {"y1", 9}, {"x2", 11}, {"y2", 9}, {"animation", "connect"}});
  enter(TransitionRef{.map = 1, .index = edges.size() - 1}, TileEntryType::transition, 11, 9);
  d.nextStepNeed = false;
  lift.setSequence("drop");
  // The links, the height and the tile change within the call. The picture slides after them,
  // which is why the group's position is checked only after the frames below.
  EXPECT_TRUE(lift.actorStanding.empty());
  EXPECT_FALSE(rider.standingOnActor);
  EXPECT_FALSE(rider.elevatedHeight);
  EXPECT_EQ(rider.placeOffsetY, 0);
  EXPECT_FALSE(rider.stop);
  EXPECT_EQ(rider.overLayGroup1->parent(), d.mapManager->layerList[13].get());
  EXPECT_EQ(rider.x, 11);
  EXPECT_EQ(rider.y, 9);
  // Runs until the slide ends, with 60 frames as a limit so that a slide that never ends fails the
  // checks instead of hanging.
  for (int frame = 0; frame < 60 && rider.enterFrameMove; ++frame) frames(1);
  EXPECT_EQ(rider.group()->x, rider.placeOf(11, 9).x);
  EXPECT_TRUE(d.nextStepNeed) << "the step check on the tile it was set down on";
  EXPECT_FALSE(rider.isMoving);
}
