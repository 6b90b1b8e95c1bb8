// The action key: whom the player addresses one or two tiles ahead, from
// which side, and what goes to the server and comes back as head buttons.
#include "scene/world/map/checker_action.h"

#include <gtest/gtest.h>

#include "scene/world/actor/interactionBubbles.h"
#include "scene/world/actor/step_fixture.h"

namespace {

// The player stands at (10, 8) of map 1 and faces left, toward (9, 8) and (8, 8).
class ActionKey : public StepCheck {
 protected:
  // The reply handlers are registered before any press, so a request can be answered as soon as it
  // arrives: two entries for a character, three for another player. The head button counts of 2
  // and 3 in the tests come from these lists.
  void SetUp() override {
    StepCheck::SetUp();
    connect();
    interactionBubbles::install();
    server->on("getPossibleInteractions", [](support::Peer& peer, const Json&) {
      peer.send({{"action", "getPossibleInteractions"}, {"interactions", {"dialog", "inspect"}}});
    });
    server->on("getPossibleUserInteractions", [](support::Peer& peer, const Json&) {
      peer.send({{"action", "getPossibleUserInteractions"}, {"userInteractions", {"id", "vs", "trade"}}});
    });
    // Directions are 1 down, 2 left, 3 up and 4 right. The probed tiles follow from this value, so
    // actors to be addressed go at x 9 and x 8.
    player().direction = 2;
  }
  // An actor whose action box lies on its tile.
  actor& addressable(std::string npcNum, int x, int y, ActorOptions options = {}) {
    actor& made = object(std::move(npcNum), x, y, std::move(options));
    enter(&made, TileEntryType::action, x, y);
    return made;
  }
  // The result tells whether the key met something, not whether a request went out; a character
  // two tiles off without a counter gives true and no request.
  bool press() { return checker::checkAction(10, 8, player().direction); }
  // The count from received is dropped; the call comes first so that replies are handled before
  // the caller looks at head buttons. The list keeps growing through a test, so later calls return
  // earlier requests too.
  std::vector<Json> asked(std::string_view action) {
    received(action);
    return server->received(action);
  }
};

}  // namespace

TEST(SideRule, AnActorIsAddressedOnlyFromItsSide) {
  struct Case {
    const char* activateDir;
    std::vector<int> facings;  // the facings that pass, of 1 to 4
  };
  // The word names the side the player stands on, and the facing is the opposite one: "down"
  // passes only 3, a player below looking up. "upDown" equals "down" and "topDown" equals "top",
  // while "leftRight" really passes two facings. An unknown word passes none.
  const std::vector<Case> cases = {
      {"all", {1, 2, 3, 4}}, {"down", {3}},  {"upDown", {3}},       {"top", {1}},    {"topDown", {1}},
      {"left", {4}},         {"right", {2}}, {"leftRight", {2, 4}}, {"nowhere", {}},
  };
  for (const Case& c : cases)
    for (int facing = 1; facing <= 4; ++facing)
      EXPECT_EQ(checker::sideAllows(c.activateDir, facing), std::ranges::count(c.facings, facing) == 1)
          << c.activateDir << " facing " << facing;
}

TEST_F(ActionKey, AShopkeeperBehindTheCounterIsAskedForWithoutAReference) {
  actor& keeper = addressable("21", 8, 8, {.counter = true, .refActorId = 5});
  EXPECT_TRUE(press());
  const auto requests = asked("getPossibleInteractions");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["actorId"], 21);
  EXPECT_EQ(requests[0]["space"], "actor");
  EXPECT_FALSE(requests[0].contains("refActorId"));
  // The flag raised by the press is down again once the reply has been handled, which lets a later
  // press ask anew.
  EXPECT_FALSE(d.getPossibleInteractionsSent);
  EXPECT_EQ(keeper.headButtons.size(), 2u);
  EXPECT_TRUE(keeper.interactionShown);
  EXPECT_EQ(d.activeInteraction.get(), &keeper);
  EXPECT_EQ(keeper.lastCheckDirection, 2);
}

TEST_F(ActionKey, ACharacterWithoutACounterIsAddressedOnlyNextToThePlayer) {
  actor& far = addressable("21", 8, 8);
  EXPECT_TRUE(press()) << "found, though not asked";
  EXPECT_TRUE(asked("getPossibleInteractions").empty());
  // The far actor has to leave both the collision map and the tile list, so that the second press
  // can meet only actor 22.
  far.manageCollisionMap("remove");
  d.tileList.remove({.map = 1, .level = 1, .row = 8, .column = 8}, &far);
  addressable("22", 9, 8);
  press();
  const auto requests = asked("getPossibleInteractions");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["actorId"], 22);
}

