// A mirror on the map reflecting the actors in front of it: who is
// reflected, where and in which order, the reflection's look, and what
// hiding and removal do to it.
#include <gtest/gtest.h>

#include "actor_fixture.h"

namespace {

// A mirror in the registry of map 1 at (10, 4), as the loaders keep it.
class Reflections : public ActorTest {
 protected:
  // The mirror is put in the registry before a test makes its actors, so it is there to find when
  // they are built. The registry owns it and the member pointer only borrows it: once a test
  // erases that entry, the pointer must not be used again.
  void SetUp() override {
    ActorTest::SetUp();
    d.actors.characters[1][1] = make(
        {.npcNum = "m", .actorType = "object", .spriteId = 150, .specialActor = "mirror", .x = 10, .y = 4});
    mirror = static_cast<actor*>(d.actors.characters[1][1].get());
  }
  std::unique_ptr<actor> npc(const std::string& id, int x, int y, int direction = 1) {
    return make({.npcNum = id, .actorType = "npc", .spriteId = 101, .x = x, .y = y, .direction = direction});
  }
  // The index among the children of the mirror's container is the drawing order, a higher index
  // being drawn later and so in front. Both optionals are read unchecked, so the actor must
  // already be reflected by this mirror.
  size_t indexIn(const actor& a) const { return *mirror->mirrorContainer->indexOf(*a.mirrorRefObj->group); }

  actor* mirror = nullptr;
};

}  // namespace

TEST_F(Reflections, AnActorMadeOnTheMapIsReflectedOnceBelowTheMirror) {
  auto walker = npc("3", 12, 6, 2);
  ASSERT_EQ(mirror->mirroredActors.size(), 1u);
  ASSERT_TRUE(walker->mirrorRefObj);
  EXPECT_EQ(walker->mirrorRef.get(), mirror);
  EXPECT_EQ(walker->mirrorNpcNum, "3");
  const Reflection& shown = *walker->mirrorRefObj;
  EXPECT_EQ(shown.group->parent(), mirror->mirrorContainer.get());
  ASSERT_TRUE(shown.body);
  EXPECT_EQ(shown.body->sheet, walker->sheet);
  // The container's coordinates are relative to the mirror's group, so sideways the reflection
  // keeps the plain distance between the two groups.
  EXPECT_EQ(shown.group->x, walker->group()->x - mirror->group()->x);
  const double dy = walker->group()->y - mirror->group()->y;
  // Downwards the distance is squeezed and shifted: a dy of 32 gives 12.1856 - 4.0928 = 8.0928.
  // The tolerance is there for rounding.
  EXPECT_NEAR(shown.group->y, 0.3808 * dy - 4.0928, 1e-9);
  // Standing facing left, shown facing right and flipped.
  EXPECT_EQ(shown.body->sequence(), "5");
  // The standing frame follows the mirrored direction: the walker faces 2, its reflection faces 4.
  EXPECT_EQ(shown.body->frame(), 4);
  EXPECT_EQ(shown.group->xScale, -1);
  EXPECT_EQ(shown.offsetX, 1);

  // Mirroring an actor a second time has to keep the reflection it has. The address is compared
  // too, because a replaced reflection would still count as one.
  mirror->mirrorActor(*walker);
  EXPECT_EQ(mirror->mirroredActors.size(), 1u);
  EXPECT_EQ(walker->mirrorRefObj.get(), &shown);
}

TEST_F(Reflections, ObjectsAndHiddenActorsAreNotReflected) {
  // Both actors stand in the row where the walker of the test above is reflected, so it is the
  // type of the one and the hidden flag of the other that keep them out.
  auto box = make({.npcNum = "7", .actorType = "object", .spriteId = 101, .x = 12, .y = 6});
  auto ghost = make({.npcNum = "8", .actorType = "npc", .spriteId = 101, .hidden = true, .x = 13, .y = 6});
  EXPECT_TRUE(mirror->mirroredActors.empty());
  EXPECT_FALSE(box->mirrorRef);
  EXPECT_FALSE(ghost->mirrorRef);
}

TEST_F(Reflections, TheActorClosestToTheMirrorIsDrawnInFront) {
  auto far = npc("far", 11, 12);
  auto near = npc("near", 12, 10);
  auto nearer = npc("nearer", 13, 10);
  // The zIndex changes after the reflection was placed, so the layering is asked for again before
  // the order is read.
  nearer->zIndex = 3;
  nearer->handleMirrorLayering();
  EXPECT_GT(indexIn(*near), indexIn(*far));
  EXPECT_GT(indexIn(*near), indexIn(*nearer));  // on one row, the larger zIndex behind
}

