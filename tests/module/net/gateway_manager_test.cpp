/*
 * Checks the way from the boot through the gateway to the game server. The gateway answers
 * getServerData with the server records and the device's last server, the client sends loginUser
 * to that server, and the reply decides between the world, the registration, a popup, a box or the
 * server list. Tests script the servers' replies before booting, then step frames until the
 * recorder shows the result. Later tests push status changes, lose or repeat the gateway link, and
 * check the language and text helpers without any server.
 */
#include "module/net/gateway_manager.h"

#include <gtest/gtest.h>

#include "data/data.h"
#include "module/assets/loadsave.h"
#include "module/net/client.h"
#include "module/net/socket_manager.h"
#include "platform/runtime.h"
#include "support/harness.h"
#include "support/hook_recorder.h"

namespace {

using support::Peer;

// Setup stops short of booting, unlike a fixture that starts in the world: a test first has to
// replace the replies it cares about, since the login follows the boot by itself.
class Gateway : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.ready());
    platform::os::setUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  // The opener holds a pointer to this fixture and must not outlive it.
  void TearDown() override { platform::os::setUrlOpener({}); }

  support::LinkServer& gateway() { return h.servers().gateway(); }
  support::LinkServer& game() { return h.servers().game(); }

  // The reply is copied into the handler, which runs frames later, when the parameter is long
  // gone. Calling this again during a test changes the answer for later logins.
  void answerLogin(Json reply) {
    game().on("loginUser", [reply](Peer& peer, const Json&) { peer.send(reply); });
  }
  // Names the last server freely. An id without a record, such as XYZ99, stops the client at the
  // server list before any login, which also leaves the gateway link open for tests that push over
  // it.
  void answerServerData(const std::string& lastServerId) {
    gateway().on("getServerData", [this, lastServerId](Peer& peer, const Json&) {
      peer.send({{"action", "getServerData"},
                 {"serverData", h.servers().serverData()},
                 {"lastServerId", lastServerId},
                 {"startRegister", false}});
    });
  }
  // A failed boot ends the check at once and does not wait for a condition that cannot come true.
  bool bootUntil(const std::function<bool()>& done) { return h.boot() && h.runUntil(done); }
  bool loginSent() { return !game().received("loginUser").empty(); }
  // Asks the server's side of the link, which learns of the close only after the client has let
  // go, hence the wait. Links count from 0 in the order they were made, and at() throws for one
  // that does not exist.
  bool gatewayClosed(size_t link) {
    return h.settle([&] { return !gateway().peers().at(link)->open(); });
  }

  support::Harness h;
  support::HookRecorder hooks;
  std::vector<std::string> opened;
};

// Follows a plain login to its end: the request carries the device and server, the gateway link is
// dropped, and a forcedDisconnect flag left over from before is cleared. A flag that survived
// would send a later ordinary loss through the gateway.
TEST_F(Gateway, ResultOneClosesTheGatewayAndStartsTheWorld) {
  data().forcedDisconnect = true;  // left from a logout the server forced
  ASSERT_TRUE(bootUntil([&] { return hooks.count("roadChoice") == 1; }));
  const Json request = game().received("loginUser").at(0);
  EXPECT_EQ(request["serverId"], "LIV01");
  EXPECT_EQ(request["deviceId"], data().deviceName());
  EXPECT_EQ(request["ver"], 1.03);
  EXPECT_EQ(request["platform"], "linux");
  EXPECT_EQ(gateway().received("getServerData").at(0)["presetLanguage"], "EN-US");
  EXPECT_EQ(gateway_manager::socket(), nullptr);
  EXPECT_TRUE(gatewayClosed(0));
  EXPECT_EQ(data().currentServerId, "LIV01");
  EXPECT_FALSE(data().forcedDisconnect);
  EXPECT_EQ(hooks.count("removeHud"), 1);
}

// Code 0 means that the device has no player yet. The gateway link must stay open here, because
// the registration is sent over it, and the game server gets no join.
TEST_F(Gateway, ResultZeroOpensTheRegistrationWithTheGatewayLink) {
  answerLogin({{"action", "login"}, {"resultCode", 0}});
  ASSERT_TRUE(bootUntil([&] { return !hooks.opened("register").empty(); }));
  EXPECT_EQ(data().infoBox, nullptr);
  ASSERT_EQ(hooks.registerLinks.size(), 1u);
  EXPECT_EQ(hooks.registerLinks[0], gateway_manager::socket());
  EXPECT_TRUE(game().received("join").empty());
}

