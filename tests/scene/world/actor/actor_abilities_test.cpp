// The follower's dig and cut on a map object, and where the player steps aside.
#include "scene/world/actor/actor_abilities.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "scene/world/actor/actor_follow.h"
#include "scene/world/actor/pathFinder.h"
#include "scene/world/actor/step_fixture.h"

namespace {

// The player at (10, 8) facing left, its follower (evo 5, which can dig and
// cut) at (12, 8) and a rock in front of the player at (9, 8).
class FieldAbilities : public StepCheck {
 protected:
  // The ability list goes into the catalog before the follower is made, under the text key "5" for
  // evoId 5. Following starts here too, so every test begins with an active link between the
  // player and its follower.
  void SetUp() override {
    StepCheck::SetUp();
    actor_path::load();
    actor_follow::load();
    // Hands each step to the actor's own mover and moves the callback into its options, so steps
    // take real frames here and the tests have to wait for them.
    checker::checkerSlots().moveTypeHandler = [](actor& who, TilePos to, double time,
                                                 const checker::stepResultRecord& info,
                                                 std::function<void()> done) {
      who.moveTypeHandler(to.x, to.y, info, {.time = time, .cb = std::move(done)});
    };
    d.evoCatalog["5"] = {{"overworld_abilities", {"dig", "cut"}}};
    d.actors.follower = make({.npcNum = "follower",
                              .actorType = "follower",
                              .spriteId = 116,
                              .evoId = 5,
                              .x = 12,
                              .y = 8,
                              .mapId = 1});
    ASSERT_NE(d.actors.follower, nullptr);
    actor_follow::follow(follower(), "start", &player());
    rock = &object("rock", 9, 8, {.actorType = "object"});
    // Enters the rock in the collision map, so (9, 8) counts as taken until it is removed.
    rock->manageCollisionMap("set");
  }
  void TearDown() override {
    d.actors.follower.reset();
    moveSlots() = {};
    StepCheck::TearDown();
  }
  actor& follower() const { return *actor_registry::of(d.actors.follower); }
  // Runs frame by frame until both actors stand still, the rock is hidden and the follower is on
  // column 10. The column is part of the test because both can be idle for a moment between two
  // stages. After 1200 frames it gives up, so a stuck sequence fails in the checks that follow
  // instead of hanging.
  void settle() {
    for (int i = 0; i < 1200 && (follower().goToActive || follower().isMoving || player().goToActive ||
                                 !rock->hidden || follower().x != 10);
         ++i)
      frames(1);
    // Leaves time for the last turn and the restart of following, which the tests check after the
    // walk.
    frames(30);
  }
  static TilePos at(const actor& a) { return {a.x, a.y}; }

  actor* rock = nullptr;
};

}  // namespace

TEST_F(FieldAbilities, APlayerFacingLeftStepsRightElseToTheFirstFreeOfAboveRightBelowLeft) {
  struct Case {
    std::optional<TilePos> wall;  // added to the walls of the cases before
    std::optional<TilePos> aside;
  };
  // The rock must be off (9, 8), since the player's left tile has to be free until the last case
  // walls it.
  rock->manageCollisionMap("remove");
  // The walls add up: (11, 8) is free at first, then (10, 7), (10, 9) and (9, 8) are taken in
  // turn, and with all four walled there is no tile. Right comes up again in the fallback order
  // but is already blocked by then.
  for (const Case& c : {Case{std::nullopt, TilePos{11, 8}}, Case{TilePos{11, 8}, TilePos{10, 7}},
                        Case{TilePos{10, 7}, TilePos{10, 9}}, Case{TilePos{10, 9}, TilePos{9, 8}},
                        Case{TilePos{9, 8}, std::nullopt}}) {
    if (c.wall) object("wall", c.wall->x, c.wall->y).manageCollisionMap("set");
    EXPECT_EQ(actor_abilities::stepAsideTile(player()), c.aside);
  }
}

TEST_F(FieldAbilities, TheFollowerDigsTheObjectAwayTakesThePlayersTileAndFollowsAgain) {
  actor_abilities::manageDigAnimation(*rock);
  // Checked before any frame runs: the link is switched off within the call itself, not when the
  // follower starts to walk.
  EXPECT_FALSE(player().follower.active) << "the follower left its leader";
  settle();
  EXPECT_TRUE(rock->hidden);
  EXPECT_EQ(at(player()), (TilePos{11, 8}));
  EXPECT_EQ(player().direction, 2) << "facing the rock's tile again";
  EXPECT_EQ(at(follower()), (TilePos{10, 8}));
  // Direction 4 is right, so after digging the follower has its back to the rock's tile and looks
  // at the player on column 11. After a cut it still faces left, 2.
  EXPECT_EQ(follower().direction, 4);
  EXPECT_TRUE(player().follower.active);
}

TEST_F(FieldAbilities, TheFollowerCutsFromThePlayersTileFacingTheObject) {
  actor_abilities::manageCutAnimation(*rock);
  settle();
  EXPECT_TRUE(rock->hidden);
  EXPECT_EQ(at(player()), (TilePos{11, 8}));
  EXPECT_EQ(at(follower()), (TilePos{10, 8}));
  EXPECT_EQ(follower().direction, 2);
  EXPECT_TRUE(player().follower.active);
}

TEST_F(FieldAbilities, AnEvoWithoutTheAbilityDoesNothing) {
  // A list without dig, an empty list and a null entry must all be refused in the same way.
  for (const Json& abilities : {Json::array({"cut"}), Json::array(), Json()}) {
    // The follower already exists when the catalog changes, so this passes only if the ability is
    // looked up at the time of the call.
    d.evoCatalog["5"]["overworld_abilities"] = abilities;
    actor_abilities::manageDigAnimation(*rock);
    // Gives a wrongly started dig the time to move someone or hide the rock before the checks.
    frames(120);
    EXPECT_FALSE(rock->hidden) << abilities;
    EXPECT_EQ(at(player()), (TilePos{10, 8})) << abilities;
    EXPECT_EQ(at(follower()), (TilePos{12, 8})) << abilities;
    EXPECT_TRUE(player().follower.active) << abilities;
  }
}
