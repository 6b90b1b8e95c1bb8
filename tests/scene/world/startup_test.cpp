/*
 * Tests the way from login to the world, and the table handling behind it. The client sends "join"
 * with the table versions it holds; the reply brings the tables it lacks, which are stored as
 * local copies and loaded into data() together with the older copies. The roadChoice hook marks
 * the entry into the world, so the Startup tests wait for it before they look at data, files and
 * received joins. A reply that cannot be used leads to one more login and then to an error box.
 * The later tests call the startup functions directly with hand-made Json and reset the global
 * data() themselves.
 */
#include "scene/world/startup.h"

#include <gtest/gtest.h>

#include "data/data.h"
#include "module/assets/loadsave.h"
#include "module/net/client.h"
#include "module/net/socket_manager.h"
#include "platform/files.h"
#include "platform/path_finder.h"
#include "support/harness.h"
#include "support/hook_recorder.h"

namespace {

using support::Peer;
using support::World;

// Empty when no copy can be loaded. Callers turn that into a null Json with value_or(nullptr), so
// a missing copy fails the comparison instead of throwing.
std::optional<Json> localCopy(const std::string& name) {
  return loadsave::loadTable("world/" + name, platform::Folder::documents, loadsave::Form::encrypted);
}

class Startup : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(h.ready()); }

  support::LinkServer& game() { return h.servers().game(); }
  // The count runs over the whole test and must match exactly, so a second login is awaited with
  // 2, not with 1 again.
  bool enteredWorld(int times) {
    return h.runUntil([&] { return hooks.count("roadChoice") == times; });
  }
  bool bootAndEnter() { return h.boot() && enteredWorld(1); }
  // The server answers "join" without that table the first `times` times.
  void withhold(const std::string& name, size_t times) {
    game().on("join", [this, name, times](Peer& peer, const Json& message) {
      Json reply = h.servers().world().joinReply(json::getObject(message, "assetsVersions"),
                                                 h.servers().currentTime());
      // The join being answered is already in the count. With times 1 the first join sees 1 <= 1
      // and loses the table, and the retry sees 2 <= 1 and gets it; with times 2 both go without.
      if (game().received("join").size() <= times) reply["gameData"].erase(name);
      peer.send(reply);
    });
  }

  support::Harness h;
  support::HookRecorder hooks;
};

TEST_F(Startup, TheResetRunsInOrderBeforeJoinIsSent) {
  ASSERT_TRUE(bootAndEnter());
  // The whole list is compared, so an extra, missing or swapped call fails. removeSurfButtons
  // stands in it twice because the reset calls it at two points.
  const std::vector<std::string> expected = {"removeHud",  // the login's
                                             "removeTextbox",
                                             "hideTypingPreview",
                                             "removeSurfClock",
                                             "removeSurfButtons",
                                             "initActorActionSocketFunctions",
                                             "clearActors",
                                             "removePlayerActors",
                                             "clearAllMaps",
                                             "removeCountDown",
                                             "recallFunctions",
                                             "removeSurfButtons",
                                             "removeBanTimer",
                                             "roadChoice"};
  EXPECT_EQ(hooks.calls, expected);
  const Json join = game().received("join").at(0);
  EXPECT_EQ(join["deviceId"], data().deviceName());
  // A fresh install claims version 1, which is behind the server's and so makes it send the table.
  EXPECT_EQ(json::getInt(join["assetsVersions"], "catalogEvo"), 1);
  EXPECT_FALSE(json::has(join, "space"));
  EXPECT_TRUE(data().isStartingUp);
  EXPECT_TRUE(data().liveVersion);
}

TEST_F(Startup, TheResetForgetsRequestsPendingOnAnEarlierLink) {
  // Set before the boot, so a false after it can come from the reset alone.
  data().getPossibleUserInteractionsSent = true;
  data().spectatorSent = true;
  ASSERT_TRUE(bootAndEnter());
  EXPECT_FALSE(data().getPossibleUserInteractionsSent);
  EXPECT_FALSE(data().spectatorSent);
}

