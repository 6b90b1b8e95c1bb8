/*
 * Checks how command line options become an Options record, how the settings derive their ports
 * from one base, and which screen names the opener accepts. parseOptions returns an optional
 * record that is empty when the arguments are refused, and the tests read success or failure from
 * it. The last two tests tie the help text and the option's accepted values to the list kept by
 * open_screen.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include "app/open_screen.h"
#include "app/settings.h"

TEST(Options, ParsesEveryOption) {
  auto parsed = parseOptions({"--headless", "--documents", "/tmp/d", "--frames", "12", "--port-base", "47100",
                              "--gateway", "127.0.0.1:4000", "--ca-file", "ca.pem", "--screenshot-after", "3",
                              "shot.png", "--renderer", "software", "--steady-link", "5"});
  // An assert, not an expect, because the next line dereferences the optional.
  ASSERT_TRUE(parsed.options);
  const Options& o = *parsed.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.documents, "/tmp/d");
  EXPECT_EQ(o.frames, 12);
  EXPECT_EQ(o.portBase, 47100);
  // The one "--gateway" value is split at the colon into host and port, while "--screenshot-after"
  // takes two arguments, the frame and the path.
  EXPECT_EQ(o.gatewayHost, "127.0.0.1");
  EXPECT_EQ(o.gatewayPort, 4000);
  EXPECT_EQ(o.caFile, "ca.pem");
  EXPECT_EQ(o.screenshotFrame, 3);
  EXPECT_EQ(o.screenshotPath, "shot.png");
  EXPECT_EQ(o.renderer, platform::RendererChoice::Software);
  EXPECT_EQ(o.steadyLinkSeconds, 5);
  EXPECT_EQ(parseOptions({"--open-screen", "evo:growth"}).options->openScreen, "evo:growth");
  EXPECT_EQ(parseOptions({"--renderer", "opengl"}).options->renderer, platform::RendererChoice::OpenGL);
  EXPECT_EQ(parseOptions({}).options->renderer, platform::RendererChoice::Auto);
}

// Covers unknown names, missing values, trailing characters as in "12x", and numbers out of range.
// The base 65533 is a valid port by itself, but the layout reaches base plus 5, here 65538, beyond
// the highest port 65535.
TEST(Options, RefusesWhatItDoesNotUnderstand) {
  for (const auto& args : std::vector<std::vector<std::string>>{{"--bogus"},
                                                                {"--frames"},
                                                                {"--frames", "-1"},
                                                                {"--frames", "12x"},
                                                                {"--port-base", "65533"},
                                                                {"--gateway", "nohost"},
                                                                {"--gateway", "host:99999"},
                                                                {"--screenshot-after", "3"},
                                                                {"--renderer"},
                                                                {"--renderer", "vulkan"},
                                                                {"--steady-link", "0"},
                                                                {"--open-screen"},
                                                                {"--open-screen", "no-such-screen"}}) {
    // The message shows only the option's name, so cases sharing an option are not told apart by
    // it.
    EXPECT_FALSE(parseOptions(args).options) << args.front();
  }
}

// Starts from resetSettings so that nothing set by an earlier test shows in the defaults.
TEST(Settings, DefaultsAreLoopbackAndPortBaseGivesTheTestLayout) {
  resetSettings();
  Settings s = Settings::fromBuild();
  EXPECT_EQ(s.gatewayHost, "127.0.0.1");
  EXPECT_EQ(s.gatewayPort, 3006);
  EXPECT_EQ(s.assetPortLive, 3008);
  EXPECT_EQ(s.assetPortDev, 3003);
  // Only the lengths are checked, not the contents.
  EXPECT_EQ(s.linkKey.size(), 32u);
  EXPECT_EQ(s.linkIv.size(), 16u);
  EXPECT_EQ(s.saveIv.size(), 17u);
  // One base moves all five ports: gateway at +0, live assets at +2, dev assets at +3, download at
  // +4 and probe at +5.
  s.applyPortBase(47100);
  EXPECT_EQ(s.gatewayPort, 47100);
  EXPECT_EQ(s.assetPortLive, 47102);
  EXPECT_EQ(s.assetPortDev, 47103);
  EXPECT_EQ(s.downloadPort, 47104);
  EXPECT_EQ(s.probePort, 47105);
}

TEST(Options, TheHelpNamesEveryScreenTheOpenerKnows) {
  const std::string help = usageText();
  // The added separator ends the last name like the others, so the loop needs no extra step for
  // it. Each round cuts one name and the two characters after it.
  std::string names = open_screen::names() + ", ";
  for (size_t end = names.find(", "); end != std::string::npos; end = names.find(", ")) {
    EXPECT_NE(help.find(names.substr(0, end)), std::string::npos) << names.substr(0, end);
    names.erase(0, end + 2);
  }
}

// The id after the colon must be a whole number: "grant:2" is known, while an empty id, a word, a
// fraction or no id at all is refused. "fertility" stands without one.
TEST(Options, TheItemPopupsAreOpenedByNameAndId) {
  for (const char* name : {"fertility", "item-info:287", "grant:2", "grant-evo:1"})
    EXPECT_TRUE(open_screen::knows(name)) << name;
  for (const char* name : {"item-info:", "grant:two", "grant-evo:1.5", "grant"})
    EXPECT_FALSE(open_screen::knows(name)) << name;
}
