// The day and night switch driven by the real keep-alive tick against the
// test servers: one request when the hour crosses into the other time of
// day while the player is free, the night lights of the shown outdoor maps,
// and the actor loaders fed with the reply's merged tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/data.h"
#include "scene/world/map/map_manager.h"
#include "support/harness.h"
#include "support/world_entry.h"

namespace {

using support::Peer;

constexpr long long midnight = 1767225600;  // 2026-01-01 00:00 UTC

// Boots the client against the test servers and waits for the first world entry, so a test body
// starts with a player standing in the world by day. What follows is observed from outside,
// through the requests the game server received and the shared data.
class DayAndNight : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.ready());
    ASSERT_TRUE(h.boot());
    ASSERT_TRUE(h.runUntil([&] { return entry.entries() == 1; }, 3000));
  }
  // Only the server's clock moves, so setHour(20) sets midnight + 72000 seconds and nothing
  // happens on the client until frames run.
  void setHour(int hour) { h.servers().setServerTime(midnight + hour * 3600LL); }
  size_t requests() { return h.servers().game().received("dayNightChange").size(); }
  void seconds(int n) { h.runFrames(60 * n); }
  // Waits for both halves of a switch, the request at the server and the cleared flag that marks
  // its end. The count must match exactly, so a surplus request makes this fail instead of passing
  // unnoticed.
  bool switched(size_t count) {
    return h.runUntil([&] { return requests() == count && !data().inDayNightChange; });
  }
  const MapDisplay& map(MapId id) const { return data().mapManager->loadedMaps.at(id); }
  // Map 1 must be loaded and own both light layers, as the pointers are followed without a test.
  // Map 2 has no top light and cannot be asked this way.
  bool lightsOn() const { return map(1).lightTop->isVisible && map(1).lightBottom->isVisible; }

  support::Harness h;
  support::WorldEntryStandIn entry;
};

}  // namespace

TEST_F(DayAndNight, AtHourTwentyOneRequestTurnsTheShownOutdoorLightsOnAndAtSixOff) {
  EXPECT_FALSE(lightsOn());
  // Two seconds of ticks without a change of hour must stay silent.
  seconds(2);
  EXPECT_EQ(requests(), 0u);
  setHour(20);
  ASSERT_TRUE(switched(1));
  EXPECT_TRUE(lightsOn());
  // A shown map without lights goes through the same switch and must not gain any.
  EXPECT_FALSE(map(2).lightTop);
  EXPECT_EQ(data().dayTime, "night");
  EXPECT_FALSE(entry.player()->stop);
  seconds(3);  // the empty reply still ended the night's requests
  EXPECT_EQ(requests(), 1u);

  setHour(6);
  ASSERT_TRUE(switched(2));
  EXPECT_FALSE(map(1).lightTop->isVisible);
  EXPECT_EQ(data().dayTime, "day");
}

TEST_F(DayAndNight, NoSwitchStartsWhileThePlayerIsHeldInABattleOrAbsentAndTheNextTickTriesAgain) {
  Data& d = data();
  struct Case {
    const char* name;
    // Called with true to put the obstacle in place and with false to take it away again.
    std::function<void(bool)> hold;
  };
  const std::vector<Case> cases = {
      {"stopped", [&](bool on) { entry.player()->stop = on; }},
      {"in battle", [&](bool on) { d.battleNow = on; }},
      {"no player",
       [&, away = std::make_shared<ActorPtr>()](bool on) {
         // The player is parked outside the registry and moved back later. The holder is shared
         // because a std::function gets copied into the vector, and its copies have to see the
         // same parked player.
         if (on)
           *away = std::move(d.actors.player);
         else
           d.actors.player = std::move(*away);
       }},
  };
  // No frame runs between this and the first hold, so no switch can slip in before the obstacle
  // stands.
  setHour(20);
  for (const Case& c : cases) {
    const size_t before = requests();
    // The hour stays at 20 for all the cases. Setting the time of day back makes that hour a
    // crossing again, so the total grows by one per case: 1, 2, 3.
    d.dayTime = "day";
    c.hold(true);
    seconds(2);
    EXPECT_EQ(requests(), before) << c.name;
    c.hold(false);
    // Nothing but the release happens here, so the request has to come from a later tick. Waiting
    // for the switch to end also leaves the player free for the next case.
    EXPECT_TRUE(switched(before + 1)) << c.name;
  }
}

