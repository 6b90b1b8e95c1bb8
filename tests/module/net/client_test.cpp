/*
 * Drives the client's link to the game server through losses, rate limits, forced logouts and
 * unusable server records, and checks what the player sees and which server is asked next. The
 * Session tests boot a client against local test servers, enter the world once, then mostly end
 * the link from the server side and step frames until the recorder shows the expected box or a
 * further entry. The outcome depends on the reconnect count and on the rateLimitExceeded and
 * forcedDisconnect flags in data(), which have to be in place before the loss. The plain tests at
 * the end call the client directly.
 */
#include "module/net/client.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>
#include <vector>

#include "app/settings.h"
#include "data/data.h"
#include "module/net/gateway_manager.h"
#include "module/net/socket_manager.h"
#include "platform/runtime.h"
#include "support/harness.h"
#include "support/hook_recorder.h"
#include "support/refused_port.h"

namespace {

using support::Peer;

// Every Session test starts inside the world, with one game link and one gateway link already
// made. Expected totals therefore include the boot: the first reconnect is entry 2 and game peer
// 2.
class Session : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.ready());
    ASSERT_TRUE(h.boot());
    ASSERT_TRUE(enteredWorld(1));
  }

  support::LinkServer& game() { return h.servers().game(); }
  support::LinkServer& gateway() { return h.servers().gateway(); }
  // Waits for a total, not for further entries. The comparison is exact, so a count that has
  // already passed the number never matches and the wait fails.
  bool enteredWorld(int times) {
    return h.runUntil([&] { return hooks.count("roadChoice") == times; });
  }
  // The server ends the newest game link.
  void dropGameLink() { game().lastPeer()->close(); }
  // Searches every box recorded so far, including those already replaced or closed. It can thus
  // prove that a box never appeared, or that a short-lived one did, where hooks.box() gives just
  // the current one.
  bool shown(const std::string& text) const {
    for (const auto& box : hooks.boxes)
      if (box->options.text == text) return true;
    return false;
  }

  support::Harness h;
  support::HookRecorder hooks;
};

// A reconnect that reaches the world puts the count back to 0, which is why the second loss is
// again treated as a first one. Without that reset it would go to the probe and show a box.
TEST_F(Session, AFirstLossReconnectsSilentlyAndAGreetingMakesTheNextOneSilentToo) {
  dropGameLink();
  ASSERT_TRUE(enteredWorld(2));
  EXPECT_EQ(client::reconnectCount(), 0);
  dropGameLink();
  ASSERT_TRUE(enteredWorld(3));
  EXPECT_EQ(game().peers().size(), 3u);
  EXPECT_FALSE(shown("SERVER CONNECTION ERROR"));
  EXPECT_FALSE(shown("NO INTERNET CONNECTION"));
  EXPECT_EQ(gateway().peers().size(), 1u);  // straight to the game server, not through the gateway
}

// The refused port makes the silent reconnect fail, and that failure is the second loss. The probe
// port is left alone, so the probe succeeds and the box blames the server and not the player's
// connection.
TEST_F(Session, ASecondLossWithoutAGreetingProbesAndOffersThreeWays) {
  const support::RefusedPort refused;
  // The record has to change before the link drops, because the silent reconnect takes host and
  // port from it.
  data().serverData["LIV01"]["port"] = refused.port();
  dropGameLink();
  ASSERT_TRUE(h.runUntil([&] { return hooks.box() && hooks.box()->options.modus == "discord"; }));
  EXPECT_TRUE(shown("CONNECTING"));  // while the probe runs
  const hooks::StatusBoxOptions& box = hooks.box()->options;
  EXPECT_EQ(box.text, "SERVER CONNECTION ERROR");
  EXPECT_EQ(box.textLower,
            "Try to reconnect or select another server. /nCheck our Discord for updates & support.");
  EXPECT_EQ(client::reconnectCount(), 0);

  std::vector<std::string> opened;
  // Catches the link instead of opening a browser. The lambda refers to the local vector, so the
  // opener has to be cleared before the test ends.
  platform::os::setUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  box.buttonCallback3();
  box.buttonCallback3();
  platform::os::setUrlOpener({});
  EXPECT_EQ(opened, (std::vector<std::string>(2, settings().communityLink)));
  // The community button leaves the box standing, even when pressed twice; the server list button
  // below is the one that closes it.
  ASSERT_NE(hooks.box(), nullptr);

  hooks.box()->options.buttonCallback2();
  EXPECT_EQ(data().infoBox, nullptr);
  ASSERT_EQ(hooks.serverLists.size(), 1u);
  EXPECT_EQ(hooks.serverLists[0].mode, "connect");
  EXPECT_TRUE(hooks.serverLists[0].preventClose);
  EXPECT_FALSE(hooks.serverLists[0].hasBackground);
}

