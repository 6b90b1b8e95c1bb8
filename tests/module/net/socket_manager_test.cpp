#include "module/net/socket_manager.h"

#include <gtest/gtest.h>

#include "app/settings.h"
#include "platform/console.h"
#include "platform/runtime.h"
#include "support/link_server.h"
#include "support/pump.h"

namespace {

using Link = std::shared_ptr<socket_manager>;

class SocketManager : public testing::Test {
 protected:
  // Runs after the member initialisers, so the console capture and the server already exist when
  // the runtime is reset.
  void SetUp() override { platform::resetRuntime(); }
  // Undoes settings a test has changed, such as a smaller receive buffer cap, before the next test
  // opens a link.
  void TearDown() override { resetSettings(); }

  // Without an argument the link still has a list of its own, which the tests fill through
  // link->functionList(). The hook counts into the fixture, so the fixture has to outlive the
  // link.
  Link open(std::shared_ptr<FunctionList> functionList = nullptr) {
    return socket_manager::createSocket({.host = "127.0.0.1",
                                         .port = server->port(),
                                         .onDisconnect = [this] { ++disconnects; },
                                         .functionList = std::move(functionList)});
  }

  // One frame of the test: the server, then the client's frame with the link's poll.
  void step() {
    server->poll();
    platform::runtime().step();
    // Counted after the frame, so everything dispatched within one step is recorded under the same
    // number.
    ++polls;
  }
  bool pumpUntil(const std::function<bool()>& done) {
    return support::pumpUntil(done, [this] { step(); });
  }
  // Opens the link and waits until the server has accepted it.
  support::Peer& connect() {
    // The server keeps peers whose link has ended, so a reconnect is recognised by the list
    // growing, not by it being non-empty.
    const size_t before = server->peers().size();
    link = open();
    EXPECT_TRUE(pumpUntil([&] { return server->peers().size() > before; }));
    return *server->lastPeer();
  }
  // Records the poll in which each message of the action arrives.
  void record(const std::string& action) {
    // The handler captures the fixture and not the link, so it goes on recording when its list is
    // handed to another link.
    link->functionList().set(action, [this](Json& message) {
      arrivals.push_back({json::getString(message, "action"), json::getInt(message, "n"), polls});
    });
  }

  struct Arrival {
    std::string action;
    long long n = 0;
    int poll = 0;
    bool operator==(const Arrival&) const = default;
  };

  // Builds the bytes of one message as they travel: JSON, encrypted with the key and IV from the
  // settings, then framed. Tests join several results into one sendRaw to have them arrive
  // together.
  std::string framed(const Json& message) const {
    return frame::encode(*platform::crypto::Cipher::create(settings().linkKey, settings().linkIv),
                         json::dump(message));
  }

  platform::console::Capture console;
  std::unique_ptr<support::LinkServer> server = support::LinkServer::create({.name = "game"});
  // Declared after the console and the server, so it is destroyed before them and can still log
  // and disconnect while it goes.
  Link link;
  int disconnects = 0;
  int polls = 0;
  std::vector<Arrival> arrivals;
};

}  // namespace

TEST_F(SocketManager, HandlersRegisteredRightAfterCreationSeeTheGreetingAndMessagesGoBothWays) {
  // Has to come before open(), which takes the port from the current server.
  server = support::LinkServer::create({.name = "game", .greet = true});
  link = open();
  // Set after createSocket but before the first pump. The greeting can only be dispatched by a
  // poll, so it still finds this handler, which answers from inside the dispatch.
  link->functionList().set("connected", [this](Json&) { link->send({{"action", "loginUser"}}); });
  record("login");
  server->on("loginUser", [](support::Peer& peer, const Json&) {
    peer.send({{"action", "login"}, {"resultCode", 1}, {"n", 7}});
  });
  ASSERT_TRUE(pumpUntil([this] { return !arrivals.empty(); }));
  EXPECT_EQ(arrivals[0].n, 7);
  ASSERT_EQ(server->received("loginUser").size(), 1u);
  EXPECT_EQ(server->received("loginUser")[0]["packCount"], 1);
  EXPECT_FALSE(console.contains("Unknown"));
}

