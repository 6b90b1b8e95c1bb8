// The battle pushes over the real player and map manager, with stand-ins of
// the battle screen, its command menu, the grant popup and the HUD, and the
// game server on loopback.
#include <gtest/gtest.h>

#include <functional>

#include "module/net/client_pushes.h"
#include "scene/world/actor/step_fixture.h"
#include "scene/world/screen_slots.h"

namespace {

using Calls = std::vector<std::string>;

// Cuts the value to a whole number, because std::to_string of a double would write 10.000000 into
// the expected calls.
std::string number(double value) {
  return std::to_string(static_cast<long long>(value));
}

class RecordedBattle final : public screen_slots::BattleScreen, public screen_slots::CommandMenu {
 public:
  explicit RecordedBattle(Calls& calls) : calls(calls) {}
  void duelSync(const Json&) override { calls.emplace_back("duelSync"); }
  void action(const Json& resultTable) override { calls.push_back("action " + resultTable.dump()); }
  void userLeft(const std::string& name, const Json&) override { calls.push_back("userLeft " + name); }
  void updateSwapTimer(double max, double current) override {
    calls.push_back("updateSwapTimer " + number(max) + " " + number(current));
  }
  void finish() override { calls.emplace_back("finish"); }
  void updateCatchChance(const Json&) override { calls.emplace_back("updateCatchChance"); }
  void setCatchCooldown(const Json&) override { calls.emplace_back("setCatchCooldown"); }
  void updateSpectators() override { calls.emplace_back("updateSpectators"); }
  void spectatorEmote(const Json& emojiNum, const std::string& userName, const Json& userId) override {
    calls.push_back("spectatorEmote " + emojiNum.dump() + " " + userName + " " + userId.dump());
  }
  bool autoSwapButtonRemove() override {
    calls.emplace_back("autoSwapButtonRemove");
    return true;
  }
  void fadeOutRun() override { calls.emplace_back("fadeOutRun"); }
  void checkFadeIn() override { calls.emplace_back("checkFadeIn"); }

 private:
  Calls& calls;
};

class RecordedHud final : public HeadUpDisplay {
 public:
  explicit RecordedHud(Calls& calls) : calls(calls) {}
  void manageRun(std::string_view mode) override { calls.push_back("manageRun " + std::string(mode)); }
  void fade(std::string_view mode) override { calls.push_back("fade " + std::string(mode)); }
  void updateRechargeDisplay() override { calls.emplace_back("updateRechargeDisplay"); }

 private:
  Calls& calls;
};

// Keeps the close callback of a popup, so that a test decides when the popup closes.
struct Grant {
  Json itemId;
  std::function<void()> onClose;
};

// Connects a player to the loopback server and fills the battle slots with recorders. A test sets
// the scene with inBattle, sends a push and compares take() with the calls it expects; what the
// push sent is counted on the server.
class BattlePushes : public StepCheck {
 protected:
  void SetUp() override {
    StepCheck::SetUp();
    connect();
    d.headUpDisplay = std::make_shared<RecordedHud>(calls);
    screen_slots::Battle& battle = screen_slots::slots().battle;
    battle.startUp = [this] { calls.emplace_back("startUp"); };
    battle.spectatorJoin = [this] { calls.emplace_back("spectatorJoin"); };
    battle.initDuel = [this](const Json&) { calls.emplace_back("initDuel"); };
    battle.firstEvoReady = [this](std::string_view side) {
      calls.push_back("firstEvoReady " + std::string(side));
    };
    // Both slots look at screenOpen when they are asked, so a test can close the screen later
    // without filling the slots again.
    battle.battle = [this]() -> screen_slots::BattleScreen* { return screenOpen ? &screen : nullptr; };
    battle.buttons = [this]() -> screen_slots::CommandMenu* { return screenOpen ? &screen : nullptr; };
    // Nothing is drawn here: the popup is only noted, and it counts as open until the test calls
    // its onClose.
    screen_slots::slots().screens.newGrantPopup = [this](const screen_slots::GrantPopupOptions& options) {
      EXPECT_EQ(options.text, "get");
      EXPECT_EQ(options.quantity, 1);
      grants.push_back({options.itemId, options.onClose});
    };
  }
  void TearDown() override {
    // The slots capture this fixture and the HUD refers to its call list, so both are dropped
    // before the fixture goes.
    screen_slots::resetSlots();
    d.headUpDisplay.reset();
    StepCheck::TearDown();
  }
  static void push(void (*handler)(Json&), Json message) { handler(message); }
  // A battle of the player (user 7) against user 9 on screen, own or watched.
  void inBattle(bool watching, const std::string& duelType = "wild") {
    d.playerData["duel"] = {{"duelType", duelType}, {"user", Json::array()}};
    // Actor ids count from 1, so the player is the second participant, with index 1 in what is
    // sent to the server.
    d.playerActorId = 2;
    d.battleNow = true;
    d.spectator = watching;
    screenOpen = true;
    // Drops whatever was recorded so far, so that the next check sees the calls of one push.
    calls.clear();
  }
  // Hands over the list and leaves it empty, so two checks in a row never see the same call twice.
  Calls take() { return std::exchange(calls, {}); }

