// The encounter areas of a map: the first area holding a tile, and whether
// a numbered area holds it.
#include "data/encounterMap.h"

#include <gtest/gtest.h>

namespace {

// Map id, then a list of areas, then y, then x. Tile (4, 2) is in both areas, and (9, 9) is listed
// with false.
Json catalog() {
  return {{"1", {{{"2", {{"3", 1}, {"4", true}}}}, {{"2", {{"4", 1}, {"5", 1}}}, {"9", {{"9", false}}}}}}};
}

}  // namespace

TEST(EncounterMap, TheFirstAreaHoldingATileNamesIt) {
  const Json areas = catalog();
  EXPECT_EQ(encounterMap::areaOf(areas, 1, 3, 2), 1);
  // Both areas hold this tile; the earlier one wins, counted from 1.
  EXPECT_EQ(encounterMap::areaOf(areas, 1, 4, 2), 1);
  EXPECT_EQ(encounterMap::areaOf(areas, 1, 5, 2), 2);
  EXPECT_EQ(encounterMap::areaOf(areas, 1, 9, 9), std::nullopt) << "false holds nothing";
  EXPECT_EQ(encounterMap::areaOf(areas, 2, 3, 2), std::nullopt);
}

TEST(EncounterMap, ANumberedAreaHoldsOnlyItsOwnTiles) {
  const Json areas = catalog();
  // Asked by number, area 2 does hold (4, 2) even though areaOf names area 1. Numbers 0, 3 and -1
  // lie outside the two areas and hold nothing.
  const std::vector<std::tuple<long long, int, int, bool>> cases = {{1, 3, 2, true},  {2, 4, 2, true},
                                                                    {2, 3, 2, false}, {0, 3, 2, false},
                                                                    {3, 3, 2, false}, {-1, 3, 2, false}};
  for (const auto& [part, x, y, held] : cases)
    EXPECT_EQ(encounterMap::holds(areas, 1, part, x, y), held) << part << " " << x << "," << y;
}