TEST_F(SocketManager, FramesOfOneReadAreDispatchedInOrderInOnePoll) {
  auto& peer = connect();
  record("push");
  // One write holds all three frames, so a single read can deliver them together.
  peer.sendRaw(framed({{"action", "push"}, {"n", 1}}) + framed({{"action", "push"}, {"n", 2}}) +
               framed({{"action", "push"}, {"n", 3}}));
  ASSERT_TRUE(pumpUntil([this] { return arrivals.size() == 3; }));
  // Comparing with the poll of the first arrival demands one common poll without fixing which one
  // it is.
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(arrivals[n - 1], (Arrival{"push", n, arrivals[0].poll}));
}

TEST_F(SocketManager, AFrameSplitByteByByteIsDispatchedInThePollOfItsLastByte) {
  auto& peer = connect();
  record("connected");
  const Json message = {{"action", "connected"}, {"n", 2}};
  const size_t size = framed(message).size();
  // The cuts name size - 1 pieces of one byte, and the last byte is what remains. For a frame of
  // 60 bytes that is 59 cuts, and the loop below sees 1 to 59 bytes buffered before the sixtieth
  // completes the frame.
  peer.sendSplit(message, std::vector<size_t>(size - 1, 1));
  for (size_t arrived = 1; arrived < size; ++arrived) {
    // Pumps the link alone. A full step() would also poll the server, which would write further
    // bytes while this one is awaited.
    ASSERT_TRUE(support::pumpUntil([&] { return link->buffer().size() == arrived; }, [&] { link->poll(); }));
    ASSERT_TRUE(arrivals.empty()) << "dispatched after " << arrived << " bytes";
    server->poll();  // writes the next byte
  }
  ASSERT_TRUE(support::pumpUntil([&] { return arrivals.size() == 1; }, [&] { link->poll(); }));
  EXPECT_EQ(arrivals[0].n, 2);
  EXPECT_TRUE(link->buffer().empty());
}

TEST_F(SocketManager, EachLinkCountsItsOwnMessagesFromOne) {
  link = open();
  Json message = {{"action", "keepAlive"}};
  link->send(message);  // before the first poll, so before the connect has completed: queued
  // send() writes the count into the caller's object, even when the message is only queued.
  // Sending the same object again overwrites 1 with 2.
  EXPECT_EQ(message["packCount"], 1);
  link->send(message);
  EXPECT_EQ(message["packCount"], 2);
  ASSERT_TRUE(pumpUntil([&] { return server->lastPeer() && server->lastPeer()->received().size() == 2; }));
  // Still readable after the link closes, which lets the counts of both connections be compared at
  // the end.
  const auto& first = *server->lastPeer();
  link->closeWithoutNotice();
  auto& second = connect();  // the reconnected link
  link->send({{"action", "keepAlive"}});
  ASSERT_TRUE(pumpUntil([&] { return second.received().size() == 1; }));
  // The first message was queued while its object said 1, and arrives as 1 although the object was
  // changed to 2 before the connect completed.
  EXPECT_EQ(first.received()[0]["packCount"], 1);
  EXPECT_EQ(first.received()[1]["packCount"], 2);
  EXPECT_EQ(second.received()[0]["packCount"], 1);
}