TEST_F(Startup, TheJoinReplyFillsThePlayerCatalogsAndTunables) {
  World& world = h.servers().world();
  // Notifications arrive as an array and are kept as an object keyed by their id, here "41". The
  // duelDoneList erased below must end as an empty array rather than null.
  world.player()["notification"] = Json::array({{{"notification_id", 41}, {"notification_type", "trade"}}});
  world.player().erase("duelDoneList");
  world.player()["accountSecured"] = true;
  data().playerData["duel"] = {{"hostId", 3}};  // kept: the reply has no duel
  ASSERT_TRUE(bootAndEnter());
  const Data& d = data();
  EXPECT_EQ(d.playerData["customization"], world.player()["customization"]);
  EXPECT_EQ(d.playerData["notification"]["41"]["notification_type"], "trade");
  EXPECT_EQ(d.playerData["rageCharge"], 0);
  EXPECT_EQ(d.playerData["accountSecured"], true);
  EXPECT_EQ(d.playerData["duel"]["hostId"], 3);
  EXPECT_EQ(d.duelDoneList, Json::array());
  EXPECT_EQ(d.playerParty, world.player()["partyRes"]);
  EXPECT_EQ(d.evoCatalog, world.table("catalogEvo"));
  EXPECT_EQ(d.audioCatalogName["route"]["audio_id"], 2);
  ASSERT_NE(d.collisionStore.matrix(2, 1), nullptr);
  EXPECT_EQ(d.collisionStore.matrix(2, 1)->size(), (MapSize{20, 15}));
  EXPECT_EQ(d.runTime, 5);
  EXPECT_EQ(d.wildMonSpeed, 400);
  EXPECT_EQ(d.currentTime, h.servers().currentTime());
  EXPECT_TRUE(json::has(d.userInventory, "1"));
  EXPECT_TRUE(json::has(d.userEggInventory, "4"));
  EXPECT_EQ(d.mapList["2"]["display_name"], "Route_1");
}

TEST_F(Startup, TablesThatCameNewAreStoredAndASecondStartReadsTheCopies) {
  ASSERT_TRUE(bootAndEnter());
  for (const std::string& name : World::storedTables()) {
    EXPECT_EQ(localCopy(name).value_or(nullptr), h.servers().world().table(name)) << name;
    EXPECT_EQ(data().assetVersions["gameData"][name], World::tableVersion) << name;
  }
  EXPECT_EQ(loadsave::loadTable("assetVersions.json").value_or(nullptr), data().assetVersions);

  // Nothing is sent the second time: every table comes from its copy, and no version is written.
  platform::files::remove(h.documents() / "assetVersions.json");
  // Emptied in memory, so that the catalog found after the second login must have been read from
  // its stored copy.
  data().evoCatalog = Json::object();
  game().lastPeer()->close();
  ASSERT_TRUE(enteredWorld(2));
  for (const std::string& name : World::storedTables())
    EXPECT_EQ(game().received("join").back()["assetsVersions"][name], World::tableVersion) << name;
  EXPECT_EQ(data().evoCatalog, h.servers().world().table("catalogEvo"));
  EXPECT_FALSE(platform::files::exists(h.documents() / "assetVersions.json"));
}

TEST_F(Startup, AReplyWithTwoTablesWritesExactlyThoseTwo) {
  // Eleven tables held at the server's version, with copies that differ from the server's.
  ASSERT_TRUE(h.boot());  // makes the folders and a fresh install's versions; the join goes out later
  Json& held = data().assetVersions["gameData"];
  for (const std::string& name : World::storedTables()) {
    // These two are claimed at version 1 and will be sent. The others are claimed at the server's
    // version, and their marked copies show later whether they were read or overwritten.
    const bool sent = name == "catalogEvo" || name == "mapList";
    held[name] = sent ? 1 : World::tableVersion;
    if (!sent) {
      ASSERT_TRUE(loadsave::saveTable({{"copy", name}}, "world/" + name, platform::Folder::documents,
                                      loadsave::Form::encrypted));
    }
  }
  ASSERT_TRUE(enteredWorld(1));
  EXPECT_EQ(localCopy("catalogEvo").value_or(nullptr), h.servers().world().table("catalogEvo"));
  EXPECT_EQ(localCopy("mapList").value_or(nullptr), h.servers().world().table("mapList"));
  // The marker is still in the file and has also reached itemCatalog, so the copy was loaded
  // without being replaced by the server's table.
  EXPECT_EQ(localCopy("catalogItem").value_or(nullptr), Json({{"copy", "catalogItem"}}));
  EXPECT_EQ(data().itemCatalog, Json({{"copy", "catalogItem"}}));
  const Json stored = loadsave::loadTable("assetVersions.json").value_or(nullptr);
  EXPECT_EQ(stored["gameData"]["catalogEvo"], World::tableVersion);
  EXPECT_EQ(stored["gameData"]["mapList"], World::tableVersion);
}

TEST_F(Startup, AMissingTableLogsInOnceMoreThenEndsInAnError) {
  withhold("catalogEvo", 2);
  ASSERT_TRUE(h.boot());
  ASSERT_TRUE(h.runUntil([&] { return hooks.box() && hooks.box()->options.text == "ERROR HANDLING FILES"; }));
  EXPECT_EQ(game().received("join").size(), 2u);
  EXPECT_EQ(hooks.box()->options.textLower, "Please contact support.");
  EXPECT_EQ(hooks.box()->options.textLower3, data().deviceName());
  EXPECT_EQ(hooks.count("roadChoice"), 0);
  // The missing table keeps its old version, so a later login asks for it again. Tables that did
  // come, such as catalogItem, are recorded at the new version although the login failed.
  EXPECT_EQ(data().assetVersions["gameData"]["catalogEvo"], 1);
  EXPECT_EQ(loadsave::loadTable("assetVersions.json").value_or(nullptr)["gameData"]["catalogItem"],
            World::tableVersion);
}