  Calls calls;
  // Has to stay below calls, because members are built in the order of their declaration and the
  // screen takes a reference to the list.
  RecordedBattle screen{calls};
  bool screenOpen = false;
  std::vector<Grant> grants;
};

// The own user 7 stands second, which makes the player actor 2 and the opponent actor 1. One id is
// text and the other a number, so the search for the own side has to accept both.
const Json participants =
    Json::array({{{"userId", "9"}, {"userName", "Bo"}}, {{"userId", 7}, {"userName", "Al"}}});

}  // namespace

TEST_F(BattlePushes, ADuelStartMakesTheRecordTakesTheSidesAndStartsTheBattle) {
  d.rageDuelSent = true;
  push(client_pushes::duelStart, {{"duelUser", participants},
                                  {"duelType", "human"},
                                  {"duelLeague", 3},
                                  {"music", "boss"},
                                  {"isShiny", false},
                                  {"classicChance", 40},
                                  {"unknown", 1}});
  // The comparison is exact: the key "unknown" is not taken over, and environment becomes an empty
  // object although the message has none.
  EXPECT_EQ(d.playerData["duel"], (Json{{"environment", Json::object()},
                                        {"user", participants},
                                        {"duelType", "human"},
                                        {"duelLeague", 3},
                                        {"music", "boss"},
                                        {"isShiny", false},
                                        {"classicChance", 40}}));
  EXPECT_EQ(d.playerActorId, 2);
  EXPECT_EQ(d.opponentActorId, 1);
  EXPECT_FALSE(d.rageDuelSent);
  EXPECT_TRUE(d.battleNow);
  EXPECT_TRUE(player().stop);
  // The player is put back to walking and the HUD faded out before the battle starts.
  EXPECT_EQ(take(), (Calls{"manageRun walk", "fade out", "startUp"}));
}

TEST_F(BattlePushes, AWatchedDuelIsViewedFromTheParticipantAtTheWatchIndex) {
  // The index counts from 0 and the actor ids from 1, so index 1 views actor 2 against actor 1. A
  // value that is no number falls back to the first participant.
  for (const auto& [index, viewed, other] : {std::tuple{Json(0), 1, 2}, {Json(1), 2, 1}, {Json("x"), 1, 2}}) {
    SCOPED_TRACE(index.dump());
    push(client_pushes::spectatorJoin, {{"duelUser", participants},
                                        {"duelType", "human"},
                                        {"hostId", 9},
                                        {"init", true},
                                        {"spectators", {3}},
                                        {"fullDuelTime", 1200},
                                        {"backgroundEnvironment", "forest"},
                                        {"toWatchIndex", index}});
    EXPECT_EQ(d.playerActorId, viewed);
    EXPECT_EQ(d.opponentActorId, other);
    const Json& duel = d.playerData["duel"];
    EXPECT_EQ(duel["hostId"], 9);
    EXPECT_EQ(duel["fullDuelTime"], 1200);
    EXPECT_EQ(duel["spectators"], Json::array({3}));
    // The index only picks the side and is not kept in the duel record.
    EXPECT_FALSE(duel.contains("toWatchIndex"));
    EXPECT_EQ(take(), (Calls{"manageRun walk", "fade out", "spectatorJoin"}));
  }
  // Set by hand, to see that a refused join clears it.
  d.spectatorSent = true;
  push(client_pushes::spectatorJoinFail, {});
  EXPECT_FALSE(d.spectatorSent);
}

