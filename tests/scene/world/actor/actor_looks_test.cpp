// The translucent look outside the player's own event and the away look.
#include "scene/world/actor/actor_looks.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "actor_fixture.h"

namespace {

using actor_looks::SpeechBox;

// Checks looks that are laid over an avatar and must come off again without a trace. The away
// tests put the player in a pose, call afk() and then mostly resetAfk(), comparing face, eye
// colours, layer sequences and frames on both sides. The hide tests call inOwnEvent() and compare
// the alpha of the actor, its speech box and its name tag. Each test gets a fresh player actor.
class Looks : public ActorTest {
 protected:
  void SetUp() override {
    ActorTest::SetUp();
    player = make({.npcNum = "player", .actorType = "player", .x = 8, .y = 6});
    // A fatal failure in SetUp keeps the test body from running, so the bodies use player without
    // a check.
    ASSERT_NE(player, nullptr);
  }

  // Only the file name is compared, so the place of the assets does not matter. An actor without a
  // face gives "none" rather than a null access.
  static std::string faceFile(const actor& a) {
    const platform::Sprite* face = a.mimic.get();
    return face != nullptr ? std::filesystem::path(face->sheet->path).filename().string() : "none";
  }
  static bool eyesShown(const actor& a) { return a.colorLeft->isVisible && a.colorRight->isVisible; }

  std::unique_ptr<actor> player;
};

}  // namespace

TEST_F(Looks, AnIdleAvatarSleepsAwayAndComesBackToItsOwnIdlePose) {
  ASSERT_TRUE(eyesShown(*player));
  // The away sequence is the idle one with "-afk" added, on every layer: "5-3" becomes "5-3-afk".
  // Coming back takes the suffix off again and keeps the layers playing.
  player->setLayeredSequence("5-3");
  player->playLayered();
  actor_looks::afk(*player);
  EXPECT_EQ(faceFile(*player), "21_normal.png");
  EXPECT_FALSE(player->colorLeft->isVisible);
  EXPECT_FALSE(player->colorRight->isVisible);
  for (const platform::Sprite* layer : player->layers()) EXPECT_EQ(layer->sequence(), "5-3-afk");
  ASSERT_NE(player->afkSprite.get(), nullptr);
  EXPECT_TRUE(player->afkSprite->isPlaying());
  EXPECT_EQ(player->afkSprite->y, -15.5);
  // A second call while already away must not stack another face on the first.
  actor_looks::afk(*player);
  EXPECT_EQ(player->mimicGroup->numChildren(), 3u) << "one face and two eye colours";

  actor_looks::resetAfk(*player);
  EXPECT_EQ(faceFile(*player), "1_normal.png");
  EXPECT_TRUE(eyesShown(*player));
  EXPECT_EQ(player->afkSprite.get(), nullptr);
  for (const platform::Sprite* layer : player->layers()) {
    EXPECT_EQ(layer->sequence(), "5-3");
    EXPECT_TRUE(layer->isPlaying());
  }
}

TEST_F(Looks, AWalkingAvatarGetsOnlyTheAwayFaceAtTheBodysFrame) {
  player->setLayeredSequence("1");
  player->playLayered();
  frames(20);  // into the walk's second frame
  const int frame = player->body->frame();
  // Frame 1 is where a sequence starts, so only a later frame can show that body and face keep the
  // walk's frame instead of restarting.
  ASSERT_GT(frame, 1);
  actor_looks::afk(*player);
  EXPECT_EQ(player->body->sequence(), "1");
  EXPECT_EQ(player->body->frame(), frame);
  EXPECT_EQ(player->mimic->sequence(), "1");
  EXPECT_EQ(player->mimic->frame(), frame);
}

TEST_F(Looks, AStandingAvatarKeepsItsFacingWhenItComesBack) {
  player->setLayeredSequence("5");
  // In the standing sequence "5" the frame is the facing, so losing frame 4 would turn the avatar
  // round.
  player->setLayeredFrame(4);
  actor_looks::afk(*player);
  actor_looks::resetAfk(*player);
  EXPECT_EQ(player->body->sequence(), "5");
  EXPECT_EQ(player->body->frame(), 4);
  EXPECT_EQ(player->mimic->frame(), 4);
}

TEST_F(Looks, HideDimsTheActorAndItsSpeechBoxOrHidesTheBox) {
  struct Case {
    SpeechBox speech;
    double boxAlpha;
  };
  for (const Case c : {Case{SpeechBox::dim, 0.3}, Case{SpeechBox::hide, 0}}) {
    // Each round talks again, because the round before left the box dimmed and inOwnEvent does not
    // bring it back.
    player->talk({.text = "hello", .tapStop = true, .literal = true});
    platform::Group& box = *player->overhead->textbox->group;
    ASSERT_GT(box.alpha, 0);
    actor_looks::inOwnEvent(*player, "hide", c.speech);
    EXPECT_EQ(player->group()->alpha, 0.2);
    EXPECT_EQ(box.alpha, c.boxAlpha);
    // An empty mode restores the actor's alpha to 1 but leaves the box at 0.3 or 0.
    actor_looks::inOwnEvent(*player, "");
    EXPECT_EQ(player->group()->alpha, 1);
    EXPECT_EQ(box.alpha, c.boxAlpha) << "the box stays as it is";
  }
}

TEST_F(Looks, AnotherPlayersNameTagFadesWithIt) {
  auto other = make({.npcNum = "9",
                     .actorType = "human",
                     .userId = 9,
                     .customization = world.player()["customization"],
                     .onlineName = "Bo",
                     .x = 10,
                     .y = 6});
  // The tag has its own alpha beside the group's: 0.15 while hidden and 0.8 when shown, not 1.
  const platform::Group& tag = *other->overhead->onlineNameGroup;
  actor_looks::inOwnEvent(*other, "hide");
  EXPECT_EQ(tag.alpha, 0.15);
  actor_looks::inOwnEvent(*other, "show");
  EXPECT_EQ(tag.alpha, 0.8);
}
