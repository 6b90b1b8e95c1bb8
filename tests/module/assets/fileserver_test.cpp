// The asset download against the scripted asset servers and the loopback
// file server (HTTPS with the run's own certificate, trusted through the CA
// file setting).
#include "module/assets/fileserver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "app/settings.h"
#include "data/data.h"
#include "module/assets/loadsave.h"
#include "module/hooks.h"
#include "module/net/client.h"
#include "module/net/socket_manager.h"
#include "platform/console.h"
#include "platform/crypto.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/temp_folder.h"
#include "support/pump.h"
#include "support/refused_port.h"
#include "support/test_servers.h"
#include "support/world_assets.h"

namespace {

namespace files = platform::files;
using platform::Folder;
using support::HttpScheme;
using support::HttpServerRequest;
using support::HttpServerResponse;
using support::TestServers;

// A status box that keeps every line it was given, in order.
class LoggedBox final : public StatusBox {
 public:
  // The log is a reference to the fixture's list, so lines from several boxes share one order and
  // outlive the box that wrote them. The opening line joins modus, text and textLower3: a
  // "connect" box reading LOAD DATA with no third text logs "new connect: LOAD DATA | ".
  LoggedBox(std::vector<std::string>& log, const hooks::StatusBoxOptions& options)
      : log(log), options(options) {
    log.push_back("new " + options.modus + ": " + options.text + " | " + options.textLower3);
  }
  // The setters change the options as well as the log, so a test can ask what the box shows now or
  // what it has shown over time.
  void setText(const std::string& text) override {
    options.text = text;
    log.push_back("text: " + text);
  }
  void setLowerText2(const std::string& text) override {
    options.textLower = text;
    log.push_back("lower2: " + text);
  }
  void setLowerText3(const std::string& text) override {
    options.textLower3 = text;
    log.push_back("lower3: " + text);
  }
  // Clears the slot only while this box still holds it, so a late call on an old box leaves its
  // successor on screen. The fixture's boxes list holds a second reference, which keeps the object
  // alive through the reset.
  void remove() override {
    if (data().infoBox.get() == this) data().infoBox.reset();
  }

  std::vector<std::string>& log;
  hooks::StatusBoxOptions options;
};

// One entry of a bundle: a bundle is a JSON array of these, with the file's bytes in base64 so
// that they survive as JSON text.
Json record(const std::string& name, const std::string& bytes) {
  return {{"filename", name}, {"fileData", platform::crypto::base64Encode(bytes)}};
}

// Runs the real download code against local servers on one thread. A test scripts the needs with
// answerAssets, may alter the file answers with answerFiles, runs download and then looks at the
// box log, the console and the temporary folder.
class Download : public testing::Test {
 protected:
  void SetUp() override { start(HttpScheme::https); }
  // The settings, data, hooks and runtime are process-wide, so they would leak into the next test.
  // The hook slot also captures this fixture, so it has to be emptied before the fixture is
  // destroyed.
  void TearDown() override {
    fileserver::reset();
    client::reset();
    hooks::resetSlots();
    platform::resetRuntime();
    resetData();
    resetSettings();
    files::resetFolders();
  }

