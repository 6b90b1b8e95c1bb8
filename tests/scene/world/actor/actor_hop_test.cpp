// Moves in place: the move at once with the camera, hops, the shove of a
// push and the emote over the actor, with their reports.
#include <gtest/gtest.h>

#include "module/input/emoji_block.h"
#include "scene/world/actor/step_fixture.h"
#include "scene/world/map/map_manager.h"

namespace {

// Runs the actions an actor does without a tile glide and checks each from two sides: the sprite
// state on the client and the JSON the test server received. SetUp connects before any test body,
// since the reports need a server to arrive at. The tests start an action, advance the clock with
// frames() or wait(), then read the last report through lastSent().
class InPlace : public StepCheck {
 protected:
  void SetUp() override {
    StepCheck::SetUp();
    connect();
  }
  // A null Json stands for "nothing arrived", because back() on an empty list would be undefined.
  Json lastSent(std::string_view action) {
    received(action);
    const auto list = server->received(action);
    return list.empty() ? Json() : list.back();
  }
};

}  // namespace

TEST_F(InPlace, SendToPutsTheActorOnItsTileAtOnceAndReportsThePlayers) {
  actor& a = player();
  manager().setCameraFocus(&a);
  int arrived = 0;
  // The glide is still under way when sendTo cuts in. At 60 frames a second its 200 ms take 12
  // frames, so the 20 frames run below would have reached its arrival.
  a.move(10, 9, {.time = 200, .cb = [&] { ++arrived; }});
  a.sendTo(12, 12);
  EXPECT_FALSE(a.enterFrameMove);
  EXPECT_FALSE(a.isMoving);
  EXPECT_EQ(a.group()->x, a.placeOf(12, 12).x);
  EXPECT_EQ(a.group()->y, a.placeOf(12, 12).y);
  // The camera sits on whole pixels, so the group's position is rounded before the comparison.
  EXPECT_EQ(manager().getCameraPosition().x, std::round(a.group()->x));
  EXPECT_EQ(manager().getCameraPosition().y, std::round(a.group()->y));
  frames(20);
  EXPECT_EQ(arrived, 0) << "the glide ended without its arrival";
  const Json sent = lastSent("uSendTo");
  EXPECT_EQ(sent["x"], 12);
  EXPECT_EQ(sent["y"], 12);
  EXPECT_EQ(sent["userId"], 7);
  EXPECT_EQ(sent["npcNum"], "player");
  // With the third argument true the actor is placed without a report, so the count stays at the
  // one from the first call.
  a.sendTo(13, 12, true);
  EXPECT_EQ(server->received("uSendTo").size(), 1u);
}

// jumpTimes counts the repeats after the first hop: 2 gives three hops. Each takes 50 ms up and 50
// ms down, so 300 ms in all, or 18 frames.
TEST_F(InPlace, AJumpStepOfTimesTwoHopsThreeTimesFiftyMsUpAndDown) {
  actor& a = player();
  platform::Group& parts = *a.spritePartGroup;
  const double rest = parts.y;
  int done = 0;
  a.jump({.direction = 3,
          .callback = [&] { ++done; },
          .jumpTimes = 2,
          .noAnimation = true,
          .speed = 50,
          .delay = 0,
          .jumpHeight = 3});
  EXPECT_TRUE(a.inJump);
  int hops = 0;
  int elapsedFrames = 0;
  bool wasTop = false;
  // Screen y grows downwards, so the highest point is the smallest y: rest - 3 for a jumpHeight of
  // 3.
  double highest = rest;
  // The cap of 120 frames ends the loop when the callback never comes.
  while (done == 0 && elapsedFrames < 120) {
    frames(1);
    ++elapsedFrames;
    highest = std::min(highest, parts.y);
    const bool top = parts.y <= rest - 3 + 1e-9;
    // Only the change from below the top to the top counts, so a hop that stays there for several
    // frames is counted once.
    if (top && !wasTop) ++hops;
    wasTop = top;
  }
  EXPECT_EQ(hops, 3);
  EXPECT_EQ(highest, rest - 3);
  EXPECT_NEAR(elapsedFrames, 18, 2) << "three hops of 100 ms";
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(a.inJump);
  EXPECT_EQ(parts.y, rest);
  EXPECT_EQ(a.direction, 3);
  const Json sent = lastSent("uJump");
  EXPECT_EQ(sent["userId"], 7);
  EXPECT_EQ(sent["npcNum"], "player");
  EXPECT_EQ(sent["jumpTimes"], 2);
  EXPECT_EQ(sent["speed"], 50);
  EXPECT_EQ(sent["jumpHeight"], 3);
  EXPECT_EQ(sent["delay"], 0);
  EXPECT_EQ(sent["noAnimation"], true);
  EXPECT_EQ(sent["direction"], 3);
}

