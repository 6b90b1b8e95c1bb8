// Map ids at the JSON boundary, map sizes and the transition lookups.
#include "data/world_records.h"

#include <gtest/gtest.h>

#include "data/data.h"
#include "platform/console.h"

namespace {

// Checks the functions that turn loosely typed JSON into map ids, sizes and transition records.
// Ids and sizes are parsed straight from values, while the lookups read the shared data that each
// test fills after the reset. Results are compared by address where a lookup must hand out the
// stored record itself. The console capture lets the pair check be judged by the exact lines it
// prints.
class WorldRecords : public ::testing::Test {
 protected:
  void SetUp() override { resetData(); }
  Data& d = data();
  platform::console::Capture console;
};

// Only the id and the destination vary between doors, since the lookups under test are driven by
// those three numbers.
Json door(int id, int toMap, int toId) {
  return {{"transition_id", id},
          {"x1", 2},
          {"y1", 2},
          {"x2", 2},
          {"y2", 2},
          {"layer", 1},
          {"direction", 3},
          {"animation", "inside"},
          {"to_map_id", toMap},
          {"to_transition_id", toId}};
}

}  // namespace

TEST_F(WorldRecords, ATextKeyAndANumericFieldNameOneMap) {
  // Number and text meet in one id, so "07" and 7.0 both become 7. A fraction, a boolean, null, a
  // word, and a number far too large for an id each give no id.
  const std::vector<std::pair<Json, std::optional<MapId>>> cases = {{7, 7},
                                                                    {"7", 7},
                                                                    {"07", 7},
                                                                    {7.0, 7},
                                                                    {"7.5", std::nullopt},
                                                                    {true, std::nullopt},
                                                                    {Json(), std::nullopt},
                                                                    {"seven", std::nullopt},
                                                                    {"1e300", std::nullopt}};
  for (const auto& [value, id] : cases) EXPECT_EQ(mapIdOf(value), id) << value;

  // The key "08" is found below through the numeric to_map_id 8, so lookups must compare parsed
  // ids and not the key text.
  d.transitions = {{"7", Json::array({door(1, 8, 1)})}, {"08", Json::array({door(1, 7, 1)})}};
  const Json record = d.transitions["7"][0];
  ASSERT_TRUE(mapIdOf(record["to_map_id"]));
  EXPECT_EQ(transitionList(*mapIdOf(record["to_map_id"])).size(), 1u);
  // Equal addresses show that the list points into the shared data, so its pointers last only as
  // long as those records stay in place.
  EXPECT_EQ(transitionList(*mapIdOf(Json("7"))).front(), &d.transitions["7"][0]);
  EXPECT_TRUE(transitionList(9).empty());
  EXPECT_EQ(transitionAt(7, 0), &d.transitions["7"][0]);
  EXPECT_EQ(transitionAt(7, 1), nullptr);
}

TEST_F(WorldRecords, AMapWithoutAPositiveSizeHasNone) {
  // Each side must lie between 1 and 1024 by itself: 1025 by 2 is refused although its area is
  // small. Numeric text is accepted, and a missing side voids the whole size.
  const std::vector<std::pair<Json, std::optional<MapSize>>> cases = {
      {{{"width", 30}, {"height", 20}}, MapSize{30, 20}},
      {{{"width", "30"}, {"height", "20"}}, MapSize{30, 20}},
      {{{"width", 0}, {"height", 20}}, std::nullopt},
      {{{"width", -3}, {"height", 20}}, std::nullopt},
      {{{"height", 20}}, std::nullopt},
      {{{"width", 1024}, {"height", 1024}}, MapSize{1024, 1024}},
      {{{"width", 1025}, {"height", 2}}, std::nullopt},
      {{{"width", 1e12}, {"height", 1e12}}, std::nullopt}};
  for (const auto& [entry, size] : cases) EXPECT_EQ(sizeOf(entry), size) << entry;
  d.mapList = {{"3", {{"width", 10}, {"height", 8}}}};
  EXPECT_EQ(mapSize(3), (MapSize{10, 8}));
  EXPECT_EQ(mapSize(4), std::nullopt);
}

TEST_F(WorldRecords, APairSharingOneIdPassesTheCheckAndABrokenPairGetsItsLine) {
  // Doors 5 and 5 point at each other, so a search by a record's own id and a search by the id it
  // leads to both end at the same record. In map 3 the destinations are 5 and 10, so door 6 finds
  // record 9 by id but nothing that leads to 9. Door 9 wants record 10 of map 1, which holds only
  // 5 and 6.
  d.transitions = {{"1", Json::array({door(5, 3, 5), door(6, 3, 9)})},
                   {"3", Json::array({door(5, 1, 5), door(9, 1, 10)})}};
  const Json& out = d.transitions["1"][0];
  const Json& back = d.transitions["3"][0];
  EXPECT_EQ(placementTarget(3, out), &back);
  EXPECT_EQ(changeArrival(3, Json("5")), &back);
  EXPECT_EQ(walkArrival(3, Json(5)), &back);

  // Comparing the full list of lines also proves that the matching pair prints nothing.
  checkTransitionPairs();
  // Map 1's second door arrives at record 9, but the walk looks for a record leading to 9.
  EXPECT_EQ(console.lines(), (std::vector<std::string>{
                                 "Transition 6 of map 1 to map 3: its arrival lookups name different records",
                                 "Transition 9 of map 3 to map 1: no arrival record 10"}));
}
