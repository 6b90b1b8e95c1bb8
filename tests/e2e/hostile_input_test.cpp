// The real client against servers that misbehave on purpose: what they send
// is refused or bounded where it enters, and the road goes on.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/settings.h"
#include "data/data.h"
#include "menu/register/pannel_server_list.h"
#include "menu/register/register_slots.h"
#include "menu/register/server_box.h"
#include "module/gui/class_popup.h"
#include "module/gui/toolkit_slots.h"
#include "module/net/gateway_manager.h"
#include "module/net/socket_manager.h"
#include "platform/files.h"
#include "platform/utf8.h"
#include "support/harness.h"
#include "support/world_assets.h"

namespace {

using support::Peer;

// A frame of the link's own format around any JSON text, well formed or not.
std::string frameOf(std::string_view jsonText) {
  // The client's own link settings are used, so the frame gets through decryption and its text
  // reaches the parser. The text is not checked here, and a cipher that cannot be made gives an
  // empty frame.
  const auto cipher = platform::crypto::Cipher::create(settings().linkKey, settings().linkIv);
  return cipher ? frame::encode(*cipher, jsonText) : std::string();
}

// Arrays nested `depth` deep.
std::string nested(int depth) {
  // For example, nested(3) gives [[[]]]. The brackets balance, so depth is the only unusual thing
  // about the text.
  return std::string(depth, '[') + std::string(depth, ']');
}

// The servers are ready after SetUp but the client has not booted, so a test can put its own
// handlers in place before the first request comes.
class HostileServers : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.ready());
    h.useWorldEntry();
  }
  support::TestServers& servers() { return h.servers(); }

  support::Harness h;
};

TEST_F(HostileServers, DeeplyNestedFramesAreDroppedAndTheRoadGoesOn) {
  constexpr int depth = 200000;
  // Each handler sends the deep frame first and a proper answer right after it on the same
  // connection. The client gets further only if it drops the first and still reads the second.
  servers().gateway().on("getServerData", [this](Peer& peer, const Json&) {
    peer.sendRaw(frameOf(R"({"action":"getServerData","serverData":{"LIV01":)" + nested(depth) + "}}"));
    peer.send(
        {{"action", "getServerData"}, {"serverData", servers().serverData()}, {"lastServerId", "LIV01"}});
  });
  servers().game().on("join", [this](Peer& peer, const Json& message) {
    // Two frames, since the join reply carries nested data in both its user part and its game
    // part.
    peer.sendRaw(frameOf(R"({"action":"join","userData":{"misc":)" + nested(depth) + "}}"));
    peer.sendRaw(frameOf(R"({"action":"join","gameData":{"collisionMap":)" + nested(depth) + "}}"));
    peer.send(
        servers().world().joinReply(json::getObject(message, "assetsVersions"), servers().currentTime()));
  });
  servers().assetLive().on("requestAssets", [this](Peer& peer, const Json& message) {
    peer.sendRaw(frameOf(R"({"action":"requestAssetsResponse","neededAssets":{"audio":{"single_files":)" +
                         nested(depth) + "}}}"));
    peer.send({{"action", "requestAssetsResponse"},
               {"uniqueToken", support::TestServers::downloadToken},
               {"neededAssets", support::neededAssets(servers().world(), message)}});
  });
  ASSERT_TRUE(h.boot());
  ASSERT_TRUE(h.enterWorld(1));
  // One frame for the server list, two for the join and one for the assets make 4, so each deep
  // frame was dropped and none was counted twice.
  EXPECT_EQ(h.console().count("Socket dropped a frame that does not decode"), 4u);
}

