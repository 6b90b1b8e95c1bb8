// Where the island places tiles, doors, players and job pins, and how far
// the view may move.
#include "menu/map/map_places.h"

#include <gtest/gtest.h>

namespace {

using map_places::markerPlace;
using map_places::Whereabouts;
using platform::Point;

// Map 157 has the door 5 back to the house 900 from x 40 to 42 at y 30; the
// house leads out to 157, and 214 lies between the islands without a rectangle.
const Json transitions = {
    {"157", {{{"transition_id", 5}, {"x1", 40}, {"y1", 30}, {"x2", 42}, {"y2", 30}, {"to_map_id", 900}}}},
    {"900", {{{"transition_id", 1}, {"x1", 3}, {"y1", 9}, {"x2", 3}, {"y2", 9}, {"to_map_id", 157}}}},
};
const Json mapList = {{"157", {{"overworld", true}}}, {"900", {{"overworld", false}}}};

std::optional<Point> islandOf(const Whereabouts& where) {
  const auto place = markerPlace(where, transitions, mapList);
  return place ? std::optional<Point>(place->island) : std::nullopt;
}

TEST(MapPlaces, ATileOfAnOutdoorMapStandsOnItsRectangle) {
  EXPECT_EQ(islandOf({.mapId = 172, .x = 10, .y = 20}), (Point{212, 63}));
  EXPECT_EQ(islandOf({.mapId = "172", .x = "10", .y = 20}), (Point{212, 63}));
}

TEST(MapPlaces, IndoorsTheRecordedDoorOfTheLastOutdoorMapCounts) {
  EXPECT_EQ(islandOf({.mapId = 900, .x = 2, .y = 2, .lastOutsideMap = 157, .lastOutsideTransition = 5}),
            (Point{313, 73}));
  // 214 has a pin but no rectangle: the same indoor rule places the player.
  EXPECT_EQ(islandOf({.mapId = 214, .x = 2, .y = 2, .lastOutsideMap = 157, .lastOutsideTransition = "5"}),
            (Point{313, 73}));
}

TEST(MapPlaces, WithoutARecordedDoorTheOutdoorDoorBackToTheMapCounts) {
  EXPECT_EQ(islandOf({.mapId = 900, .x = 2, .y = 2, .lastOutsideMap = 157, .lastOutsideTransition = 77}),
            (Point{313, 73}));
  EXPECT_EQ(islandOf({.mapId = 900, .x = 2, .y = 2}), (Point{313, 73}));
}

TEST(MapPlaces, AnUnknownPlaceGivesNoMarker) {
  EXPECT_EQ(islandOf({}), std::nullopt);
  EXPECT_EQ(islandOf({.mapId = 172, .x = 1.5, .y = 2}), std::nullopt);
  EXPECT_EQ(islandOf({.mapId = 901, .x = 2, .y = 2}), std::nullopt);
  EXPECT_EQ(islandOf({.mapId = 214, .x = 2, .y = 2, .lastOutsideMap = 214, .lastOutsideTransition = 5}),
            std::nullopt);
}

TEST(MapPlaces, AMarkerTakesTheMiddleOfItsDoor) {
  struct Case {
    long long from, to, middle;
  };
  for (const Case& c : {Case{40, 40, 40}, Case{40, 41, 40}, Case{40, 42, 41}, Case{40, 39, 40}})
    EXPECT_EQ(map_places::doorMiddle(c.from, c.to), c.middle) << c.from << ".." << c.to;
}

TEST(MapPlaces, AJobPinTakesItsPartsLowestRowAndFirstColumn) {
  const Json parts = {{"172", {{"parts", {{"77", {{"position", {{"30", {12, 13}}, {"25", {8, 9}}}}}}}}}}};
  const Json states = {{"9", {{"map_pin_id", 77}}},
                       {"10", {{"map_pin_id", 7.5}}},
                       {"11", Json::object()},
                       {"12", {{"map_pin_id", 78}}}};
  const auto pinOf = [&](const Json& state) {
    const auto place = map_places::jobPinPlace({{"state_id", state}}, states, parts);
    return place ? std::optional<Point>(place->island) : std::nullopt;
  };
  EXPECT_EQ(pinOf(9), (Point{210, 68}));
  EXPECT_EQ(pinOf(10), std::nullopt);
  EXPECT_EQ(pinOf(11), std::nullopt);
  EXPECT_EQ(pinOf(12), std::nullopt);
  EXPECT_EQ(pinOf(13), std::nullopt);
}

TEST(MapPlaces, TheViewStaysOnThePicture) {
  // A 450 x 300 picture centred on layer point (113, 73); island (212, 63) is layer (99, -16).
  EXPECT_EQ(map_places::layerOrigin(450, 300), (Point{113, 79}));
  EXPECT_EQ(map_places::clampOffset(-99, -112, 338, 224), -99);
  EXPECT_EQ(map_places::clampOffset(16, -77, 223, 154), 0);
  EXPECT_EQ(map_places::clampOffset(-500, -112, 338, 224), -226);
  // A picture smaller than the window keeps its left edge on the window's.
  EXPECT_EQ(map_places::clampOffset(-5, -50, 50, 224), -62);
}

}  // namespace
