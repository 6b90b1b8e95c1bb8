/*
 * Checks number grouping, padding in front and the choice of day or night from small tables of
 * values. The cases that read the global data reset it first.
 */
#include "module/tools.h"

#include <gtest/gtest.h>

#include "data/data.h"
#include "module/timeModule.h"

namespace {

void setLanguage(const char* language) {
  resetData();
  data().playerData = {{"preferences", {{"user_language", language}}}};
}

}  // namespace

TEST(AddCommas, SeparatorByLanguageAndSmallNumbersUnchanged) {
  const struct {
    const char* language;
    double value;
    const char* expected;
  } cases[] = {{"EN-US", 1000, "1,000"},   {"DE", 1000, "1.000"},          {"EN-GB", 1234567, "1,234,567"},
               {"EN-UK", 1000.9, "1,000"}, {"FR", 1234567.8, "1.234.567"}, {"EN-US", 999, "999"},
               {"EN-US", 12.5, "12.5"},    {"EN-US", -5000, "-5000"},      {"EN-US", 100000, "100,000"}};
  // Grouping drops the fraction (1000.9 gives 1,000), but a value below 1000 keeps it, as 12.5
  // does.
  for (const auto& c : cases) {
    setLanguage(c.language);
    EXPECT_EQ(tools::addCommas(c.value), c.expected) << c.language << " " << c.value;
  }
}

TEST(AddCommas, MissingPlayerRecordUsesDots) {
  resetData();
  EXPECT_EQ(tools::addCommas(5000), "5.000");
}

TEST(GetDaytime, NightFromTwentyToFive) {
  const struct {
    // Json, because hours may be a number or a numeric string.
    Json hours;
    const char* expected;
  } cases[] = {{5, "night"},    {20, "night"}, {6, "day"},  {19, "day"},
               {"23", "night"}, {"12", "day"}, {0, "night"}};
  for (const auto& c : cases) {
    resetData();
    data().currentTime = {{"hours", c.hours}, {"minutes", 0}};
    EXPECT_EQ(timeModule::getDaytime(), c.expected) << c.hours;
  }
}

TEST(FillString, PadsInFrontByCharactersAndNeverCuts) {
  EXPECT_EQ(tools::fillString(7, "0", 3), "007");
  EXPECT_EQ(tools::fillString("1234", "0", 3), "1234");
  // The filler goes in whole while the text is too short: 1, 3, then 5 characters, past the 4
  // asked for.
  EXPECT_EQ(tools::fillString("a", "xy", 4), "xyxya");
  // Counted in bytes, the two-byte é would get just one ü.
  EXPECT_EQ(tools::fillString("é", "ü", 3), "üüé");
  EXPECT_EQ(tools::fillString(12, "0", 2), "12");
  EXPECT_EQ(tools::fillString("5", "", 3), "5");
}
