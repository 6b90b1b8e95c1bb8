// The real link against the scripted servers of a first start.
#include <gtest/gtest.h>

#include "module/net/socket_manager.h"
#include "platform/console.h"
#include "platform/http.h"
#include "platform/runtime.h"
#include "support/pump.h"
#include "support/test_servers.h"

namespace {

using support::TestServers;

// Runs the real socket against local scripted servers. Neither side advances by itself: pumpUntil
// polls the servers and steps the client runtime in turn until its condition holds, so everything
// that waits for an answer has to go through it.
class FirstStart : public testing::Test {
 protected:
  // The servers are already running at this point, since they are started by a member initializer
  // and members are built before SetUp is called.
  void SetUp() override { platform::resetRuntime(); }

  std::unique_ptr<TestServers> start(support::TestServerOptions options = {}) {
    auto started = TestServers::start(std::move(options));
    EXPECT_TRUE(started);
    return started;
  }
  std::shared_ptr<socket_manager> open(int port) {
    return socket_manager::createSocket({.host = "127.0.0.1", .port = port});
  }
  // Sends the request once the link is up and waits for the answer of that action.
  Json ask(socket_manager& link, Json request, const std::string& answer) {
    std::optional<Json> reply;
    // The handler is set before the request goes out, so the answer cannot come in unheard.
    link.functionList().set(answer, [&](Json& message) { reply = std::move(message); });
    link.send(std::move(request));
    EXPECT_TRUE(pumpUntil([&] { return reply.has_value(); })) << "no " << answer;
    // If no answer came, the caller gets an empty object. Its own checks then fail on missing
    // fields instead of reading an empty optional.
    return reply.value_or(Json::object());
  }
  void waitForGreeting(socket_manager& link) {
    bool greeted = false;
    // Has to be set before the link is pumped for the first time, or the greeting could pass
    // without a handler. Call this directly after opening the link.
    link.functionList().set("connected", [&](Json&) { greeted = true; });
    ASSERT_TRUE(pumpUntil([&] { return greeted; }));
  }
  bool pumpUntil(const std::function<bool()>& done) {
    return support::pumpUntil(done, [this] {
      servers->poll();
      platform::runtime().step();
    });
  }

