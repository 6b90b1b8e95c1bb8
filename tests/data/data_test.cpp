/*
 * Tests the shared data record and the helpers that live on it: inventory loading, transition
 * tiles, timers, time splitting, list printing, encrypted JSON files and the device settings. The
 * fixture resets the record before each test and works on it by reference. Tests that touch the
 * runtime, the folders or the settings put those back themselves, since they are global and
 * outlive a test.
 */
#include "data/data.h"

#include <gtest/gtest.h>

#include <set>

#include "app/settings.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/temp_folder.h"

namespace {

// Only SetUp resets the record, so a test may leave changes behind for whatever runs next; suites
// without this fixture have to reset it themselves.
class DataRecord : public ::testing::Test {
 protected:
  void SetUp() override { resetData(); }
  Data& d = data();
};

}  // namespace

TEST_F(DataRecord, StartsAsAFreshRecord) {
  d.swipeChargeMax = 1;
  d.playerData["misc"] = {{"user_name", "x"}};
  // The reference d was taken earlier and is read again below, so the reset has to refill the same
  // object.
  resetData();
  EXPECT_EQ(d.settingDir, "device_settings.json");
  EXPECT_EQ(d.swipeChargeMax, 720);
  EXPECT_TRUE(d.playerData.empty());
  EXPECT_EQ(d.nextTransPos, (TilePos{0, 0}));
  EXPECT_DOUBLE_EQ(d.clientVer, 1.03);
  EXPECT_FALSE(d.monitors);
}

TEST_F(DataRecord, InventoriesSplitEggsByInventoryIdAndReplaceOldRows) {
  // Item 5 is an egg, so its two rows are told apart by inventory_id and become "7" and "8". Item
  // 16 is stored by item_id, so its second row replaces the first. The row without an item_id and
  // the plain text are skipped, which leaves "16" and "404" among the items.
  d.itemCatalog = {{"5", {{"category", "egg"}}}, {"16", {{"category", "currency"}}}};
  // A leftover from an earlier load; it must be gone, as a load replaces the map and does not
  // merge into it.
  d.userInventory = {{"99", {{"item_id", 99}}}};
  const Json rows = {{{"item_id", 16}, {"inventory_id", 1}, {"quantity", 10}},
                     {{"item_id", "5"}, {"inventory_id", 7}},
                     {{"item_id", 5}, {"inventory_id", 8}},
                     {{"item_id", 16}, {"inventory_id", 2}, {"quantity", 3}},
                     {{"item_id", 404}, {"inventory_id", 9}},
                     {{"quantity", 1}},
                     "not a row"};
  d.loadInventoryData(rows);
  EXPECT_EQ(d.userInventory.size(), 2u);
  EXPECT_EQ(d.userInventory["16"]["quantity"], 3);  // the later row wins
  EXPECT_TRUE(d.userInventory.contains("404"));     // an item the catalog lacks is kept, not an egg
  EXPECT_EQ(d.userEggInventory.size(), 2u);
  EXPECT_TRUE(d.userEggInventory.contains("7") && d.userEggInventory.contains("8"));
}

TEST_F(DataRecord, InventoryRowsMayComeKeyedInAnyOrder) {
  // The rows may also be an object; its keys "a" and "b" are ignored and the item ids become the
  // keys.
  d.loadInventoryData({{"b", {{"item_id", 3}}}, {"a", {{"item_id", 4}}}});
  EXPECT_EQ(d.userInventory.size(), 2u);
  // Null counts as no rows and still clears what was there.
  d.loadInventoryData(nullptr);
  EXPECT_TRUE(d.userInventory.empty());
}