  // Tests call this again to change scheme or server, so it repeats the resets of TearDown before
  // building anything. The documents folder, boxLog, boxes and the console capture are kept: a
  // test that compares runs has to clear what it compares.
  void start(HttpScheme scheme, bool live = false) {
    fileserver::reset();
    client::reset();
    hooks::resetSlots();
    platform::resetRuntime();
    resetSettings();
    resetData();
    files::setFolder(Folder::documents, documents.path());
    // The first call has to make "world" along with each subfolder, and a repeated call meets
    // folders that are already there. Both must count as success.
    for (const char* folder : {"world/actor", "world/quest_icon", "world/item", "world/map", "world/map_live",
                               "world/customization", "world/audio"})
      ASSERT_TRUE(files::createFolder(documents.path() / folder));
    // The ports and the certificate belong to this set of servers, so the settings below can be
    // filled only once it has started.
    servers = TestServers::start({.fileScheme = scheme});
    ASSERT_TRUE(servers);
    Settings& s = settings();
    s.gatewayHost = "127.0.0.1";
    s.assetPortLive = servers->assetLive().port();
    s.assetPortDev = servers->assetDev().port();
    s.downloadHostLive = s.downloadHostDev = "localhost";
    s.downloadPort = servers->files().port();
    s.caFile = servers->files().certificateFile().string();
    Data& d = data();
    d.platform = "linux";
    d.deviceId = "dev-1";
    d.environment = "device";
    // Picks the asset server that assets() scripts, and with it whether the development or the
    // live rules apply to the download.
    d.liveVersion = live;
    support::World& world = servers->world();
    // The catalogs come from the same fixture world that the file server builds its bundles from,
    // so the client's ids and the downloaded files match.
    d.mapList = world.table("mapList");
    d.spriteCatalog = world.table("catalogSprite");
    d.customizationCatalog = world.table("catalogCustomization");
    d.audioCatalog = world.table("catalogAudio");
    d.itemCatalog = world.table("catalogItem");
    d.playerData = world.player();
    // Each new box is kept in boxes in order of creation. boxes.back() is therefore the newest
    // one, even after it has left the screen.
    hooks::slots().toolkit.newInfobox = [this](const hooks::StatusBoxOptions& options) {
      auto box = std::make_shared<LoggedBox>(boxLog, options);
      boxes.push_back(box);
      return box;
    };
    // The game session the download belongs to.
    client::connect({{"host", "127.0.0.1"}, {"port", servers->game().port()}}, {});
  }

  support::LinkServer& assets() { return data().liveVersion ? servers->assetLive() : servers->assetDev(); }
  // The needs are captured by value because the handler runs later, inside the pump. The token
  // sent here is the one the file requests must carry in their "unique-token" header.
  void answerAssets(Json needed) {
    assets().on("requestAssets", [needed](support::Peer& peer, const Json&) {
      peer.send({{"action", "requestAssetsResponse"},
                 {"uniqueToken", TestServers::downloadToken},
                 {"neededAssets", needed}});
    });
  }
  // Wraps the fixture's file answers.
  void answerFiles(std::function<std::optional<HttpServerResponse>(const HttpServerRequest&)> change) {
    // An empty result from change means "no opinion": the request then gets its normal bundle from
    // the fixture world, or a 404 if the world has none. A test thus spells out just the answers
    // it wants to alter.
    servers->files().on("/data", [this, change](const HttpServerRequest& request) {
      if (auto changed = change(request)) return *changed;
      const auto body = support::downloadBody(servers->world(), request);
      return body ? HttpServerResponse{.body = *body} : HttpServerResponse{.status = 404};
    });
  }

