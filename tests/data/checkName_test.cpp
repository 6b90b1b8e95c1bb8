#include "data/checkName.h"

#include <gtest/gtest.h>

#include "../platform/temp_folder.h"
#include "platform/console.h"
#include "platform/files.h"

namespace files = platform::files;

TEST(BadWordLists, AllElevenShipWithTheirWords) {
  const auto words = loadBadWords(files::folder(platform::Folder::resource) / "data/badwords");
  ASSERT_TRUE(words);
  ASSERT_EQ(words->lists.size(), 11u);
  for (const auto& list : words->lists) {
    EXPECT_FALSE(list.empty());
    for (const auto& word : list) EXPECT_FALSE(word.empty() || word.back() == '\r');
  }
}

TEST(BadWordLists, AMissingFileIsReportedAndLoadsNothing) {
  TempFolder folder;
  for (std::string_view language : badWordLanguages) {
    if (language == "sv") continue;
    ASSERT_TRUE(files::writeText(folder.path() / language, "one\r\ntwo\n\n"));
  }
  platform::console::Capture console;
  EXPECT_FALSE(loadBadWords(folder.path()));
  EXPECT_TRUE(console.contains("Cannot read the word list " + (folder.path() / "sv").string()));
  ASSERT_TRUE(files::writeText(folder.path() / "sv", "three"));
  const auto words = loadBadWords(folder.path());
  ASSERT_TRUE(words);
  EXPECT_EQ(words->lists[0], (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(words->lists[8], (std::vector<std::string>{"three"}));
}
