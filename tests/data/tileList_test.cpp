// The tile registry's order and references, and the box-to-tiles rule.
#include "data/tileList.h"

#include <gtest/gtest.h>

#include <memory>

#include "data/data.h"

namespace {

// Works the tile registry held in the shared data: entries are appended to a cell, read back
// through that cell, and dropped by owner, by type or by whole map. An entry refers to its actor,
// trigger or transition without owning it, so the tests destroy the target and check that the
// reference then reads as absent. The fixture binds its registry reference before the reset in
// SetUp runs, so it relies on that reset keeping the same object. The last test is separate and
// feeds boxTiles a table of boxes.
class Registry : public ::testing::Test {
 protected:
  void SetUp() override { resetData(); }
  std::vector<TileEntryType> typesAt(const TileCell& cell) const {
    std::vector<TileEntryType> types;
    if (const auto* entries = tiles.entries(cell))
      for (const auto& entry : *entries) types.push_back(entry.type);
    return types;
  }
  TileList& tiles = data().tileList;
  const TileCell cell{.map = 1, .level = 1, .row = 4, .column = 5};
};

using Type = TileEntryType;

}  // namespace

TEST_F(Registry, EntriesKeepTheOrderOfRegistrationAndAGoneOccupantReadsAsAbsent) {
  TileActor table;
  auto visitor = std::make_unique<TileActor>();
  for (const Type type : {Type::collision, Type::action, Type::size, Type::place})
    tiles.append(cell, {type, &table});
  tiles.append(cell, {Type::collision, visitor.get()});
  EXPECT_EQ(typesAt(cell),
            (std::vector<Type>{Type::collision, Type::action, Type::size, Type::place, Type::collision}));
  // This refers to the registry's own list, so the reads after the visitor is destroyed see its
  // present state and not a snapshot.
  const auto& entries = *tiles.entries(cell);
  EXPECT_EQ(entries[0].reference.actor(), &table);
  EXPECT_EQ(entries[4].reference.actor(), visitor.get());

  visitor.reset();
  EXPECT_FALSE(entries[4].reference.present());
  EXPECT_EQ(entries[4].reference.actor(), nullptr);

  // Removing the table's entries also sweeps the gone visitor's.
  tiles.remove(cell, &table);
  // A cell whose entries were all removed still has an empty list, while a cell that was never
  // filled gives nullptr, so a reader has to handle both.
  EXPECT_TRUE(tiles.entries(cell)->empty());
  EXPECT_EQ(tiles.entries({.map = 1, .level = 1, .row = 4, .column = 6}), nullptr);
}

TEST_F(Registry, TransitionsAndTriggersAreReferencedUntilTheirRecordsGo) {
  data().transitions = {{"1", Json::array({{{"transition_id", 3}}})}};
  auto trigger = std::make_unique<TileTrigger>(Json{{"event_id", 8}});
  TileActor player;
  // The second number is a position in the map's list and not a transition_id: {1, 0} finds the
  // record whose id is 3, and {1, 1} lies past the end of the one-record list.
  tiles.append(cell, {Type::transition, TransitionRef{1, 0}});
  tiles.append(cell, {Type::eventTrigger, trigger.get()});
  tiles.append(cell, {Type::transition, TransitionRef{1, 1}});  // no such record
  tiles.append({.map = 1, .level = 3, .row = 1, .column = 1}, {Type::collision, &player});
  // Level 3 is kept but level 4 is not: this append leaves no list behind.
  tiles.append({.map = 1, .level = 4, .row = 1, .column = 1}, {Type::collision, &player});
  const auto& entries = *tiles.entries(cell);
  EXPECT_EQ(json::getInt(*entries[0].reference.transition(), "transition_id"), 3);
  EXPECT_EQ(entries[1].reference.trigger()->record["event_id"], 8);
  EXPECT_FALSE(entries[2].reference.present());
  EXPECT_EQ(tiles.entries({.map = 1, .level = 4, .row = 1, .column = 1}), nullptr);

  // Both transition entries go, including the one that never had a record; the trigger between
  // them moves to the front.
  tiles.removeType(1, Type::transition);
  EXPECT_EQ(typesAt(cell), (std::vector<Type>{Type::eventTrigger}));
  data().transitions = Json::object();
  trigger.reset();
  EXPECT_FALSE(tiles.entries(cell)->front().reference.present());

  tiles.resetMap(1);
  EXPECT_EQ(tiles.entries({.map = 1, .level = 3, .row = 1, .column = 1}), nullptr);
}

// A sprite is cut into columns of 16 and centred on its tile, with rows counted upwards from it.
// For {1, 5, 2, 3} at (10, 20) and width 80 there are five columns starting at 10 - 2 = 8, so x
// runs from 8 to 12; rows 2 to 3 give y 18 to 19, and minusYLayer is 3 - 1 = 2. With an even count
// the extra column falls on the right: width 64 covers 9 to 12. A row of 0 gives no rectangle, yet
// the level and minusYLayer are still filled in.
TEST(BoxTiles, ABoxCoversTheTilesOfItsSpriteWidthRowsAndLevel) {
  struct Case {
    ActorBox box;
    TilePos tile;
    int width;
    int layer;
    std::optional<TileRect> tiles;
    int level;
    int minusYLayer;
  };
  const std::vector<Case> cases = {
      {{1, 3, 1, 2}, {10, 20}, 48, 5, TileRect{9, 19, 11, 20}, 1, 1},
      {{1, 1, 1, 1}, {10, 20}, 16, 9, TileRect{10, 20, 10, 20}, 2, 0},
      {{1, 1, 1, 1}, {10, 20}, 32, 13, TileRect{10, 20, 10, 20}, 3, 0},
      {{1, 4, 1, 1}, {10, 20}, 64, 7, TileRect{9, 20, 12, 20}, 1, 0},
      {{1, 5, 2, 3}, {10, 20}, 80, 5, TileRect{8, 18, 12, 19}, 1, 2},
      {{1, 3, 0, 2}, {10, 20}, 48, 9, std::nullopt, 2, 1},
  };
  for (const Case& c : cases) {
    const BoxTiles got = boxTiles(c.box, c.tile, c.width, c.layer);
    EXPECT_EQ(got.tiles, c.tiles) << c.width;
    EXPECT_EQ(got.level, c.level) << c.width;
    EXPECT_EQ(got.minusYLayer, c.minusYLayer) << c.width;
  }
}