  // Servers and client share this thread, so each round has to move both. Polling one side alone
  // would leave it waiting for the other.
  bool pump(const std::function<bool()>& done) {
    return support::pumpUntil(done, [this] {
      servers->poll();
      platform::runtime().step();
    });
  }
  // Starts a download under the world entry's box and runs until it calls
  // back (true) or `stopped` holds.
  bool download(const std::function<bool()>& stopped = [] { return false; }) {
    // Starts from zero so that a second download in the same test is judged by its own callback
    // and not by that of the first.
    calls = 0;
    hooks::showStatusBox({.text = "LOAD DATA"});
    fileserver::getGameAssets([this] { ++calls; });
    // Calls is checked along with stopped, so a run that finishes unexpectedly ends the wait too.
    // The result then comes from calls alone: a stopped download and one that ran out of time both
    // return false.
    pump([&] { return calls > 0 || stopped(); });
    return calls > 0;
  }
  // The box of a stopped download: on screen, with its texts and its button.
  void expectRestartBox(const std::string& text) const {
    // Guards the back() below. A failed ASSERT leaves only this helper, and the calling test goes
    // on.
    ASSERT_FALSE(boxes.empty());
    const auto box = boxes.back();
    // The newest box must also be the one on screen: a box that was made and then replaced or
    // removed does not count.
    EXPECT_EQ(data().infoBox, box);
    EXPECT_EQ(box->options.modus, "reconnect");
    EXPECT_EQ(box->options.text, text);
    EXPECT_EQ(box->options.textLower3, "Please try again later.");
    EXPECT_TRUE(box->options.buttonCallback);
  }
  std::vector<HttpServerRequest> fileRequests() const { return servers->files().requests(); }
  // Reads the stored file and not data().assetVersions, so a test can compare disk with memory. A
  // missing file gives a null value, which equals no table of versions.
  Json storedVersions() const { return loadsave::loadTable("assetVersions.json").value_or(Json()); }
  bool exists(const std::string& path) const { return files::exists(documents.path() / path); }
  // Filters the counter lines out of the log. The cut of 8 is the length of the "lower3: " prefix.
  std::vector<std::string> lower3() const {
    std::vector<std::string> lines;
    for (const std::string& line : boxLog)
      if (line.starts_with("lower3: ")) lines.push_back(line.substr(8));
    return lines;
  }

  TempFolder documents;
  std::unique_ptr<TestServers> servers;
  std::vector<std::string> boxLog;
  std::vector<std::shared_ptr<LoggedBox>> boxes;
  platform::console::Capture console;
  int calls = 0;
};

// Four needs, each in another shape: a list of ids, a starter pack, a list of objects with a
// format, and a whole set with its own version. Each becomes one request, hence the four requests
// and the counter out of 4 below.
TEST_F(Download, ASingleMapAStarterPackAnAudioFileAndAnItemSetLandWithTheirVersions) {
  answerAssets({{"map", {{"single_maps", {1}}}},
                {"actor", "starterpack"},
                {"audio", {{"single_files", {{{"audioId", 1}, {"audioFormat", "mp3"}}}}}},
                {"item", {{"fileName", "item"}, {"version", 4}}}});
  ASSERT_TRUE(download());
  EXPECT_EQ(calls, 1);

  const Json request = assets().received("requestAssets").at(0);
  // The device id is joined with the platform: "dev-1" and "linux" give "dev-1-linux".
  EXPECT_EQ(request["deviceId"], "dev-1-linux");
  EXPECT_EQ(request["platform"], "linux");
  EXPECT_EQ(request["env"], "device");
  EXPECT_EQ(request["liveVersion"], false);
  // The versions sent cover the catalogs too, under "gameData", and not just the downloaded
  // assets.
  EXPECT_EQ(request["versions"]["gameData"]["catalogEvo"], 1);

  for (const char* path :
       {"world/map/1_layer1_ver_1.png", "world/map/1_layer3_ver_1.png", "world/map/1_overlay_ver_1.png",
        "world/actor/101_ver_1.png", "world/actor/103_ver_1.png", "world/audio/1.mp3", "world/item/16.png",
        "world/item/407.png"})
    EXPECT_TRUE(exists(path)) << path;
  // The fixture world has a map 2 as well, but the reply named map 1 alone, so nothing else may be
  // fetched.
  EXPECT_FALSE(exists("world/map/2_layer1_ver_1.png"));
  // Bundles pass through this folder on their way to "world", and none may be left once the
  // download has called back.
  EXPECT_EQ(files::list(fileserver::downloadFolder())->size(), 0u);

  const Json versions = storedVersions();
  EXPECT_EQ(versions["map"], (Json{{"1", 1}}));
  // A starter pack is one request but records a version for each actor it brought, so that later
  // runs can compare them one by one.
  EXPECT_EQ(versions["actor"], (Json{{"101", 1},
                                     {"102", 1},
                                     {"103", 1},
                                     {"104", 1},
                                     {"150", 1},
                                     {"160", 1},
                                     {"170", 1},
                                     {"171", 1},
                                     {"572", 1},
                                     {"821", 1},
                                     {"822", 1},
                                     {"949", 1},
                                     {"950", 1},
                                     {"951", 1}}));
  EXPECT_EQ(versions["audio"], (Json{{"1", 1}}));
  // An item set has a single number, taken from the need, where the other types keep a table by
  // id.
  EXPECT_EQ(versions["item"], 4);
  EXPECT_EQ(data().assetVersions, versions);

  // Several run at once, so they may arrive in any order.
  std::map<std::string, HttpServerRequest> requests;
  // Keyed by the "file-name" header to make the checks independent of arrival order. The size
  // check has to come before the lookups, because operator[] would quietly insert an empty request
  // for a missing name.
  for (const auto& r : fileRequests()) {
    EXPECT_EQ(r.path, "/data");
    EXPECT_EQ(r.header("unique-token"), TestServers::downloadToken);
    requests.emplace(r.header("file-name"), r);
  }
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests["actor"].header("asset-type"), "actor");
  EXPECT_EQ(requests["actor"].header("starterpack"), "true");
  EXPECT_EQ(requests["1"].header("file-format"), "mp3");
  EXPECT_TRUE(requests.contains("item"));
  EXPECT_EQ(requests["map_1"].header("starterpack"), "");
  EXPECT_EQ(requests["map_1"].header("file-format"), "");