TEST_F(BattlePushes, TheRunningBattleReachesTheScreenAndItsCommands) {
  // One push with two expected call lists: one for a duel the player fights and one for a duel the
  // player watches.
  struct Case {
    void (*handler)(Json&);
    Json message;
    Calls own;
    Calls watching;
  };
  // Most pushes reach the screen the same way in both modes. hideSwap and duelReady do nothing for
  // a watcher, initDuel removes the auto swap button only in the own duel, and finishDuel calls
  // the screen only while watching. A swapTimer without "current" is dropped, as the screen needs
  // both numbers.
  const Case cases[] = {
      {client_pushes::initDuel, {{"bothKo", true}}, {"autoSwapButtonRemove", "initDuel"}, {"initDuel"}},
      {client_pushes::firstEvoReady, {}, {"firstEvoReady enemy"}, {"firstEvoReady enemy"}},
      {client_pushes::hideSwap, {}, {"fadeOutRun", "autoSwapButtonRemove"}, {}},
      {client_pushes::duelSync, {{"hp", 3}}, {"duelSync"}, {"duelSync"}},
      {client_pushes::duelReady, {}, {"checkFadeIn"}, {}},
      {client_pushes::duelAction,
       {{"resultTable", {{"a", 1}}}},
       {R"(action {"a":1})"},
       {R"(action {"a":1})"}},
      {client_pushes::inDuelLeft, {{"name", "Bo"}}, {"userLeft Bo"}, {"userLeft Bo"}},
      {client_pushes::swapTimer,
       {{"max", 10}, {"current", 4}},
       {"updateSwapTimer 10 4"},
       {"updateSwapTimer 10 4"}},
      {client_pushes::swapTimer, {{"max", 10}}, {}, {}},
      {client_pushes::updateCatchChance, {}, {"updateCatchChance"}, {"updateCatchChance"}},
      {client_pushes::setCatchCooldown, {}, {"setCatchCooldown"}, {"setCatchCooldown"}},
      {client_pushes::spectatorsChanged, {{"spectators", {4}}}, {"updateSpectators"}, {"updateSpectators"}},
      {client_pushes::spectatorEmote,
       {{"emojiNum", 3}, {"userName", "Bo"}, {"userId", 9}},
       {"spectatorEmote 3 Bo 9"},
       {"spectatorEmote 3 Bo 9"}},
      {client_pushes::finishDuel, {}, {}, {"finish"}},
  };
  for (const Case& c : cases) {
    for (const bool watching : {false, true}) {
      SCOPED_TRACE(c.message.dump() + (watching ? " watching" : " own"));
      // Sets the battle up again before each push, so that a change made by an earlier row does
      // not reach this one.
      inBattle(watching);
      push(c.handler, c.message);
      EXPECT_EQ(take(), watching ? c.watching : c.own);
    }
  }
  // Counted over the whole table: a second resumeDuel would mean that the watcher or another push
  // sent one too.
  ASSERT_EQ(received("resumeDuel"), 1u) << "the own hideSwap only";
  const Json resume = server->received("resumeDuel").back();
  EXPECT_EQ(resume["space"], "duel");
  // The userIndex counts from 0: playerActorId 2 gives 1.
  EXPECT_EQ(resume["actionData"], (Json{{"initIndex", 0}, {"userIndex", 1}}));
}