TEST_F(DataRecord, TransitionMiddleDrawsBetweenTheTwoTilesAndFollowerStandsBeside) {
  std::set<int> xs;
  // A fixed seed makes the forty draws the same on every run, so the check that both tiles turn up
  // cannot fail by chance.
  d.random.seed(7);
  for (int i = 0; i < 40; ++i) {
    // The middle of 3 and 4 is 3.5, so either tile may be drawn; y has the exact middle 7.
    d.setTransitionPos({{"x1", 3}, {"y1", 7}, {"x2", 4}, {"y2", 7}});
    xs.insert(d.nextTransPos.x);
    EXPECT_EQ(d.nextTransPos.y, 7);
    EXPECT_EQ(d.nextTransPosFollower, (TilePos{d.nextTransPos.x + 1, 7}));
  }
  EXPECT_EQ(xs, (std::set<int>{3, 4}));
  // Here x has the exact middle 4, while y lies at 2.5 and is drawn as 2 or 3. The follower is one
  // tile to the right in both cases.
  d.setTransitionPos({{"x1", 2}, {"y1", 1}, {"x2", 6}, {"y2", 4}});
  EXPECT_EQ(d.nextTransPos.x, 4);
  EXPECT_TRUE(d.nextTransPos.y == 2 || d.nextTransPos.y == 3);
  EXPECT_EQ(d.nextTransPosFollower.x, 5);
}

TEST_F(DataRecord, SeededDrawsRepeat) {
  auto draws = [&] {
    // Seeding again inside the lambda restarts the sequence, so two calls must give the same
    // sixteen draws.
    d.random.seed(42);
    std::vector<int> xs;
    for (int i = 0; i < 16; ++i) {
      d.setTransitionPos({{"x1", 0}, {"y1", 0}, {"x2", 1}, {"y2", 0}});
      xs.push_back(d.nextTransPos.x);
    }
    return xs;
  };
  EXPECT_EQ(draws(), draws());
}

TEST(TimeFromTimestamps, SplitsMinutesSecondsAndMilliseconds) {
  // 75123 ms is one minute, 15 seconds and 123 ms. Seconds are padded to two digits, but the last
  // part is just the final three digits of the duration: 600001 gives "001" while 5 gives "5". A
  // negative duration counts as 0.
  const struct {
    long long duration;
    TimeParts expected;
  } cases[] = {{75123, {1, "15", "123"}}, {999, {0, "00", "999"}},     {5, {0, "00", "5"}},
               {1000, {0, "01", "000"}},  {600001, {10, "00", "001"}}, {-20, {0, "00", "0"}}};
  for (const auto& c : cases) EXPECT_EQ(Data::getTimeFromTimestamps(c.duration), c.expected) << c.duration;
  // With two arguments the duration is the second less the first: 76123 - 1000 = 75123.
  EXPECT_EQ(Data::getTimeFromTimestamps(1000, 76123), (TimeParts{1, "15", "123"}));
}

TEST(PrintList, NestsDownToTheDepthLimit) {
  platform::console::Capture console;
  // With a limit of 2, the object under "d" would be a third level, so it is printed as compact
  // JSON on one line. The letter in brackets after a key or value tells its type.
  Data::printList({{"a", 1}, {"b", {{"c", "x"}, {"d", {{"e", true}}}}}}, 2, "title");
  EXPECT_EQ(
      console.lines(),
      (std::vector<std::string>{"###-------------- mega list print --------------###title", "\ta (s) = 1 (n)",
                                "\tb (s) = {", "\t  c (s) = x (s)", "\t  d (s) = {\"e\":true} (t)", "\t}"}));
}

TEST_F(DataRecord, ClearTimersCancelsListedAndNamedTimers) {
  platform::Runtime& runtime = platform::resetRuntime();
  std::vector<std::string> fired;
  auto timer = [&](const char* name, double delay) {
    // The name is captured by value because the parameter is gone when the timer fires, while
    // fired is captured by reference and has to outlive every timer made here.
    return platform::timer::performWithDelay(
        delay, [&fired, name](const platform::TimerEvent&) { fired.push_back(name); });
  };
  d.timers.list.push_back(timer("listed", 50));
  d.timers.named["startWorldTimer"] = timer("startWorldTimer", 1);
  // Named timers sit apart from the list, and clearTimers has to cancel both kinds and then empty
  // both containers.
  d.timers.named["processingTimer"] = timer("processingTimer", 20);
  timer("outside", 20);  // not in the record: runs on
  d.clearTimers();
  EXPECT_TRUE(d.timers.list.empty());
  EXPECT_TRUE(d.timers.named.empty());
  for (int frame = 0; frame < 10; ++frame) runtime.step();
  EXPECT_EQ(fired, (std::vector<std::string>{"outside"}));
  platform::resetRuntime();
}

