// The attack test panel: its cells and colours, and a tap on every cell of
// the three lists from both rows playing its choreography to the end.
#include "scene/battle/attackTest.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "attack_stage.h"
#include "platform/console.h"
#include "platform/runtime.h"

namespace {

// Adds the panel's own shared fields to the battlefield, and helpers that press its cells and read
// its console lines.
class AttackTestPanel : public AttackStage {
 protected:
  void SetUp() override {
    // Comes first, because it creates the sprites, panels and camera group whose pointers are
    // stored below.
    AttackStage::SetUp();
    attackTest::fields() = {.playerVivo = own.get(),
                            .enemyVivo = foe.get(),
                            .cameraGroup = camera,
                            .playerStats = ownPanel.get(),
                            .enemyStats = foePanel.get()};
  }
  void TearDown() override {
    // Cleared before the base frees the objects these pointers refer to.
    attackTest::fields() = {};
    AttackStage::TearDown();
  }
  // Presses the middle of the cell through the input, with a frame between press and release, so
  // the touch takes the same way as a real one.
  void tap(const platform::DisplayObject& cell) {
    const platform::Bounds b = cell.contentBounds();
    const double x = (b.xMin + b.xMax) / 2;
    const double y = (b.yMin + b.yMax) / 2;
    platform::runtime().input().touch(platform::TouchPhase::Began, x, y);
    frames(1);
    platform::runtime().input().touch(platform::TouchPhase::Ended, x, y);
    frames(1);
  }
  static long lines(const platform::console::Capture& console, const std::string& line) {
    // Counts whole lines, so "call 1 hit" does not match "call 1 hit ended".
    return std::ranges::count(console.lines(), line);
  }
  // The cell of a name: the rectangle before its text.
  static const platform::Rect& cellOf(const attackTest& panel, size_t row, size_t column) {
    // A row has one label cell and one cell for each name, and each cell is two children. With 20
    // names a row takes 42 children, so row 1, column 2 is child 46. Column 0 is the label.
    const size_t perRow = 2 * (attackTest::names(panel.line).size() + 1);
    return static_cast<const platform::Rect&>(panel.group->child(row * perRow + 2 * column));
  }
};

TEST_F(AttackTestPanel, TwoRowsOfLabelAndNameCellsInAlternatingGreys) {
  auto panel = attackTest::create({.width = 20, .height = 10, .line = 3}, &stage);
  EXPECT_EQ(attackTest::names(1).size(), 22u);
  EXPECT_EQ(attackTest::names(2).size(), 22u);
  EXPECT_EQ(attackTest::names(3).size(), 20u);
  // An unknown list number falls back to the first list.
  EXPECT_EQ(attackTest::names(7), attackTest::names(1));
  // Two rows of 21 cells with two children each: 84.
  EXPECT_EQ(panel->group->numChildren(), 2u * 2u * 21u);
  EXPECT_EQ(panel->group->y, -10);
  const auto& label = static_cast<const platform::Text&>(panel->group->child(1));
  EXPECT_EQ(label.text(), "PLAYER");
  EXPECT_EQ(label.fontSize, 16);
  // The shade depends on row plus column: odd sums give 0.8, even ones 1.
  EXPECT_EQ(cellOf(*panel, 0, 1).fill.r, 0.8);
  EXPECT_EQ(cellOf(*panel, 0, 2).fill.r, 1);
  EXPECT_EQ(cellOf(*panel, 1, 1).fill.r, 1);
  EXPECT_EQ(cellOf(*panel, 1, 1).x, 20);
  EXPECT_EQ(cellOf(*panel, 1, 1).y, 10);
  const auto& name = static_cast<const platform::Text&>(panel->group->child(3));
  EXPECT_EQ(name.text(), "growth");
  EXPECT_EQ(name.fill.r, 0);
}

TEST_F(AttackTestPanel, EveryCellFromBothRowsPlaysAndCallsBackOnce) {
  for (const int line : {1, 2, 3}) {
    auto panel = attackTest::create(
        {.xPosition = 0, .yPosition = 300, .width = 12, .height = 10, .line = line}, &stage);
    const auto& list = attackTest::names(line);
    for (size_t row = 0; row < 2; ++row)
      for (size_t k = 0; k < list.size(); ++k) {
        const std::string label = "call " + std::to_string(row + 1) + " " + list[k];
        SCOPED_TRACE(label);
        // A new capture for each cell keeps the lines of earlier taps out of the counts.
        platform::console::Capture console;
        tap(cellOf(*panel, row, k + 1));
        ASSERT_EQ(lines(console, label), 1);
        // Also returns when its time limit runs out; the count of the "ended" line below then
        // fails.
        runUntil([&] { return console.contains(label + " ended"); });
        // Leaves time for a second callback or a leftover sprite to show up before the checks.
        advance(1600);
        EXPECT_EQ(lines(console, label + " ended"), 1);
        EXPECT_EQ(attacks::registered(), 0u);
        EXPECT_TRUE(attacks_animations::liveSprites().empty());
      }
  }
}

}  // namespace
