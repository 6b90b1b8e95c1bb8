// The pushes about the loaded area, map characters, wild evos and the own
// player, over the real registry.
#include <gtest/gtest.h>

#include "module/net/client_pushes.h"
#include "scene/world/actor/actor_fixture.h"
#include "scene/world/actor/loadActor.h"
#include "scene/world/actor/load_wild_mon.h"
#include "scene/world/actor_factories.h"

namespace {

// What the pushes ask of the HUD.
struct RecordingHud final : HeadUpDisplay {
  void manageRun(std::string_view) override {}
  void fade(std::string_view mode) override { fades.emplace_back(mode); }
  void updateRageDisplay() override { ++redraws; }
  std::vector<std::string> fades;
  int redraws = 0;
};

// Puts one character (20, state 2) and one wild evo (3) on map 1 and calls the push handlers
// directly, with no server between. The tests then read the result back through the actor registry
// and the data record.
class AreaPushes : public ActorTest {
 protected:
  void SetUp() override {
    ActorTest::SetUp();
    actor_factories::install();
    d.actors.characters[1][20] =
        make({.npcNum = "20", .actorType = "npc", .stateId = 2, .spriteId = 116, .x = 3, .y = 3});
    // The outer key is the map id and the inner one the spawn id, both as text; wildEvo() looks
    // them up in the same form.
    load_wild_mon::load(
        {{"1", {{"3", {{"x", 4}, {"y", 3}, {"layer", 1}, {"direction", 1}, {"sprite_id", 104}}}}}});
  }
  void TearDown() override {
    // The slots outlive a single test, so they are emptied before the base fixture takes the world
    // down.
    loadActor::loadActorSlots() = {};
    ActorTest::TearDown();
  }
  // Taking the message by value gives the handler an object of its own to change, as it asks for a
  // non-const reference.
  static void push(void (*handler)(Json&), Json message) { handler(message); }
  actor* character() { return actor_registry::of(d.actors.characters[1][20]); }
  actor* wildEvo() {
    const auto map = d.wildMon.find("1");
    // Looks up with find and contains, because operator[] would add an empty entry for a map or
    // evo that is gone.
    return map != d.wildMon.end() && map->second.contains("3") ? actor_registry::of(map->second.at("3"))
                                                               : nullptr;
  }
};

}  // namespace

TEST_F(AreaPushes, ACharacterTurnsOnlyInTheStateItWasLoadedIn) {
  // The character was loaded in state 2. The first row turns it to 4 with the state as a number,
  // the second to 3 with the state as text.
  const std::pair<Json, int> cases[] = {{Json(2), 4}, {Json("2"), 3}, {Json(5), 3}, {Json(nullptr), 3}};
  int facing = 4;
  for (const auto& [state, expected] : cases) {
    SCOPED_TRACE(state.dump());
    push(client_pushes::actorMovement, {{"actor_id", "20"},
                                        {"mapId", 1},
                                        {"state_id", state},
                                        {"turnOnly", true},
                                        {"actorPosition", facing}});
    EXPECT_EQ(character()->direction, expected);
    facing = 3;
  }
  // With turnOnly set, the character stays on its tile.
  EXPECT_EQ(character()->x, 3);
}

TEST_F(AreaPushes, AChaserRelayTurnsTheCharacterOrTheWildEvo) {
  // An actorId picks the character and a spawnPointId picks the wild evo. Map 1 is found as a
  // number and as text.
  push(client_pushes::followMove, {{"mapId", 1}, {"actorId", 20}, {"direction", 2}});
  EXPECT_EQ(character()->direction, 2);
  push(client_pushes::followMove, {{"mapId", "1"}, {"spawnPointId", 3}, {"direction", 4}});
  EXPECT_EQ(wildEvo()->direction, 4);
  // No evo has spawn id 9, and the push has to pass over it.
  push(client_pushes::followMove, {{"mapId", 1}, {"spawnPointId", 9}, {"direction", 4}});
}

TEST_F(AreaPushes, AWildEvoGoesByItsMapIdAsNumberOrText) {
  // Id 3 exists on map 1 but not on map 2, so the map id has to match as well.
  push(client_pushes::evoRemove, {{"mapId", 2}, {"actor_id", 3}});
  ASSERT_NE(wildEvo(), nullptr);
  // The handle turns null once the actor is gone, where a raw pointer would be left dangling.
  const platform::Handle<actor> evo = wildEvo();
  push(client_pushes::evoRemove, {{"mapId", 1}, {"actor_id", "3"}});
  EXPECT_EQ(evo.get(), nullptr);
  push(client_pushes::evoSpawn,
       {{"evo", {{"1", {{"5", {{"x", 6}, {"y", 3}, {"layer", 1}, {"direction", 1}, {"sprite_id", 104}}}}}}}});
  EXPECT_EQ(d.wildMon["1"].count("5"), 1u);
}

