// The fixture world's drawn maps read back through the tile checker: every
// cell's code is the one its drawing intends, and its collision agrees.
#include <gtest/gtest.h>

#include "data/data.h"
#include "platform/console.h"
#include "scene/world/map/checker.h"
#include "support/world.h"
#include "support/world_assets.h"

namespace {

using support::World;

// Fills the global data straight from the fixture world, without a client or server, and captures
// the console so that a test can demand silence.
class FixtureMaps : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first because d refers to the global data, which may still hold tables of an earlier
    // test.
    resetData();
    d.mapList = world.table("mapList");
    d.transitions = world.table("transitions");
    for (const auto& [key, entry] : d.mapList.items()) d.geo[key] = support::mapGeo(world, key);
    d.collisionStore.refresh(world.extras()["collisionMap"]);
  }
  World world = World::standard();
  Data& d = data();
  platform::console::Capture console;
};

}  // namespace

TEST_F(FixtureMaps, EveryCellOfEveryLevelHasItsIntendedCodeAndCollision) {
  TileActor walker;
  int maps = 0;
  for (const auto& [key, entry] : d.mapList.items()) {
    const int id = std::stoi(key);
    const support::MapDrawing* drawing = world.drawing(id);
    ASSERT_NE(drawing, nullptr) << key;
    ++maps;
    for (int level = 1; level <= 3; ++level) {
      const auto matrix = d.collisionStore.matrix(id, level);
      ASSERT_NE(matrix, nullptr);
      // Tiles count from 1, so both bounds are inclusive.
      for (int y = 1; y <= drawing->height; ++y)
        for (int x = 1; x <= drawing->width; ++x) {
          const int code = checker::getDirectional(x, y, level, id, checker::Mode::plain, &walker, 1).code;
          ASSERT_EQ(code, drawing->codeAt(level, x, y))
              << "map " << id << " level " << level << " at " << x << "," << y;
          // The matrix holds 0 for a tile the walker can step on and 1 for a blocked one.
          ASSERT_EQ(matrix->at(x, y), support::walkerSteps(code) ? 0 : 1)
              << "map " << id << " at " << x << "," << y;
        }
    }
  }
  // Without this count an empty map list would pass, since the loops would check nothing.
  EXPECT_EQ(maps, 4);
  // The message is only built on failure, so front() is not called on an empty list.
  EXPECT_TRUE(console.lines().empty()) << console.lines().front();
}

TEST_F(FixtureMaps, DoorPairsPassTheCheckAndABrokenPairGivesItsLine) {
  checkTransitionPairs();
  EXPECT_TRUE(console.lines().empty());
  // The walk-in door of the house no longer leads back to map 1's.
  for (Json& record : d.transitions["3"])
    if (record["animation"] == "insideGo") record["to_transition_id"] = 99;
  // The intact pairs logged nothing, so both lines must come from the one changed record, whose
  // target 99 does not exist.
  checkTransitionPairs();
  EXPECT_EQ(console.count("its arrival lookups name different records"), 1u);
  EXPECT_EQ(console.count("no arrival record 99"), 1u);
}

TEST_F(FixtureMaps, ATestMayOverrideACollisionCell) {
  world.setCollision(1, 1, 10, 8, 1);
  // The store is refreshed from the world's table after the override; the neighbouring tile (11,
  // 8) shows that only one cell changed.
  d.collisionStore.refresh(world.extras()["collisionMap"]);
  EXPECT_EQ(d.collisionStore.matrix(1, 1)->at(10, 8), 1);
  EXPECT_EQ(d.collisionStore.matrix(1, 1)->at(11, 8), 0);
}
