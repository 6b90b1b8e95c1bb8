/*
 * Drives boot::config::run, which chooses content size, window size and scaling at the start, and
 * compares its result with device_settings.json and the global data(). Most tests replace the
 * machine's probes with lambdas that return fixed monitors and count their calls; the last ones
 * use systemMachine, with a NullWindow or with none. A run depends on what an earlier one left in
 * data(), so tests that start several times call resetData() in between, except where the later
 * run itself is under test.
 */
#include "boot/config.h"

#include <gtest/gtest.h>

#include "data/data.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/null/null_window.h"
#include "platform/system.h"
#include "platform/temp_folder.h"

namespace files = platform::files;
using boot::config::ContentSettings;
using boot::config::Scaling;
using platform::Folder;

namespace {

// The monitor's name is the line above its resolution and keeps the colon, so the tests look it up
// as "Studio:".
constexpr const char* macListing =
    "Graphics/Displays:\n    GPU:\n      Displays:\n        Studio:\n          Resolution: 1920 x 1080\n";

// Gives each test its own documents folder and a machine without real hardware. Tests change
// windowsLines, displays or the saved settings before calling start(), since the probes read those
// members only when they are called.
class Config : public ::testing::Test {
 protected:
  void SetUp() override {
    resetData();
    files::setFolder(Folder::documents, documents.path());
    machine.macDisplayListing = [this] {
      ++detections;
      return std::string(macListing);
    };
    machine.runWindowsMonitorScript = [this] {
      ++detections;
      // With windowsLines empty the script writes no file, which is how a test plays a detection
      // that failed.
      if (!windowsLines.empty()) files::writeText(documents.path() / "monitor_info.txt", windowsLines);
    };
    machine.displays = [this] {
      ++detections;
      return displays;
    };
    // The screen size is not counted as a detection, so the phone test can expect a count of 0
    // although phones use this probe.
    machine.screenSize = [] { return std::pair<double, double>{2400, 1080}; };
  }
  void TearDown() override {
    files::resetFolders();
    platform::os::resetFacts();
    resetData();
  }

  // The platform name must be injected before the run, which chooses its way of finding monitors
  // by it. The result is empty when the start is stopped.
  std::optional<ContentSettings> start(const char* platformName) {
    platform::os::inject({.platformName = platformName});
    return boot::config::run(machine);
  }
  void saveSettings(const Json& settings) {
    ASSERT_TRUE(files::writeText(documents.path() / "device_settings.json", settings.dump()));
  }
  // A missing or unparsable file comes back as JSON null, so a comparison with an expected object
  // fails instead of throwing.
  Json savedSettings() {
    return json::parse(files::readText(documents.path() / "device_settings.json").value_or(""))
        .value_or(nullptr);
  }

  TempFolder documents;
  boot::config::Machine machine;
  std::string windowsLines = "Monitor: Main, Resolution: 1920 x 1080\n";
  std::vector<boot::monitors::Display> displays;
  // Shared by the three monitor probes, so 0 means that none of them ran.
  int detections = 0;
};

// A complete choice as an earlier Windows or Linux start would size it: 1280 x 1024 times 0.8 is
// 1024 x 819.2. The result is not a whole number, so it also shows that sizes are not rounded. The
// keyboard type is not part of the monitor choice and must survive when the choice is replaced.
const Json savedChoice = {{"monitorName", "Side"},        {"monitorWidth", 1280},
                          {"monitorHeight", 1024},        {"aspectRatio", "5:4"},
                          {"adjustedMonitorWidth", 1024}, {"adjustedMonitorHeight", 819.2},
                          {"keyboardType", "nativ"}};

}  // namespace

