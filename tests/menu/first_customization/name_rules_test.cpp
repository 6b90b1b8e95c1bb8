// The name rules: the allowed characters, the bad words and the current name.
#include "menu/first_customization/name_rules.h"

#include <gtest/gtest.h>

#include "menu/first_customization/new_player_fixture.h"

namespace {

using name_rules::Entry;

// Calls the name rules directly, with no panel or keyboard between. The fixture's SetUp loads the
// bad-word list into Data, while check() itself is handed just the entry and the current name.
TEST_F(NewPlayerTest, EachEntryGetsItsVerdict) {
  const struct {
    const char* entry;
    const char* initName;
    Entry verdict;
  } cases[] = {
      {"Ñandú", "", Entry::accepted},
      {"Ana Maria 2", "", Entry::accepted},
      {"Иван", "", Entry::accepted},
      {"ĞİŞ Łódź", "", Entry::accepted},
      {"a/nb", "", Entry::accepted},
      {"$€¥ ₽₺ ‰", "", Entry::accepted},
      {"Zoë😀", "", Entry::unauthorizedCharacters},
      {"Σοφία", "", Entry::unauthorizedCharacters},
      {"Tab\there", "", Entry::unauthorizedCharacters},
      {"bad\xff", "", Entry::unauthorizedCharacters},
      {"Tester", "Tester", Entry::cannotBeUsed},
      {"fuck", "", Entry::cannotBeUsed},
      {"Mr Shit", "", Entry::cannotBeUsed},
  };
  // An empty initName leaves the character and word checks on their own. The "Tester" row passes
  // the same text twice, so its refusal comes from the match with the current name. The byte \xff
  // never occurs in valid UTF-8.
  for (const auto& c : cases) EXPECT_EQ(name_rules::check(c.entry, c.initName), c.verdict) << c.entry;
}

TEST_F(NewPlayerTest, TheAllowedSetHoldsItsThreeHundredCharactersAndNoNeighbours) {
  const std::u32string listed =
      U"09AZaz "
      U"ÄßÿýĀā@¡¿\"'\\`×÷¯°∨∧†‡ƒ∫™€…•Þ´¨^"
      U"¹⁹‰ЁЯёяҐґЄєІіЇїĞğİıŞşĄąŁłŻźŐőŰű₽₺";
  // Each element is one whole code point, so an emoji counts as one character. The cast prints it
  // as a number when a check fails.
  for (const char32_t c : listed) EXPECT_TRUE(name_rules::nameAllowedChar(c)) << static_cast<long>(c);
  for (const char32_t c : std::u32string(U"\t\nΩαăčœ—😀"))
    EXPECT_FALSE(name_rules::nameAllowedChar(c)) << static_cast<long>(c);
}

TEST_F(NewPlayerTest, PlaceholdersAreNoName) {
  for (const char* name : {"", "...", "Your username"}) EXPECT_TRUE(name_rules::isPlaceholder(name)) << name;
  EXPECT_FALSE(name_rules::isPlaceholder("Ann"));
}

}  // namespace
