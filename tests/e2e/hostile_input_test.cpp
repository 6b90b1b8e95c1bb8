// The real client against servers that misbehave on purpose: what they send
// is refused or bounded where it enters, and the road goes on.
#include <gtest/gtest.h>

#include "app/settings.h"
#include "module/net/socket_manager.h"
#include "support/harness.h"
#include "support/world_assets.h"

namespace {

using support::Peer;

// A frame of the link's own format around any JSON text, well formed or not.
std::string frameOf(std::string_view jsonText) {
  const auto cipher = platform::crypto::Cipher::create(settings().linkKey, settings().linkIv);
  return cipher ? frame::encode(*cipher, jsonText) : std::string();
}

// Arrays nested `depth` deep.
std::string nested(int depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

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
  servers().gateway().on("getServerData", [this](Peer& peer, const Json&) {
    peer.sendRaw(frameOf(R"({"action":"getServerData","serverData":{"LIV01":)" + nested(depth) + "}}"));
    peer.send(
        {{"action", "getServerData"}, {"serverData", servers().serverData()}, {"lastServerId", "LIV01"}});
  });
  servers().game().on("join", [this](Peer& peer, const Json& message) {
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
  EXPECT_EQ(h.console().count("Socket dropped a frame that does not decode"), 4u);
}

}  // namespace
