// An actor's entries in the tile registry and its grid mark: the box rule,
// the kinds in order, translucent and hidden actors, and giving cells back.
#include "scene/world/actor/actor_tiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <tuple>

#include "data/data.h"
#include "scene/world/map/checker.h"

namespace {

// One map number serves every lookup here: as the key "1" in the JSON stores and as this id in
// registry and grid calls. Columns run from 1 to 20 and rows from 1 to 10.
constexpr MapId map = 1;
constexpr int width = 20;
constexpr int height = 10;

using Type = TileEntryType;
// One entry of the registry: its type, column and row.
using Entry = std::tuple<Type, int, int>;

// Map 1, 20 x 10 tiles, ground everywhere but where a test lays a code, and
// free collision matrices.
class Registration : public ::testing::Test {
 protected:
  // Besides the framework, two tests call this themselves, to start each case or seed from an
  // empty registry and free grids. The reset has to come first, since everything after it fills
  // the shared data again.
  void SetUp() override {
    resetData();
    data().mapList = {{"1", {{"width", width}, {"height", height}}}};
    layGeo();
    Json rows = Json::array();
    for (int y = 0; y < height; ++y) rows.push_back(Json(std::vector<int>(width, 0)));
    // Levels 1 to 3 share the same free rows. Level 3 is needed by the test that puts an actor on
    // an upper layer.
    data().collisionStore.refresh({{"1", {{"1", rows}, {"2", rows}, {"3", rows}}}});
  }
  // Ground (3) on level 1 except the given cells.
  void layGeo(const std::vector<std::tuple<int, int, int>>& cells = {}) {
    // The layer is one flat list, row after row, while cells are given from 1. Cell (2, 2)
    // therefore lands at (2 - 1) * 20 + 2 - 1 = 21. A cell given twice keeps its last code.
    Json layer(std::vector<int>(static_cast<size_t>(width * height), 3));
    for (const auto& [x, y, code] : cells) layer[static_cast<size_t>((y - 1) * width + x - 1)] = code;
    data().geo = {{"1", {{"1", layer}}}};
    // The store is emptied with every new layout, so that nothing kept from the previous one
    // answers for it.
    data().geoStore.clear();
  }
  // The occupant's entries on a level, row by row.
  std::vector<Entry> entriesOf(const TileActor& who, int level = 1) const {
    // The scan goes by row, then column, then the order of the tile's own list. Expected vectors
    // must be written in that order, because they are compared element by element. An entry
    // belongs to the actor when it refers to the same address.
    std::vector<Entry> found;
    for (int row = 1; row <= height; ++row)
      for (int column = 1; column <= width; ++column)
        if (const auto* list = data().tileList.entries({map, level, row, column}))
          for (const auto& entry : *list)
            if (entry.reference.actor() == &who) found.emplace_back(entry.type, column, row);
    return found;
  }
  // Coordinates count from 1. The level must exist in the store, as the matrix pointer is used
  // without a check.
  static int gridAt(int x, int y, int level = 1) {
    return data().collisionStore.matrix(map, level)->at(x, y);
  }
  // Layer, opacity, hidden and actionOnly keep their defaults here, and a test that needs another
  // value sets it on the result.
  TileOccupant occupant(TilePos tile, int spriteWidth, std::array<ActorBox, 4> boxes) {
    return {.reference = &self, .map = map, .tile = tile, .width = spriteWidth, .boxes = boxes};
  }

  // Only the address of this actor matters: it is the identity by which entries are found again.
  TileActor self;
  // The memory between calls: the cells registered now, those kept from the step before, and the
  // marked grid cell. Passing the same object each time is what lets a later call give back what
  // an earlier one took.
  ActorTiles tiles;
};

// The first box is for collision and the second for action. Each reads first column, last column,
// first row, last row, with rows counted upwards from the actor's own tile as 1. The mark is the
// grid cell expected to be blocked.
struct BoxCase {
  std::string name;
  int width;
  std::array<ActorBox, 4> boxes;
  bool actionOnly;
  std::vector<Entry> entries;
  std::optional<int> minusYLayer;
  TilePos mark;
};

}  // namespace