// On a Mac the window takes 0.4 of the monitor: 1920 x 1080 becomes 768 x 432. The saved object is
// compared as a whole, so an additional key in the file fails the test too.
TEST_F(Config, FirstMacStartMakesAWindowOfFourTenthsAndSavesIt) {
  const auto content = start("macos");
  ASSERT_TRUE(content);
  EXPECT_EQ(content->window, (std::pair<double, double>{768, 432}));
  EXPECT_DOUBLE_EQ(content->width, 768);
  EXPECT_DOUBLE_EQ(content->height, 432);
  EXPECT_EQ(content->scaling, Scaling::letterbox);
  EXPECT_EQ(content->fps, 60);
  EXPECT_EQ(savedSettings(), Json({{"monitorName", "Studio:"},
                                   {"monitorWidth", 1920},
                                   {"monitorHeight", 1080},
                                   {"aspectRatio", "16:9"},
                                   {"adjustedMonitorWidth", 768},
                                   {"adjustedMonitorHeight", 432}}));
  ASSERT_TRUE(data().monitors);
  EXPECT_EQ(data().monitors->count("Studio:"), 1u);
  ASSERT_TRUE(data().configCalled);
  // Despite its name this holds the adjusted width, 768, and not the monitor's 1920.
  EXPECT_EQ(data().configCalled->monitorWidth, 768);
}

// Windows uses 0.8 instead of the Mac's 0.4, so the same 1920 x 1080 monitor gives 1536 x 864.
TEST_F(Config, FirstWindowsStartMakesAWindowOfEightTenths) {
  const auto content = start("win32");
  ASSERT_TRUE(content);
  EXPECT_EQ(content->window, (std::pair<double, double>{1536, 864}));
  EXPECT_EQ(savedSettings()["monitorName"], "Main");
}

// Default is the one monitor that is not scaled down: its adjusted size equals its full 1920 x
// 1080.
TEST_F(Config, WindowsWithoutMonitorInfoListsOnlyDefaultAndSavesIt) {
  windowsLines.clear();
  platform::console::Capture console;
  const auto content = start("win32");
  ASSERT_TRUE(content);
  EXPECT_EQ(content->window, (std::pair<double, double>{1920, 1080}));
  ASSERT_TRUE(data().monitors);
  EXPECT_EQ(data().monitors->size(), 1u);
  EXPECT_EQ(data().monitors->at("Default").foundCount, 1);
  EXPECT_EQ(savedSettings(), Json({{"monitorName", "Default"},
                                   {"monitorWidth", 1920},
                                   {"monitorHeight", 1080},
                                   {"aspectRatio", "16:9"},
                                   {"adjustedMonitorWidth", 1920},
                                   {"adjustedMonitorHeight", 1080}}));
  EXPECT_TRUE(console.contains("monitor_info.txt found: false"));
}

// On Windows the Default size wins over the saved 1024 x 819.2 for this start only. The file is
// compared as text, so even rewriting the same values in another layout would fail, and data()
// keeps the saved monitor name.
TEST_F(Config, WindowsWithoutMonitorInfoOverridesASavedSizeButKeepsTheFile) {
  windowsLines.clear();
  saveSettings(savedChoice);
  const std::string before = files::readText(documents.path() / "device_settings.json").value();
  const auto content = start("win32");
  ASSERT_TRUE(content);
  EXPECT_EQ(content->window, (std::pair<double, double>{1920, 1080}));
  EXPECT_EQ(files::readText(documents.path() / "device_settings.json"), before);
  EXPECT_EQ(data().deviceSettings.monitorName, "Side");
}

TEST_F(Config, ASavedChoiceGivesTheWindowSizeAndAnIncompleteOneIsIgnored) {
  saveSettings(savedChoice);
  auto content = start("macos");
  ASSERT_TRUE(content);
  EXPECT_EQ(content->window, (std::pair<double, double>{1024, 819.2}));
  EXPECT_EQ(savedSettings(), savedChoice);
  EXPECT_EQ(data().monitors->count("Studio:"), 1u);  // still detected for the monitor choice

  resetData();
  Json noRatio = savedChoice;
  // One missing key makes the whole choice incomplete, so the saved 1024 x 819.2 is not used even
  // though both numbers are still there. The detected monitor replaces the choice in the file.
  noRatio.erase("aspectRatio");
  saveSettings(noRatio);
  content = start("macos");
  ASSERT_TRUE(content);
  EXPECT_EQ(content->window, (std::pair<double, double>{768, 432}));
  EXPECT_EQ(savedSettings()["aspectRatio"], "16:9");
  EXPECT_EQ(savedSettings()["keyboardType"], "nativ");  // other settings stay
}

