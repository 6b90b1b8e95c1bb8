// The pushes that replay other players' steps, placements, hops, emotes and
// rage, over the real registry, with user ids as numbers and as text.
#include <gtest/gtest.h>

#include "module/net/client_pushes.h"
#include "module/pixelFont/call_fonts.h"
#include "scene/world/actor/step_fixture.h"
#include "scene/world/actor_factories.h"

namespace {

// The info object that step() copies into its messages; the cases vary the fields around it and
// leave this part alone.
const Json plainStep = {{"collision", false}, {"checkDir", 1}};

// The player (user 7) at (10, 8); another player, user 8, at (4, 5) with its
// follower at (5, 5); a character 20 at (3, 3); all on map 1.
class MovePushes : public StepCheck {
 protected:
  // The base comes first because it prepares the world that d refers to, and the fonts are loaded
  // before the factory builds an actor with a name. The id goes in as the number 8, yet the
  // registry files the pair under the text key "8", which is where avatar() and follower() look.
  void SetUp() override {
    StepCheck::SetUp();
    call_fonts::load();  // the name tags
    actor_factories::callMultiplayerActor(
        {{"userId", 8},
         {"onlineName", "Ann"},
         {"x", 4},
         {"y", 5},
         {"mapId", 1},
         {"follower", {{"x", 5}, {"y", 5}, {"mapId", 1}, {"spriteId", 116}}}});
    d.actors.characters[1][20] = make({.npcNum = "20", .actorType = "npc", .spriteId = 116, .x = 3, .y = 3});
  }
  static void push(void (*handler)(Json&), Json message) { handler(message); }
  // The lookup runs anew on each call, so a test sees the actor that holds the entry now. at()
  // throws when the user has no entry, so call this only for a user who has joined.
  actor& avatar() { return *actor_registry::of(d.actors.multiplayer.at("8").player); }
  actor& follower() { return *actor_registry::of(d.actors.multiplayer.at("8").follower); }
  actor& character() { return *actor_registry::of(d.actors.characters[1][20]); }
  // A step takes its moveTime (100 here) to finish, so tests let these frames pass before they
  // read the final tile.
  void settle() { frames(60); }
  // The id is a Json value so that a test can pass it as a number or as text. Without an npcNum
  // the message is meant for the avatar; tests add "follower" to address the other one.
  static Json step(Json id, int x, int y) {
    return {{"userId", std::move(id)}, {"x", x},           {"y", y}, {"mapId", 1},
            {"moveTime", 100},         {"info", plainStep}};
  }
};

}  // namespace

TEST_F(MovePushes, AStepMovesTheNamedAvatarOrFollowerOfTheUserAsNumberOrText) {
  struct Case {
    Json message;
    bool followerMoves;
    TilePos tile;
  };
  Json ofFollower = step("8", 5, 6);
  ofFollower["npcNum"] = "follower";
  // The cases build on each other: the avatar goes from (4, 5) to (4, 6) and then (4, 7), one tile
  // at a time, while the follower makes its single step from (5, 5) to (5, 6).
  const Case cases[] = {
      {step(8, 4, 6), false, {4, 6}}, {step("8", 4, 7), false, {4, 7}}, {ofFollower, true, {5, 6}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.dump());
    push(client_pushes::uMove, c.message);
    settle();
    actor& moved = c.followerMoves ? follower() : avatar();
    EXPECT_EQ((TilePos{moved.x, moved.y}), c.tile);
  }
  // Neither the map character nor the own player may react to a message that names user 8.
  EXPECT_EQ((TilePos{character().x, character().y}), (TilePos{3, 3}));
  EXPECT_EQ(player().x, 10);
  // User 99 has no entry, and its step is dropped without a log line. The second message lacks x,
  // so it alone accounts for the one line counted.
  push(client_pushes::uMove, step(99, 1, 1));
  push(client_pushes::uMove, {{"userId", 8}, {"y", 3}});
  EXPECT_EQ(console.count("uMove without a tile"), 1u);
}

TEST_F(MovePushes, AStepTakesTheLayerRunningAndMapAndMayHideTheNameTag) {
  Json message = step(8, 4, 6);
  message["layer"] = 9;
  message["isRunning"] = true;
  message["hideHeadText"] = true;
  // There is no settle() here: layer, running flag and name tag must already be right when the
  // handler returns, not when the step ends.
  push(client_pushes::uMove, message);
  EXPECT_EQ(avatar().layer, 9);
  EXPECT_EQ(avatar().layerLevel, 2);
  EXPECT_TRUE(avatar().isRunning);
  EXPECT_FALSE(avatar().overhead->onlineNameGroup->isVisible);

  Json away = step("8", 6, 5);
  away["npcNum"] = "follower";
  away["mapId"] = 55;
  push(client_pushes::uMove, away);
  settle();
  EXPECT_EQ(follower().mapId, 1) << "a follower on a map not loaded walks on its avatar's map";
  EXPECT_EQ(follower().x, 6);
}

