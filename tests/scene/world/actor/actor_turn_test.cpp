// Sequences and turning: the reports of the player's and its follower's
// turns, seats, the ground effects on the way, and the completion of a
// sequence that already shows.
#include <gtest/gtest.h>

#include "scene/world/actor/step_fixture.h"

namespace {

class Turning : public StepCheck {
 protected:
  void SetUp() override {
    StepCheck::SetUp();
    connect();
  }
  std::vector<Json> turns() {
    received("uTurn");
    return server->received("uTurn");
  }
  std::string pose(const actor& a) const {
    return a.body->sequence() + "@" + std::to_string(a.body->frame());
  }
};

}  // namespace

TEST_F(Turning, TheSameTurnOnTheSameTileIsReportedOnceUnlessTheMenuPoseEnds) {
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
  player().turn(3, {.removeInMenu = true});
  EXPECT_EQ(turns().size(), before + 2);
  EXPECT_EQ(turns().back()["removeInMenu"], true);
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
  paint(10, 8, {3, 20});
  player().turn(3);
  EXPECT_EQ(pose(player()), "7@1") << "seat 20 faces down";
  EXPECT_EQ(d.sitStartDirection, 1);
  paint(10, 8, {3});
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
  actor& npc = object("20", 12, 8, {.customization = d.playerData["customization"]});
  npc.turn(4);
  EXPECT_EQ(pose(npc), "7@4");
}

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
  npc.setSequence("2", [&] { ++again; });
  EXPECT_EQ(again, 0);
  frames(1);
  EXPECT_EQ(again, 1);
  EXPECT_EQ(done, 0) << "the completion it replaced";
  EXPECT_FALSE(npc.inAnimation);
}