// For an actor at (10, 5), 48 pixels make three columns, so box columns 1 to 3 become map columns
// 9 to 11. Box rows 2 to 3 become map rows 4 and 3. The mark takes the top collision row, 5 - 2 =
// 3, and minusYLayer holds that 2. The first case's action box {2, 2, 0, 0} yields no entry but
// still counts as an action box, so the collision box is honoured; in the last case there is none,
// and one entry on the own tile replaces it.
TEST_F(Registration, BoxesBecomeEntriesInKindOrderAndTheGridMarkSitsOnTheCollisionRow) {
  const ActorBox none{};
  const std::vector<BoxCase> cases = {
      {"48 pixels wide, three columns",
       48,
       {ActorBox{1, 3, 1, 1}, ActorBox{2, 2, 0, 0}, none, none},
       false,
       {{Type::collision, 9, 5}, {Type::collision, 10, 5}, {Type::collision, 11, 5}},
       std::nullopt,
       {10, 5}},
      {"two rows above the actor",
       32,
       {ActorBox{1, 1, 2, 3}, ActorBox{1, 1, 1, 1}, none, none},
       false,
       {{Type::collision, 10, 3}, {Type::collision, 10, 4}, {Type::action, 10, 5}},
       2,
       {10, 3}},
      {"every kind, in order on a tile",
       16,
       {ActorBox{1, 1, 1, 1}, ActorBox{1, 1, 1, 1}, ActorBox{1, 1, 1, 1}, ActorBox{1, 1, 1, 1}},
       false,
       {{Type::collision, 10, 5}, {Type::action, 10, 5}, {Type::size, 10, 5}, {Type::place, 10, 5}},
       std::nullopt,
       {10, 5}},
      {"another player with boxes: the action box only",
       48,
       {ActorBox{2, 2, 1, 1}, ActorBox{1, 3, 1, 2}, ActorBox{1, 3, 1, 3}, none},
       true,
       {{Type::action, 9, 4},
        {Type::action, 10, 4},
        {Type::action, 11, 4},
        {Type::action, 9, 5},
        {Type::action, 10, 5},
        {Type::action, 11, 5}},
       std::nullopt,
       {10, 5}},
      {"without boxes: one collision entry on its tile",
       48,
       {none, none, none, none},
       true,
       {{Type::collision, 10, 5}},
       std::nullopt,
       {10, 5}},
      {"a collision box without an action box counts as none",
       32,
       {ActorBox{1, 2, 1, 2}, none, none, none},
       false,
       {{Type::collision, 10, 5}},
       std::nullopt,
       {10, 5}},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so the world and the actor's memory both start over. Otherwise
    // the cells of one case would be looked up in the next.
    SetUp();
    tiles = {};
    TileOccupant who = occupant({10, 5}, c.width, c.boxes);
    who.actionOnly = c.actionOnly;
    actor_tiles::manageCollisionMap(tiles, who, TileMode::set);
    EXPECT_EQ(entriesOf(self), c.entries);
    // There is one cell per entry, not per tile: with all four kinds on (10, 5) the list holds
    // that cell four times.
    EXPECT_EQ(tiles.currentTile.size(), c.entries.size());
    EXPECT_EQ(tiles.minusYLayer, c.minusYLayer);
    EXPECT_EQ(gridAt(c.mark.x, c.mark.y), 1);
    // When the mark sits higher, the actor's own tile stays free in the grid although it may carry
    // an entry. In the second case (10, 3) reads 1 and (10, 5) reads 0.
    EXPECT_EQ(gridAt(10, 5), (c.mark == TilePos{10, 5}) ? 1 : 0);

    // The same occupant is handed in again, and everything the set took has to come back: entries,
    // both cell lists and the mark.
    actor_tiles::manageCollisionMap(tiles, who, TileMode::remove);
    EXPECT_TRUE(entriesOf(self).empty());
    EXPECT_TRUE(tiles.currentTile.empty() && tiles.lastTiles.empty());
    EXPECT_EQ(gridAt(c.mark.x, c.mark.y), 0);
  }
}