// The texts follow the language in the reply, not the one on this device, and the platform is put
// in capitals: android becomes ANDROID.
TEST_F(Gateway, ResultTwoOffersToLogOutTheOtherDeviceInItsLanguage) {
  answerLogin({{"action", "login"},
               {"resultCode", 2},
               {"platform", "android"},
               {"language", "DE"},
               {"serverId", "LIV01"},
               {"userId", 7}});
  ASSERT_TRUE(bootUntil([&] { return !hooks.popups.empty(); }));
  const hooks::PopupOptions& popup = hooks.popups[0];
  EXPECT_EQ(popup.title, "BEREITS EINGELOGGT?");
  EXPECT_EQ(popup.message,
            "Du bist bereits auf ANDROID angemeldet. Wenn du dich hier anmeldest, erfolgt auf dem anderen "
            "Gerät automatisch eine Abmeldung.");
  EXPECT_EQ(popup.centerButtonText, "EINLOGGEN");
  EXPECT_TRUE(popup.preventRemove);
  EXPECT_EQ(popup.height, 96);
  EXPECT_EQ(popup.displayedLinesNum, 5);
  EXPECT_EQ(popup.messageAdjustY, -1);
  ASSERT_NE(hooks.box(), nullptr);  // the popup stands over the status box

  // The button removes the popup and sends disconnectPlayer to the game server. The login script
  // still answers 2, so a second loginUser would only bring the popup back; the way into the world
  // has to come from the logout's answer.
  popup.centerButtonFunction();
  EXPECT_TRUE(hooks.opened("popup")[0]->removed);
  ASSERT_TRUE(h.runUntil([&] { return hooks.count("roadChoice") == 1; }));
  const Json logout = game().received("disconnectPlayer").at(0);
  EXPECT_EQ(logout["serverId"], "LIV01");
  EXPECT_EQ(logout["deviceId"], data().deviceName());
}

// A client that is too old gets no further: the button opens the store page each time it is
// pressed, and the popup stays.
TEST_F(Gateway, ResultMinusOneKeepsTheUpdatePopupForGood) {
  answerLogin({{"action", "login"}, {"resultCode", -1}});
  ASSERT_TRUE(bootUntil([&] { return !hooks.popups.empty(); }));
  const hooks::PopupOptions& popup = hooks.popups[0];
  EXPECT_EQ(popup.title, "UPDATE AVAILABLE!");
  EXPECT_EQ(popup.message, "A new version is available! Please update your game.");
  EXPECT_EQ(popup.centerButtonText, "UPDATE NOW");
  EXPECT_TRUE(popup.preventRemove);
  EXPECT_TRUE(popup.preventTouchBlocker);
  EXPECT_EQ(data().infoBox, nullptr);
  popup.centerButtonFunction();
  popup.centerButtonFunction();
  EXPECT_EQ(opened,
            (std::vector<std::string>{"http://localhost/store/desktop", "http://localhost/store/desktop"}));
  EXPECT_FALSE(hooks.opened("popup")[0]->removed);
}

// A full server answers with an action of its own and not with a result code. The player must
// choose another server, so the list cannot be closed, and it brings a background as no world
// stands behind it.
TEST_F(Gateway, ServerFullOpensTheServerListThatCannotBeClosed) {
  game().on("loginUser", [](Peer& peer, const Json&) { peer.send({{"action", "serverFull"}}); });
  ASSERT_TRUE(bootUntil([&] { return !hooks.serverLists.empty(); }));
  EXPECT_EQ(hooks.serverLists[0].mode, "connect");
  EXPECT_TRUE(hooks.serverLists[0].hasBackground);
  EXPECT_TRUE(hooks.serverLists[0].preventClose);
  EXPECT_EQ(data().infoBox, nullptr);
}