  // The counter shows finished files: it starts at "0/4" and the last file clears the line, so
  // "4/4" is never shown. The order holds even though the files themselves may finish in any
  // order.
  EXPECT_THAT(lower3(), testing::ElementsAre("0/4", "1/4", "2/4", "3/4", ""));
  // The download writes into the box that was already on screen and makes none of its own.
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxLog.front(), "new connect: LOAD DATA | ");
  EXPECT_EQ(boxLog[1], "text: DOWNLOADING FILES");
  EXPECT_EQ(boxLog[boxLog.size() - 2], "text: PROCESSING FILES...");
  EXPECT_FALSE(console.contains("Network error"));
}

// The asset server is not scripted here, so it answers with its own needs. The first run has no
// stored versions and gets the whole world; the second sends what the first one stored.
TEST_F(Download, TheFixtureWorldArrivesWholeAndASecondRunFetchesNothing) {
  ASSERT_TRUE(download());
  const size_t fetched = fileRequests().size();
  EXPECT_GT(fetched, 5u);
  for (const char* path :
       {"world/map/2_layer2_ver_1.png", "world/customization/hair_301_normal_brown_ver_1.png",
        "world/quest_icon/quest_icon_1.png", "world/audio/3.mp3"})
    EXPECT_TRUE(exists(path)) << path;
  EXPECT_TRUE(json::has(json::getObject(data().geo, "2"), "1"));
  // The geo table is stored encrypted and without an extension, so it has to be loaded with the
  // same form. It must equal the copy in memory, or a restart would begin with other data.
  const auto stored = loadsave::loadTable("world/geoData", Folder::documents, loadsave::Form::encrypted);
  ASSERT_TRUE(stored);
  EXPECT_EQ(*stored, data().geo);

  ASSERT_TRUE(download());
  EXPECT_EQ(fileRequests().size(), fetched);
  // An empty second download is right only if the client really reported what it had stored, so
  // the request itself is compared with the file.
  EXPECT_TRUE(json::getObject(assets().received("requestAssets").back(), "versions") == storedVersions());
}

// What a whole download of the fixture world leaves: the box's lines, the
// files under "world" and the versions.
struct Outcome {
  std::vector<std::string> box;
  std::vector<std::string> files;
  Json versions;
  // The one field that should differ between the runs: a higher peak with four transfers is the
  // proof that they overlapped.
  size_t mostConnections = 0;
};