// Here the game port and the probe port both refuse, which turns the same loss into the message
// about the internet connection.
TEST_F(Session, AFailedProbeSaysThereIsNoInternetAndItsButtonReconnects) {
  const int gamePort = game().port();
  const support::RefusedPort refused;
  data().serverData["LIV01"]["port"] = refused.port();
  settings().probePort = refused.port();
  dropGameLink();
  ASSERT_TRUE(
      h.runUntil([&] { return hooks.box() && hooks.box()->options.text == "NO INTERNET CONNECTION"; }));
  EXPECT_EQ(hooks.box()->options.modus, "reconnect");
  EXPECT_EQ(hooks.box()->options.textLower, "Please check your internet connection and try again.");
  // The real port goes back before the button is pressed; otherwise the reconnect would be refused
  // again and the world never entered.
  data().serverData["LIV01"]["port"] = gamePort;
  hooks.box()->options.buttonCallback();
  EXPECT_TRUE(enteredWorld(2));
}

TEST_F(Session, ALossAfterARateLimitShowsItsBoxOnceAndLeavesTheCount) {
  game().pushAll({{"action", "rateLimitExceeded"}});
  // The push needs some frames to arrive. Dropping the link before the flag is set would test an
  // ordinary loss.
  ASSERT_TRUE(h.runUntil([&] { return data().rateLimitExceeded; }));
  // A value other than 0 shows that the loss is not counted and the count is not cleared: it is
  // still 1 when the box stands.
  client::setReconnectCount(1);
  dropGameLink();
  ASSERT_TRUE(h.runUntil([&] { return hooks.box() && hooks.box()->options.text == "RATE LIMIT REACHED!"; }));
  EXPECT_EQ(hooks.box()->options.modus, "reconnect");
  EXPECT_EQ(hooks.box()->options.textLower3, "Please try again later.");
  // Showing the box uses up the flag, so the next loss is handled as an ordinary one.
  EXPECT_FALSE(data().rateLimitExceeded);
  EXPECT_EQ(client::reconnectCount(), 1);
  hooks.box()->options.buttonCallback();
  EXPECT_EQ(hooks.box()->options.text, "CONNECTING");
  EXPECT_TRUE(enteredWorld(2));
}

// The notice follows the player's language, here German. Its button clears the flag and goes back
// through the gateway, whereas an ordinary loss goes straight to the game server.
TEST_F(Session, AForcedLogoutIsReportedOnceAndReconnectsThroughTheGateway) {
  data().playerData["preferences"]["user_language"] = "DE";
  game().pushAll({{"action", "disconnectPlayer"}});
  ASSERT_TRUE(h.runUntil([&] { return data().forcedDisconnect; }));
  dropGameLink();
  ASSERT_TRUE(
      h.runUntil([&] { return hooks.box() && hooks.box()->options.text == "Du wurdest abgemeldet."; }));
  EXPECT_EQ(hooks.box()->options.textLower, "");
  EXPECT_EQ(hooks.box()->options.textLower3, "");
  hooks.box()->options.buttonCallback();
  EXPECT_FALSE(data().forcedDisconnect);
  ASSERT_TRUE(enteredWorld(2));
  // One gateway link from the boot and one from the button. The number stays at 2 after the later
  // loss, which shows that the cleared flag no longer sends the client that way.
  EXPECT_EQ(gateway().peers().size(), 2u);

  // A later ordinary loss is not a logout.
  dropGameLink();
  ASSERT_TRUE(enteredWorld(3));
  EXPECT_EQ(gateway().peers().size(), 2u);
}