// Code 5 stands for any code the client does not know. It must not leave the player stuck, so the
// box offers another login.
TEST_F(Gateway, AnUnknownResultLeavesABoxThatLogsInAgain) {
  answerLogin({{"action", "login"}, {"resultCode", 5}});
  ASSERT_TRUE(bootUntil([&] { return hooks.box() && hooks.box()->options.modus == "reconnect"; }));
  EXPECT_EQ(hooks.box()->options.text, "SERVER CONNECTION ERROR");
  // The script changes before the button is pressed, so the second login succeeds. Two requests in
  // all show that the button sent exactly one.
  answerLogin({{"action", "login"}, {"resultCode", 1}});
  hooks.box()->options.buttonCallback();
  ASSERT_TRUE(h.runUntil([&] { return hooks.count("roadChoice") == 1; }));
  EXPECT_EQ(game().received("loginUser").size(), 2u);
}

TEST_F(Gateway, AKnownDeviceWhoseServerHasNoRecordGetsTheServerList) {
  answerServerData("XYZ99");
  ASSERT_TRUE(bootUntil([&] { return !hooks.serverLists.empty(); }));
  EXPECT_TRUE(hooks.serverLists[0].preventClose);
  EXPECT_TRUE(hooks.serverLists[0].hasBackground);
  // Gives a login sent by mistake time to reach the server before its absence is checked.
  h.runFrames(10);
  EXPECT_FALSE(loginSent());
  EXPECT_EQ(data().lastServerId, "XYZ99");
}

TEST_F(Gateway, ConnectingToAServerWithoutARecordEndsInABoxThatAsksTheGatewayAgain) {
  ASSERT_TRUE(bootUntil([&] { return !gateway().received("getServerData").empty(); }));
  // Lets the boot's own login go out first; changing lastServerId earlier could alter the boot
  // instead of the call being tested.
  h.runUntil([&] { return loginSent(); });
  data().lastServerId = "XYZ99";
  gateway_manager::connectToServer();
  ASSERT_NE(hooks.box(), nullptr);
  EXPECT_EQ(hooks.box()->options.modus, "reconnect");
  hooks.box()->options.buttonCallback();
  EXPECT_EQ(hooks.box()->options.text, "CONNECTING");
  // The second request shows that the button fetches the records anew and does not retry with the
  // ones that lacked this server.
  EXPECT_TRUE(h.runUntil([&] { return gateway().received("getServerData").size() == 2; }));
}

// A device the servers do not know goes from the register panel to the world. The test plays the
// panel's part by sending registerUser over the link that was handed to it.
TEST(GatewayRegistration, ANewDeviceRegistersAndLogsIn) {
  support::Harness fresh({.knownDevices = false});
  support::HookRecorder recorder;
  ASSERT_TRUE(fresh.ready());
  ASSERT_TRUE(fresh.boot());
  ASSERT_TRUE(fresh.runUntil([&] { return !recorder.opened("register").empty(); }));
  EXPECT_EQ(data().lastServerId, "LIV01");  // the preferred server
  ASSERT_EQ(recorder.registerLinks.size(), 1u);
  Json request = {{"action", "registerUser"}, {"deviceId", data().deviceName()}};
  recorder.registerLinks[0]->send(request);
  ASSERT_TRUE(fresh.runUntil([&] { return recorder.count("roadChoice") == 1; }));
  EXPECT_TRUE(recorder.opened("register")[0]->removed);
  EXPECT_TRUE(data().onRegister);
  // A missing or unreadable table becomes a JSON null, which differs from the expected object, so
  // the check fails with a message instead of throwing.
  EXPECT_EQ(loadsave::loadTable("onRegister.json").value_or(nullptr), Json({{"onRegister", true}}));
  EXPECT_NE(data().afterRegisterGroup.get(), nullptr);
  EXPECT_EQ(data().afterRegisterBackground->path, "menu/register/background.png");
}