TEST_F(SocketManager, MoreThan100000BytesOfJsonIsLongMessageModeUntilLongMessageSuccess) {
  auto& peer = connect();
  // The JSON text of {"action":"join","data":"...","packCount":N} with N of one digit.
  const auto messageOf = [](size_t textSize) {
    // Measures the text around the data, including the packCount that send() adds later. In the
    // form above that is 41 bytes, so a textSize of 1000 takes 959 letters; an x needs no escaping
    // and adds exactly one byte.
    const size_t overhead = json::dump({{"action", "join"}, {"data", ""}, {"packCount", 1}}).size();
    return Json{{"action", "join"}, {"data", std::string(textSize - overhead, 'x')}};
  };
  // Exactly at the limit is still an ordinary message; one byte more, in the next send, switches
  // the mode on.
  link->send(messageOf(socket_manager::longMessageLimit));
  EXPECT_FALSE(link->longMessage());
  link->send(messageOf(socket_manager::longMessageLimit + 1));
  EXPECT_TRUE(link->longMessage());
  // Sent while the mode is already on: the mode does not hold back further messages, and all three
  // arrive.
  link->send(messageOf(socket_manager::longMessageLimit + 1));
  ASSERT_TRUE(pumpUntil([&] { return peer.received().size() == 3; }));
  EXPECT_EQ(json::dump(peer.received()[1]).size(), socket_manager::longMessageLimit + 1);
  // Delivery alone does not end the mode; that takes the server's longMessageSuccess.
  EXPECT_TRUE(link->longMessage());

  for (int round = 0; round < 2; ++round) {  // the second arrives with nothing outstanding
    peer.send({{"action", "longMessageSuccess"}});
    ASSERT_TRUE(pumpUntil(
        [&] { return link->buffer().empty() && console.count("Unknown") == 0 && !link->longMessage(); }));
  }
  EXPECT_FALSE(console.contains("Unknown"));
}

TEST_F(SocketManager, AHandlerReplacedByAHandlerServesTheNextFrameOfTheSamePoll) {
  auto& peer = connect();
  std::vector<std::string> calls;
  link->functionList().set("a", [&](Json&) {
    calls.push_back("first");
    // Replaces the entry whose handler is running at this moment. The dispatch has to survive that
    // and look the action up again for the next frame.
    link->functionList().set("a", [&](Json&) { calls.push_back("second"); });
  });
  peer.sendRaw(framed({{"action", "a"}}) + framed({{"action", "a"}}));
  ASSERT_TRUE(pumpUntil([&] { return calls.size() == 2; }));
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST_F(SocketManager, TokensUnregisterOnlyTheirOwnHandlerAndTheLatestRegistrationWins) {
  auto& peer = connect();
  std::vector<std::string> calls;
  // The token's destruction takes the handler out. Holding it in a unique_ptr lets the test choose
  // when that happens.
  auto older = std::make_unique<HandlerToken>(
      link->functionList().bind("a", [&](Json&) { calls.push_back("older"); }));
  auto newer = std::make_unique<HandlerToken>(
      link->functionList().bind("a", [&](Json&) { calls.push_back("newer"); }));
  // Each push ends either in a call or in a log line, so the sum of both tells how many pushes
  // have been handled: 1 and 2 by calls, 3 by the logged line once both tokens are gone.
  const auto pushAndWait = [&](size_t calledOrLogged) {
    peer.send({{"action", "a"}});
    ASSERT_TRUE(
        pumpUntil([&] { return calls.size() + console.count("Unknown action: a") == calledOrLogged; }));
  };
  pushAndWait(1);
  older.reset();  // the older screen closes: the newer one keeps its handler
  pushAndWait(2);
  newer.reset();
  pushAndWait(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"newer", "newer"}));
  EXPECT_EQ(console.count("Unknown action: a"), 1u);
}

TEST_F(SocketManager, FramesThatDoNotDecodeAreDroppedBySizeAndTheLinkGoesOn) {
  auto& peer = connect();
  record("good");
  auto cipher = *platform::crypto::Cipher::create(settings().linkKey, settings().linkIv);
  // Encrypted and encoded correctly, but the JSON inside is an array, so it gets through
  // decryption and fails only because a message must be an object.
  const std::string notAnObject = platform::crypto::base64Encode(*cipher.encrypt(R"(["secret"])"));
  // Four bad frames before the good one: two texts that are no encrypted message, the array, and
  // the empty frame between two adjacent delimiters. The first is 14 bytes long, the size looked
  // for in the log below.
  peer.sendRaw("!!not base64!!" + std::string(frame::delimiter) + "c2VjcmV0" + std::string(frame::delimiter) +
               notAnObject + std::string(frame::delimiter) + std::string(frame::delimiter) +
               framed({{"action", "good"}, {"n", 5}}));
  ASSERT_TRUE(pumpUntil([&] { return !arrivals.empty(); }));
  EXPECT_EQ(arrivals[0].n, 5);
  EXPECT_EQ(console.count("Socket dropped a frame that does not decode"), 4u);
  EXPECT_TRUE(console.contains("(14 bytes)"));
  // The array's content must not reach the console even though it could be decrypted; the log line
  // gives the size only.
  EXPECT_FALSE(console.contains("secret"));
  EXPECT_FALSE(link->removed());
}

