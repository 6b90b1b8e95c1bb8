/*
 * Checks the start step that follows the configuration: it creates the world folders, fills in
 * asset versions, keyboard type and device facts, and then shows the status box before connecting
 * to the gateway. The fixture gives the step hooks that only record their calls, so neither a
 * window nor a connection is needed. Results are read both from data() and from the saved tables,
 * because the step has to keep the two in agreement.
 */
#include "boot/main.h"

#include <gtest/gtest.h>

#include "data/data.h"
#include "module/assets/loadsave.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/temp_folder.h"

namespace files = platform::files;
using platform::Folder;

namespace {

class MainStep : public ::testing::Test {
 protected:
  void SetUp() override {
    resetData();
    files::setFolder(Folder::documents, documents.path());
    // Calls recorded by an earlier test would otherwise appear in the exact list that the phone
    // test compares.
    platform::os::clearRecordedCalls();
  }
  void TearDown() override {
    files::resetFolders();
    platform::os::resetFacts();
    platform::os::clearRecordedCalls();
    resetData();
  }
  void run(const char* platformName) {
    platform::os::inject({.platformName = platformName});
    boot::main::run({.width = 1920, .height = 1080}, hooks);
  }
  Json stored(std::string_view name) { return loadsave::loadTable(name).value_or(nullptr); }

  TempFolder documents;
  // Both hooks append to this one list, so it shows their order as well as their calls.
  std::vector<std::string> steps;
  boot::main::Hooks hooks{
      .showStatusBox = [this](const std::string& text) { steps.push_back("status " + text); },
      .connectGateway = [this] { steps.push_back("gateway"); },
  };
};

}  // namespace

// The table in the file must equal the one in data(). A new entry in gameData changes the count of
// 13 expected here.
TEST_F(MainStep, AFreshDeviceGetsFoldersAssetVersionsAndDeviceFacts) {
  run("linux");
  for (const char* folder : {"world", "world/actor", "world/quest_icon", "world/item", "world/map",
                             "world/map_live", "world/customization", "world/audio"})
    EXPECT_TRUE(files::isFolder(documents.path() / folder)) << folder;
  const Json versions = stored("assetVersions.json");
  EXPECT_EQ(versions, data().assetVersions);
  EXPECT_EQ(versions["item"], 1);
  EXPECT_EQ(versions["quest_icon"], 1);
  EXPECT_EQ(versions["map_live"], Json::object());
  EXPECT_EQ(versions["gameData"].size(), 13u);
  EXPECT_EQ(versions["gameData"]["catalogAbility"], 1);
  const Data& d = data();
  EXPECT_DOUBLE_EQ(d.clientVer, 1.03);
  EXPECT_EQ(d.platform, "linux");
  EXPECT_EQ(d.environment, "device");
  EXPECT_FALSE(d.isMobile);
  EXPECT_EQ(d.deviceId.size(), 36u);
  EXPECT_DOUBLE_EQ(d.scaleN, 5);
  EXPECT_EQ(steps, (std::vector<std::string>{"status CONNECTING", "gateway"}));
}

TEST_F(MainStep, KeyboardTypeDefaultsByPlatformAndIsSaved) {
  const struct {
    const char* platformName;
    const char* keyboard;
  } cases[] = {{"android", "custom"},
               {"ios", "device"},
               {"macos", "device"},
               {"win32", "device"},
               {"linux", "device"}};
  for (const auto& c : cases) {
    resetData();
    // Both places must be cleared for each platform. A keyboard type left in data() would be kept,
    // and no file would be written for the next case.
    files::remove(documents.path() / "device_settings.json");
    run(c.platformName);
    EXPECT_EQ(data().deviceSettings.keyboardType, c.keyboard) << c.platformName;
    EXPECT_EQ(stored("device_settings.json"), Json({{"keyboardType", c.keyboard}})) << c.platformName;
  }
}

// The android default would be "custom", so "nativ" shows that a value already in data() wins, and
// that nothing is saved when nothing was filled in. The stored version table is kept exactly as it
// is, without adding the entries it lacks.
TEST_F(MainStep, AKeptKeyboardTypeAndAssetVersionsAreLeftAlone) {
  data().deviceSettings.keyboardType = "nativ";
  ASSERT_TRUE(loadsave::saveTable({{"item", 7}}, "assetVersions.json"));
  run("android");
  EXPECT_FALSE(files::exists(documents.path() / "device_settings.json"));
  EXPECT_EQ(data().assetVersions, Json({{"item", 7}}));
  EXPECT_EQ(stored("assetVersions.json"), Json({{"item", 7}}));
}

// The text "[1," is not valid JSON. The step replaces such a file with the default versions
// instead of failing.
TEST_F(MainStep, ABrokenAssetVersionFileIsReset) {
  ASSERT_TRUE(files::writeText(documents.path() / "assetVersions.json", "[1,"));
  run("linux");
  EXPECT_EQ(stored("assetVersions.json")["gameData"]["mapList"], 1);
}

// The whole list is compared, so an additional call or a changed order fails the test.
TEST_F(MainStep, PhoneServicesAreAskedFor) {
  run("android");
  EXPECT_TRUE(data().isMobile);
  EXPECT_EQ(platform::os::recordedCalls(), (std::vector<std::string>{"hideStatusBar", "immersiveSticky",
                                                                     "multitouch", "audioMixMode ambient"}));
}