// The first display in the list sizes the window: 2560 x 1440 times 0.8 is 2048 x 1152. The
// foundCount of a monitor is its position in the list, counted from 1, so DP-2 has 2.
TEST_F(Config, LinuxSizesFromTheDisplayListAndFallsBackToDefaultWithoutOverride) {
  displays = {{"HDMI-1", 2560, 1440}, {"DP-2", 1920, 1080}};
  auto content = start("linux");
  ASSERT_TRUE(content);
  EXPECT_EQ(content->window, (std::pair<double, double>{2048, 1152}));
  EXPECT_EQ(data().monitors->at("DP-2").foundCount, 2);

  resetData();
  // Unlike on Windows, finding no display does not override a saved choice here; Default is only
  // added to the list of monitors.
  displays.clear();
  saveSettings(savedChoice);
  content = start("linux");
  ASSERT_TRUE(content);
  EXPECT_EQ(content->window, (std::pair<double, double>{1024, 819.2}));
  EXPECT_EQ(data().monitors->count("Default"), 1u);

  resetData();
  // The saved choice has to go as well, or it would decide the size again before Default could.
  files::remove(documents.path() / "device_settings.json");
  content = start("linux");
  EXPECT_EQ(content->window, (std::pair<double, double>{1920, 1080}));
  EXPECT_EQ(savedSettings()["monitorName"], "Default");
}

// The phone's screen size is taken as it is, 2400 x 1080. The configCalled record is still filled
// in, but without a monitor width, and neither a monitor list nor a settings file comes into
// being.
TEST_F(Config, PhonesUseTheScreenWithoutScalingOrMonitors) {
  for (const char* phone : {"android", "ios"}) {
    resetData();
    const auto content = start(phone);
    ASSERT_TRUE(content);
    EXPECT_DOUBLE_EQ(content->width, 2400);
    EXPECT_DOUBLE_EQ(content->height, 1080);
    EXPECT_EQ(content->scaling, Scaling::none);
    EXPECT_FALSE(content->window);
    EXPECT_FALSE(data().monitors);
    ASSERT_TRUE(data().configCalled);
    EXPECT_FALSE(data().configCalled->monitorWidth);
  }
  EXPECT_EQ(detections, 0);
  EXPECT_FALSE(files::exists(documents.path() / "device_settings.json"));
}

// There is no resetData() between the two runs, so the second one meets the data of the first. It
// returns the same 1536 x 864 but no window size, which leaves a window that is already open as it
// is.
TEST_F(Config, ALaterRunDetectsNothingAndWritesNothing) {
  ASSERT_TRUE(start("win32"));
  const std::string saved = files::readText(documents.path() / "device_settings.json").value();
  files::remove(documents.path() / "monitor_info.txt");
  detections = 0;
  const auto again = boot::config::run(machine);
  ASSERT_TRUE(again);
  EXPECT_EQ(detections, 0);
  EXPECT_DOUBLE_EQ(again->width, 1536);
  EXPECT_DOUBLE_EQ(again->height, 864);
  EXPECT_FALSE(again->window);
  EXPECT_EQ(files::readText(documents.path() / "device_settings.json"), saved);
}

// An empty resource folder takes the word lists away. The start then returns nothing instead of
// settings, so callers have to check the result before using it. TearDown puts the folder back.
TEST_F(Config, MissingBadWordListsStopTheStart) {
  TempFolder emptyResources;
  files::setFolder(Folder::resource, emptyResources.path());
  platform::console::Capture console;
  EXPECT_FALSE(start("linux"));
  EXPECT_TRUE(console.contains("Cannot read the word list"));
}

// A width stored as text and a ratio stored as a number count as no saved choice, so the detected
// size is used. The keyboard type has the right type and is kept.
TEST_F(Config, AHandEditedSettingsFileWithWrongTypesStillStarts) {
  ASSERT_TRUE(files::writeText(documents.path() / "device_settings.json",
                               R"({"adjustedMonitorWidth":"big","aspectRatio":7,"keyboardType":"custom"})"));
  const auto content = start("macos");
  ASSERT_TRUE(content);
  EXPECT_EQ(content->window, (std::pair<double, double>{768, 432}));
  EXPECT_EQ(savedSettings()["keyboardType"], "custom");
}