TEST_F(Startup, AReplyOfWrongTypesFromAServerThatDropsLogsInOnceMoreThenEndsInAnError) {
  game().on("join", [](Peer& peer, const Json&) {
    peer.send({{"action", "join"}, {"userData", "player"}, {"gameData", 7}, {"currentTime", Json::array()}});
    peer.close();
  });
  ASSERT_TRUE(h.boot());
  ASSERT_TRUE(h.runUntil([&] { return hooks.box() && hooks.box()->options.text == "ERROR HANDLING FILES"; }));
  // Each bad reply is followed by a dropped link, and both could start a login. The long run after
  // the error box shows that no third join follows.
  h.runFrames(22 * 60);
  EXPECT_EQ(game().received("join").size(), 2u);
  EXPECT_EQ(h.servers().assetLive().peers().size(), 0u);
  EXPECT_EQ(hooks.count("roadChoice"), 0);
  EXPECT_EQ(h.console().count("Join reply without a usable userData"), 2u);
}

TEST_F(Startup, AMissingTableThatTheRetryBringsEntersTheWorld) {
  withhold("catalogEvo", 1);
  ASSERT_TRUE(h.boot());
  ASSERT_TRUE(enteredWorld(1));
  EXPECT_EQ(game().received("join").size(), 2u);
  EXPECT_EQ(data().evoCatalog, h.servers().world().table("catalogEvo"));
}

TEST(StartupTables, MapListIsKeyedByTheMapNumber) {
  // The documents folder is a global setting and would outlive this temporary folder, hence the
  // resetFolders at the end.
  TempFolder documents;
  platform::files::setFolder(platform::Folder::documents, documents.path());
  resetData();
  support::HookRecorder hooks;
  // There is no userData in this reply; the map list is taken over all the same.
  Json reply = {{"action", "join"},
                {"gameData",
                 {{"mapList",
                   {{"012", {{"display_name", "A"}}},
                    {"3", {{"display_name", "B"}}},
                    {"1e300", {{"display_name", "C"}}},
                    {"-1e308", {{"display_name", "D"}}},
                    {"2.5", {{"display_name", "E"}}}}}}}};
  platform::console::Capture console;
  startup::onJoin(reply);
  // The key is read as a number and written back, so "012" becomes "12".
  EXPECT_EQ(data().mapList["12"]["display_name"], "A");
  EXPECT_EQ(data().mapList["3"]["display_name"], "B");
  EXPECT_FALSE(json::has(data().mapList, "012"));
  EXPECT_EQ(data().mapList.size(), 2u);
  // A key must be a whole number that fits: 1e300 and -1e308 are far out of range and 2.5 has a
  // fraction. Skipping these three of the five entries leaves two.
  for (const char* key : {"1e300", "-1e308", "2.5"})
    EXPECT_EQ(console.count(std::string("Map list: skipped the entry ") + key), 1u);
  resetData();
  platform::files::resetFolders();
}

TEST(StartupServers, DevelopmentServersAreNotLive) {
  resetData();
  client::reset();
  // An id counts as a development server when it starts with DEV in capitals: "DE" is too short
  // and "dev01" has the wrong case, so both are live.
  for (const auto& [id, live] : std::vector<std::pair<std::string, bool>>{
           {"DEV01", false}, {"DEV", false}, {"LIV01", true}, {"DE", true}, {"dev01", true}}) {
    startup::startup(id);
    EXPECT_EQ(data().liveVersion, live) << id;
  }
  resetData();
}

