// The pushes that walk and place map characters and wild evos, and those of
// the characters and wild evos that chase the own player, over the real
// registry on map 1's open rows.
#include <gtest/gtest.h>

#include "module/hooks.h"
#include "module/net/client_pushes.h"
#include "scene/world/actor/actor_wander.h"
#include "scene/world/actor/load_wild_mon.h"
#include "scene/world/actor/step_fixture.h"

namespace {

// The player at (10, 8), character 20 at (4, 8) and the wild evo of spawn
// point 3 at (4, 9), all on map 1.
class WalkPushes : public StepCheck {
 protected:
  // The character is entered by hand under map 1 and id 20, and the wild evo comes from the loader
  // under spawn point 3. The link is opened last, once both stand on the map.
  void SetUp() override {
    StepCheck::SetUp();
    actor_module::load();
    d.actors.characters[1][20] = make({.npcNum = "20",
                                       .actorType = "npc",
                                       .category = "npc",
                                       .stateId = 2,
                                       .spriteId = 116,
                                       .x = 4,
                                       .y = 8});
    load_wild_mon::load(
        {{"1", {{"3", {{"x", 4}, {"y", 9}, {"layer", 1}, {"direction", 1}, {"sprite_id", 116}}}}}});
    connect();
  }
  void TearDown() override {
    moveSlots() = {};
    hooks::resetSlots();
    StepCheck::TearDown();
  }
  // Gives the handler a message of its own to change, as its parameter is a non-const reference.
  static void push(void (*handler)(Json&), Json message) { handler(message); }
  actor& character() { return *actor_registry::of(d.actors.characters[1][20]); }
  // Looks the evo up by map and spawn point, both as text. A missing entry makes at throw, so a
  // test ends there instead of using a bad reference.
  actor& wildEvo() { return *actor_registry::of(d.wildMon.at("1").at("3")); }
  static TilePos tileOf(const actor& a) { return {a.x, a.y}; }
  // Gives a walk time to finish before the tile is read.
  void settle() { wait(1500); }
  // Asks for exactly one entry, so an actor entered twice in followedBy fails as well as one that
  // is missing.
  bool chasesPlayer(const actor& a) {
    return std::ranges::count_if(player().followedBy, [&](const auto& held) { return held.get() == &a; }) ==
           1;
  }
};

}  // namespace

TEST_F(WalkPushes, ServerAndChaserWalksMoveTheirActorAndReportNothing) {
  struct Case {
    void (*handler)(Json&);
    Json message;
    bool wild;
    TilePos tile;
  };
  // Each case walks one tile on from where the case before left its actor: the character goes from
  // x 4 to 5 to 6 on row 8, the evo likewise on row 9. Reordering them would change the steps. The
  // ids come both as text and as numbers.
  const Case cases[] = {
      {client_pushes::actorMovement,
       {{"actor_id", "20"},
        {"mapId", 1},
        {"state_id", "2"},
        {"actorPosition", {{"x", 5}, {"y", 8}}},
        {"speed", 100}},
       false,
       {5, 8}},
      {client_pushes::followMove, {{"mapId", "1"}, {"actorId", 20}, {"x", 6}, {"y", 8}}, false, {6, 8}},
      {client_pushes::followMove,
       {{"mapId", 1}, {"spawnPointId", "3"}, {"x", 5}, {"y", 9}, {"moveTime", 100}},
       true,
       {5, 9}},
      {client_pushes::evoMovement,
       {{"mapId", 1}, {"actor_id", 3}, {"actorPosition", {{"x", 6}, {"y", 9}}}, {"speed", 100}},
       true,
       {6, 9}},
  };
  character().following = true;  // a chaser of this client reports its own steps
  wildEvo().following = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.dump());
    push(c.handler, c.message);
    actor& walker = c.wild ? wildEvo() : character();
    // The walk has to begin within the push itself; no frame has run since.
    EXPECT_TRUE(walker.isMoving);
    settle();
    EXPECT_EQ(tileOf(walker), c.tile);
  }
  received("followMove");
  for (const Json& report : server->received("followMove"))
    EXPECT_FALSE(report.contains("x")) << "a replayed step is not reported: " << report.dump();
  // The character is in state 2 and this message is for state 3, so it must not move. It is still
  // at x 6 after the wait.
  push(client_pushes::actorMovement,
       {{"actor_id", 20}, {"mapId", 1}, {"state_id", 3}, {"actorPosition", {{"x", 9}, {"y", 8}}}});
  // The position is a bare number and not an object with x and y; the push is logged once and
  // dropped.
  push(client_pushes::evoMovement, {{"mapId", 1}, {"actor_id", 3}, {"actorPosition", 4}});
  EXPECT_EQ(console.count("evoMovement without a tile"), 1u);
  settle();
  EXPECT_EQ(tileOf(character()), (TilePos{6, 8}));
}