TEST_F(SocketManager, UnknownActionsAndMessagesAreLoggedWithoutTheirContent) {
  auto& peer = connect();
  const Json anonymous = {{"token", "t0k3n"}, {"email", "someone@example.org"}};
  peer.send({{"action", "nobodyListens"}, {"token", "t0k3n"}});
  peer.send(anonymous);
  // Waits for the second message's line; as frames are handled in order, the first has been logged
  // by then.
  ASSERT_TRUE(pumpUntil([&] { return console.contains("Unknown message: "); }));
  EXPECT_TRUE(console.contains("Unknown action: nobodyListens"));
  // The line gives the size of the JSON and the names of its keys, in sorted order and not in the
  // order written above, but none of their values.
  EXPECT_TRUE(console.contains("Unknown message: " + std::to_string(json::dump(anonymous).size()) +
                               " bytes, keys: email, token"));
  EXPECT_FALSE(console.contains("t0k3n"));
  EXPECT_FALSE(console.contains("someone@"));
}

TEST_F(SocketManager, AThrowingHandlerIsReportedAndTheNextFrameStillArrives) {
  auto& peer = connect();
  record("after");
  // at() throws for a key that is not there, and the exception leaves the handler.
  link->functionList().set("boom", [](Json& message) { (void)message.at("missing"); });
  // Both frames go out in one write, so the second tests that the throw does not cost the rest of
  // the read.
  peer.sendRaw(framed({{"action", "boom"}}) + framed({{"action", "after"}, {"n", 1}}));
  ASSERT_TRUE(pumpUntil([&] { return !arrivals.empty(); }));
  EXPECT_TRUE(console.contains("Runtime error in handler of boom: "));
}

TEST_F(SocketManager, AServerCloseDispatchesTheLastPushThenRemovesOnce) {
  auto& peer = connect();
  std::vector<std::string> order;
  link->functionList().set("disconnectPlayer", [&](Json&) {
    order.push_back("push");
    link->send({{"action", "reply"}});  // the link has already ended: a no-op
    link->send({{"action", "reply"}});
  });
  link->onDisconnect = [&] {
    // Notes how often the removal has been logged so far. The expected "hook:1" means that the
    // line is written before the hook runs.
    order.push_back("hook:" + std::to_string(console.count("Socket removed")));
    link.reset();  // the owner drops the link from inside its own poll
  };
  peer.send({{"action", "disconnectPlayer"}});
  peer.close();
  ASSERT_TRUE(pumpUntil([&] { return link == nullptr; }));
  EXPECT_EQ(order, (std::vector<std::string>{"push", "hook:1"}));
  // Two sends on the ended link, one line: the notice is not repeated.
  EXPECT_EQ(console.count("Socket closed, message not sent: reply"), 1u);
}

TEST_F(SocketManager, ResetAndRefusedConnectsRemoveTheLink) {
  // reset() is called on the server's Peer and not on a pointer. It breaks the connection from the
  // far side, which the link has to treat as a disconnect.
  connect().reset();
  ASSERT_TRUE(pumpUntil([&] { return link->removed(); }));
  EXPECT_EQ(disconnects, 1);
  int freePort = 0;
  {
    // Lives only long enough to be given a port. After the block nobody listens there, so the
    // connect below is refused.
    auto gone = support::LinkServer::create({.name = "gone"});
    freePort = gone->port();
  }
  link = socket_manager::createSocket(
      {.host = "127.0.0.1", .port = freePort, .onDisconnect = [&] { ++disconnects; }});
  link->send({{"action", "requestAssets"}});
  ASSERT_TRUE(pumpUntil([&] { return link->removed(); }));
  // Polling and removing a link that is already removed changes nothing: the totals below stay at
  // one hook call and one log line for each of the two links.
  link->poll();
  link->remove();
  EXPECT_EQ(disconnects, 2);
  EXPECT_EQ(console.count("Socket removed"), 2u);
  EXPECT_TRUE(console.contains("connect failed"));
}