TEST_F(Reflections, FollowersOfDifferentPlayersGetTheirOwnReflections) {
  // Both followers share one npcNum, so the user id is appended to the key; without it the second
  // would take the first one's entry. The id may come as a number or as text.
  auto first = make({.npcNum = "onlineFollower", .userId = 5, .spriteId = 101, .x = 11, .y = 6});
  auto second = make({.npcNum = "onlineFollower", .userId = "6", .spriteId = 101, .x = 12, .y = 6});
  EXPECT_TRUE(mirror->mirroredActors.contains("onlineFollower_5"));
  EXPECT_TRUE(mirror->mirroredActors.contains("onlineFollower_6"));
}

TEST_F(Reflections, AHiddenMirrorShowsNoReflectionsUntilItIsShownAgain) {
  auto walker = npc("3", 12, 6);
  // The reference is taken before hiding and read after showing, so the same group has to live
  // through both calls.
  const platform::Group& shown = *walker->mirrorRefObj->group;
  mirror->hide();
  EXPECT_EQ(shown.alpha, 0);
  mirror->show();
  EXPECT_TRUE(shown.isVisible);
  EXPECT_EQ(shown.alpha, 1);
}

TEST_F(Reflections, ARemovedActorTakesItsReflectionAndARemovedMirrorLetsGoOfItsActors) {
  auto gone = npc("gone", 11, 6);
  auto walker = npc("3", 12, 6);
  // The handle is copied out before the removal because it can still be asked about the group once
  // the group is gone.
  const platform::Handle<platform::Group> group = gone->mirrorRefObj->group;
  gone->remove();
  EXPECT_FALSE(group);
  EXPECT_FALSE(mirror->mirroredActors.contains("gone"));
  EXPECT_TRUE(mirror->mirroredActors.contains("3"));

  // Erasing the registry entry destroys the mirror, so from here on the test looks at the walker
  // alone.
  d.actors.characters[1].erase(1);
  EXPECT_FALSE(walker->mirrorRef);
  EXPECT_FALSE(walker->mirrorRefObj);
  EXPECT_EQ(walker->mirrorNpcNum, "");
  // One tile in 200 ms takes twelve frames, so the twenty frames below see the glide end with no
  // mirror to update.
  walker->glide(walker->group()->x, walker->group()->y + 16, 200);
  frames(20);  // the glide places no reflection
  EXPECT_FALSE(walker->enterFrameMove);
}

TEST_F(Reflections, ThePlayersRebuiltAvatarIsReflectedAgainFacingRound) {
  auto player = make({.npcNum = "player", .actorType = "player", .x = 10, .y = 7, .direction = 1});
  ASSERT_TRUE(player->mirrorRefObj);
  // This reference is used again after the rebuild: the Reflection object stays, and the sprites
  // inside it are replaced.
  Reflection& shown = *player->mirrorRefObj;
  ASSERT_TRUE(shown.body);
  EXPECT_EQ(shown.group->xScale, -1);  // an avatar's sequences flip it
  EXPECT_EQ(shown.layers().size(), player->layers().size());
  const platform::Handle<platform::Sprite> before = shown.body;

  // No call to the mirror follows, so rebuilding the layers must itself renew the reflection.
  avatar::createSpriteLayers(*player, player->avatarRecord(), *player->spritePartGroup);
  EXPECT_FALSE(before);
  ASSERT_TRUE(shown.body);
  EXPECT_EQ(shown.body->parent(), shown.group.get());
  EXPECT_EQ(shown.layers().size(), player->layers().size());
  for (const platform::Sprite* layer : shown.layers()) {
    EXPECT_EQ(layer->sequence(), "5");
    EXPECT_EQ(layer->frame(), 3);  // facing down, its reflection shows its back
  }
}

TEST_F(Reflections, ATurnInFrameModeShowsTheMirroredFrameOfTheWholeSheet) {
  auto player = make({.npcNum = "player", .actorType = "player", .x = 10, .y = 7, .direction = 3});
  // A direction of 3 turns into 1, and the still frame is taken from the sequence of the whole
  // sheet, on each layer.
  mirror->mirrorSequence("5", 3, *player->mirrorRefObj, 3, player.get());
  for (const platform::Sprite* layer : player->mirrorRefObj->layers()) {
    EXPECT_EQ(layer->sequence(), "allFrames");
    EXPECT_EQ(layer->frame(), 1);
  }
  // With a frame of 0 the sequence runs instead of standing still, and direction 2 is shown as
  // sequence 4.
  mirror->mirrorSequence("2", 0, *player->mirrorRefObj, 2, player.get());
  EXPECT_EQ(player->mirrorRefObj->body->sequence(), "4");
  EXPECT_TRUE(player->mirrorRefObj->body->isPlaying());
}