TEST_F(HostileServers, RefusedAssetIdsAreSkippedAndTheGoodOnesAfterThemStillLand) {
  const std::string longest(250, 'n');  // "<id>.json" is 255 bytes, the most one name takes
  servers().assetLive().on("requestAssets", [this, longest](Peer& peer, const Json& message) {
    // Starts from the proper answer and replaces the actor list alone, so the rest of the download
    // runs as usual.
    Json needed = support::neededAssets(servers().world(), message);
    // The length 3 is given because a string built from the bare literal would end at the zero
    // byte. The good ids stand last, so their arrival shows that the refusals before them did not
    // stop the queue.
    needed["actor"] = {{"single_files",
                        {"..", "/etc/passwd", "a\\b", std::string("a\0b", 3), "a\nb", std::string(5000, 'x'),
                         longest, 101, 102, 103}}};
    peer.send({{"action", "requestAssetsResponse"},
               {"uniqueToken", support::TestServers::downloadToken},
               {"neededAssets", needed}});
  });
  ASSERT_TRUE(h.boot());
  ASSERT_TRUE(h.enterWorld(1));
  // The five are the absolute path, the backslash, the zero byte, the line break and the 5000
  // letters. The 250-letter name just fits and is not refused.
  EXPECT_EQ(h.console().count("Refused file name: "), 5u);  // ".." is saved as the plain "...json"
  // A refusal must stay a local matter: it is neither shown as a network error nor reported to the
  // asset server.
  EXPECT_FALSE(h.console().contains("Network error"));
  EXPECT_EQ(servers().assetLive().received("client_error").size(), 0u);
  for (const char* image :
       {"world/actor/101_ver_1.png", "world/actor/102_ver_1.png", "world/actor/103_ver_1.png"})
    EXPECT_TRUE(platform::files::isFile(h.documents() / image)) << image;
}

// The first open menu of a kind, or nullptr.
template <class Screen>
Screen* openMenu() {
  for (const auto& menu : data().menus)
    if (auto* screen = dynamic_cast<Screen*>(menu.get())) return screen;
  return nullptr;
}

TEST_F(HostileServers, MegabyteTextsAreCutBeforeTheyAreShownOrPrinted) {
  toolkit_slots::install();
  register_slots::install();
  // A name of 5 MB in the server list, which opens since the last server is unknown.
  servers().gateway().on("getServerData", [this](Peer& peer, const Json&) {
    Json list = servers().serverData();
    list["LIV01"]["serverName"] = std::string(5'000'000, 'N');
    peer.send({{"action", "getServerData"}, {"serverData", list}, {"lastServerId", "OLD01"}});
  });
  ASSERT_TRUE(h.boot());
  ASSERT_TRUE(h.runUntil([] { return openMenu<pannel_server_list>() != nullptr; }));
  const pannel_server_list& panel = *openMenu<pannel_server_list>();
  const auto row = std::find_if(panel.box.begin(), panel.box.end(),
                                [](const auto& candidate) { return candidate->serverId == "LIV01"; });
  ASSERT_NE(row, panel.box.end());
  // Five million letters come out as 103 characters, and the span around them adds 27, which makes
  // 130.
  EXPECT_EQ(platform::utf8::len((*row)->serverName->text), 103u + 27u);  // the name in its colour span

  // An action name of 5 MB, then a login answered with a platform of 1 MB.
  servers().game().on("loginUser", [](Peer& peer, const Json&) {
    peer.send({{"action", std::string(5'000'000, 'a')}});
    peer.send({{"action", "login"}, {"resultCode", 2}, {"platform", std::string(1'000'000, 'p')}});
  });
  // A server the list knows is chosen now, so the connection leads to the login handler set above.
  data().lastServerId = "LIV01";
  gateway_manager::connectToServer();
  ASSERT_TRUE(h.runUntil([] { return openMenu<class_popup>() != nullptr; }, 60));
  const class_popup& popup = *openMenu<class_popup>();
  EXPECT_EQ(popup.title, "ALREADY LOGGED IN?");
  // The platform's million letters would be part of this text if they were not cut.
  EXPECT_LT(platform::utf8::len(popup.message), 200u);
  ASSERT_EQ(h.console().count("Unknown action: aaa"), 1u);
  // The bound holds for the whole run's output, the line with the 5 MB action name included.
  // Lengths are counted in characters, not bytes.
  for (const std::string& line : h.console().lines()) EXPECT_LE(platform::utf8::len(line), 1100u);
}

}  // namespace