TEST_F(ActionKey, AnObjectNamingAnActorRaisesItsBubblesOverThatActor) {
  // The named actor stands at (5, 5), out of reach of the key, so it can be found only through
  // refActorId 23 in map 1's characters.
  d.actors.characters[1][23] =
      make({.npcNum = "23", .actorType = "npc", .spriteId = 116, .x = 5, .y = 5, .mapId = 1});
  auto* named = static_cast<actor*>(d.actors.characters[1][23].get());
  actor& sign = addressable("22", 9, 8, {.actorType = "object", .stateId = 4, .refActorId = 23});
  press();
  const auto requests = asked("getPossibleInteractions");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["refActorId"], 23);
  EXPECT_EQ(requests[0]["stateId"], 4);
  EXPECT_EQ(named->headButtons.size(), 2u);
  EXPECT_EQ(named->headButtonsRef.get(), &sign);
  EXPECT_TRUE(sign.headButtons.empty());
  EXPECT_EQ(d.activeInteraction.get(), named);
}

TEST_F(ActionKey, TwoPressesBeforeTheReplySendOneRequest) {
  addressable("22", 9, 8);
  press();
  // Nothing serves the connection between the two presses, so the second one meets the flag still
  // raised.
  EXPECT_TRUE(d.getPossibleInteractionsSent);
  press();
  EXPECT_EQ(asked("getPossibleInteractions").size(), 1u);
}

TEST_F(ActionKey, AnotherPlayersBubblesComeWithOnePressAndGoWithTheNext) {
  actor& other = addressable("55", 9, 8, {.actorType = "human", .userId = "55"});
  press();
  const auto requests = asked("getPossibleUserInteractions");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["target_id"], 55);
  EXPECT_EQ(other.headButtons.size(), 3u);
  EXPECT_EQ(d.activeInteraction.get(), &other);
  // The bubbles are already up, so this press takes them down without asking; the count stays at
  // 1.
  press();
  EXPECT_TRUE(other.headButtons.empty());
  EXPECT_FALSE(other.interactionShown);
  EXPECT_EQ(asked("getPossibleUserInteractions").size(), 1u);
}

TEST_F(ActionKey, APlayerPlacingFurnitureAddressesNobody) {
  addressable("22", 9, 8);
  actor& piece = object("90", 3, 3, {.actorType = "furniture"});
  player().tempFur = &piece;
  EXPECT_FALSE(press());
  EXPECT_TRUE(asked("getPossibleInteractions").empty());
}

TEST_F(ActionKey, ADropIsCollectedTwoTilesAheadAsWellAsInFront) {
  addressable("drop", 8, 8, {.actorType = "randomDrop"});
  EXPECT_TRUE(press());
  EXPECT_EQ(asked("collectRandomDrop").size(), 1u);
}

TEST_F(ActionKey, AHiddenActorEndsTheProbingAndAMovingOneIsPassedOver) {
  addressable("21", 8, 8, {.counter = true});
  actor& hidden = addressable("22", 9, 8, {.callCondition = "hidden"});
  EXPECT_TRUE(press());
  EXPECT_TRUE(asked("getPossibleInteractions").empty());
  // Both fields change together: while the actor is hidden, probing ends at (9, 8). Active but
  // moving, it is skipped, and the keeper at (8, 8) is reached.
  hidden.callCondition = "active";
  hidden.isMoving = true;
  EXPECT_TRUE(press());
  const auto requests = asked("getPossibleInteractions");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["actorId"], 21);
}

TEST_F(ActionKey, TheOwnFollowerHopsTowardThePlayerOnceWhateverTheKeyDoesMeanwhile) {
  actor& follower = addressable("follower", 9, 8, {.actorType = "follower"});
  EXPECT_TRUE(press());
  EXPECT_TRUE(follower.inJump);
  // The second press falls within the hop: it still returns true but sends no second uJump.
  EXPECT_TRUE(press());
  EXPECT_EQ(asked("uJump").size(), 1u);
  frames(30);
  EXPECT_FALSE(follower.inJump);
  EXPECT_EQ(follower.direction, 4) << "toward the player";
  EXPECT_TRUE(asked("getPossibleInteractions").empty());
}