TEST_F(BattlePushes, ATrainerDuelKeepsItsRunButton) {
  // The only difference from the hideSwap row above is the duel type, which was "wild" there and
  // brought fadeOutRun as well.
  inBattle(false, "human");
  push(client_pushes::hideSwap, {});
  EXPECT_EQ(take(), Calls{"autoSwapButtonRemove"});
}

TEST_F(BattlePushes, WithoutABattleScreenNoPushCallsAnything) {
  const std::vector<void (*)(Json&)> handlers{
      client_pushes::initDuel,         client_pushes::firstEvoReady,     client_pushes::hideSwap,
      client_pushes::duelSync,         client_pushes::duelReady,         client_pushes::duelAction,
      client_pushes::inDuelLeft,       client_pushes::swapTimer,         client_pushes::updateCatchChance,
      client_pushes::setCatchCooldown, client_pushes::spectatorsChanged, client_pushes::spectatorEmote,
      client_pushes::finishDuel};
  // One message serves every handler. It has both timer numbers and a spectator list, so no push
  // can stay silent merely because one of those is lacking.
  const Json message = {{"max", 1}, {"current", 1}, {"spectators", {1}}};
  for (const bool battleNow : {false, true}) {
    for (const bool watching : {false, true}) {
      inBattle(watching);
      // These two lines must follow inBattle, which opens the screen and sets battleNow to true.
      screenOpen = false;
      d.battleNow = battleNow;
      for (auto* handler : handlers) push(handler, message);
      EXPECT_EQ(take(), Calls{});
    }
  }
  EXPECT_EQ(d.playerData["duel"]["spectators"], Json::array({1})) << "the record takes the list all the same";
  // With no duel record the list has nowhere to go, and the push must not create a record just to
  // hold it.
  d.playerData.erase("duel");
  push(client_pushes::spectatorsChanged, message);
  EXPECT_FALSE(d.playerData.contains("duel"));
  EXPECT_EQ(received("resumeDuel"), 0u);
}

TEST_F(BattlePushes, ReadyAndTheCatchPushesReachAnOpenScreenOutsideBattleNow) {
  inBattle(false);
  // The screen is still open here, which separates the pushes that need battleNow from those that
  // need only the screen.
  d.battleNow = false;
  d.battleCameraTimer =
      platform::timer::performWithDelay(100, [](const platform::TimerEvent&) {}, {.iterations = 0});
  // Paused by hand, so the later check shows that one of these pushes set the timer going again.
  d.battleCameraTimer.pause();
  for (auto* handler :
       {client_pushes::duelReady, client_pushes::updateCatchChance, client_pushes::setCatchCooldown,
        client_pushes::duelSync, client_pushes::spectatorsChanged})
    push(handler, {});
  // Five pushes leave four calls: duelSync is the one that does nothing outside battleNow.
  EXPECT_EQ(take(), (Calls{"checkFadeIn", "updateCatchChance", "setCatchCooldown", "updateSpectators"}));
  EXPECT_FALSE(d.battleCameraTimer.isPaused()) << "the sway goes on";
  EXPECT_TRUE(d.battleCameraTimer.isActive());
  // The test started this timer itself, so it also ends it.
  d.battleCameraTimer.cancel();
}