// The two flags decide different things: the rate limit picks the box, while the forced logout
// still picks the route, seen in the second gateway link.
TEST_F(Session, WithBothFlagsTheRateLimitBoxReconnectsThroughTheGateway) {
  data().playerData = Json::object();  // no preferences: the English notice, if it came to that
  data().rateLimitExceeded = true;
  data().forcedDisconnect = true;
  dropGameLink();
  ASSERT_TRUE(h.runUntil([&] { return hooks.box() && hooks.box()->options.text == "RATE LIMIT REACHED!"; }));
  hooks.box()->options.buttonCallback();
  ASSERT_TRUE(enteredWorld(2));
  EXPECT_EQ(gateway().peers().size(), 2u);
}

TEST_F(Session, TheLoggedOutNoticeFallsBackToEnglish) {
  data().playerData = Json::object();
  data().forcedDisconnect = true;
  // Called directly and not through a dropped link: the box is there as soon as the call returns,
  // so no frames are needed.
  client::onDisconnect();
  ASSERT_NE(hooks.box(), nullptr);
  EXPECT_EQ(hooks.box()->options.text, "You have been logged out.");
}

TEST_F(Session, APolicyRunTakesTheWorldDownInOrder) {
  data().battleNow = true;
  // The boot has already recorded calls of its own, which would spoil the exact comparison below.
  hooks.calls.clear();
  client::setReconnectCount(1);  // so the run ends in the probe, not in a reconnect
  client::onDisconnect();
  // Compares the whole list, so an extra, missing or moved step fails. With battleNow set, the
  // battle is finished before the rest of the world is taken down.
  EXPECT_EQ(hooks.calls,
            (std::vector<std::string>{"finishBattle", "hideTypingPreview", "removeSurfClock",
                                      "removeSurfButtons", "removeHud", "hideDialogBox", "closeZoom"}));
  ASSERT_NE(hooks.box(), nullptr);
  EXPECT_EQ(hooks.box()->options.text, "CONNECTING");
  // A second run while the probe is still out changes nothing.
  hooks.calls.clear();
  client::onDisconnect();
  EXPECT_TRUE(hooks.calls.empty());
  EXPECT_EQ(hooks.box()->options.text, "CONNECTING");
}

TEST_F(Session, KeepAliveRequestsOnALostLinkCostOneConsoleLine) {
  data().rateLimitExceeded = true;  // the box waits, so the lost link stays the client's link
  dropGameLink();
  ASSERT_TRUE(h.runUntil([&] { return hooks.box() && hooks.box()->options.text == "RATE LIMIT REACHED!"; }));
  h.console().clear();
  // Five seconds at 60 frames a second, long enough for requests to repeat. The console was
  // cleared just before, so the one line counted below belongs to this stretch.
  h.runFrames(5 * 60);
  EXPECT_EQ(h.console().count("Socket closed, message not sent: keepAlive"), 1u);
}

// The server accepts each new link but closes it at the login, so the client never gets a greeting
// and the pause keeps growing. The pauses are measured from one opening to the next.
TEST_F(Session, AServerThatGreetsAndDropsIsRetriedAfterPausesThatDoubleUpTo30Seconds) {
  game().on("loginUser", [](Peer& peer, const Json&) { peer.close(); });
  std::vector<double> opened;
  const auto now = [] { return platform::runtime().clock().now(); };
  const double lost = now();
  dropGameLink();
  // The condition returns false on purpose: the run lasts its full 100 seconds and just notes
  // times. The expected pauses add up to 91 seconds and an eighth would need 30 more, so exactly
  // seven links fit.
  h.runUntil(
      [&] {
        // The boot's link is among the peers but not in the list, hence the + 1: with two peers
        // and an empty list, 2 > 1 records the first reconnect.
        if (game().peers().size() > opened.size() + 1) opened.push_back(now());
        return false;
      },
      100 * 60);
  // Each pause runs from the loss of the link before; those links live a few frames.
  const std::vector<double> pauses = {1000, 2000, 4000, 8000, 16000, 30000, 30000};
  ASSERT_EQ(opened.size(), pauses.size());
  double previous = lost;
  // A pause may run up to 500 ms over, for the frames a link lives before it is dropped, but never
  // short. The second link, for example, must open 2000 to 2499 ms after the first. Measuring from
  // the actual opening keeps these delays from adding up.
  for (size_t i = 0; i < pauses.size(); ++i) {
    EXPECT_GE(opened[i] - previous, pauses[i]) << i;
    EXPECT_LT(opened[i] - previous, pauses[i] + 500) << i;
    previous = opened[i];
  }
  EXPECT_TRUE(shown("CONNECTING"));
}