  // Declared before the servers, so what is logged during their start is captured too.
  platform::console::Capture console;
  std::unique_ptr<TestServers> servers = start();
  const std::string device = "3f1c2a9e-linux";
};

TEST_F(FirstStart, ANewDeviceRegistersLogsInJoinsAndTicks) {
  auto gateway = open(servers->gateway().port());
  waitForGreeting(*gateway);
  // The device is not known yet, so the answer asks for a registration and names the preferred
  // server.
  Json list = ask(*gateway, {{"action", "getServerData"}, {"deviceId", device}}, "getServerData");
  EXPECT_TRUE(json::getBool(list, "startRegister"));
  EXPECT_EQ(json::getString(list, "preferedServerId"), TestServers::liveServerId);
  const Json servers_ = json::getObject(list, "serverData");
  ASSERT_TRUE(json::has(servers_, TestServers::devServerId));
  const Json live = json::getObject(servers_, TestServers::liveServerId);

  ask(*gateway, {{"action", "registerUser"}, {"deviceId", device}, {"termsAccepted", true}}, "registerUser");
  EXPECT_TRUE(servers->knowsDevice(device));
  // This close has to stay silent, because the test ends by checking that no line about a removed
  // socket was logged.
  gateway->closeWithoutNotice();

  // Host and port are taken from the gateway's answer and not from the fixture, so a wrong entry
  // in the server list would fail here.
  auto game = socket_manager::createSocket(
      {.host = json::getString(live, "host"), .port = static_cast<int>(json::getInt(live, "port"))});
  waitForGreeting(*game);
  // The login succeeds because the gateway registered the device a moment ago; the servers share
  // what they know of it.
  const Json login = ask(*game, {{"action", "loginUser"}, {"deviceId", device}, {"ver", 1.03}}, "login");
  EXPECT_EQ(json::getInt(login, "resultCode"), 1);

  Json held = Json::object();  // a fresh client holds version 1 of every table
  for (const auto& table : support::World::storedTables()) held[table] = 1;
  const Json join = ask(*game, {{"action", "join"}, {"deviceId", device}, {"assetsVersions", held}}, "join");
  const Json gameData = json::getObject(join, "gameData");
  // Every table held at version 1 must come back with its data and with the servers' current
  // version.
  for (const auto& table : support::World::storedTables()) {
    SCOPED_TRACE(table);
    EXPECT_TRUE(json::has(gameData, table));
    EXPECT_EQ(json::getInt(json::getObject(gameData, "assetVersions"), table), support::World::tableVersion);
  }
  EXPECT_EQ(json::getString(json::getObject(json::getObject(join, "userData"), "misc"), "user_name"),
            "Tester");

  servers->setServerTime(1767297600);  // 20:00
  // The tick has to carry the time set just above, both as the whole clock object and as hour 20.
  const Json tick = ask(*game, {{"action", "keepAlive"}, {"space", "world"}}, "keepAlive");
  EXPECT_EQ(json::getObject(tick, "currentTime"), support::serverTime(1767297600));
  EXPECT_EQ(json::getInt(json::getObject(tick, "currentTime"), "h"), 20);

  auto assets = open(servers->assetLive().port());  // no greeting: it asks at once
  const Json needed =
      ask(*assets, {{"action", "requestAssets"}, {"deviceId", device}}, "requestAssetsResponse");
  EXPECT_EQ(json::getString(needed, "uniqueToken"), TestServers::downloadToken);
  // A client that holds nothing gets the starter packs.
  EXPECT_EQ(json::getObject(needed, "neededAssets")["actor"], "starterpack");

  EXPECT_EQ(servers->game().received("join").size(), 1u);
  EXPECT_FALSE(console.contains("Unknown"));
  EXPECT_FALSE(console.contains("Socket removed"));
}

TEST_F(FirstStart, AJoinSendsOnlyTheTablesTheClientHoldsOlder) {
  auto game = open(servers->game().port());
  Json held = Json::object();
  // All tables are held at the current version and then one is set back to 1, so catalogEvo is the
  // only stored table that is out of date.
  for (const auto& table : support::World::storedTables()) held[table] = support::World::tableVersion;
  held["catalogEvo"] = 1;
  const Json join = ask(*game, {{"action", "join"}, {"assetsVersions", held}}, "join");
  const Json gameData = json::getObject(join, "gameData");
  EXPECT_TRUE(json::has(gameData, "catalogEvo"));
  EXPECT_FALSE(json::has(gameData, "mapList"));
  // The versions list names just the renewed table, though the collision map is sent along with
  // it.
  EXPECT_EQ(json::getObject(gameData, "assetVersions").size(), 1u);
  EXPECT_TRUE(json::has(gameData, "collisionMap"));
}

TEST_F(FirstStart, AKnownDeviceGoesStraightToItsServerAndOnlyTheTestCodeLogsADeviceIn) {
  auto gateway = open(servers->gateway().port());
  // Asks for the device login first; the code is then sent in a second step.
  ask(*gateway, {{"action", "loginDevice"}, {"deviceId", device}, {"email", "player@example.org"}},
      "loginDevice");
  bool completed = false;
  std::string refusal;
  // Set by hand instead of through ask, because the same action answers twice here. A refusal
  // carries a result_msg, and a success is recognised by having none.
  gateway->functionList().set("loginCompleteDevice", [&](Json& reply) {
    refusal = json::getString(reply, "result_msg");
    completed = refusal.empty();
  });
  gateway->send({{"action", "loginCompleteDevice"}, {"deviceId", device}, {"token", "000000"}});
  // Waits for this exact refusal, after which the device must still be unknown. A wrong code must
  // not register it.
  ASSERT_TRUE(pumpUntil([&] { return refusal == "token_wrong"; }));
  EXPECT_FALSE(servers->knowsDevice(device));
  gateway->send(
      {{"action", "loginCompleteDevice"}, {"deviceId", device}, {"token", TestServers::verificationCode}});
  ASSERT_TRUE(pumpUntil([&] { return completed; }));
  const Json list = ask(*gateway, {{"action", "getServerData"}, {"deviceId", device}}, "getServerData");
  // The default is true, so an answer that lacks the field fails the check as well.
  EXPECT_FALSE(json::getBool(list, "startRegister", true));
  EXPECT_EQ(json::getString(list, "lastServerId"), TestServers::liveServerId);

  auto game = open(servers->game().port());
  // A device that never registered is answered with code 0, where a known one gets 1.
  const Json login = ask(*game, {{"action", "loginUser"}, {"deviceId", "never-seen-linux"}}, "login");
  EXPECT_EQ(json::getInt(login, "resultCode"), 0);
}

TEST_F(FirstStart, WithKnownDevicesEveryDeviceLogsIn) {
  // The new set is started before the assignment lets the old one go. Ports differ from set to
  // set, so links have to be opened after this line.
  servers = start({.knownDevices = true});
  auto game = open(servers->game().port());
  EXPECT_EQ(json::getInt(ask(*game, {{"action", "loginUser"}, {"deviceId", device}}, "login"), "resultCode"),
            1);
  // Opening the connection is all that is asked of the probe port; any data that poll might read
  // is thrown away.
  auto probe = platform::TcpClient::connect("127.0.0.1", servers->probePort(), 0, 10000);
  std::string ignored;
  EXPECT_TRUE(pumpUntil([&] { return probe.poll(0, ignored) == platform::TcpState::Open; }));
}

TEST_F(FirstStart, TheFileServerAnswersOverHttpsWithItsCertificateAndWantsTheToken) {
  servers->addDownload("item", R"({"1": []})");
  // The client is given the file server's own certificate as its authority, so that the HTTPS
  // connection can be verified.
  platform::HttpClient http({.caFile = servers->files().certificateFile().string()});
  std::map<std::string, platform::HttpEvent> ended;
  // The callback runs after fetch has returned, so it keeps copies of the name and token. Results
  // are filed as name/token, for example "item/wrong", which keeps the two requests for the same
  // file apart.
  const auto fetch = [&](std::string name, std::string token) {
    http.get({.url = servers->files().url("/data"),
              .headers = {{"unique-token", token}, {"asset-type", "item"}, {"file-name", name}},
              .onEvent = [&ended, name, token](const platform::HttpEvent& event) {
                // Other phases of a request are ignored, so the size of the map is the number of
                // finished requests.
                if (event.phase == platform::HttpPhase::ended) ended[name + "/" + token] = event;
              }});
  };
  const std::string token(TestServers::downloadToken);
  fetch("item", "wrong");
  fetch("item", token);
  fetch("missing", token);
  // All three requests are under way together. This HTTP client is a local object that the
  // fixture's own pump does not poll, so the loop polls it here next to the servers.
  ASSERT_TRUE(support::pumpUntil([&] { return ended.size() == 3; },
                                 [&] {
                                   servers->poll();
                                   http.poll();
                                 }));
  // The file exists, so the 403 comes from the token alone. With the right token a file that does
  // not exist gives 404.
  EXPECT_EQ(ended["item/wrong"].status, 403);
  EXPECT_EQ(ended["item/" + token].status, 200);
  EXPECT_EQ(ended["item/" + token].body, R"({"1": []})");
  EXPECT_EQ(ended["missing/" + token].status, 404);
  EXPECT_FALSE(ended["item/" + token].isError) << ended["item/" + token].error;
}

}  // namespace