TEST_F(BattlePushes, TheDuelEndRewardsInOrderAndFreesThePlayerAfterTheLastPopup) {
  struct Case {
    Json message;
    std::vector<Json> items;  // the grant popups, in order
  };
  // The dropped item comes first, then item 249 if dropEssence is true or 1. False and null bring
  // no popup, and a null checkpoint moves no one; the player is then freed at once.
  const Case cases[] = {
      {{{"dropItem", 31}, {"dropEssence", true}}, {31, 249}},
      {{{"dropItem", 31}, {"dropEssence", false}}, {31}},
      {{{"dropEssence", 1}, {"dropItem", nullptr}}, {249}},
      {{{"backToCheckpoint", nullptr}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.dump());
    player().stop = true;
    d.refreshPartyOnHudFadeIn = false;
    grants.clear();
    // Empties the list, so that the check inside the loop sees nothing older than this push.
    take();
    push(client_pushes::duelEnd, c.message);
    EXPECT_TRUE(d.refreshPartyOnHudFadeIn);
    // With items 31 and 249 the first check finds one popup. Closing it opens the second, and
    // closing that one frees the player. A push that opened both at once would fail at the first
    // count, with two popups instead of one.
    for (size_t i = 0; i < c.items.size(); ++i) {
      ASSERT_EQ(grants.size(), i + 1) << "one popup at a time";
      EXPECT_EQ(grants[i].itemId, c.items[i]);
      EXPECT_TRUE(player().stop) << "held while a popup shows";
      // Reads the list without emptying it: until the last popup is closed, the HUD must not fade
      // in.
      EXPECT_EQ(calls, Calls{});
      grants[i].onClose();
    }
    EXPECT_EQ(grants.size(), c.items.size());
    EXPECT_FALSE(player().stop);
    EXPECT_EQ(take(), Calls{"fade in"});
  }
}

TEST_F(BattlePushes, TheDuelEndTakesTheRechargesAndWithoutAPopupStillFreesThePlayer) {
  // With no popup to show there is no onClose to wait for, so the chain has to go on by itself or
  // the player would stay held.
  screen_slots::slots().screens.newGrantPopup = nullptr;
  player().stop = true;
  push(client_pushes::duelEnd, {{"recharges", 4}, {"dropItem", 31}, {"dropEssence", true}});
  EXPECT_EQ(d.playerData["misc"]["recharges"], 4);
  // The recharge display is updated before the HUD fades in.
  EXPECT_EQ(take(), (Calls{"updateRechargeDisplay", "fade in"}));
  EXPECT_FALSE(player().stop);
  // Both rewards are logged, so the missing popup for the first does not cut off the second.
  EXPECT_EQ(console.count("Not available yet: the grant popup (item 31)"), 1u);
  EXPECT_EQ(console.count("Not available yet: the grant popup (item 249)"), 1u);
}

TEST_F(BattlePushes, ACheckpointOnTheSameMapPlacesTheAvatarAndOnAnotherChangesTheMap) {
  // Layer 9 differs from the avatar's layer 5, so the check below can tell that it is not taken
  // over.
  const Json checkpoint = {{"x", 12},
                           {"y", 9},
                           {"direction", 3},
                           {"layer", 9},
                           {"last_outside_map", 4},
                           {"last_outside_transition", 2}};
  Json here = checkpoint;
  // Map 1 is the one already loaded, so the avatar is placed at once and the server is asked for
  // no map data.
  here["map_id"] = 1;
  player().stop = true;
  push(client_pushes::duelEnd, {{"backToCheckpoint", here}});
  EXPECT_EQ((TilePos{player().x, player().y}), (TilePos{12, 9}));
  EXPECT_FALSE(player().stop);
  EXPECT_EQ(player().layer, 5) << "the checkpoint's layer is not applied";
  EXPECT_EQ(take(), Calls{"fade in"});
  EXPECT_EQ(received("getMoreGameData"), 0u);

  Json there = checkpoint;
  // The map id is text this time, while the request to the server below carries the number 2.
  there["map_id"] = "2";
  player().stop = true;
  push(client_pushes::duelEnd, {{"backToCheckpoint", there}});
  // The avatar's target tile is kept here for the map change. The last outside map and transition
  // go into the player's record and the direction is applied at once.
  EXPECT_EQ(d.nextTransPos, (TilePos{12, 9}));
  EXPECT_EQ(d.playerData["localization"]["last_outside_map"], 4);
  EXPECT_EQ(d.playerData["localization"]["last_outside_transition"], 2);
  EXPECT_EQ(player().direction, 3);
  ASSERT_EQ(received("getMoreGameData"), 1u) << "the map change has begun";
  EXPECT_EQ(server->received("getMoreGameData").back()["mapId"], 2);
  EXPECT_TRUE(player().stop) << "the map change frees the player on arrival";
}