TEST(EncounterGrids, OnlyTheEncounterCellsOfLevelOneAreOpen) {
  Json levels = Json::array();
  for (int level = 0; level < 3; ++level)
    levels.push_back(Json::array({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}));
  // Outer keys are rows, inner keys columns, both from 1. The first area opens (2, 2) and (3, 2),
  // the second (4, 3). Its row 9 lies outside the 3 rows and is the one ignored cell in the
  // message.
  const Json areas = Json::array({{{"2", {{"2", 1}, {"3", 1}}}}, {{"3", {{"4", 1}}}, {"9", {{"1", 1}}}}});
  platform::console::Capture console;
  // Replaces row 2 of level 1 with an object, the other form a row can take. The odd keys do not
  // add to the count of ignored cells.
  levels[0][1] = {{"1", 0}, {"1e308", 0}, {"-1e300", 0}};  // keys that are no whole numbers are no cells
  const EncounterCells cells = startup::encounterCells(levels, areas, 4, 3, "6");
  for (int level = 1; level <= 3; ++level)
    for (int y = 1; y <= 3; ++y)
      for (int x = 1; x <= 4; ++x) {
        const bool open = level == 1 && ((y == 2 && (x == 2 || x == 3)) || (y == 3 && x == 4));
        EXPECT_EQ(cells.at(level, x, y), open ? 0 : 1) << level << " " << x << " " << y;
      }
  EXPECT_EQ(cells.at(1, 5, 1), 1);
  EXPECT_EQ(console.lines(),
            std::vector<std::string>{"Encounter grid of map 6: 1 cells outside its 4 x 3 tiles ignored"});
}

TEST(EncounterGrids, WildEvosFindPathsOnlyOverEncounterGround) {
  resetData();
  // Map 2 has encounter ground on the three tiles of row 1 and on (3, 2); the walk below has to
  // follow that shape.
  data().encounterMap = {{"2", Json::array({{{"1", {{"1", 1}, {"2", 1}, {"3", 1}}}, {"2", {{"3", 1}}}}})},
                         {"5", Json::array()}};
  for (const char* id : {"2", "5", "7"}) data().mapList[id] = {{"width", 3}, {"height", 2}};
  const Json level = Json::array({{1, 1, 1}, {1, 1, 1}});
  startup::buildEncounterGrids(
      {{"2", Json::array({level, level, level})}, {"5", Json::array({level})}, {"7", Json::array({level})}});
  ASSERT_TRUE(data().encounterGrid.contains("2"));
  EXPECT_FALSE(data().encounterGrid.contains("5"));  // an empty encounter list
  EXPECT_FALSE(data().encounterGrid.contains("7"));  // no encounter list
  platform::PathFinder finder;
  const auto path = finder.findPath(data().encounterGrid.at("2"), {1, 1}, {3, 2});
  ASSERT_TRUE(path.has_value());
  // The path counts its start and takes no diagonal: (1, 1), (2, 1), (3, 1), (3, 2). The tile (1,
  // 2) is next to the start but no encounter ground, so it cannot be reached.
  EXPECT_EQ(path->size(), 4u);
  EXPECT_FALSE(finder.findPath(data().encounterGrid.at("2"), {1, 1}, {1, 2}).has_value());
  resetData();
}

TEST(EncounterGrids, TheMapsOwnSizeBoundsGridsWhateverTheCollisionKeysSay) {
  resetData();
  // Each map's levels hold 4,096 rows of one cell keyed 4096, and ten levels.
  Json rows = Json::object();
  for (int y = 1; y <= 4096; ++y) rows[std::to_string(y)] = {{"4096", 0}};
  Json collisionMap = Json::object();
  for (const char* id : {"1", "2", "3", "4"}) {
    data().mapList[id] = {{"width", 20}, {"height", 15}};
    data().encounterMap[id] = Json::array({{{"1", {{"1", 1}}}, {"900", {{"2", 1}}}}});
    Json levels = Json::object();
    for (int level = 1; level <= 10; ++level) levels[std::to_string(level)] = rows;
    collisionMap[id] = std::move(levels);
  }
  // A width of 1e9 is refused, so map 4 gets no grid instead of one of that size.
  data().mapList["4"] = {{"width", 1e9}, {"height", 15}};
  platform::console::Capture console;
  startup::buildEncounterGrids(collisionMap);
  for (const char* id : {"1", "2", "3"}) {
    const EncounterCells& cells = *data().encounterMapGrid.at(id);
    EXPECT_EQ(cells.levels.size(), 3u) << id;
    for (const auto& [level, grid] : cells.levels) {
      EXPECT_EQ(grid.size(), 15u);
      EXPECT_EQ(grid.front().size(), 20u);
    }
    EXPECT_EQ(cells.at(1, 1, 1), 0);
    EXPECT_EQ(data().encounterGrid.at(id).width(), 20);
    // Ten levels with 4,096 rows of one cell in column 4096 make 40,960 cells outside, and the
    // encounter cell in row 900 is one more.
    EXPECT_EQ(console.count(std::string("Encounter grid of map ") + id + ": 40961 cells outside its 20 x 15"),
              1u);
  }
  EXPECT_FALSE(data().encounterMapGrid.contains("4"));
  EXPECT_EQ(console.count("Encounter grid of map 4: no usable size in the map list"), 1u);
  // One line for each of the three built maps and one for map 4, however many cells were ignored.
  EXPECT_EQ(console.lines().size(), 4u);
  resetData();
}

}  // namespace
