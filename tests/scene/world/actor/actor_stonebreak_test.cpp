// The follower's stone breaking and shock on the fixture's boulder in the
// entered world, the real client against the test servers: it walks onto the
// player's tile while the player steps aside, strikes or shocks, and the
// boulder's script starts; the shock effect and its report.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/data.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/interactionBubbles.h"
#include "scene/world/follower.h"
#include "support/entered_world.h"

namespace {

class StonebreakInTheWorld : public EnteredWorld {
 protected:
  void SetUp() override {
    EnteredWorld::SetUp();
    follower::createFollower({.spriteId = 104, .evoId = 1, .locX = 13, .locY = 11});
    ASSERT_NE(follower(), nullptr);
    // The recorder takes the place of the slot that starts scripts, so no script runs and a test
    // sees just which object would start what, as in 61:onAbility.
    interactionBubbles::interactionSlots().startAction = [this](actor& target, const std::string& type) {
      started.push_back(target.npcNum + ":" + type);
    };
  }
  void TearDown() override {
    // The recorder captures this fixture, so it is taken out first. The blockers go next, while
    // the world they stand in still exists.
    interactionBubbles::interactionSlots().startAction = {};
    blockers.clear();
    EnteredWorld::TearDown();
  }

  // The cast result is dereferenced unchecked, so the entered map must hold character 61.
  static actor& boulder() { return *dynamic_cast<actor*>(data().actors.character(1, 61)); }
  static actor& player() { return *actor_registry::player(); }
  static actor* follower() { return actor_registry::of(data().actors.follower); }
  static TilePos tileOf(const actor& a) { return {a.x, a.y}; }
  // The messages of an action as the client wrote them, without the link's count.
  std::vector<Json> sent(std::string_view action) {
    // Two frames let the client's last messages reach the server. The running count is then erased
    // so that whole messages can be compared with fixed ones.
    h.runFrames(2);
    std::vector<Json> messages = h.servers().game().received(action);
    for (Json& message : messages) message.erase("packCount");
    return messages;
  }
  // A one-tile object standing in the player's way.
  void block(TilePos tile) {
    // The number of blockers so far gives each its own npcNum, 90, 91 and so on. The list owns
    // them, and clearing it frees their tiles.
    blockers.push_back(actor::create({.npcNum = "9" + std::to_string(blockers.size()),
                                      .actorType = "object",
                                      .category = "npc",
                                      .spriteId = 171,
                                      .x = tile.x,
                                      .y = tile.y,
                                      .mapId = 1}));
  }
  // Both walks have ended and the follower's strikes on the `n`th use are over.
  bool settled(size_t n = 1) {
    // The count must match exactly, so a script started twice keeps this false and the wait runs
    // out. It is also tested first, which keeps the smash timer from being read before a use has
    // reached its script.
    return started.size() == n && !player().isMoving && !player().goToActive && !follower()->goToActive &&
           !follower()->smashTimer->isActive();
  }

  std::vector<std::string> started;
  std::vector<std::unique_ptr<actor>> blockers;
};

struct AsideCase {
  std::string name;
  int facing;  // the player's, when it addressed the object
  std::vector<TilePos> blocked;
  TilePos aside;
};

}  // namespace

TEST_F(StonebreakInTheWorld, ThePlayerStepsBehindItselfOrToTheFirstFreeSideAndTheFollowerTakesItsTile) {
  // The player stands on (10, 8) and y grows downwards. The tile behind it is tried first, then
  // up, right, down and left. Facing right with (9, 8) blocked therefore gives (10, 7), and facing
  // down with that tile blocked gives (11, 8).
  const AsideCase cases[] = {
      {"facing down: up", 1, {}, {10, 7}},
      {"facing left: right", 2, {}, {11, 8}},
      {"facing up: down", 3, {}, {10, 9}},
      {"facing right: left", 4, {}, {9, 8}},
      {"behind blocked: up", 4, {{9, 8}}, {10, 7}},
      {"behind and up blocked: right", 1, {{10, 7}}, {11, 8}},
      {"then down", 1, {{10, 7}, {11, 8}}, {10, 9}},
      {"then left", 1, {{10, 7}, {11, 8}, {10, 9}}, {9, 8}},
      {"nothing free: stays", 1, {{10, 7}, {11, 8}, {10, 9}, {9, 8}}, {10, 8}},
  };
  // The recorded starts pile up over the cases, so each wait expects one more than the last.
  size_t uses = 0;
  for (const AsideCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Both actors are put back first, since the case before left them on other tiles.
    player().sendTo(10, 8);
    follower()->sendTo(13, 11);
    for (const TilePos& tile : c.blocked) block(tile);
    // Nobody has addressed the boulder here, so the facing that the follower's move is worked out
    // from is set by hand.
    boulder().lastCheckDirection = c.facing;
    interactionBubbles::interactionSlots().stonebreak(boulder());
    ++uses;
    ASSERT_TRUE(h.runUntil([&] { return settled(uses); }, 600));
    EXPECT_EQ(tileOf(player()), c.aside);
    // With nothing free the player stays, and the two then share the tile.
    EXPECT_EQ(tileOf(*follower()), (TilePos{10, 8}));
    EXPECT_EQ(follower()->direction, c.facing);
    // The blockers have to be gone before the next case, or they would block its tiles as well.
    blockers.clear();
  }
}

