// The idle check in the entered world with the player's real actor: away
// after the away limit, logged out after the logout limit, and a touch or a
// key that starts the idle clock again.
#include "scene/world/idle_check.h"

#include <gtest/gtest.h>

#include <optional>

#include "data/data.h"
#include "module/net/client.h"
#include "module/net/socket_manager.h"
#include "platform/runtime.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "support/harness.h"
#include "support/world_entry.h"

namespace {

// Runs the check against the real client and test servers, so its effects are read from what the
// server received and from the state of the socket.
class IdleCheck : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.ready());
    actor_module::load();
    // The check and the world entry are set up before boot, while coverContent() follows it; the
    // tests start only once the player has entered and has an actor.
    idle_check::install();
    entry.emplace(support::WorldEntryOptions{.createPlayer = [](map_manager&, bool inOutChange) {
      actor_module::createPlayer({.inOutChange = inOutChange});
    }});
    ASSERT_TRUE(h.boot());
    idle_check::coverContent();
    ASSERT_TRUE(h.runUntil([&] { return entry->entries() == 1; }, 3000));
    ASSERT_NE(actor_registry::player(), nullptr);
  }
  void TearDown() override {
    entry.reset();
    support::resetSession();
  }

  // The clock counts milliseconds, while lastInteractionTime and the limits are in seconds.
  static double now() { return platform::runtime().clock().now() / 1000; }
  // One check after the player has done nothing for that many seconds.
  void idleFor(double seconds) {
    // Moving the last interaction back stands for waiting, so no test has to run minutes of
    // frames. The three frames afterwards give the messages time to reach the server.
    data().lastInteractionTime = now() - seconds;
    data().checkIfUserIsAFK();
    h.runFrames(3);
  }
  size_t sent(std::string_view action) { return h.servers().game().received(action).size(); }
  bool away() const { return actor_registry::player()->isAfk; }

  support::Harness h;
  std::optional<support::WorldEntryStandIn> entry;
};

}  // namespace

TEST_F(IdleCheck, AwayOnlyPastTheLimitOnceAndLoggedOutPastTheLogoutLimit) {
  // The away limit must be exceeded: 60 idle seconds change nothing and 61 make the player away.
  idleFor(60);
  EXPECT_EQ(sent("userAfk"), 0u);
  EXPECT_FALSE(away());
  idleFor(61);
  // The player is away already, so a second check past the limit sends no second userAfk.
  idleFor(120);
  EXPECT_EQ(sent("userAfk"), 1u);
  EXPECT_TRUE(away());
  EXPECT_EQ(h.servers().game().received("userAfk")[0]["space"], "user");
  // The logout limit works the same way: at 300 the socket stays open, at 301 it is removed.
  idleFor(300);
  EXPECT_FALSE(client::socket()->closed());
  idleFor(301);
  EXPECT_TRUE(client::socket()->removed());
  EXPECT_TRUE(h.console().contains("Status box: You have been logged out."));
  // A logout for idleness must not be recorded as a forced disconnect.
  EXPECT_FALSE(data().forcedDisconnect);
}

TEST_F(IdleCheck, TheServersLimitsReplaceTheDefaults) {
  data().afkTime = 10;
  data().logoutTime = 20;
  // 11 and 21 seconds are both far below the default limits, so only the new values can explain
  // the away state and the logout.
  idleFor(11);
  EXPECT_TRUE(away());
  idleFor(21);
  EXPECT_TRUE(client::socket()->removed());
}

TEST_F(IdleCheck, ATouchReachesTheWidgetBelowAndBringsTheAwayPlayerBack) {
  Data& d = data();
  int pressed = 0;
  platform::Rect* button = platform::newRect(nullptr, 20, 20, 30, 30);
  button->addTouchListener([&](const platform::TouchEvent& event) {
    // Adds 1 for the start of a touch and 0 for its other phases.
    pressed += event.phase == platform::TouchPhase::Began;
    return true;
  });
  idleFor(61);
  ASSERT_TRUE(away());
  d.checkIfUserIsAFK();  // the catcher back in front of the button
  platform::runtime().input().touch(platform::TouchPhase::Began, 20, 20, 1);
  h.runFrames(3);
  // The touch has to do both jobs: press the button and end the away state, which also tells the
  // server and restarts the clock.
  EXPECT_EQ(pressed, 1);
  EXPECT_FALSE(away());
  EXPECT_EQ(sent("userResetAfk"), 1u);
  EXPECT_NEAR(d.lastInteractionTime, now(), 0.1);
  button->removeSelf();
}

TEST_F(IdleCheck, AKeyThatAnOpenKeyboardConsumesStillCounts) {
  // Returning true consumes the key. The subscription is held in a variable so that the listener
  // stays in place for the whole test.
  const platform::Subscription keyboard =
      platform::runtime().addKeyListener([](const platform::KeyEvent&) { return true; });
  idleFor(61);
  ASSERT_TRUE(away());
  platform::runtime().input().key({.keyName = "a"});
  h.runFrames(3);
  EXPECT_FALSE(away());
  EXPECT_EQ(sent("userResetAfk"), 1u);
  idleFor(5);
  platform::runtime().input().key({.keyName = "b"});
  h.runFrames(3);
  EXPECT_EQ(sent("userResetAfk"), 1u) << "only an away player is reset";
}

TEST_F(IdleCheck, WhileSpectatingTheIdleClockStartsAgainEveryCheck) {
  data().spectator = true;
  // The check measures the idle time first and restarts the clock afterwards, so these 61 seconds
  // still make the spectator away.
  idleFor(61);
  EXPECT_EQ(sent("userAfk"), 1u) << "the idle time measured before the restart still counts";
  EXPECT_NEAR(data().lastInteractionTime, now(), 0.1);
  data().spectator = false;
  h.runFrames(2);
  // The clock was restarted moments ago, so this check measures almost no idle time and leaves the
  // connection open.
  data().checkIfUserIsAFK();
  h.runFrames(3);
  EXPECT_FALSE(client::socket()->closed());
}
