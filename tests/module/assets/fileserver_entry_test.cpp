// The world entry's first steps on the real client: the road after the
// "join" reply, the asset download under its status box and the start of the
// world, against the test servers.
#include <gtest/gtest.h>

#include "data/data.h"
#include "module/hooks.h"
#include "platform/files.h"
#include "scene/world/startup_entry.h"
#include "support/harness.h"
#include "support/hook_recorder.h"
#include "support/refused_port.h"
#include "support/world_assets.h"

namespace {

namespace files = platform::files;

support::World worldWith(const Json& misc) {
  support::World world = support::World::standard();
  world.player()["misc"].update(misc);
  return world;
}

class WorldEntry : public testing::Test {
 protected:
  explicit WorldEntry(const Json& misc = Json::object()) : h({.world = worldWith(misc)}) {}
  void SetUp() override {
    ASSERT_TRUE(h.ready());
    h.useWorldEntry();
  }
  bool enter(int times) { return h.enterWorld(times); }
  // The status box lines in the order they were shown.
  std::vector<std::string> statusLines() {
    std::vector<std::string> lines;
    for (const std::string& line : h.console().lines())
      if (line.starts_with("Status box: ")) lines.push_back(line.substr(12));
    return lines;
  }
  bool downloaded(const std::string& path) const { return files::isFile(h.documents() / path); }

  support::Harness h;
};

TEST_F(WorldEntry, TheOrdinaryRoadDownloadsTheWorldOnceAndEntersIt) {
  ASSERT_TRUE(h.boot());
  ASSERT_TRUE(enter(1));
  const auto lines = statusLines();
  const auto at = [&](const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) - lines.begin();
  };
  EXPECT_LT(at("LOGIN"), at("LOAD DATA"));
  EXPECT_LT(at("LOAD DATA"), at("DOWNLOADING FILES"));
  EXPECT_LT(at("DOWNLOADING FILES"), at("PROCESSING FILES..."));
  EXPECT_LT(at("PROCESSING FILES..."), at("LOADING WORLD"));
  EXPECT_EQ(lines.back(), "LOADING WORLD");
  // The last server is a live one.
  for (const char* path :
       {"world/map_live/1_layer1_ver_1.png", "world/actor/102_ver_1.png",
        "world/customization/hat_303_normal_ver_1.png", "world/item/1.png", "world/audio/2.mp3"})
    EXPECT_TRUE(downloaded(path)) << path;
  EXPECT_TRUE(files::isFile(h.documents() / "world/geoDataLive"));
  EXPECT_FALSE(h.console().contains("Not available yet"));

  // A lost link: the silent reconnect starts the world again, and nothing is missing now.
  const size_t fetched = h.servers().files().requests().size();
  const size_t asked = h.servers().assetLive().received("requestAssets").size();
  h.servers().game().lastPeer()->close();
  ASSERT_TRUE(enter(2));
  EXPECT_EQ(h.servers().assetLive().received("requestAssets").size(), asked + 1);
  EXPECT_EQ(h.servers().files().requests().size(), fetched);
  EXPECT_TRUE(h.servers().game().received("resetMiscOtherData").empty());
}

class ForcedEntry : public WorldEntry {
 protected:
  ForcedEntry() : WorldEntry({{"other_data", "forceDownload"}}) {}
};

TEST_F(ForcedEntry, ClearsTheFlagOnBothSidesAfterTheDownload) {
  ASSERT_TRUE(h.boot());
  ASSERT_TRUE(enter(1));
  EXPECT_EQ(json::getString(data().playerData["misc"], "other_data"), "");
  ASSERT_TRUE(h.settle([&] { return !h.servers().game().received("resetMiscOtherData").empty(); }));
  const auto reset = h.servers().game().received("resetMiscOtherData");
  ASSERT_EQ(reset.size(), 1u);
  EXPECT_EQ(reset[0]["space"], "user");
  EXPECT_TRUE(h.console().contains("delete2 assetVersions.json"));
  EXPECT_TRUE(downloaded("world/map_live/2_layer1_ver_1.png"));
}

