/*
 * Covers loading the bad word lists and the name check that uses them. loadBadWords reads one file
 * per language from a folder and returns either all lists or nothing; checkName then returns true
 * for an acceptable name. The tests use the shipped lists, small lists written to a temporary
 * folder, and lists built in place.
 */
#include "data/checkName.h"

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/temp_folder.h"

namespace files = platform::files;

TEST(BadWordLists, AllElevenShipWithTheirWords) {
  const auto words = loadBadWords(files::folder(platform::Folder::resource) / "data/badwords");
  ASSERT_TRUE(words);
  ASSERT_EQ(words->lists.size(), 11u);
  for (const auto& list : words->lists) {
    EXPECT_FALSE(list.empty());
    // A trailing carriage return would stay part of the word, and such an entry could never match
    // a typed name.
    for (const auto& word : list) EXPECT_FALSE(word.empty() || word.back() == '\r');
  }
}

TEST(BadWordLists, AMissingFileIsReportedAndLoadsNothing) {
  TempFolder folder;
  for (std::string_view language : badWordLanguages) {
    // One absent language out of eleven must be enough to fail the whole load.
    if (language == "sv") continue;
    ASSERT_TRUE(files::writeText(folder.path() / language, "one\r\ntwo\n\n"));
  }
  platform::console::Capture console;
  EXPECT_FALSE(loadBadWords(folder.path()));
  EXPECT_TRUE(console.contains("Cannot read the word list " + (folder.path() / "sv").string()));
  ASSERT_TRUE(files::writeText(folder.path() / "sv", "three"));
  const auto words = loadBadWords(folder.path());
  ASSERT_TRUE(words);
  // The carriage return is cut and the blank last line adds no empty word.
  EXPECT_EQ(words->lists[0], (std::vector<std::string>{"one", "two"}));
  // "sv" sits at index 8, as the lists keep the order of badWordLanguages.
  EXPECT_EQ(words->lists[8], (std::vector<std::string>{"three"}));
}

TEST(CheckName, ListedWordsStandingAloneAreRefused) {
  // The lists not given here are empty, and they must refuse nothing.
  const BadWords words{{{"bad"}, {"böse", "a.b"}, {}, {"сука"}}};
  const struct {
    const char* name;
    bool accepted;
  } cases[] = {
      {"bad", false},
      {"Bad", false},
      {"BAD", false},
      {"bad123", false},
      {"12bad", false},
      {"the bad one", false},
      {"badGuy", false},
      {"Xbad", false},
      {"x_bad!", false},
      {"badminton", true},
      {"xbad", true},
      {"myBadge", true},
      {"embadded", true},
      {"badminton bad", false},
      {"badly, bad", false},
      {"Böse", false},
      {"böses", true},
      {"ÄBÖSE", false},
      {"СУКА", false},
      {"сукаx", true},
      {"axb", true},
      {"a.b", false},
      {"", true},
      {"good name", true},
  };
  for (const auto& c : cases) EXPECT_EQ(checkName(c.name, words), c.accepted) << c.name;
}

TEST(CheckName, TheShippedListsRefuseAWordOfEachLanguage) {
  const auto words = loadBadWords(files::folder(platform::Folder::resource) / "data/badwords");
  ASSERT_TRUE(words);
  for (const auto& list : words->lists)
    EXPECT_FALSE(checkName("x " + list.front() + " x", *words)) << list.front();
  EXPECT_TRUE(checkName("Rivadova", *words));
}
