/*
 * Checks how a printed line is escaped, cut to length and passed to the sink, the captures and the
 * listeners, all of which get the shown form instead of the raw text. The sink is global and here
 * refers to a local vector, so a test that sets it clears it before returning.
 */
#include "platform/console.h"

#include <gtest/gtest.h>

TEST(Console, NestedCapturesSeeLinesAndUnwindInAnyOrder) {
  platform::console::Capture outer;
  {
    auto inner = std::make_unique<platform::console::Capture>();
    platform::console::print("Unknown action: foo");
    EXPECT_TRUE(inner->contains("Unknown action: "));
  }
  platform::console::print("second");
  // The outer capture has both lines: the inner one neither took the first away nor ended the
  // outer when it went.
  EXPECT_EQ(outer.lines().size(), 2u);
  EXPECT_EQ(outer.count("second"), 1u);
}

TEST(Console, ControlCharactersShowAsVisibleEscapesOnOneLine) {
  struct Case {
    std::string_view raw;
    std::string_view shown;
  };
  const Case cases[] = {
      {"Unknown asset type: \x1B]0;owned\x07", "Unknown asset type: \\x1B]0;owned\\x07"},
      {"Unknown action: a\nSocket removed\r", "Unknown action: a\\nSocket removed\\r"},
      {"tab\tstays, DEL \x7F goes", "tab\tstays, DEL \\x7F goes"},
      {"C1 \xC2\x9B"
       "31m and \xC2\x85",
       "C1 \\u009B31m and \\u0085"},
      {"malformed \xFF\xC2", "malformed \xEF\xBF\xBD\xEF\xBF\xBD"},
      {"Äbra Вика ✓", "Äbra Вика ✓"},
  };
  std::vector<std::string> sunk;
  platform::console::setSink([&](std::string_view line) { sunk.emplace_back(line); });
  platform::console::Capture capture;
  for (const Case& c : cases) platform::console::print(c.raw);
  platform::console::setSink({});
  ASSERT_EQ(capture.lines().size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(capture.lines()[i], cases[i].shown);
    EXPECT_EQ(sunk[i], cases[i].shown);
  }
}

TEST(Console, ALineIsCutAtAThousandCharactersAfterItsEscapes) {
  platform::console::Capture capture;
  // The prefix has 16 characters, so 984 of the x fit into the 1000 and 4999016 are cut.
  platform::console::print("Unknown action: " + std::string(5'000'000, 'x'));
  // Escaped, the line has 999 + 4 = 1003 characters, so the cut falls inside the escape and leaves
  // its backslash.
  platform::console::print(std::string(999, 'a') + "\x1B");  // the escape takes it past the bound
  platform::console::print(std::string(1000, 'b'));
  ASSERT_EQ(capture.lines().size(), 3u);
  EXPECT_EQ(capture.lines()[0], "Unknown action: " + std::string(984, 'x') + "... (4999016 characters cut)");
  EXPECT_EQ(capture.lines()[1], std::string(999, 'a') + "\\... (3 characters cut)");
  EXPECT_EQ(capture.lines()[2], std::string(1000, 'b'));
}

TEST(Console, ALineListenerSeesEveryShownLineUntilItsSubscriptionGoes) {
  std::vector<std::string> sunk;
  std::vector<std::string> heard;
  platform::console::setSink([&](std::string_view line) { sunk.emplace_back(line); });
  platform::console::Capture capture;
  {
    const platform::Subscription listening = platform::console::addLineListener([&](const std::string& line) {
      heard.push_back(line);
      platform::console::print("said inside: " + line);  // reaches the output, not the listener again
    });
    platform::console::print("one\x1B");
  }
  platform::console::print("two");
  platform::console::setSink({});
  EXPECT_EQ(heard, (std::vector<std::string>{"one\\x1B"}));
  // The sink gets a line after the listeners and a capture gets it before them, so the nested line
  // comes first here and second in the capture.
  EXPECT_EQ(sunk, (std::vector<std::string>{"said inside: one\\x1B", "one\\x1B", "two"}));
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{"one\\x1B", "said inside: one\\x1B", "two"}));
}