TEST_F(MovePushes, AHiddenPairIsNotMovedUnlessItWaitsForItsFirstStep) {
  actor_factories::callMultiplayerActor({{"userId", 9}, {"x", 4}, {"y", 9}, {"mapId", 1}});
  actor& lone = *actor_registry::of(d.actors.multiplayer.at("9").player);
  Json ofFollower = step(9, 5, 9);
  ofFollower["npcNum"] = "follower";
  push(client_pushes::uMove, ofFollower);
  settle();
  EXPECT_EQ(lone.x, 4) << "no follower: nothing moves";

  // With both hidden, the step to (4, 6) is ignored and y stays 5.
  avatar().hide();
  follower().hide();
  push(client_pushes::uMove, step(8, 4, 6));
  settle();
  EXPECT_EQ(avatar().y, 5);

  // The second argument makes the actor wait hidden for its first step. The message is the same
  // one that was ignored above, but now it moves the avatar from y 5 to 6.
  actor_factories::callMultiplayerActor({{"userId", 8}, {"x", 4}, {"y", 5}, {"mapId", 1}}, true);
  ASSERT_TRUE(avatar().hidden);
  push(client_pushes::uMove, step(8, 4, 6));
  settle();
  EXPECT_EQ(avatar().y, 6);
  EXPECT_FALSE(avatar().hidden) << "its first step shows it";
}

TEST_F(MovePushes, ThePlayersOwnIdMovesItsOwnActorsWithoutReportingThem) {
  // The connection is there so that a reported step could arrive; otherwise the count of zero
  // below would prove nothing.
  connect();
  push(client_pushes::uMove, step("7", 11, 8));
  settle();
  EXPECT_EQ(player().x, 11);
  EXPECT_EQ(received("uMove"), 0u);
}

TEST_F(MovePushes, APlacementPutsTheNamedActorOnItsTileAtOnce) {
  push(client_pushes::uSendTo, {{"userId", "8"}, {"x", 7}, {"y", 7}});
  EXPECT_EQ((TilePos{avatar().x, avatar().y}), (TilePos{7, 7}));
  // The drawn group is compared as well as the tile, since a placement has to move the picture in
  // the same call and no frames run in between.
  EXPECT_EQ(avatar().group()->x, avatar().placeOf(7, 7).x);
  push(client_pushes::uSendTo, {{"userId", 8}, {"npcNum", "follower"}, {"x", 8}, {"y", 7}});
  EXPECT_EQ(follower().x, 8);
  push(client_pushes::uSendTo, {{"userId", 99}, {"x", 1}, {"y", 1}});
  EXPECT_EQ(avatar().x, 7);
}

TEST_F(MovePushes, AHopReachesTheAvatarTheFollowerOrACharacterFollowingAPlayer) {
  struct Case {
    Json message;
    std::string who;
  };
  // The second case leaves out jumpTimes and still hops. The third carries a userId next to an
  // actorId, and the actorId decides: character 20 hops, not the avatar of user 8.
  const Case cases[] = {
      {{{"userId", 8}, {"direction", 3}, {"jumpTimes", 1}}, "avatar"},
      {{{"userId", "8"}, {"npcNum", "follower"}, {"direction", 2}}, "follower"},
      {{{"userId", 8}, {"actorId", "20"}, {"mapId", 1}, {"direction", 4}}, "character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    push(client_pushes::uJump, c.message);
    actor& jumper = c.who == "avatar" ? avatar() : c.who == "follower" ? follower() : character();
    // The flag is up as soon as the handler returns and down again once the frames of settle()
    // have passed.
    EXPECT_TRUE(jumper.inJump);
    settle();
    EXPECT_FALSE(jumper.inJump);
    EXPECT_EQ(jumper.direction, c.message["direction"]);
  }
  // Nothing is expected here beyond returning normally for a character the map does not hold.
  push(client_pushes::uJump, {{"actorId", 99}, {"mapId", 1}});
}

TEST_F(MovePushes, AnEmoteShowsOverTheAvatarForTwoSeconds) {
  push(client_pushes::uEmote, {{"userId", "8"}, {"emojiNum", 3}});
  ASSERT_NE(avatar().emoji.get(), nullptr);
  wait(2000);
  EXPECT_EQ(avatar().emoji.get(), nullptr);
  // An emoji number that is not a number must leave the slot empty rather than show some default.
  push(client_pushes::uEmote, {{"userId", 8}, {"emojiNum", "x"}});
  EXPECT_EQ(avatar().emoji.get(), nullptr);
}

TEST_F(MovePushes, RageMarksTheOtherPlayerAndItsChargeReachesThePlayerOrTheOther) {
  push(client_pushes::rage, {{"mode", "start"}, {"user_id", "8"}});
  // The pointer is taken once and read after each push, so the test relies on the mark being shown
  // and hidden, not replaced.
  platform::Sprite* mark = avatar().overhead->actionSprite.get();
  EXPECT_TRUE(mark->isVisible);
  wait(3000);
  EXPECT_TRUE(mark->isVisible) << "it keeps bobbing";
  // No "start" was pushed for the own player, so its mark is switched on by hand to give the
  // charge of 0 something to hide.
  player().overhead->actionSprite->isVisible = true;
  // The list names the own player as text and an unknown user 99, who is skipped. User 8 is not in
  // it, so that mark has to stay until the next push lists it.
  push(client_pushes::rage,
       {{"mode", "inUse"},
        {"rageUpdateList", {{{"userId", "7"}, {"rageCharge", 0}}, {{"userId", 99}, {"rageCharge", 0}}}}});
  EXPECT_FALSE(player().overhead->actionSprite->isVisible);
  EXPECT_TRUE(mark->isVisible);
  push(client_pushes::rage, {{"mode", "inUse"}, {"rageUpdateList", {{{"userId", 8}, {"rageCharge", 0}}}}});
  EXPECT_FALSE(mark->isVisible);
}
