#include <gtest/gtest.h>

#include "data/data.h"
#include "module/net/client.h"
#include "module/net/gateway_manager.h"
#include "module/net/socket_manager.h"
#include "support/harness.h"

// A whole session against the scripted servers, with nothing behind the
// hooks of the screens still to come, so the console is the display.
TEST(EndToEnd, BootLogsInJoinsTicksAndComesBackSilentlyAfterTheServerDropsTheLink) {
  support::Harness h;
  ASSERT_TRUE(h.ready());
  auto& game = h.servers().game();
  auto& console = h.console();
  ASSERT_TRUE(h.boot());
  EXPECT_TRUE(console.contains("Status box: CONNECTING"));

  // gateway -> login -> join
  ASSERT_TRUE(
      h.runUntil([&] { return console.contains("Join: 13 tables received, 0 read from local copies"); }));
  EXPECT_TRUE(console.contains("Status box: LOGIN"));
  EXPECT_EQ(gateway_manager::socket(), nullptr);
  EXPECT_EQ(data().currentServerId, "LIV01");
  EXPECT_EQ(data().evoCatalog, h.servers().world().table("catalogEvo"));

  // The keep-alive answers are the clock.
  h.servers().setServerTime(1767254400 + 3600);
  ASSERT_TRUE(h.runUntil([&] { return json::getInt(data().currentTime, "timestamp") == 1767258000; }, 120));
  const bool blink = data().secSwitch;
  ASSERT_TRUE(h.runUntil([&] { return data().secSwitch != blink; }, 120));
  EXPECT_FALSE(console.contains("Unknown action: keepAlive"));

  // The server drops the link: one silent reconnect and a second start-up from the stored tables.
  const auto lost = client::socket();
  game.lastPeer()->close();
  ASSERT_TRUE(
      h.runUntil([&] { return console.contains("Join: 0 tables received, 13 read from local copies"); }));
  EXPECT_NE(client::socket(), lost);
  EXPECT_TRUE(lost->removed());
  EXPECT_EQ(client::reconnectCount(), 0);
  EXPECT_EQ(game.received("loginUser").size(), 2u);
  EXPECT_EQ(h.servers().gateway().peers().size(), 1u);
  EXPECT_FALSE(console.contains("SERVER CONNECTION ERROR"));

  // Ticks go on on the new link.
  const size_t answered = game.received("keepAlive").size();
  h.runFrames(120);
  EXPECT_TRUE(h.settle([&] { return game.received("keepAlive").size() >= answered + 2; }));
}