TEST_F(SocketManager, ACloseWithoutNoticeIsSilentAndLeavesThePollIdle) {
  auto& peer = connect();
  record("push");
  link->closeWithoutNotice();
  ASSERT_TRUE(pumpUntil([&] { return !peer.open(); }));
  peer.send({{"action", "push"}});
  // Gives a stray message or a late hook call 20 steps to show itself before the checks that
  // nothing happened.
  for (int i = 0; i < 20; ++i) step();
  EXPECT_TRUE(arrivals.empty());
  EXPECT_EQ(disconnects, 0);
  EXPECT_FALSE(console.contains("Socket removed"));
}

TEST_F(SocketManager, BytesPastTheBufferCapWithoutADelimiterCloseTheLink) {
  // Lowered before the link is opened, so that 1001 bytes are one too many.
  settings().receiveBufferCap = 1000;
  auto& peer = connect();
  peer.sendRaw(std::string(1001, 'A'));
  ASSERT_TRUE(pumpUntil([&] { return link->removed(); }));
  EXPECT_TRUE(console.contains("Socket buffer over its limit: 1001 bytes without a frame delimiter"));
  EXPECT_EQ(disconnects, 1);
}

TEST_F(SocketManager, AHandedOverHandlerMapServesTheNewLink) {
  auto& first = connect();
  record("push");
  // Shares ownership of the list, so the handlers live on when the old link is closed and
  // replaced.
  const auto handlers = link->sharedFunctionList();
  link->closeWithoutNotice();
  link = open(handlers);
  ASSERT_TRUE(pumpUntil([&] { return server->peers().size() == 2; }));
  auto& second = *server->lastPeer();
  // The data alone is as long as the limit, so the whole JSON exceeds it and puts the new link
  // into long message mode.
  link->send(Json{{"action", "big"}, {"data", std::string(socket_manager::longMessageLimit, 'x')}});
  second.send({{"action", "longMessageSuccess"}});
  second.send({{"action", "push"}, {"n", 9}});
  ASSERT_TRUE(pumpUntil([&] { return !arrivals.empty(); }));
  EXPECT_EQ(arrivals[0].n, 9);
  // The reply has to end the mode of the new link, although the list it was dispatched through
  // began with the old one.
  EXPECT_FALSE(link->longMessage());
  ASSERT_TRUE(pumpUntil([&] { return second.received().size() == 1; }));
  EXPECT_TRUE(first.received().empty());
}

TEST_F(SocketManager, AHandlerThatRemovesOrClosesItsLinkEndsTheReadAndTheRestIsDropped) {
  for (const bool quietly : {false, true}) {
    SCOPED_TRACE(quietly ? "closed quietly" : "removed");
    auto& peer = connect();
    record("push");
    link->functionList().set("logout", [this, quietly](Json&) {
      if (quietly)
        link->closeWithoutNotice();
      else
        link->remove();
    });
    // Four frames in one write: the first is recorded, the second ends the link, and the last two
    // are the "2 received frames dropped" of the log line.
    peer.sendRaw(framed({{"action", "push"}, {"n", 1}}) + framed({{"action", "logout"}}) +
                 framed({{"action", "push"}, {"n", 2}}) + framed({{"action", "push"}, {"n", 3}}));
    ASSERT_TRUE(pumpUntil([&] { return link->closed(); }));
    // Five more steps show that the dropped frames do not turn up later.
    for (int i = 0; i < 5; ++i) step();
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(arrivals[0].n, 1);
    EXPECT_EQ(console.count("Socket closed: 2 received frames dropped"), 1u);
    // The next round counts arrivals and log lines from zero again.
    arrivals.clear();
    console.clear();
  }
}