TEST_F(DataRecord, SpawnTimersPauseAndResume) {
  platform::Runtime& runtime = platform::resetRuntime();
  int fired = 0;
  d.spawnTimers["3_1"] = platform::timer::performWithDelay(50, [&](const platform::TimerEvent&) { ++fired; });
  // Ten frames are enough for the 50 ms timer once it runs, as the second loop shows, so a count
  // of 0 after the first loop means the pause held.
  d.pauseSpawnTimer();
  for (int frame = 0; frame < 10; ++frame) runtime.step();
  EXPECT_EQ(fired, 0);
  d.playSpawnTimer();
  for (int frame = 0; frame < 10; ++frame) runtime.step();
  EXPECT_EQ(fired, 1);
  platform::resetRuntime();
}

TEST(ConvertFromJsonFile, DecryptsUnderTheZeroFilledKey) {
  TempFolder documents;
  platform::files::setFolder(platform::Folder::documents, documents.path());
  // The key text is shorter than the 32 bytes AES-256 takes, and zero bytes fill the rest, as in
  // the -K argument below.
  settings().jsonFileKey = "j50nf1l3k3y0";
  // printf '%s' '{"ok":[1,2]}' | openssl enc -aes-256-cbc -base64 -A -iv 00000000000000000000000000000000
  //   -K 6a35306e66316c336b3379300000000000000000000000000000000000000000
  ASSERT_TRUE(platform::files::writeText(documents.path() / "packed.json", "\"bG/Ij4p+sdNs+UpOYDBooA==\""));
  EXPECT_EQ(Data::convertFromJsonFile("packed.json"), Json({{"ok", {1, 2}}}));
  ASSERT_TRUE(platform::files::writeText(documents.path() / "plain.json", "{\"ok\":1}"));
  // Valid JSON but an object, not a text to decrypt, so nothing is returned.
  EXPECT_FALSE(Data::convertFromJsonFile("plain.json"));
  ASSERT_TRUE(platform::files::writeText(documents.path() / "garbage.json", "\"bm90IGEgcmVjb3Jk\""));
  // Text that does not decrypt to JSON gives nothing, just like a file that does not exist.
  EXPECT_FALSE(Data::convertFromJsonFile("garbage.json"));
  EXPECT_FALSE(Data::convertFromJsonFile("missing.json"));
  // The folder and the key are global, so both go back to their defaults for the tests that
  // follow.
  platform::files::resetFolders();
  resetSettings();
}

TEST(DeviceSettingsRecord, RoundTripsAndDropsMistypedFields) {
  const Json record = {{"keyboardType", "custom"},      {"monitorName", "Default"},
                       {"monitorWidth", 1920},          {"monitorHeight", 1080},
                       {"adjustedMonitorWidth", 1024},  {"aspectRatio", "16:9"},
                       {"adjustedMonitorHeight", 819.2}};
  EXPECT_EQ(DeviceSettings::fromJson(record).toJson(), record);
  // Comparing Json values treats 1920 and 1920.0 as equal, so the written text is checked too: a
  // whole number must stay whole.
  EXPECT_EQ(json::dump(DeviceSettings::fromJson(record).toJson()["monitorWidth"]), "1920");
  // A field of the wrong type is left out as if it were absent, and the unknown "x" is not carried
  // along.
  const DeviceSettings odd =
      DeviceSettings::fromJson({{"keyboardType", 3}, {"monitorWidth", "wide"}, {"x", 1}});
  EXPECT_EQ(odd.toJson(), Json::object());
  EXPECT_EQ(DeviceSettings::fromJson(nullptr).toJson(), Json::object());
}
