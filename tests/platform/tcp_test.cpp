/*
 * Checks the polled TCP client and listener over real loopback sockets. A poll moves the link
 * forward, appends the received bytes to the caller's string and returns the state. Time is passed
 * in as a number, so deadlines are tested without waiting for them. Pair runs both ends in one
 * thread, with step polling each in turn until the awaited condition holds.
 */
#include "platform/tcp.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/pump.h"

using platform::Millis;
using platform::TcpClient;
using platform::TcpListener;
using platform::TcpState;

namespace {

constexpr Millis limit = 10000;

// One client and the server side of its link, polled together.
struct Pair {
  // Port 0 lets the system choose a free port. The listener must be declared before the client,
  // whose initialiser asks it for that port.
  TcpListener listener = *TcpListener::listen(0);
  TcpClient client = TcpClient::connect("127.0.0.1", listener.port(), 0, limit);
  std::optional<TcpClient> server;
  std::string clientReceived;
  std::string serverReceived;

  Pair() {
    EXPECT_TRUE(
        support::pumpUntil([&] { return server && client.state() == TcpState::Open; }, [&] { step(); }));
  }

  void step() {
    // The accept is tried at each step until a connection is there, then left alone so the server
    // side is not replaced.
    if (!server) server = listener.accept();
    client.poll(0, clientReceived);
    if (server) server->poll(0, serverReceived);
  }
  bool pumpUntil(const std::function<bool()>& done) {
    return support::pumpUntil(done, [&] { step(); });
  }
};

}  // namespace

TEST(Tcp, PiecesArriveInOrderAcrossReads) {
  Pair pair;
  for (const char* piece : {"__PHP", "AONO", "03__"}) {
    pair.server->send(piece);
    // TCP keeps the order of bytes but not the borders between sends, so the test waits for a
    // total length and not for a piece.
    const size_t expected = pair.clientReceived.size() + std::strlen(piece);
    ASSERT_TRUE(pair.pumpUntil([&] { return pair.clientReceived.size() == expected; }));
  }
  EXPECT_EQ(pair.clientReceived, "__PHPAONO03__");
  EXPECT_EQ(pair.client.state(), TcpState::Open);
}

TEST(Tcp, BytesBeforeThePeerClosesAreDeliveredWithTheClose) {
  Pair pair;
  pair.server->send("last words");
  pair.server->close();
  ASSERT_TRUE(pair.pumpUntil([&] { return platform::isEnded(pair.client.state()); }));
  EXPECT_EQ(pair.client.state(), TcpState::PeerClosed);
  // The bytes must already be in the string when the end is reported, since a caller may stop
  // polling then.
  EXPECT_EQ(pair.clientReceived, "last words");
  pair.client.send("ignored once ended");
  EXPECT_EQ(pair.client.queuedBytes(), 0u);
}

TEST(Tcp, ResetIsToldApartFromAClose) {
  Pair pair;
  pair.server->reset();
  ASSERT_TRUE(pair.pumpUntil([&] { return platform::isEnded(pair.client.state()); }));
  EXPECT_EQ(pair.client.state(), TcpState::Reset);
}

TEST(Tcp, RefusedConnectsFail) {
  int freePort = 0;
  {
    auto listener = TcpListener::listen(0);
    ASSERT_TRUE(listener);
    // The listener closes at the end of this block, which leaves a port number that nothing
    // listens on.
    freePort = listener->port();
  }
  std::string received;
  for (auto host : {"127.0.0.1", "localhost"}) {
    SCOPED_TRACE(host);
    auto client = TcpClient::connect(host, freePort, 0, limit);
    ASSERT_TRUE(support::pumpUntil([&] { return platform::isEnded(client.poll(0, received)); }, [] {}));
    EXPECT_EQ(client.state(), TcpState::ConnectFailed);
  }
  EXPECT_TRUE(received.empty());
}

TEST(Tcp, AConnectThatNeverCompletesTimesOutAtItsDeadline) {
  // With a backlog of 0 the kernel queues one connection and drops the SYN of
  // the next, which so stays in progress.
  auto listener = TcpListener::listen(0, 0);
  ASSERT_TRUE(listener);
  std::string received;
  auto first = TcpClient::connect("127.0.0.1", listener->port(), 0, limit);
  ASSERT_TRUE(support::pumpUntil([&] { return first.poll(0, received) == TcpState::Open; }, [] {}));
  auto second = TcpClient::connect("127.0.0.1", listener->port(), 1000, 500);
  // The connect began at 1000 with 500 allowed, so 1499 is still in time and 1500 is the deadline.
  EXPECT_EQ(second.poll(1499, received), TcpState::Connecting);
  EXPECT_EQ(second.poll(1500, received), TcpState::TimedOut);
}

TEST(Tcp, WritesBeforeTheConnectAndALargeWriteCompleteAcrossPolls) {
  auto listener = TcpListener::listen(0);
  ASSERT_TRUE(listener);
  auto client = TcpClient::connect("localhost", listener->port(), 0, limit);
  std::string large(8 * 1024 * 1024, '\0');
  // The pattern repeats every 251 bytes, which does not line up with power-of-two blocks, so a
  // lost or swapped block would show.
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7 % 251);
  client.send("head:");
  client.send(large);
  std::optional<TcpClient> server;
  std::string ignored;
  std::string received;
  bool sawQueue = false;
  // The 5 is the length of "head:", queued before the link was open.
  ASSERT_TRUE(support::pumpUntil([&] { return received.size() == large.size() + 5; },
                                 [&] {
                                   if (!server) server = listener->accept();
                                   client.poll(0, ignored);
                                   sawQueue = sawQueue || client.queuedBytes() > 0;
                                   if (server) server->poll(0, received);
                                 }));
  // Unless some bytes were seen waiting in the queue, the write was not spread over several polls
  // and the test proved little.
  EXPECT_TRUE(sawQueue);
  EXPECT_EQ(client.queuedBytes(), 0u);
  // Comparing inside EXPECT_TRUE keeps a failure from printing 8 MiB of text.
  EXPECT_TRUE(received == "head:" + large);
}