TEST_F(Session, ARecordWithoutAUsableHostOrPortEndsInTheErrorBoxAfterOneSilentTry) {
  // Each record is merged over the good one, so one field is bad at a time: with an empty host the
  // port is still usable. The cases cover empty, null, zero, above 65535 and the wrong type.
  for (const Json& record : {Json({{"host", ""}}), Json({{"host", nullptr}}), Json({{"port", 0}}),
                             Json({{"port", 70000}}), Json({{"port", "game"}})}) {
    data().serverData["LIV01"].update(record);
    const size_t links = game().peers().size();
    // Gives each case its silent try again; the case before has left the count raised.
    client::setReconnectCount(0);
    gateway_manager::connectToServer();
    // The silent try waits longer each time: every failure comes straight back.
    ASSERT_TRUE(h.runUntil([&] { return hooks.box() && hooks.box()->options.modus == "discord"; }, 40 * 60))
        << record.dump();
    EXPECT_EQ(hooks.box()->options.text, "SERVER CONNECTION ERROR");
    EXPECT_EQ(game().peers().size(), links);
    // Puts the whole record back, or the bad field of this case would carry over into the next.
    data().serverData["LIV01"] = h.servers().serverData()["LIV01"];
  }
}

// Menus are cancelled from the newest to the oldest, so one opened on top of another goes first.
// The timers kept in data() are stopped in the same call.
TEST(ResetStuff, RemovesMenusLastFirstWithEachCancelOnce) {
  resetData();
  support::HookRecorder hooks;
  std::vector<std::string> order;
  const auto a = support::openMenu("a", [&] { order.push_back("a"); });
  const auto b = support::openMenu("b", [&] { order.push_back("b"); });
  const auto c = support::openMenu("c", [&] { order.push_back("c"); });
  bool fired = false;
  platform::resetRuntime();
  // Made after resetRuntime, so that fired staying false is the work of resetStuff and not of the
  // runtime's own reset.
  data().timers.list.push_back(platform::timer::performWithDelay(10, [&](const auto&) { fired = true; }));
  client::resetStuff();
  EXPECT_EQ(order, (std::vector<std::string>{"c", "b", "a"}));
  for (const auto& menu : {a, b, c}) EXPECT_EQ(menu->cancels, 1);
  EXPECT_TRUE(data().menus.empty());
  for (int i = 0; i < 3; ++i) platform::runtime().step();
  EXPECT_FALSE(fired);
  EXPECT_EQ(hooks.calls,
            (std::vector<std::string>{"hideTypingPreview", "removeSurfClock", "removeSurfButtons"}));
  resetData();
}

// A null record is ignored and leaves the count at 0. A record that exists but lacks a usable host
// or port counts as one loss, so the usual handling of losses takes over.
TEST(ClientConnect, WithoutAHostAndPortMakesNoLinkDoesNotCallBackAndCountsAsALoss) {
  platform::resetRuntime();
  client::reset();
  bool ready = false;
  client::connect(nullptr, [&] { ready = true; });
  EXPECT_EQ(client::reconnectCount(), 0);  // no record: nothing at all
  for (const Json& record :
       {Json::object(), Json({{"host", "127.0.0.1"}}), Json({{"host", "127.0.0.1"}, {"port", 70000}})}) {
    // Starts each record from a count of 0, so the expected 1 is this record's own loss and not a
    // sum over the loop.
    client::reset();
    client::connect(record, [&] { ready = true; });
    EXPECT_EQ(client::socket(), nullptr);
    EXPECT_EQ(client::reconnectCount(), 1) << record.dump();
  }
  EXPECT_FALSE(ready);
  client::reset();
  resetData();
}