TEST_F(Registration, UpperLevelsTakeTheEntriesAndTheMarkOfTheirLayer) {
  TileOccupant who = occupant({4, 4}, 16, {});
  // Layer 13 belongs to level 3, so both the entry and the mark must appear there and level 1 must
  // stay untouched.
  who.layer = 13;
  actor_tiles::manageCollisionMap(tiles, who, TileMode::set);
  EXPECT_EQ(entriesOf(self, 3), (std::vector<Entry>{{Type::collision, 4, 4}}));
  EXPECT_TRUE(entriesOf(self, 1).empty());
  EXPECT_EQ(gridAt(4, 4, 3), 1);
  EXPECT_EQ(gridAt(4, 4, 1), 0);
}

TEST_F(Registration, ATranslucentActorDoesNotRegisterButIsStillTakenOut) {
  TileOccupant who = occupant({3, 3}, 16, {});
  // At this opacity a set adds neither entry nor mark.
  who.opacity = 0.2;
  actor_tiles::manageCollisionMap(tiles, who, TileMode::set);
  EXPECT_TRUE(entriesOf(self).empty());
  EXPECT_EQ(gridAt(3, 3), 0);

  // Now the actor registers while opaque and fades afterwards. The remove must not be refused for
  // its opacity, or the entry and the mark would stay behind.
  who.opacity = 1;
  actor_tiles::manageCollisionMap(tiles, who, TileMode::set);
  who.opacity = 0.2;
  actor_tiles::manageCollisionMap(tiles, who, TileMode::remove);
  EXPECT_TRUE(entriesOf(self).empty());
  EXPECT_EQ(gridAt(3, 3), 0);
}

TEST_F(Registration, AHiddenActorDoesNotRegister) {
  TileOccupant who = occupant({3, 3}, 16, {});
  // The hidden flag alone is enough to refuse the set, with full opacity and a valid tile.
  who.hidden = true;
  actor_tiles::manageCollisionMap(tiles, who, TileMode::set);
  EXPECT_TRUE(entriesOf(self).empty());
  EXPECT_EQ(gridAt(3, 3), 0);
}

TEST_F(Registration, ACellTheMapBlocksStaysBlockedWhenTheActorLeavesIt) {
  // Four of these five cells must stay blocked. Codes 1, 5 and 0 do so by themselves; code 16 does
  // so because the collision matrix below blocks (5, 2) as well. Code 6 with a free matrix is the
  // counterexample.
  layGeo({{2, 2, 1}, {3, 2, 5}, {4, 2, 0}, {5, 2, 16}, {6, 2, 6}});
  Json rows = Json::array();
  for (int y = 1; y <= height; ++y) {
    Json row = Json(std::vector<int>(width, 0));
    // Columns count from 0 in the JSON row, so index 4 is column 5.
    if (y == 2) row[4] = 1;  // deep water at (5, 2)
    rows.push_back(row);
  }
  data().collisionStore.refresh({{"1", {{"1", rows}}}});
  // Each pair is a column on row 2 and the grid value expected after the actor has left.
  for (const auto& [x, kept] : std::vector<std::pair<int, int>>{{2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 0}}) {
    SCOPED_TRACE(x);
    TileOccupant who = occupant({x, 2}, 16, {});
    actor_tiles::manageCollisionMap(tiles, who, TileMode::set);
    // While the actor stands there the cell reads 1 whatever the map says, so only the value after
    // the remove tells the cells apart.
    EXPECT_EQ(gridAt(x, 2), 1);
    actor_tiles::manageCollisionMap(tiles, who, TileMode::remove);
    EXPECT_EQ(gridAt(x, 2), kept);
  }
}