TEST_F(WalkPushes, WildEvoPositionsPlaceOnlyTheEvosThatExist) {
  // Spawn point 3 is named here for map 2. The evo with the same number on map 1 has to stay where
  // it is.
  push(client_pushes::getWildEvoPositions, {{"mapId", 2}, {"activeEvo", {{"3", {{"x", 7}, {"y", 7}}}}}});
  EXPECT_EQ(tileOf(wildEvo()), (TilePos{4, 9}));
  // Spawn point 8 has no evo on this map. Its position is passed over and creates nothing, so the
  // map still holds one evo.
  push(client_pushes::getWildEvoPositions,
       {{"mapId", "1"}, {"activeEvo", {{"3", {{"x", 7}, {"y", 9}}}, {"8", {{"x", 2}, {"y", 2}}}}}});
  EXPECT_EQ(tileOf(wildEvo()), (TilePos{7, 9}));
  // The drawn group has to move along with the tile, or the evo would be seen in its old place.
  EXPECT_EQ(wildEvo().group()->x, wildEvo().placeOf(7, 9).x);
  EXPECT_EQ(d.wildMon.at("1").size(), 1u);
}

TEST_F(WalkPushes, ARagingDuelistChasesThePlayerOnlyWhenItNamesThePlayer) {
  // The case of another user comes first, because a chase once begun would leave following set.
  // The player's own id comes as text.
  const std::pair<Json, bool> cases[] = {{Json(8), false}, {Json("7"), true}};
  for (const auto& [followUserId, chases] : cases) {
    SCOPED_TRACE(followUserId.dump());
    push(
        client_pushes::duelistRage,
        {{"mode", "start"}, {"mapId", 1}, {"actorId", "20"}, {"followUserId", followUserId}, {"speed", 120}});
    // The rage sign shows in both cases, whoever is chased.
    EXPECT_TRUE(character().overhead->actionSprite->isVisible);
    // The chase is checked after a wait and not right after the push, unlike the sign above.
    wait(700);
    EXPECT_EQ(character().following, chases);
    EXPECT_EQ(chasesPlayer(character()), chases);
    settle();
  }
  EXPECT_EQ(character().moveTime, 120);
  // The player stands at x 10, so the chaser coming from x 4 stops one tile short, at 9.
  EXPECT_EQ(tileOf(character()), (TilePos{9, 8})) << "beside the player";
  // An update in which the charge has dropped to 0 takes the sign away again.
  push(client_pushes::duelistRage,
       {{"mode", "inUse"}, {"rageUpdateList", {{{"mapId", 1}, {"actorId", 20}, {"rageCharge", 0}}}}});
  EXPECT_FALSE(character().overhead->actionSprite->isVisible);
}

TEST_F(WalkPushes, ADuelistBackToBaseLeavesThePlayerAndWalksHomeThenTurns) {
  character().following = true;
  // The character is listed on both sides of the evo. Only its first entry is removed, which
  // leaves the evo in front and the character's second entry behind it.
  player().followedBy = {&character(), &wildEvo(), &character()};
  // The duel box is shown beforehand so that the push can be seen to hide it.
  actor_wander::manageInDuelBox(character(), "show");
  // The walk runs from x 4 to 2. inWaypoints is set for as long as it lasts, and the direction 3
  // is checked at its end.
  push(client_pushes::duelistBackToBase,
       {{"mapId", 1}, {"actorId", "20"}, {"speed", 100}, {"x", 2}, {"y", 8}, {"direction", 3}});
  EXPECT_FALSE(character().following);
  EXPECT_TRUE(character().inWaypoints);
  EXPECT_FALSE(character().overhead->inDuelBox->group->isVisible);
  ASSERT_EQ(player().followedBy.size(), 2u) << "its first entry goes";
  EXPECT_EQ(player().followedBy[0].get(), &wildEvo());
  settle();
  EXPECT_EQ(tileOf(character()), (TilePos{2, 8}));
  EXPECT_FALSE(character().inWaypoints);
  EXPECT_EQ(character().direction, 3);
}

TEST_F(WalkPushes, AWildEvosAttentionAsksForItsPathAndTheAcceptanceMakesItAChaser) {
  std::vector<std::string> asked;
  // Takes the place of the path search and notes which evo was asked for. Spawn point 9 has no
  // evo, so one name is expected from the two pushes.
  actorSlots().checkForPathLength = [&](actor& evo) { asked.push_back(evo.npcNum); };
  push(client_pushes::evoAttention, {{"mapId", "1"}, {"spawnPointId", "3"}});
  push(client_pushes::evoAttention, {{"mapId", 1}, {"spawnPointId", 9}});
  EXPECT_EQ(asked, std::vector<std::string>{"3"});

  // The acceptance is sent twice, yet the evo may stand in followedBy once only; chasesPlayer
  // would fail on a second entry.
  for (int i = 0; i < 2; ++i)
    push(client_pushes::evoAttentionAccept, {{"mapId", 1}, {"spawnPointId", "3"}, {"speed", 100}});
  EXPECT_TRUE(wildEvo().following);
  EXPECT_TRUE(chasesPlayer(wildEvo()));
  push(client_pushes::evoAttentionAccept, {{"mapId", 1}, {"spawnPointId", 9}});
  EXPECT_EQ(player().followedBy.size(), 1u);
}