// The button does not reuse the link that brought the block: the first one is closed and a second
// one opened.
TEST_F(Gateway, BlockedShowsRestrictedAccessAndItsButtonOpensTheGatewayAgain) {
  answerServerData("XYZ99");  // keeps the gateway link open
  ASSERT_TRUE(bootUntil([&] { return !hooks.serverLists.empty(); }));
  gateway().pushAll({{"action", "blocked"}});
  ASSERT_TRUE(h.runUntil([&] { return hooks.box() && hooks.box()->options.text == "RESTRICTED ACCESS!"; }));
  EXPECT_EQ(hooks.box()->options.modus, "reconnect");
  EXPECT_EQ(hooks.box()->options.textLower, "");
  EXPECT_EQ(hooks.box()->options.textLower3, "Please try again later.");
  hooks.box()->options.buttonCallback();
  EXPECT_EQ(data().infoBox, nullptr);
  EXPECT_TRUE(h.runUntil([&] { return gateway().peers().size() == 2; }));
  EXPECT_TRUE(gatewayClosed(0));
}

// A record for an unknown server, LIV02, adds a row, so the open list is built again. Changes to
// known servers are written into the stored records and reported through hooks, leaving the list's
// recall count at 1.
TEST_F(Gateway, StatusPushesKeepTheListCurrent) {
  answerServerData("XYZ99");
  ASSERT_TRUE(bootUntil([&] { return !hooks.serverLists.empty(); }));
  const auto panel = hooks.opened("serverList")[0];

  Json record = h.servers().serverData()["LIV01"];
  record["serverId"] = "LIV02";
  gateway().pushAll({{"action", "serverStatusUpdate"}, {"serverData", record}});
  ASSERT_TRUE(h.runUntil([&] { return json::find(data().serverData, "LIV02") != nullptr; }));
  EXPECT_EQ(panel->recalls, 1);

  record["status"] = "offline";
  gateway().pushAll({{"action", "serverStatusUpdate"}, {"serverData", record}});
  // Two shapes of the same push: the one before carries a whole record, this one only an id and a
  // status. Both must reach the stored record.
  gateway().pushAll({{"action", "serverStatusUpdate"}, {"serverId", "LIV01"}, {"serverStatus", "offline"}});
  gateway().pushAll({{"action", "updateServerUserCount"}, {"serverId", "LIV01"}, {"userCount", 99}});
  gateway().pushAll({{"action", "updateServerUserCount"}, {"serverId", "NONE1"}, {"userCount", 5}});
  gateway().pushAll({{"action", "serverTimeUpdate"}, {"timeTable", Json::object()}});
  // The time update was pushed last and one link keeps its order, so once it is seen the four
  // pushes before it have been handled too.
  ASSERT_TRUE(h.runUntil([&] { return hooks.count("onServerTimeUpdate") == 1; }));
  EXPECT_EQ(panel->recalls, 1);
  EXPECT_EQ(data().serverData["LIV02"]["status"], "offline");
  EXPECT_EQ(data().serverData["LIV01"]["status"], "offline");
  EXPECT_EQ(data().serverData["LIV01"]["userCount"], 99);
  // A user count for an unknown server must not create a half-empty record, and it is not reported
  // either: two counts were pushed and one call is expected.
  EXPECT_EQ(json::find(data().serverData, "NONE1"), nullptr);
  EXPECT_EQ(hooks.count("onServerStatusUpdate"), 3);
  EXPECT_EQ(hooks.count("onUserCountUpdate"), 1);
}

TEST_F(Gateway, RepeatedConnectsKeepOneLinkAndOneResumeListener) {
  answerServerData("XYZ99");
  ASSERT_TRUE(bootUntil([&] { return !hooks.serverLists.empty(); }));
  gateway_manager::connect();
  gateway_manager::connect();
  // The boot's link and one for each of the two calls. Each connect closes the link before it, so
  // just the third is still open.
  ASSERT_TRUE(h.runUntil([&] { return gateway().peers().size() == 3; }));
  EXPECT_TRUE(gatewayClosed(0));
  EXPECT_TRUE(gatewayClosed(1));

  // A resume makes the current link open again once when it is lost.
  platform::runtime().dispatchSystem(platform::SystemEventType::ApplicationSuspend);
  platform::runtime().dispatchSystem(platform::SystemEventType::ApplicationResume);
  gateway().peers().at(2)->close();
  ASSERT_TRUE(h.runUntil([&] { return gateway().peers().size() == 4; }));
  // Leaves time for a surplus link to show up before the total is checked again.
  h.runFrames(5);
  EXPECT_EQ(gateway().peers().size(), 4u);
  EXPECT_EQ(hooks.box()->options.text, "CONNECTING");  // still the boot's, under the server list

  // Lost again without a resume: a box the player can act on.
  gateway().peers().at(3)->close();
  // The resume covered one loss only. This one finds nothing left to use and ends in a box, and
  // the manager has given up its socket.
  ASSERT_TRUE(h.runUntil([&] { return hooks.box()->options.modus == "reconnect"; }));
  EXPECT_EQ(gateway_manager::socket(), nullptr);
  hooks.box()->options.buttonCallback();
  EXPECT_EQ(hooks.box()->options.text, "CONNECTING");
  EXPECT_TRUE(h.runUntil([&] { return gateway().peers().size() == 5; }));
}

