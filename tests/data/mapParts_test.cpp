// The map parts under a tile: stairs in both pairs, spawn blocks, and the
// records that count as no part.
#include "data/mapParts.h"

#include <gtest/gtest.h>

namespace {

Json catalog() {
  return {{"1",
           {{"coordinates",
             {{"5", {{"25", {1, 2}}, {"26", {9, 3}}, {"27", {4, 5, 6}}}}, {"6", {{"25", "not a list"}}}}},
            {"parts",
             {{"1", {{"custom_data", {{"type", "stairs"}, {"stairsDown", "2"}, {"stairsUp", 1}}}}},
              {"2", {{"custom_data", {{"type", "followerSpawnBlock"}}}}},
              {"3", {{"custom_data", {{"type", "stairs"}, {"stairsLeft", 3}, {"stairsRight", "x"}}}}},
              {"4", {{"position", {{"5", {27}}}}}},
              {"5", {{"custom_data", {{"type", "stairs"}, {"stairsDown", ""}, {"stairsUp", 2}}}}},
              {"6", {{"custom_data", {{"type", "stairs"}, {"stairsDown", 7}, {"stairsUp", 2}}}}}}}}}};
}

std::string describe(const std::vector<mapPartRecord>& parts) {
  const auto level = [](const std::optional<int>& l) { return l ? std::to_string(*l) : std::string("-"); };
  std::string text;
  for (const mapPartRecord& part : parts) {
    text += part.type;
    if (part.upDown) text += " down " + level(part.upDown->first) + " up " + level(part.upDown->second);
    if (part.sideways)
      text += " left " + level(part.sideways->first) + " right " + level(part.sideways->second);
    text += ";";
  }
  return text;
}

}  // namespace

TEST(MapParts, TheListedPartsOfATileInOrderWithTheirStairLevels) {
  const Json parts = catalog();
  const std::vector<std::tuple<int, int, std::string>> cases = {
      {25, 5, "stairs down 2 up 1;followerSpawnBlock;"},
      {26, 5, "stairs left 3 right -;"},      // id 9 has no record; "x" is no level
      {27, 5, "stairs;stairs down - up 2;"},  // no custom_data: skipped; "" leaves the pair out; 7 no level
      {25, 6, ""},
      {24, 5, ""},
  };
  for (const auto& [x, y, expected] : cases)
    EXPECT_EQ(describe(mapParts::at(parts, 1, x, y)), expected) << x << "," << y;
  EXPECT_TRUE(mapParts::at(parts, 2, 25, 5).empty());
  EXPECT_TRUE(mapParts::at(Json("broken"), 1, 25, 5).empty());
}
