// The settings window's rules: percentages, the mute icon, the masked
// address, the zoom steps and the support mail link.
#include "menu/settings/settings_rules.h"

#include <gtest/gtest.h>

using namespace settings_rules;

// Checks the rules as plain functions, without a window or a server. The percentage, icon and mask
// tests run through tables of inputs and expected results. The stepwise zoom tests feed each new
// size back into the ZoomState until zoomed returns nothing, and so walk the range down to its
// limit.
TEST(SettingsRules, PercentagesRoundHalfUpAndNeverPassAHundred) {
  // 0.004 is 0.4 percent and becomes 0, while 0.005 is half a percent and becomes 1. The values
  // 1.5 and -1 are held at 100 and 0.
  const std::pair<double, int> cases[] = {{0, 0},       {0.004, 0}, {0.005, 1}, {0.4, 40},
                                          {0.996, 100}, {1.5, 100}, {-1, 0}};
  for (const auto& [volume, percent] : cases) EXPECT_EQ(volumePercent(volume), percent) << volume;
}

TEST(SettingsRules, OnlyTheMusicVolumeSetsTheIconLevel) {
  struct Case {
    bool on;
    double music, sound;
    const char* icon;
  };
  // With the music at 0, the sound decides between off and one third. Above that the icon changes
  // at 0.25 and 0.75, and each bound belongs to the higher level.
  const Case cases[] = {{false, 0.5, 0.5, "volumeOff"},      {true, 0, 0, "volumeOff"},
                        {true, 0, 0.5, "volumeOnOneThird"},  {true, 0.24, 0, "volumeOnOneThird"},
                        {true, 0.25, 0, "volumeOnTwoThird"}, {true, 0.74, 0, "volumeOnTwoThird"},
                        {true, 0.75, 0, "volumeOn"}};
  for (const Case& c : cases) EXPECT_EQ(muteIcon(c.on, c.music, c.sound), c.icon) << c.music;
}

TEST(SettingsRules, TheMaskCountsCharactersOnEachSideOfTheAt) {
  // The é takes 2 bytes but gives one dot, and a text without an at sign gives one dot per
  // character.
  const std::pair<const char*, const char*> cases[] = {
      {"ab@cdefg", "..@....."}, {"é@x.de", ".@...."}, {"", ".......@..."}, {"noat", "...."}};
  for (const auto& [email, masked] : cases) EXPECT_EQ(maskedEmail(email), masked) << email;
}

TEST(SettingsRules, WindowsZoomsInFifthsDownToAFifthAndUpToTwiceTheMonitor) {
  // A step is a fifth of the monitor's width, 1920 / 5 = 384, so 1536 shrinks to 1152, 768 and
  // 384.
  ZoomState state{
      .platform = "win32", .monitorWidth = 1920, .monitorHeight = 1080, .width = 1536, .height = 864};
  std::vector<double> widths;
  while (const auto next = zoomed(state, Zoom::out)) {
    widths.push_back(next->width);
    state.width = next->width;
    state.height = next->height;
  }
  EXPECT_EQ(widths, (std::vector<double>{1152, 768, 384}));
  state.width = 1536;
  widths.clear();
  while (const auto next = zoomed(state, Zoom::in)) {
    widths.push_back(next->width);
    state.width = next->width;
  }
  // The same step of 384 leads upward and ends at 3840, twice the monitor's 1920.
  EXPECT_EQ(widths, (std::vector<double>{1920, 2304, 2688, 3072, 3456, 3840}));
}

TEST(SettingsRules, MacosZoomsOutInTenthsFromItsStartAndStopsAtAFifth) {
  // A tenth of 2560 is 256, so 1024 goes to 768 and then 512, which is a fifth of the monitor and
  // the last step.
  ZoomState state{
      .platform = "macos", .monitorWidth = 2560, .monitorHeight = 1600, .width = 1024, .height = 640};
  std::vector<double> widths;
  while (const auto next = zoomed(state, Zoom::out)) {
    widths.push_back(next->width);
    state.width = next->width;
  }
  EXPECT_EQ(widths, (std::vector<double>{768, 512}));
}

TEST(SettingsRules, OtherDesktopsZoomInTenthsAndNothingZoomsInFullscreenOrBeforeARestart) {
  const ZoomState linux{
      .platform = "linux", .monitorWidth = 2560, .monitorHeight = 1440, .width = 1024, .height = 576};
  const auto out = zoomed(linux, Zoom::out);
  ASSERT_TRUE(out);
  // Width and height each lose a tenth of the monitor's: 1024 - 256 = 768 and 576 - 144 = 432.
  EXPECT_DOUBLE_EQ(out->width, 768);
  EXPECT_DOUBLE_EQ(out->height, 432);
  ZoomState full = linux;
  full.fullscreen = true;
  EXPECT_FALSE(zoomed(full, Zoom::in));
  // The same state zoomed out above, so only the pending restart can explain the refusal.
  ZoomState pending = linux;
  pending.restartPending = true;
  EXPECT_FALSE(zoomed(pending, Zoom::out));
}

// Slashes, blanks, the comma and the closing line break are percent-encoded, as %2F, %20, %2C and
// %0A, while the address stays as given.
TEST(SettingsRules, TheSupportMailIsOneEncodedMailtoLink) {
  EXPECT_EQ(
      supportMailto("help@example.invalid"),
      "mailto:help@example.invalid?subject=Problems%2FQuestions%2FFeedback&body=Dear%20Support%20Team%2C%0A");
}