// Swaps the device's facts for a German locale in Austria. The two values differ in case on
// purpose: the country is sent as at, the language as DE.
TEST(GatewayServerData, NamesTheDeviceAndTheLocalesCountryInLowerCase) {
  support::Harness h({.facts = {.localeLanguage = "de", .country = "AT"}});
  ASSERT_TRUE(h.ready());
  ASSERT_TRUE(h.boot());
  ASSERT_TRUE(h.runUntil([&] { return !h.servers().gateway().received("getServerData").empty(); }));
  const Json request = h.servers().gateway().received("getServerData").at(0);
  ASSERT_FALSE(data().deviceId.empty());
  EXPECT_EQ(request["deviceId"], data().deviceId + "-linux");
  EXPECT_EQ(request["country"], "at");
  EXPECT_EQ(request["presetLanguage"], "DE");
}

// An identifier in another language beats the interface language: de with fr_fr gives FR. An
// English one gives way: Deutsch with en_us gives DE, and en with en_gb falls through to the
// locale language, where pt becomes PT-PT. An unknown identifier such as xx is passed over, and
// with nothing set the result is EN-US.
TEST(PresetLanguage, TheLocaleIdentifierWinsAndTheLocaleLanguageCountsLast) {
  struct Case {
    std::string ui, identifier, language, expected;
  };
  const Case cases[] = {
      {"de", "fr_fr", "", "FR"},      {"Deutsch", "en_us", "en", "DE"},
      {"en", "en_gb", "pt", "PT-PT"}, {"Português", "pt_br", "", "PT-BR"},
      {"", "", "", "EN-US"},          {"TÜRKÇE", "", "", "TR"},
      {"en", "xx", "ru", "RU"},       {"sv", "", "de", "SV"},
  };
  for (const Case& c : cases) {
    platform::os::Facts facts;
    facts.uiLanguage = c.ui;
    facts.localeIdentifier = c.identifier;
    facts.localeLanguage = c.language;
    EXPECT_EQ(gateway_manager::presetLanguage(facts), c.expected) << c.ui << " " << c.identifier;
  }
}

// Each language must have its placeholder replaced, so the test looks for the platform in capitals
// and for no leftover mark.
TEST(AlreadyLoggedIn, EveryLanguageNamesThePlatformAndUnknownOnesFallBackToEnglish) {
  for (const char* language :
       {"EN-US", "DE", "ES", "FR", "IT", "NL", "PT-PT", "PT-BR", "RU", "SV", "PL", "TR"}) {
    const auto texts = gateway_manager::alreadyLoggedIn(language, "ios");
    EXPECT_NE(texts.message.find("IOS"), std::string::npos) << language;
    EXPECT_EQ(texts.message.find("<platform>"), std::string::npos) << language;
  }
  EXPECT_EQ(gateway_manager::alreadyLoggedIn("XX", "win32").title, "ALREADY LOGGED IN?");
  EXPECT_EQ(gateway_manager::alreadyLoggedIn("TR", "android").button, "GİRİŞ YAP");
  // The platform name comes from the login reply, so its length is not under the client's control.
  // A million characters are cut to 40 followed by dots, which keeps the whole message under 200
  // bytes.
  const auto huge = gateway_manager::alreadyLoggedIn("EN-US", std::string(1'000'000, 'x'));
  EXPECT_NE(huge.message.find("on " + std::string(40, 'X') + "...."), std::string::npos);
  EXPECT_LT(huge.message.size(), 200u);
}

}  // namespace