TEST_F(Download, FourAtOnceWriteCountAndShowTheFixtureWorldAsOneAtATime) {
  const auto run = [this](int transfers) {
    // The folder outlives start(), so it is emptied by hand. Otherwise the second run would send
    // the versions of the first and have nothing to fetch.
    for (const auto& entry : std::filesystem::directory_iterator(documents.path()))
      std::filesystem::remove_all(entry.path());
    start(HttpScheme::https);
    // Has to follow start(), which resets the settings.
    settings().downloadTransfers = transfers;
    EXPECT_TRUE(download());
    // Takes a copy of the box log, which is cleared further down because start() does not do it.
    // The second outcome would otherwise begin with the lines of the first.
    Outcome outcome{boxLog, {}, storedVersions(), servers->files().mostOpenConnections()};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(documents.path() / "world"))
      outcome.files.push_back(std::filesystem::relative(entry.path(), documents.path()).string());
    // Directory iteration has no fixed order, so the lists are sorted before they are compared.
    std::sort(outcome.files.begin(), outcome.files.end());
    boxLog.clear();
    return outcome;
  };
  const Outcome alone = run(1);
  // Two empty outcomes would be equal as well. These lower bounds make sure that there was
  // something to compare.
  EXPECT_GT(alone.files.size(), 20u);
  EXPECT_GT(alone.box.size(), 20u);
  const Outcome together = run(4);
  EXPECT_EQ(together.box, alone.box);
  EXPECT_EQ(together.files, alone.files);
  EXPECT_EQ(together.versions, alone.versions);
  EXPECT_GT(together.mostConnections, alone.mostConnections) << "the requests overlapped";
}

TEST_F(Download, NothingNeededCallsBackAtOnceWithoutWritingTheVersions) {
  // Three ways for a reply to need nothing: an empty object, an empty array, and types that are
  // named but have empty lists. The last one must not pass for a download just because it has
  // keys.
  for (const Json& needed :
       {Json::object(), Json::array(),
        Json{{"map", {{"single_maps", Json::array()}}}, {"audio", {{"single_files", Json::array()}}}}}) {
    SCOPED_TRACE(needed.dump());
    answerAssets(needed);
    ASSERT_TRUE(download());
    EXPECT_FALSE(exists("assetVersions.json"));
    EXPECT_TRUE(fileRequests().empty());
  }
  EXPECT_EQ(boxes.size(), 3u);
  // With one line per pass, none of the boxes was ever switched to "DOWNLOADING FILES".
  EXPECT_EQ(boxLog.size(), 3u);  // the world entry's "LOAD DATA" only
  EXPECT_TRUE(console.contains("Socket removed"));
}

TEST_F(Download, SingleGeoDataReplacesOnlyTheLayersItCarries) {
  // The geo table goes from map id to layer to values. It is saved as well as set in memory, so
  // the merge starts from the same state in both places.
  data().geo = {{"7", {{"1", {1, 1}}, {"2", {2, 2}}}}, {"8", {{"1", {8}}}}};
  ASSERT_TRUE(loadsave::saveTable(data().geo, "world/geoData", Folder::documents, loadsave::Form::encrypted));
  answerAssets({{"geoData", {{"single_maps", {7}}}}});
  answerFiles([](const HttpServerRequest& r) -> std::optional<HttpServerResponse> {
    if (r.header("file-name") != "geo_7") return std::nullopt;
    // The key "03" has to be stored as layer "3". The two huge keys look like numbers but are
    // refused with a console line each, without spoiling the other layers of the bundle.
    return HttpServerResponse{.body =
                                  Json{{"2", {5, 5}}, {"03", {3}}, {"1e300", {9}}, {"-1e308", {9}}}.dump()};
  });
  platform::console::Capture console;
  ASSERT_TRUE(download());
  EXPECT_EQ(console.count("Geo layer that is not a number: 1e300"), 1u);
  EXPECT_EQ(console.count("Geo layer that is not a number: -1e308"), 1u);
  // Map 7 keeps layer 1, which the bundle did not carry, takes the new layer 2 and gains layer 3.
  // Map 8 was not asked for and stays as it was.
  const Json expected = {{"7", {{"1", {1, 1}}, {"2", {5, 5}}, {"3", {3}}}}, {"8", {{"1", {8}}}}};
  EXPECT_EQ(data().geo, expected);
  EXPECT_EQ(loadsave::loadTable("world/geoData", Folder::documents, loadsave::Form::encrypted), expected);
}

