/*
 * Covers the parsers that turn a Mac display listing, a Windows monitor file or a list of displays
 * into one Found: monitors by name, plus the first one, which sizes the window. The tests pass
 * text and values directly, so no real monitor is involved. The adjusted sizes are 0.4 of the
 * monitor for the Mac listing, 0.8 for the other two sources and the full size for Default.
 */
#include "boot/monitors.h"

#include <gtest/gtest.h>

#include "platform/console.h"

namespace monitors = boot::monitors;

namespace {

// The first monitor has two resolution lines, the second has extra text after its size, and the
// last has no resolution at all.
constexpr std::string_view macListing = R"(Graphics/Displays:

    Apple M1:

      Chipset Model: Apple M1
      Type: GPU
      Displays:
        Color LCD:
          Display Type: Built-In Retina LCD
          Resolution: 2560 x 1600 Retina
          Resolution: 1280 x 800
          Main Display: Yes
        LG HDR 4K:
          Resolution: 3840 x 2160 (2160p/4K UHD 1 - Ultra High Definition)
          UI Looks like: 1920 x 1080 @ 60.00Hz
        Projector:
          Connection Type: HDMI
)";

}  // namespace

// The wide sizes are special cases: 2560 x 1080 would reduce to 64:27 and 3840 x 1600 to 12:5, yet
// both are reported as 21:9. Others are divided by their greatest common divisor, 320 for 2560 x
// 1600, which gives 8:5. The size 0 x 0 must give "0:0" without a division by zero.
TEST(AspectRatio, KnownWideSizesAndReducedFractions) {
  const struct {
    int width, height;
    const char* expected;
  } cases[] = {{2560, 1080, "21:9"}, {3440, 1440, "21:9"}, {3840, 1600, "21:9"}, {1920, 1080, "16:9"},
               {2560, 1600, "8:5"},  {1440, 900, "8:5"},   {1280, 1024, "5:4"},  {0, 0, "0:0"}};
  for (const auto& c : cases) EXPECT_EQ(monitors::aspectRatio(c.width, c.height), c.expected) << c.width;
}

// The adjusted size shows which line was read: 2560 x 1600 times 0.4 is 1024 x 640, while the
// second line, 1280 x 800, would give 512 x 320.
TEST(MacDisplays, NamesKeepTheirColonAndOnlyTheFirstResolutionCounts) {
  const monitors::Found found = monitors::readMacDisplays(macListing);
  ASSERT_EQ(found.monitors.size(), 2u);  // the projector lists no resolution
  const Monitor& lcd = found.monitors.at("Color LCD:");
  EXPECT_EQ(lcd.foundCount, 1);
  EXPECT_EQ(lcd.monitorWidth, 2560);
  EXPECT_EQ(lcd.monitorHeight, 1600);
  EXPECT_DOUBLE_EQ(lcd.adjustedMonitorWidth, 1024);
  EXPECT_DOUBLE_EQ(lcd.adjustedMonitorHeight, 640);
  EXPECT_EQ(lcd.aspectRatio, "8:5");
  const Monitor& lg = found.monitors.at("LG HDR 4K:");
  EXPECT_EQ(lg.foundCount, 2);
  EXPECT_EQ(lg.monitorWidth, 3840);
  ASSERT_TRUE(found.first);
  EXPECT_EQ(found.first->monitorName, "Color LCD:");
}

// A resolution counts only after a "Displays:" line, so the first text yields nothing although its
// size is well formed.
TEST(MacDisplays, NothingBeforeTheDisplaysLineAndNoListingGiveNoMonitor) {
  EXPECT_TRUE(monitors::readMacDisplays("Resolution: 1920 x 1080\n").monitors.empty());
  EXPECT_TRUE(monitors::readMacDisplays("").monitors.empty());
  const auto one =
      monitors::readMacDisplays("      Displays:\n        Screen:\n          Resolution: 1920 x 1080\n");
  ASSERT_TRUE(one.first);
  EXPECT_DOUBLE_EQ(one.first->adjustedMonitorWidth, 768);
  EXPECT_DOUBLE_EQ(one.first->adjustedMonitorHeight, 432);
}

TEST(WindowsMonitorInfo, TwoByteLinesBlankNamesAndTheConsoleReport) {
  std::string file;
  // Puts a zero byte after each character, as in little-endian UTF-16. The list form appends both
  // bytes, where a C string would stop at the zero.
  for (char c : std::string_view("Monitor: DELL U2719D, Resolution: 2560 x 1440\r\n")) file += {c, '\0'};
  // The literal is split because the E and c of Ecran are hex digits and would otherwise extend
  // the escape before them. The garbage line is skipped without taking a number, so the blank name
  // becomes "Display 2", and the two bytes that are not ASCII are dropped from the last name.
  file +=
      "garbage line\nMonitor:  , Resolution: 1920 x 1080\nMonitor: \xC3\xA9"
      "Ecran, Resolution: 1280 x 1024\n";
  platform::console::Capture console;
  const monitors::Found found = monitors::readWindowsMonitorInfo(file);
  ASSERT_EQ(found.monitors.size(), 3u);
  EXPECT_EQ(found.monitors.at("DELL U2719D").foundCount, 1);
  EXPECT_DOUBLE_EQ(found.monitors.at("DELL U2719D").adjustedMonitorWidth, 2048);
  EXPECT_EQ(found.monitors.at("Display 2").monitorWidth, 1920);
  EXPECT_EQ(found.monitors.at("Ecran").aspectRatio, "5:4");
  EXPECT_EQ(found.first->monitorName, "DELL U2719D");
  EXPECT_EQ(console.lines(), (std::vector<std::string>{"----------", "monitor_info.txt found: true",
                                                       "monitor line matched: true"}));
}

// The console tells the two failures apart: no file at all, or a file in which no line has a
// readable size.
TEST(WindowsMonitorInfo, MissingFileOrNoMatchingLine) {
  platform::console::Capture console;
  EXPECT_TRUE(monitors::readWindowsMonitorInfo(std::nullopt).monitors.empty());
  EXPECT_TRUE(console.contains("monitor_info.txt found: false"));
  console.clear();
  EXPECT_TRUE(monitors::readWindowsMonitorInfo("Monitor: X, Resolution: wide\n").monitors.empty());
  EXPECT_TRUE(console.contains("monitor_info.txt found: true"));
  EXPECT_TRUE(console.contains("monitor line matched: false"));
}

// An empty name becomes "Display 1" and the 0 x 0 display is left out. Default is appended after
// the two that remain, so its foundCount is 3.
TEST(Displays, SizedLikeWindowsAndDefaultIsFullSize) {
  monitors::Found found = monitors::fromDisplays({{"", 1920, 1080}, {"Broken", 0, 0}, {"Side", 1280, 1024}});
  EXPECT_EQ(found.monitors.size(), 2u);
  EXPECT_DOUBLE_EQ(found.monitors.at("Display 1").adjustedMonitorWidth, 1536);
  monitors::addDefault(found);
  const Monitor& fallback = found.monitors.at("Default");
  EXPECT_EQ(fallback.foundCount, 3);
  EXPECT_DOUBLE_EQ(fallback.adjustedMonitorWidth, 1920);
  EXPECT_DOUBLE_EQ(fallback.adjustedMonitorHeight, 1080);
  EXPECT_EQ(fallback.aspectRatio, "16:9");
}