// A step is a free on the old tile, then a set on the new one. After step 1 the entries are at
// columns 5 and 6, after step 2 at 6 and 7: each step drops the cell kept by the one before. The
// grid does not lag behind, so ten steps leave a single mark.
TEST_F(Registration, FreeingKeepsTheLastCellsOneStepLongerButGivesTheGridCellBack) {
  TileOccupant who = occupant({5, 5}, 16, {});
  actor_tiles::manageCollisionMap(tiles, who, TileMode::set);
  for (int step = 1; step <= 10; ++step) {
    actor_tiles::manageCollisionMap(tiles, who, TileMode::free);
    who.tile = {5 + step, 5};
    actor_tiles::manageCollisionMap(tiles, who, TileMode::set);
    EXPECT_EQ(entriesOf(self),
              (std::vector<Entry>{{Type::collision, 4 + step, 5}, {Type::collision, 5 + step, 5}}));
  }
  // Summing the whole row catches a mark forgotten on any earlier tile, which a look at the last
  // tile alone would miss.
  int marks = 0;
  for (int x = 1; x <= width; ++x) marks += gridAt(x, 5);
  EXPECT_EQ(marks, 1);
  EXPECT_EQ(gridAt(15, 5), 1);
}

TEST_F(Registration, ASetAloneOnAnotherTileGivesTheOldGridCellBack) {
  TileOccupant who = occupant({5, 5}, 16, {});
  actor_tiles::manageCollisionMap(tiles, who, TileMode::set);
  // The tile changes without a free or a remove in between, so the set itself has to notice the
  // old mark and release it.
  who.tile = {6, 5};
  actor_tiles::manageCollisionMap(tiles, who, TileMode::set);
  EXPECT_EQ(gridAt(5, 5), 0);
  EXPECT_EQ(gridAt(6, 5), 1);
}

TEST_F(Registration, AMarkOffTheMapIsDropped) {
  // The collision box reaches up to row 3 of the actor, two above its tile. From row 2 that gives
  // 2 - 2 = 0, outside the map, where rows begin at 1.
  TileOccupant who = occupant({1, 2}, 32, {ActorBox{1, 1, 1, 3}, ActorBox{1, 1, 1, 1}, {}, {}});
  actor_tiles::manageCollisionMap(tiles, who, TileMode::set);  // the mark would lie on row 0
  EXPECT_EQ(tiles.minusYLayer, 2);
  EXPECT_FALSE(tiles.currentPathTile.has_value());
  // The mark is not moved to the nearest valid row either: row 1 stays free.
  for (int x = 1; x <= width; ++x) EXPECT_EQ(gridAt(x, 1), 0);
}

TEST(TileModes, SetAndRemoveByNameAndEveryOtherTextFrees) {
  EXPECT_EQ(tileModeOf("set"), TileMode::set);
  EXPECT_EQ(tileModeOf("remove"), TileMode::remove);
  EXPECT_EQ(tileModeOf("free"), TileMode::free);
  EXPECT_EQ(tileModeOf(""), TileMode::free);
}

namespace {

// One actor of the property run, and what it did.
struct Walker {
  // Held by pointer so that the actor can be destroyed during the run while its walker stays in
  // place. A null pointer means the actor has been removed.
  std::unique_ptr<TileActor> self = std::make_unique<TileActor>();
  ActorTiles tiles;
  TileOccupant who;
  bool hidden = false;
};

}  // namespace