TEST_F(Download, AForcedDownloadKeepsTheDeviceSettingsAndTheStoredTables) {
  // The content does not matter here, only which names survive. The list mixes settings, records,
  // stored tables and downloaded files so that both sides of the choice are covered.
  for (const char* path : {"device_settings.json", "terms.json", "onRegister.json", "assetVersions.json",
                           "map_1.json", "device_id.txt", "world/catalogEvo", "world/geoData",
                           "world/old.json", "world/map/9_layer1_ver_1.png", "world/audio/5.mp3"})
    ASSERT_TRUE(files::writeText(documents.path() / path, "{}"));
  data().playerData["misc"]["other_data"] = "forceDownload";
  // With nothing needed, no download can bring a file back, so what is gone afterwards was removed
  // by the forced clearing.
  answerAssets(Json::object());
  ASSERT_TRUE(download());
  for (const char* kept : {"device_settings.json", "device_id.txt", "world/catalogEvo", "world/geoData"})
    EXPECT_TRUE(exists(kept)) << kept;
  // Under "world" the two tables without an extension stay, while the media and "world/old.json"
  // go. The stored versions must go as well, or the server would believe that the deleted files
  // are still there.
  for (const char* gone : {"terms.json", "onRegister.json", "assetVersions.json", "map_1.json",
                           "world/old.json", "world/map/9_layer1_ver_1.png", "world/audio/5.mp3"})
    EXPECT_FALSE(exists(gone)) << gone;
  EXPECT_TRUE(console.contains("delete1 world/map/9_layer1_ver_1.png"));
  EXPECT_TRUE(console.contains("delete2 terms.json"));
  EXPECT_FALSE(console.contains("delete2 device_settings.json"));
  // The request is sent after the clearing: the map versions are already empty, while the
  // catalogs, which were kept, still report theirs.
  const Json sent = json::getObject(assets().received("requestAssets").at(0), "versions");
  EXPECT_EQ(sent["map"], Json::object());
  EXPECT_EQ(sent["gameData"]["catalogAudio"], 1);
}

// Its button logs in again, which the session tests drive.
TEST_F(Download, ARateLimitStopsWithABoxThatOffersARestartAfterAPause) {
  answerAssets({{"item", {{"fileName", "item"}, {"version", 2}}}});
  bool limited = true;
  answerFiles([&](const HttpServerRequest&) -> std::optional<HttpServerResponse> {
    if (limited) return HttpServerResponse{.status = 429, .body = "slow down"};
    return std::nullopt;
  });
  // Reading boxes.back() is valid from the first check on, because download() shows its box before
  // it starts to pump.
  EXPECT_FALSE(download([&] { return boxes.back()->options.text == "Rate limit reached!"; }));
  const auto first = boxes.back();
  // The notice first appears in the box that is already up. Its modus is still "connect", so there
  // is no restart to press yet.
  EXPECT_EQ(boxes.size(), 1u);  // the box of the world entry
  EXPECT_EQ(first->options.modus, "connect");
  EXPECT_EQ(first->options.textLower3, "Please try again later.");
  // Steps the client alone for a while. Neither a callback nor another request may come of it.
  for (int frame = 0; frame < 300; ++frame) platform::runtime().step();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(fileRequests().size(), 1u);  // no retry of its own

  EXPECT_EQ(boxes.back(), first);  // the restart waits for the pause
  // No setter changes the modus, so "reconnect" can only come from a newly made box. It replaces
  // the first one once the pause is over.
  ASSERT_TRUE(pump([&] { return boxes.back()->options.modus == "reconnect"; }));
  expectRestartBox("Rate limit reached!");
  EXPECT_EQ(calls, 0);
}