class MarkedAccount : public WorldEntry {
 protected:
  MarkedAccount() : WorldEntry({{"terms_accepted", false}, {"delete_account", 1767000000}}) {}
};

// Roads of screens still to come: a missing one says so and goes on; a
// present one takes over before the download.
TEST_F(MarkedAccount, TakesTheRoadsOfTheScreensThatExist) {
  int deletionRoads = 0;
  startup::entrySlots().deletionRoad = [&] { ++deletionRoads; };
  ASSERT_TRUE(h.boot());
  ASSERT_TRUE(h.runUntil([&] { return deletionRoads == 1; }));
  EXPECT_TRUE(h.console().contains("Not available yet: the terms popup"));
  EXPECT_EQ(data().infoBox, nullptr);
  h.runFrames(30);
  EXPECT_TRUE(h.servers().assetLive().received("requestAssets").empty());

  startup::loadAndEnter();  // what the reactivation button does
  ASSERT_TRUE(enter(1));
}

// A session whose file downloads the test can refuse, with status boxes
// whose buttons it presses.
class RefusedSession : public WorldEntry {
 protected:
  void SetUp() override {
    WorldEntry::SetUp();
    h.servers().files().on("/data", [this](const support::HttpServerRequest& request) {
      if (rateLimited) return support::HttpServerResponse{.status = 429};
      const auto body = support::downloadBody(h.servers().world(), request);
      return body ? support::HttpServerResponse{.body = *body} : support::HttpServerResponse{.status = 404};
    });
  }
  bool showing(std::string_view modus, std::string_view text) const {
    const support::RecordedBox* box = recorder.box();
    return box != nullptr && box->options.modus == modus && box->options.text == text;
  }
  size_t logins() { return h.servers().game().received("loginUser").size(); }
  // Where the client finds the game server it logs in to.
  Json& gamePort() { return data().serverData[std::string(support::TestServers::liveServerId)]["port"]; }

  support::HookRecorder recorder;
  bool rateLimited = false;
};

// The download belongs to its session: once the game link is gone it writes
// nothing more, and the box of the lost session keeps its texts.
TEST_F(RefusedSession, AGameLinkLostDuringTheDownloadEndsItAndTheErrorBoxStays) {
  ASSERT_TRUE(h.boot());
  ASSERT_TRUE(h.runUntil([&] { return showing("connect", "DOWNLOADING FILES"); }, 3000));
  const Json port = gamePort();
  const support::RefusedPort refused;
  gamePort() = refused.port();
  rateLimited = true;
  h.servers().game().lastPeer()->close();
  ASSERT_TRUE(h.runUntil([&] { return showing("discord", "SERVER CONNECTION ERROR"); }, 3000));
  const size_t fetched = h.servers().files().requests().size();
  h.runFrames(120);
  EXPECT_TRUE(showing("discord", "SERVER CONNECTION ERROR"));
  EXPECT_EQ(recorder.box()->options.textLower3, "");
  EXPECT_EQ(h.servers().files().requests().size(), fetched);
  EXPECT_EQ(h.servers().assetLive().lastPeer()->open(), false);

  gamePort() = port;
  rateLimited = false;
  recorder.box()->options.buttonCallback1();
  ASSERT_TRUE(enter(1));
  EXPECT_EQ(h.servers().assetLive().received("requestAssets").size(), 2u);
}

TEST_F(RefusedSession, TheBoxOfAStoppedDownloadLogsInAgainAndEnters) {
  rateLimited = true;
  ASSERT_TRUE(h.boot());
  ASSERT_TRUE(h.runUntil([&] { return showing("reconnect", "Rate limit reached!"); }, 3000));
  EXPECT_EQ(recorder.box()->options.textLower3, "Please try again later.");
  EXPECT_EQ(logins(), 1u);
  rateLimited = false;
  recorder.box()->options.buttonCallback();
  ASSERT_TRUE(enter(1));
  EXPECT_EQ(logins(), 2u);
  EXPECT_EQ(h.servers().game().received("join").size(), 2u);
}

}  // namespace