TEST_F(AreaPushes, AnAreaBatchMakesItsActorsAndLeavesAKnownPlayerAsItIs) {
  // Player 7 stands at 4, 5 before the batch, which lists the same player at 9, 9.
  actor_factories::callMultiplayerActor({{"userId", 7}, {"x", 4}, {"y", 5}, {"mapId", 1}});
  const platform::Handle<actor> known = actor_registry::of(d.actors.multiplayer["7"].player);
  const Json character = {{"map_id", 1}, {"actor_id", 21}, {"state_id", 1}, {"x", 8}, {"y", 4}};
  // The sprite of character 21 comes from actorList and its place from eventList, which is keyed
  // by map first. The user list names one player by userId as text and the other by user_id as a
  // number, and both forms have to work.
  push(client_pushes::loadActorsInArea,
       {{"res",
         {{"actorList", {{"21", {{"sprite_id", 116}}}}},
          {"eventList", {{"1", {{"21", character}}}}},
          {"userList",
           {{"7", {{"userId", "7"}, {"x", 9}, {"y", 9}}}, {"8", {{"user_id", 8}, {"x", 9}, {"y", 9}}}}},
          {"activeEvo", {{"1", {{"6", {{"x", 7}, {"y", 3}, {"layer", 1}, {"sprite_id", 104}}}}}}}}}});
  EXPECT_NE(d.actors.character(1, 21), nullptr);
  // The handle still points to the same actor, so player 7 was neither moved nor made anew.
  EXPECT_EQ(actor_registry::of(d.actors.multiplayer["7"].player), known.get());
  EXPECT_EQ(known->x, 4);
  EXPECT_NE(actor_registry::of(d.actors.multiplayer["8"].player), nullptr);
  EXPECT_EQ(d.wildMon["1"].count("6"), 1u);
  // The warning comes once, for player 7; player 8 is new.
  EXPECT_EQ(console.count("WARNING, USER ALREADY EXISTS. client.loadActorsInArea"), 1u);
}

TEST_F(AreaPushes, TheOwnPlayerIsReleasedAndLosesItsRunBoost) {
  actor_module::createPlayer();
  actor* player = actor_registry::player();
  // Both flags and the boost record start out set, so that the checks below can see them cleared.
  player->stop = true;
  player->runBoostActive = true;
  d.playerData["misc"]["run_boost"] = {{"runSpeed", 9}};
  const auto hud = std::make_shared<RecordingHud>();
  d.headUpDisplay = hud;
  push(client_pushes::freeUser, Json::object());
  EXPECT_FALSE(player->stop);
  EXPECT_EQ(d.movement, Data::movementStop);
  EXPECT_EQ(hud->fades, (std::vector<std::string>{"in"}));
  // The message brings the normal values, which replace the running ones; the 9 of the boost goes
  // away with its record.
  push(client_pushes::stopRunBoost, {{"runSpeed", 3}, {"runDuration", 4}, {"runRechargeSpeed", 5}});
  EXPECT_DOUBLE_EQ(d.runSpeed, 3);
  EXPECT_DOUBLE_EQ(d.runDuration, 4);
  EXPECT_DOUBLE_EQ(d.runRechargeSpeed, 5);
  EXPECT_FALSE(d.playerData["misc"].contains("run_boost"));
  EXPECT_FALSE(player->runBoostActive);
  const platform::Color normal{1, 0.9, 0.1, 0.6};
  EXPECT_EQ(player->overhead->runTimeLine->fill, normal);
}

TEST_F(AreaPushes, TheRageChargeIsKeptOnlyWhileAHudShows) {
  // Without a HUD the charge is not even stored. The same message sent again with a HUD in place
  // stores both numbers and redraws once.
  push(client_pushes::rageCharge, {{"rageCharge", 3}, {"rageChargeFull", 10}});
  EXPECT_FALSE(d.playerData.contains("rageCharge"));
  const auto hud = std::make_shared<RecordingHud>();
  d.headUpDisplay = hud;
  push(client_pushes::rageCharge, {{"rageCharge", 3}, {"rageChargeFull", 10}});
  EXPECT_EQ(d.playerData["rageCharge"], 3);
  EXPECT_EQ(d.playerData["rageChargeFull"], 10);
  EXPECT_EQ(hud->redraws, 1);
}