// An asset server that cannot be reached, drops the link before its reply or
// never answers ends in the box of a stopped download, not under "LOAD DATA".
TEST_F(Download, AnAssetLinkWithoutAReplyEndsInTheRestartBox) {
  const support::RefusedPort refused;
  struct Case {
    const char* name;
    std::function<void()> arrange;
  };
  // The cases are stored as functions because each has to run after start(), which resets the
  // settings and replaces the servers they change.
  const Case cases[] = {
      {"port refused", [&] { settings().assetPortDev = refused.port(); }},
      {"accepted and silent", [&] { assets().on("requestAssets", [](support::Peer&, const Json&) {}); }},
      {"closed before the reply",
       [&] { assets().on("requestAssets", [](support::Peer& peer, const Json&) { peer.close(); }); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(HttpScheme::https);
    c.arrange();
    EXPECT_FALSE(download([&] { return boxes.back()->options.modus == "reconnect"; }));
    expectRestartBox("SERVER CONNECTION ERROR");
    EXPECT_TRUE(fileRequests().empty());
  }
  EXPECT_TRUE(console.contains("Asset server: no reply in time"));
  // The refused port and the closed link both count as a link that ended, which makes two. The
  // silent server is the one that runs into the time limit instead.
  EXPECT_EQ(console.count("Asset server: the link ended before its reply"), 2u);
}

// A file server that speaks plain HTTP only: the development host may fall
// back to it, the live host never does.
TEST_F(Download, PlainHttpIsUsedOnlyWhereTheFallbackIsAllowed) {
  // Two files are needed to show the switch: the first one fails on https and is repeated over
  // http, and the second goes straight to http.
  const Json needed = {{"item", {{"fileName", "item"}, {"version", 2}}},
                       {"quest_icon", {{"fileName", "quest_icon"}, {"version", 2}}}};
  start(HttpScheme::http, false);
  answerAssets(needed);
  ASSERT_TRUE(download());
  EXPECT_EQ(console.count("Network error - download failed https: item.json"), 1u);
  EXPECT_EQ(fileRequests().size(), 2u);  // both over http, the first after one try on https
  EXPECT_TRUE(exists("world/quest_icon/quest_icon_1.png"));
  EXPECT_TRUE(assets().received("client_error").empty());
  ASSERT_TRUE(download());  // the rest of the run stays on http
  EXPECT_EQ(console.count("Network error"), 1u);

  // Drops the lines of the development run, so that the failure looked for below can only come
  // from the live one.
  console.clear();
  start(HttpScheme::http, true);
  answerAssets(needed);
  // The live run must end without its callback. The wait is for the error report, since no file
  // request will ever reach the server.
  EXPECT_FALSE(download([&] { return !assets().received("client_error").empty(); }));
  EXPECT_TRUE(fileRequests().empty());
  EXPECT_TRUE(console.contains("Network error - download failed https: item.json"));
  const Json report = assets().received("client_error").at(0);
  EXPECT_EQ(report["data"]["downloadMode"], "https");
  EXPECT_EQ(report["data"]["event"]["isError"], true);
  // The reported address is checked too, because it would show a plain attempt that never arrived.
  EXPECT_FALSE(json::getString(report["data"]["event"], "url").starts_with("http:"));
  expectRestartBox("DOWNLOAD FAILED");
}

// A name from a bundle that leaves its folder, an error page and a cut body.
TEST_F(Download, BadBundlesWriteNothingOutsideAndRecordNoVersion) {
  // Each broken answer is set among good ones: actor 102 and map 1 are served normally and have to
  // land in spite of their neighbours.
  answerAssets({{"actor", {{"single_files", {101, 102}}}},
                {"map", {{"single_maps", {1, 2}}}},
                {"customization", {{"single_files", {301}}}}});
  answerFiles([](const HttpServerRequest& r) -> std::optional<HttpServerResponse> {
    const std::string name = r.header("file-name");
    // The bad names come before the good one, so the test also shows that a refused record does
    // not end the unpacking of its bundle.
    if (name == "101")
      return HttpServerResponse{.body = Json::array({record("../x", "bad"), record("../../y.png", "bad"),
                                                     record("101_ver_1.png", "good")})
                                            .dump()};
    if (name == "map_2") return HttpServerResponse{.status = 500, .body = "<html>error</html>"};
    // Twenty characters end in the middle of the array, so the text no longer parses as JSON.
    if (name == "301")
      return HttpServerResponse{.body = Json::array({record("a.png", "a")}).dump().substr(0, 20)};
    return std::nullopt;
  });
  ASSERT_TRUE(download());
  EXPECT_TRUE(exists("world/actor/101_ver_1.png"));
  // From "world/actor", "../x" would land in "world/x" and "../../y.png" beside "world". The other
  // paths rule out a different base folder and a name shortened to its last part.
  for (const char* outside : {"world/x", "x", "y.png", "world/actor/x"})
    EXPECT_FALSE(exists(outside)) << outside;
  EXPECT_TRUE(console.contains("Refused file name"));
  EXPECT_TRUE(console.contains("Download refused with status 500: map_2.json"));
  EXPECT_TRUE(console.contains("Download is not a bundle: 301.json"));
  const Json versions = storedVersions();
  // Actor 101 gets no version although its good file was written: one refused record leaves the
  // bundle incomplete, and without a version it can be asked for again.
  EXPECT_EQ(versions["actor"], (Json{{"102", 1}}));
  EXPECT_EQ(versions["map"], (Json{{"1", 1}}));
  EXPECT_EQ(versions["customization"], Json::object());
}

// Building the list needs no server or fixture. It turns the reply into entries and reports on the
// console what it leaves out.
TEST(DownloadList, NamesEveryNeedAndRefusesNamesThatWouldBePaths) {
  platform::console::Capture console;
  const Json needed = {{"map_live", {{"single_maps", {3, "../4"}}}},
                       {"geoDataLive", {{"single_maps", {3}}}},
                       {"geoData", "starterpack"},
                       {"customization", {{"single_files", {"12", "a/b"}}}},
                       {"audio",
                        {{"single_files",
                          {{{"audioId", 7}, {"audioFormat", "mp3"}},
                           {{"audioId", 8}, {"audioFormat", "/etc"}},
                           {{"audioId", 9}}}}}},
                       {"quest_icon", {{"fileName", "quest_icon"}, {"version", 3}}},
                       {"audio_pack", "starterpack"},
                       {"item", "starterpack"}};
  std::vector<std::string> names;
  for (const auto& e : fileserver::buildDownloadList(needed, "t")) {
    EXPECT_EQ(e.uniqueToken, "t");
    names.push_back(e.assetType + " " + e.fileName + (e.starterpack ? " pack" : "") + " -> " + e.savedAs);
  }
  // The entries come out sorted by asset type and not in the order written above. The request name
  // and the saved name differ by kind: map 3 becomes "map_3_live", while audio 7 keeps its id and
  // takes its format as the extension.
  EXPECT_THAT(names, testing::ElementsAre("audio 7 -> 7.mp3", "customization 12 -> 12.json",
                                          "geoData geoData pack -> geoData.json",
                                          "geoDataLive geo_3_live -> geo_3_live.json",
                                          "map_live map_3_live -> map_3_live.json",
                                          "quest_icon quest_icon -> quest_icon.json"));
  // The three are map "../4", customization "a/b" and the audio format "/etc". A format ends up in
  // the file name too, so it is checked like one.
  EXPECT_EQ(console.count("Refused file name"), 3u);
  EXPECT_TRUE(console.contains("Unknown asset type: audio_pack"));
  EXPECT_TRUE(console.contains("No starter pack for the asset type item"));
  // Audio 9 has no format and is skipped. Like the unknown type and the missing pack above, it
  // costs its own entry and not the rest of the list.
  EXPECT_TRUE(console.contains("Audio need without an id or a format"));
}

}  // namespace