// The size comes from the full bounds and not the usable ones: 1440 times 0.8 is 1152, where the
// usable height of 1400 would give 1120. A phone start with the same window takes the display's
// full 2560 x 1440 as its screen.
TEST_F(Config, TheWindowsMonitorsSizeTheWindow) {
  platform::NullWindow window(1280, 720);
  window.setDisplays({{.name = "HDMI-1", .bounds = {0, 0, 2560, 1440}, .usableBounds = {0, 0, 2560, 1400}}});
  machine = boot::config::systemMachine(&window);
  const auto content = start("linux");
  ASSERT_TRUE(content);
  boot::config::applyWindowSize(*content, window);
  EXPECT_EQ(window.width(), 2048);
  EXPECT_EQ(window.height(), 1152);
  EXPECT_EQ(data().monitors->at("HDMI-1").aspectRatio, "16:9");

  resetData();
  const auto phone = start("android");
  EXPECT_DOUBLE_EQ(phone->width, 2560);
  EXPECT_DOUBLE_EQ(phone->height, 1440);
}

// A stored size may equal the usable area but not exceed it: 2560 x 1400 is kept on HDMI-1, while
// 2560 x 1440 fits only the full bounds and is refused. The limit is that of the stored monitor,
// so 1600 x 900 is refused for Side although HDMI-1 has room for it. Zero and negative widths are
// refused too. A monitor that is not connected does not by itself cause a refusal, as the
// Unplugged row shows.
TEST_F(Config, AStoredWindowSizeIsKeptOnlyWithinItsMonitorsUsableArea) {
  platform::NullWindow window(1280, 720);
  window.setDisplays({{.name = "HDMI-1", .bounds = {0, 0, 2560, 1440}, .usableBounds = {0, 0, 2560, 1400}},
                      {.name = "Side", .bounds = {0, 0, 1280, 1024}, .usableBounds = {0, 0, 1280, 1000}}});
  machine = boot::config::systemMachine(&window);
  struct Case {
    const char* monitor;
    double width;
    double height;
    bool kept;
  };
  for (const Case& c : {Case{"HDMI-1", 2560, 1400, true}, Case{"HDMI-1", 2560, 1440, false},
                        Case{"HDMI-1", 1e308, 1080, false}, Case{"HDMI-1", 0, 800, false},
                        Case{"HDMI-1", -640, 480, false}, Case{"Side", 1280, 1000, true},
                        Case{"Side", 1600, 900, false}, Case{"Unplugged", 2500, 1300, true}}) {
    resetData();
    Json stored = savedChoice;
    stored["monitorName"] = c.monitor;
    stored["adjustedMonitorWidth"] = c.width;
    stored["adjustedMonitorHeight"] = c.height;
    saveSettings(stored);
    platform::console::Capture console;
    const auto content = start("linux");
    ASSERT_TRUE(content);
    // A refused size falls back to the first display, 2560 x 1440 times 0.8, and is reported once
    // on the console.
    const std::pair<double, double> expected =
        c.kept ? std::pair{c.width, c.height} : std::pair{2048.0, 1152.0};
    EXPECT_EQ(content->window, expected) << c.monitor << " " << c.width << " x " << c.height;
    EXPECT_EQ(console.count("Stored window size"), c.kept ? 0u : 1u) << c.width;
    // A refused size is replaced in the file by the first monitor's choice.
    EXPECT_EQ(savedSettings()["monitorName"], c.kept ? c.monitor : "HDMI-1");
  }
}

// A null window offers no displays, so the result is the unscaled Default size.
TEST_F(Config, WithoutAWindowALinuxStartUsesTheDefaultMonitor) {
  machine = boot::config::systemMachine(nullptr);
  const auto content = start("linux");
  ASSERT_TRUE(content);
  EXPECT_EQ(content->window, (std::pair<double, double>{1920, 1080}));
}