TEST_F(StonebreakInTheWorld, StonebreakStrikesTwiceTowardTheObjectAndStartsItsScriptAtTheFirstBlow) {
  boulder().lastCheckDirection = 4;
  interactionBubbles::interactionSlots().stonebreak(boulder());
  // No frame has run yet: following ends within the call itself, before the follower walks.
  EXPECT_FALSE(player().follower.active) << "the follower stopped following";
  ASSERT_TRUE(h.runUntil([&] { return !started.empty(); }, 600));
  EXPECT_EQ(started, std::vector<std::string>{"61:onAbility"});
  EXPECT_TRUE(h.settle([&] { return h.servers().game().received("uSmash").size() == 1; }))
      << "the first blow, the second one 20 ms later";
  // The script starts at the first blow, so the second one has to be waited for before the blows
  // are counted.
  ASSERT_TRUE(h.runUntil([&] { return settled(); }, 60));
  const std::vector<Json> blows = sent("uSmash");
  ASSERT_EQ(blows.size(), 2u);
  for (const Json& blow : blows) {
    EXPECT_EQ(blow["npcNum"], "follower");
    EXPECT_EQ(blow["direction"], 4);
    EXPECT_EQ(blow["role"], "offender");
  }
  EXPECT_TRUE(sent("electroShock").empty());
  // Facing right, the tile behind the player is the one to its left.
  EXPECT_EQ(tileOf(player()), (TilePos{9, 8}));
  EXPECT_FALSE(player().follower.active) << "following waits for the script";
}

TEST_F(StonebreakInTheWorld, ElectroShocksInPlaceOfTheBlowsAndReportsTheShock) {
  boulder().lastCheckDirection = 1;
  interactionBubbles::interactionSlots().electro(boulder());
  ASSERT_TRUE(h.runUntil([&] { return !started.empty(); }, 600));
  EXPECT_EQ(started, std::vector<std::string>{"61:onAbility"});
  // The effect lasts a few frames at most, so it is looked at right when the script starts. Its
  // sequence is the follower's facing, here 1.
  ASSERT_TRUE(follower()->electroShockSprite);
  EXPECT_EQ(follower()->electroShockSprite->sequence(), "1");
  EXPECT_TRUE(follower()->electroShockSprite->isPlaying());
  ASSERT_TRUE(h.runUntil([&] { return !follower()->electroShockSprite; }, 4))
      << "gone at its first frame change";
  const std::vector<Json> shocks = sent("electroShock");
  ASSERT_EQ(shocks.size(), 1u);
  // The whole message is compared, so an additional field would fail the test as well.
  EXPECT_EQ(shocks[0], (Json{{"action", "electroShock"},
                             {"userId", 1001},
                             {"mapId", 1},
                             {"space", "user"},
                             {"evoUserId", 1001}}));
  EXPECT_TRUE(sent("uSmash").empty());
}

TEST_F(StonebreakInTheWorld, PushNewWalksThePlayerBackAndTheFollowerFollowsAgain) {
  boulder().lastCheckDirection = 2;
  // Called on the follower directly, the push also ends the scene: the player returns from (11, 8)
  // and following resumes, where the stonebreak slot leaves it off.
  follower()->pushNew(boulder());
  // Following is waited for instead of settled(), because the walk back comes after the blows.
  ASSERT_TRUE(h.runUntil([&] { return player().follower.active; }, 600));
  EXPECT_EQ(sent("uSmash").size(), 2u);
  EXPECT_EQ(tileOf(player()), (TilePos{10, 8})) << "back on its own tile";
  // The link is kept on both sides, by the player and by the follower, and both must be restored.
  EXPECT_EQ(player().follower.follower.get(), follower());
  EXPECT_EQ(follower()->followActor.get(), &player());
  EXPECT_EQ(started, std::vector<std::string>{"61:onAbility"});
}

TEST_F(StonebreakInTheWorld, AnotherPlayersFollowerShowsTheShockItIsPushedWithoutReportingIt) {
  // The user id comes as text when the player joins and as a number with the shock, and both have
  // to lead to the entry under "21".
  h.servers().game().pushAll(
      {{"action", "userJoin"},
       {"user",
        {{"userId", "21"},
         {"x", 12},
         {"y", 12},
         {"mapId", 1},
         {"follower", {{"x", 13}, {"y", 12}, {"mapId", 1}, {"direction", 3}, {"spriteId", 104}}}}}});
  // Until the join has been handled there is no entry, and the lambda gives null so that it can be
  // polled.
  const auto other = [] {
    const auto& players = data().actors.multiplayer;
    const auto found = players.find("21");
    return found != players.end() ? actor_registry::of(found->second.follower) : nullptr;
  };
  ASSERT_TRUE(h.runUntil([&] { return other() != nullptr; }));
  h.servers().game().pushAll({{"action", "electroShock"}, {"userId", 21}});
  ASSERT_TRUE(h.runUntil([&] { return static_cast<bool>(other()->electroShockSprite); }));
  // The follower joined facing 3, which chooses the sequence.
  EXPECT_EQ(other()->electroShockSprite->sequence(), "3");
  EXPECT_TRUE(sent("electroShock").empty());
}