TEST_F(DayAndNight, ASwitchWaitingForItsReplyAsksOnceAndANewStartUpAfterTheLostReplySwitchesAgain) {
  bool answer = false;
  // Stays silent until the test sets answer, which keeps the first switch waiting.
  h.servers().game().on("dayNightChange", [&](Peer& peer, const Json&) {
    if (answer) peer.send({{"action", "dayNightChange"}, {"freshActorData", Json::object()}});
  });
  setHour(21);
  ASSERT_TRUE(h.runUntil([&] { return requests() == 1; }));
  seconds(3);
  EXPECT_EQ(requests(), 1u);
  EXPECT_TRUE(data().inDayNightChange);
  EXPECT_TRUE(entry.player()->stop);

  answer = true;
  // Closing the connection loses the outstanding reply for good, and the client has to start up
  // and enter the world a second time.
  h.servers().game().lastPeer()->close();
  ASSERT_TRUE(h.runUntil([&] { return entry.entries() == 2; }, 3000));
  EXPECT_FALSE(data().inDayNightChange);
  // The hour is still 21 and was not set again. The count is 2 because the unanswered request is
  // in it.
  ASSERT_TRUE(switched(2));
  EXPECT_TRUE(lightsOn());
}

TEST_F(DayAndNight, AReplyWithoutActorsKeepsThemAndStillEndsTheSwitch) {
  int cleared = 0;
  // Counts calls of the loader, which must stay at zero when the reply brings no actor tables.
  mapManagerSlots().reloadActors = [&](const Json&, const Json&) { ++cleared; };
  h.servers().game().on("dayNightChange", [](Peer& peer, const Json&) {
    peer.send({{"action", "dayNightChange"}});
  });
  setHour(23);
  ASSERT_TRUE(switched(1));
  EXPECT_TRUE(
      h.console().contains("dayNightChange reply without freshActorData: the actors stay as they are"));
  EXPECT_EQ(cleared, 0);
  EXPECT_TRUE(lightsOn());
  EXPECT_FALSE(entry.player()->stop);
  // The bare reply counts as an answer, so later ticks must not ask again.
  seconds(2);
  EXPECT_EQ(requests(), 1u);
}

TEST_F(DayAndNight, TheReplysActorsReachTheLoaderBetweenTheHudsFadeOutAndIn) {
  // Fades and reload write into one list, so the comparison at the end checks their order as well
  // as their arguments.
  std::vector<std::string> calls;
  MapManagerSlots& slots = mapManagerSlots();
  slots.fadeHud = [&](std::string_view mode) { calls.push_back("fade " + std::string(mode)); };
  slots.reloadActors = [&](const Json& fresh, const Json& always) {
    calls.push_back("reload " + fresh.dump() + " " + always.dump());
  };
  const Json fresh = {{"actorList", {{"5", {{"sprite_id", 1}}}}},
                      {"eventList", {{"1", {{"5", {{"x", 1}}}}}}}};
  const Json always = {{"actorList", {{"6", {{"sprite_id", 9}}}}}};
  h.servers().game().on("dayNightChange", [&](Peer& peer, const Json&) {
    peer.send({{"action", "dayNightChange"}, {"freshActorData", fresh}, {"loadAlways", always}});
  });
  setHour(20);
  ASSERT_TRUE(switched(1));
  EXPECT_EQ(calls, (std::vector<std::string>{"fade out", "reload " + fresh.dump() + " " + always.dump(),
                                             "fade in"}));
}