// Two things must hold after any run. An entry belongs to a living, shown actor that still lists
// its cell. A blocked grid cell is either the current mark of a living actor or one whose map code
// blocks it.
TEST_F(Registration, AnyOrderOfStepsLeavesOnlyEntriesOfShownActorsAndMarksTheMapOrAnActorHolds) {
  // The seeds are fixed, so a failing run can be repeated, and the trace names the seed.
  for (const unsigned seed : {1U, 7U, 23U, 99U}) {
    SCOPED_TRACE(seed);
    SetUp();
    std::mt19937 random(seed);
    // Both ends are included, so roll(0, 7) can pick each of the eight walkers.
    const auto roll = [&random](int from, int to) {
      return std::uniform_int_distribution<int>(from, to)(random);
    };
    std::vector<std::tuple<int, int, int>> walls;
    // Cells may repeat, and then the later code wins. The codes are the three that keep a cell
    // blocked after an actor leaves.
    for (int i = 0; i < 30; ++i)
      walls.emplace_back(roll(1, width), roll(1, height), std::array{0, 1, 5}[roll(0, 2)]);
    layGeo(walls);
    std::vector<Walker> walkers(8);
    // Three kinds of occupant: without boxes, with a wide collision box on its own row, and with a
    // collision box two rows high.
    const std::array<std::array<ActorBox, 4>, 3> looks = {{
        {},
        {ActorBox{1, 3, 1, 1}, ActorBox{2, 2, 1, 2}, ActorBox{1, 3, 1, 2}, {}},
        {ActorBox{1, 1, 1, 2}, ActorBox{1, 1, 1, 1}, {}, ActorBox{1, 1, 2, 2}},
    }};
    for (Walker& w : walkers) {
      w.who = {.reference = w.self.get(),
               .map = map,
               .tile = {roll(1, width), roll(1, height)},
               .width = std::array{16, 32, 48}[roll(0, 2)],
               .boxes = looks[roll(0, 2)]};
      actor_tiles::manageCollisionMap(w.tiles, w.who, TileMode::set);
    }
    const auto manage = [](Walker& w, TileMode mode) {
      actor_tiles::manageCollisionMap(w.tiles, w.who, mode);
    };
    for (int step = 0; step < 400; ++step) {
      Walker& w = walkers[static_cast<size_t>(roll(0, 7))];
      // Once removed, a walker is skipped for the rest of the run.
      if (!w.self) continue;
      // Any tile may come up, edges included. There a box can reach past the map: three columns
      // centred on column 1 would start at column 0.
      const TilePos next{roll(1, width), roll(1, height)};
      switch (roll(0, 5)) {
        case 0:  // a move
          manage(w, TileMode::remove);
          w.who.tile = next;
          manage(w, TileMode::set);
          break;
        case 1:  // a wild evo's step
          manage(w, TileMode::free);
          w.who.tile = next;
          manage(w, TileMode::set);
          break;
        case 2:
          // The flag is set before the remove, so taking an actor out has to work although it is
          // already hidden.
          w.who.hidden = true;
          manage(w, TileMode::remove);
          break;
        case 3:
          // This can also hit a walker that is already shown, which makes it a repeated set on the
          // same tile.
          w.who.hidden = false;
          manage(w, TileMode::set);
          break;
        case 4:  // a turn in place
          manage(w, TileMode::remove);
          manage(w, TileMode::set);
          break;
        default:  // removal
          // The tiles are given back while the actor still exists, because the occupant refers to
          // it.
          manage(w, TileMode::remove);
          w.self.reset();
      }
    }
    for (int row = 1; row <= height; ++row)
      for (int column = 1; column <= width; ++column) {
        const TileCell cell{map, 1, row, column};
        if (const auto* list = data().tileList.entries(cell))
          for (const auto& entry : *list) {
            // The check for a null pointer comes first, so that an entry whose actor is gone
            // cannot match a removed walker by comparing null with null.
            const auto owner = std::ranges::find_if(
                walkers, [&](const Walker& w) { return w.self && entry.reference.actor() == w.self.get(); });
            // This has to stop the test, since the next lines read through the owner.
            ASSERT_NE(owner, walkers.end()) << column << "," << row;
            EXPECT_FALSE(owner->who.hidden);
            // The older list counts too: after a free and a set, entries of the previous tile
            // rightly remain for one more step.
            const bool listed =
                std::ranges::find(owner->tiles.currentTile, cell) != owner->tiles.currentTile.end() ||
                std::ranges::find(owner->tiles.lastTiles, cell) != owner->tiles.lastTiles.end();
            EXPECT_TRUE(listed) << column << "," << row;
          }
        if (gridAt(column, row) == 0) continue;
        const bool held = std::ranges::any_of(walkers, [&](const Walker& w) {
          return w.self && w.tiles.currentPathTile && w.tiles.currentPathTile->x == column &&
                 w.tiles.currentPathTile->y == row;
        });
        const int code = checker::getDirectional(column, row, 1, map).code;
        // The check goes one way only. A blocked cell needs a reason, but a free cell with one of
        // these codes is not reported.
        EXPECT_TRUE(held || code == 0 || code == 1 || code == 5) << column << "," << row;
      }
  }
}