// The comparison covers order and length as well as names: whoever adds, removes or moves a row in
// client::pushes() has to make the same change here.
TEST(ClientPushes, TheTableNamesEveryLastingPushOnceInItsGroup) {
  const std::vector<std::string_view> expected = {
      // the session and the tick
      "rateLimitExceeded", "disconnectPlayer", "keepAlive",
      // other players and their followers
      "userJoin", "userLeft", "uMove", "uTurn", "uShow", "uHide", "uSendTo", "uJump", "userOnlineOff",
      "userOnlineOn", "userChangedRoom", "userInMenu", "userBackFromMenu", "userCustomizationChange",
      "updateUserCustomization", "userUpdateName", "uSpawnFollower", "uUnspawnFollower", "uEmote", "uChat",
      "userAfk", "userResetAfk", "electroShock", "hideFollowerEvo", "rage", "manageInDuelBox",
      // area loading, map characters, wild evos and the own player
      "loadActorsInArea", "actorMovement", "evoMovement", "evoSpawn", "evoRemove", "getWildEvoPositions",
      "evoAttention", "evoAttentionAccept", "followMove", "duelistRage", "duelistBackToBase", "freeUser",
      "hyperLoopMoveOut", "stopRunBoost", "rageCharge", "uUpdateFollowerId", "uChangeYLayer",
      // battle and trade
      "requestDuel", "duelRequestHoldButton", "duelStart", "initDuel", "firstEvoReady", "hideSwap",
      "duelSync", "duelReady", "duelAction", "duelEnd", "inDuelLeft", "swapTimer", "finishDuel",
      "updateCatchChance", "setCatchCooldown", "spectatorJoin", "spectatorJoined", "spectatorEmote",
      "spectatorJoinFail", "spectatorLeft", "requestTrade", "startTrade", "stopTrade",
      // world objects, surf, jobs and server
      "spawnHealStation", "animateHealStation", "removeHealStation", "spawnRandomDrop", "removeRandomDrop",
      "randomDropCollected", "callFurniture", "removeFurniture", "updateFurniture", "useRescueService",
      "surfTime", "callSurfBoard", "removeSurfBoard", "surfBoost", "stopSurfBoost", "newSurfRecord",
      "userOnlineOffline", "updateNextDailyJobTime", "refreshDailyJobs", "updateJobProgress",
      "claimDailyJobReward", "updateNextMondayTimestamp", "getDeviceInfo", "serverRestart",
      // evolution
      "evolutionReady"};
  std::vector<std::string_view> actions;
  for (const client::Push& push : client::pushes()) actions.push_back(push.action);
  EXPECT_EQ(actions, expected);
}

// A repeated action would make insert report false, and the message then names it.
TEST(ClientPushes, OneEntryPerActionAndTheBuiltOnesInstalledOnEveryLink) {
  std::set<std::string_view> actions;
  for (const client::Push& push : client::pushes())
    EXPECT_TRUE(actions.insert(push.action).second) << push.action;
  platform::resetRuntime();
  client::reset();
  const support::RefusedPort refused;
  // Nothing answers on this port, and none is needed: the handlers are already on the socket when
  // connect returns, before any link is up.
  client::connect({{"host", "127.0.0.1"}, {"port", refused.port()}}, {});
  ASSERT_NE(client::socket(), nullptr);
  FunctionList& handlers = client::socket()->functionList();
  for (const char* built : {"rateLimitExceeded", "disconnectPlayer", "keepAlive"})
    EXPECT_TRUE(handlers.has(built));
  // A row without a handler stays an unknown action.
  for (const client::Push& push : client::pushes())
    EXPECT_EQ(handlers.has(push.action), push.handler != nullptr) << push.action;
  client::reset();
}

}  // namespace