// Both characters hop alike and differ only in following. The single report names 41, and it
// carries actorId and mapId where the player's carries userId.
TEST_F(InPlace, OnlyTheOwnPairAndAChasingCharacterReportTheirHops) {
  actor& chasing = object("41", 12, 8, {.category = "npc"});
  chasing.following = true;
  chasing.jump();
  actor& idle = object("42", 13, 8, {.category = "npc"});
  idle.jump();
  const Json sent = lastSent("uJump");
  EXPECT_EQ(server->received("uJump").size(), 1u);
  EXPECT_EQ(sent["actorId"], "41");
  EXPECT_EQ(sent["mapId"], 1);
  EXPECT_EQ(sent["speed"], 100) << "the defaults";
  EXPECT_EQ(sent["jumpHeight"], 6);
  EXPECT_FALSE(sent.contains("userId"));
}

TEST_F(InPlace, AnActorRemovedMidHopDoesNothingMore) {
  actor& a = object("43", 12, 8);
  int done = 0;
  // Three repeats at the default 100 ms each way make four hops of 200 ms, about 48 frames. Four
  // frames in, the actor is still rising, and the 60 frames after the removal outlast the rest.
  a.jump({.callback = [&] { ++done; }, .jumpTimes = 3});
  frames(4);
  // The last entry is actor 43, so the reference a must not be used from here on. Only the counter
  // is read.
  objects.pop_back();
  frames(60);
  EXPECT_EQ(done, 0);
}

TEST_F(InPlace, TheOffenderIsShovedTwoPixelsForTwentyMsAndTheVictimStays) {
  const struct {
    SmashRole role;
    const char* text;
    // Direction 2 is left, hence the negative shift for the offender. The victim keeps its place
    // but still gets its callback and sends its report.
    double shift;
  } cases[] = {{SmashRole::offender, "offender", -2}, {SmashRole::victim, "victim", 0}};
  for (const auto& c : cases) {
    actor& a = player();
    const double restX = a.group()->x;
    int done = 0;
    a.smash(2, c.role, [&] { ++done; });
    EXPECT_EQ(a.group()->x, restX + c.shift) << c.text;
    // One frame is about 17 ms, short of the 20 ms shove, so it takes two to see it end.
    frames(2);
    EXPECT_EQ(a.group()->x, restX) << c.text;
    EXPECT_EQ(done, 1) << c.text;
    const Json sent = lastSent("uSmash");
    EXPECT_EQ(sent["role"], c.text);
    EXPECT_EQ(sent["direction"], 2);
    EXPECT_EQ(sent["npcNum"], "player");
  }
}

TEST_F(InPlace, AnEmoteShowsForTwoSecondsAndANewOneReplacesIt) {
  actor& a = player();
  // A value other than 1 shows that the emote takes its alpha from the actor's group.
  a.group()->alpha = 0.5;
  const size_t shown = a.overLayGroup1->numChildren();
  a.showEmoji(3);
  ASSERT_TRUE(a.emoji);
  EXPECT_EQ(a.emoji->y, -26.5);
  EXPECT_EQ(a.emoji->anchorY, 1);
  EXPECT_EQ(a.emoji->alpha, 0.5);
  // The second emote starts at 1000 ms. The check at 2500 ms lies past the first one's end at 2000
  // ms, so a leftover timer would show there. The check at 3100 ms lies past the second one's own
  // end at 3000 ms.
  wait(1000);
  a.showEmoji(4);
  ASSERT_TRUE(a.emoji);
  EXPECT_EQ(a.overLayGroup1->numChildren(), shown + 1);
  wait(1500);
  EXPECT_TRUE(a.emoji) << "the second emote's own 2000 ms";
  wait(600);
  EXPECT_FALSE(a.emoji);
  // A numeric string, null, a fraction and the number 99 each leave the actor without an emote.
  for (const Json& ignored : {Json("3"), Json(nullptr), Json(2.5), Json(99)}) {
    a.showEmoji(ignored);
    EXPECT_FALSE(a.emoji) << ignored.dump();
  }
}

TEST_F(InPlace, APickShowsOverThePlayerAndGoesOutWithItsUserIdUntilThePlayerIsGone) {
  const auto picker = emoji_block::create({});
  picker->choose(5);
  EXPECT_TRUE(player().emoji);
  const Json sent = lastSent("uEmote");
  EXPECT_EQ(sent["emojiNum"], 5);
  EXPECT_EQ(sent["userId"], 7) << "the player actor's, from localization";
  // With no player actor left, the pick sends nothing and the count stays at one.
  d.actors.player.reset();
  picker->choose(6);
  received("uEmote");
  EXPECT_EQ(server->received("uEmote").size(), 1u);
}
