// The combining of a level's geo layers into a tile code, a seat code and a
// push permission.
#include "scene/world/map/checker.h"

#include <gtest/gtest.h>

#include "data/data.h"

namespace {

using checker::Directional;
using checker::Mode;

enum class Who { none, walker, swimmer };

// The defaults describe the common outcome, a code without push permission or seat, so a row names
// only what differs.
Directional gives(int code, bool push = false, std::optional<int> seat = std::nullopt) {
  return {.code = code, .push = push, .seat = seat};
}

struct Case {
  std::vector<int> layers;  // level 1's layers 1 to 4 at tile (2, 2)
  Mode mode;
  Who who;
  int direction;
  Directional expected;
};

class Checker : public ::testing::Test {
 protected:
  void SetUp() override {
    resetData();
    data().mapList = {{"4", {{"width", 3}, {"height", 3}}}};
    swimmer.isSwimming = true;
  }
  // Map 4 with the given level-1 layers at (2, 2) and nothing elsewhere.
  void lay(const std::vector<int>& codes, bool live) {
    // The nine cells run row by row with tiles counted from 1, so tile (2, 2) is index (2 - 1) * 3
    // + (2 - 1) = 4.
    Json layers = Json::object();
    for (size_t i = 0; i < codes.size(); ++i) {
      Json cells = Json(std::vector<int>(9, 0));
      cells[4] = codes[i];
      layers[std::to_string(i + 1)] = cells;
    }
    (live ? data().geoLive : data().geo) = {{"4", layers}};
    data().liveVersion = live;
    // The store has to be emptied after the geo changes, or a check could still answer from the
    // layers of the case before.
    data().geoStore.clear();
  }
  const TileActor* actorOf(Who who) const {
    // For none the check gets a null actor, which reads {16, 3} as the swimmer does: 3, not 16.
    return who == Who::walker ? &walker : who == Who::swimmer ? &swimmer : nullptr;
  }
  TileActor walker;
  TileActor swimmer;
};

}  // namespace

TEST_F(Checker, TheLayersOfALevelCombineIntoOneCodeSeatAndPushPermission) {
  // Layers are read from 1 upwards and a later one usually replaces the code: {1, 27} gives 27,
  // {27, 1} gives 1. Some do not: 3 leaves a 6 below it in place, 35 counts only for directions 1
  // and 3, and 20 adds a seat to 3 but nothing to 1.
  const std::vector<Case> cases = {
      {{1, 27}, Mode::plain, Who::walker, 1, gives(27)},
      {{27, 1}, Mode::plain, Who::walker, 1, gives(1)},
      {{3, 6, 3}, Mode::plain, Who::walker, 1, gives(6)},
      {{6, 9}, Mode::plain, Who::walker, 1, gives(9)},
      {{3, 20}, Mode::plain, Who::walker, 1, gives(3, false, 20)},
      {{1, 20}, Mode::plain, Who::walker, 1, gives(1)},
      {{16, 3}, Mode::plain, Who::swimmer, 2, gives(3)},
      {{16, 3}, Mode::plain, Who::none, 0, gives(3)},
      {{16, 3}, Mode::plain, Who::walker, 2, gives(16)},
      {{16, 27}, Mode::plain, Who::walker, 2, gives(27)},
      {{1, 35}, Mode::plain, Who::walker, 1, gives(35)},
      {{1, 35}, Mode::plain, Who::walker, 3, gives(35)},
      {{1, 35}, Mode::plain, Who::walker, 2, gives(1)},
      {{1, 35}, Mode::plain, Who::walker, 4, gives(1)},
      {{3, 18}, Mode::push, Who::walker, 1, gives(18, true)},
      {{18, 1}, Mode::push, Who::walker, 1, gives(1, false)},
      {{3, 18}, Mode::plain, Who::walker, 1, gives(18, false)},    // no permission outside push mode
      {{3, 20, 18}, Mode::push, Who::walker, 1, gives(18, true)},  // no seat in push mode
      {{28, 6}, Mode::plain, Who::walker, 3, gives(28)},
      {{0, 0, 0, 24}, Mode::plain, Who::walker, 1, gives(24)},
  };
  // The live pass runs second and leaves the other world's geo filled with the last case, so
  // reading the wrong world would give 24.
  for (const bool live : {false, true})
    for (const Case& c : cases) {
      lay(c.layers, live);
      EXPECT_EQ(checker::getDirectional(2, 2, 1, 4, c.mode, actorOf(c.who), c.direction), c.expected)
          << testing::PrintToString(c.layers) << " direction " << c.direction;
    }
}

TEST_F(Checker, OffTheMapOtherLevelsAndUnknownMapsReadZero) {
  lay({3}, false);
  // Every cell is 3, so a missing bounds check would show: x 0 in row 2 would land on index 2, a 3
  // from the row above.
  data().geo["4"]["1"] = std::vector<int>(9, 3);
  data().geoStore.clear();
  EXPECT_EQ(checker::checkDeco(1, 2, 1, 4).directional, 3);
  EXPECT_EQ(checker::checkDeco(3, 2, 1, 4).directional, 3);
  for (const auto& [x, y] : {std::pair{0, 2}, {4, 2}, {2, 0}, {2, 4}})
    EXPECT_EQ(checker::checkDeco(x, y, 1, 4).directional, 0) << x << "," << y;
  EXPECT_EQ(checker::checkDeco(2, 2, 2, 4).directional, 0);
  EXPECT_EQ(checker::checkDeco(2, 2, 0, 4).directional, 0);
  EXPECT_EQ(checker::checkDeco(2, 2, 1, 5).directional, 0);
  // The other world's geo is not read.
  data().liveVersion = true;
  // The store is not emptied after the switch, so codes it read for the other world must not be
  // served either.
  EXPECT_EQ(checker::checkDeco(2, 2, 1, 4).directional, 0);
}
