// The storage screen on the null renderer: its request, the cells drawn from
// the storage list, the boxes, its closing, the detail panel, drops by the
// margin rule, moves with and without the server's redraw, taps and releases.
#include "menu/storage/storage.h"

#include <gtest/gtest.h>

#include "menu/mon_detail/evo_screen_fixture.h"
#include "menu/mon_detail/panel_right.h"
#include "menu/storage/mon_box.h"
#include "scene/world/screen_slots.h"

namespace {

using menu_storage::mon_box;

// Runs the storage screen with its server answers put straight into the client's dispatcher, so a
// list has been drawn by the time answer() returns. Cells 1 to 5 show the party and cells 6 to 23
// the 18 places of the chosen box. Touches on these cells lead to selection, the detail panel or a
// move request, and a later list redraws them. The cells, panel and touch blocker live in the
// shared menu_storage module, so a test closes one screen before it opens the next.
class StorageTest : public EvoScreenTest {
 protected:
  void SetUp() override {
    EvoScreenTest::SetUp();
    storage_module::install();
  }
  // Closes whatever storage is still current, so a test that stops halfway leaves no open screen
  // to the next one. The slots are reset after that and before the base fixture is torn down.
  void TearDown() override {
    if (storage* open = storage::current()) open->remove();
    screen_slots::resetSlots();
    EvoScreenTest::TearDown();
  }
  // The scale and the content size change together: scale 2 gives 560 by 400. The display info is
  // reset last, once all three values are in place.
  static void setScale(double scale) {
    Data& d = data();
    d.scaleN = scale;
    d.contentWidth = 280 * scale;
    d.contentHeight = 200 * scale;
    d.resetDisplayInfo();
  }
  static Json kept(int uniqueId, const char* location, int index) {
    Json record = evo(uniqueId, 1);
    record["store_location"] = location;
    record["store_index"] = index;
    return record;
  }
  // A party of `party` evos and evos stored at these places.
  static Json list(int party, const std::vector<int>& places) {
    Json records = Json::array();
    for (int k = 1; k <= party; ++k) records.push_back(kept(k, "party", k));
    // Stored evos get 500 plus their place as id, so place 2 becomes 502 and cannot clash with the
    // party ids, which count up from 1.
    for (const int place : places) records.push_back(kept(500 + place, "storage", place));
    return records;
  }
  // The screen is also put into data().storageObject, so that a test can see the close clear it.
  // The caller keeps the result in open_, which tapTab() needs.
  std::shared_ptr<storage> open() {
    auto screen = storage::create([this] { ++answered; });
    data().storageObject = screen;
    return screen;
  }
  static void answer(const Json& records) { arrive({{"action", "getUserStorage"}, {"result", records}}); }
  static void arrive(Json message) { client::socket()->functionList().dispatch(message, 0); }
  // Cells are counted from 1 as on the screen, while referenceBox counts from 0. at() throws once
  // a closed screen has emptied the list.
  static mon_box& cell(int index) { return *menu_storage::module().referenceBox.at(index - 1); }
  static bool shows(int index) { return cell(index).monIcon != nullptr; }
  static bool blocked() { return menu_storage::module().touchBlocker != nullptr; }
  // The source cell must show an evo, because the touch begins at the centre of its icon. The
  // target is a point on the screen and may lie anywhere.
  void drag(int from, platform::Point to) {
    const platform::Point start = centreOf(*cell(from).monIcon);
    touch(platform::TouchPhase::Began, start.x, start.y);
    touch(platform::TouchPhase::Moved, to.x, to.y);
    touch(platform::TouchPhase::Ended, to.x, to.y);
  }
  // Uses the bounds of the cell and not of its icon, since the target of a move is often empty.
  platform::Point centreOfCell(int index) {
    const platform::Bounds b = cell(index).screenBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  // After the tabs have slid in.
  void tapTab(int box) {
    frames(30);
    tapAt(centreOf(*open_->panelStorage->tapbar->tabButton.at(std::to_string(box))->group));
  }

  int answered = 0;
  std::shared_ptr<storage> open_;
};

TEST_F(StorageTest, ItAsksOnceWithoutASpaceAndShowsEmptyCellsUntilAnswered) {
  open_ = open();
  const std::vector<Json> asked = sent("getUserStorage");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_FALSE(json::has(asked[0], "space"));
  // Five party cells and the 18 cells of one box exist before the first answer.
  ASSERT_EQ(menu_storage::module().referenceBox.size(), 23u);
  for (int i = 1; i <= 23; ++i) EXPECT_TRUE(cell(i).boxBackground->isVisible) << i;
  EXPECT_EQ(data().menus.size(), 1u);

  // Party evos 1 to 3 fill cells 1 to 3, and place 2 falls on cell 5 + 2 = 7. Places 163 and 180
  // belong to box 10 and are not shown yet.
  answer(list(3, {2, 163, 180}));
  EXPECT_TRUE(shows(1) && shows(3));
  EXPECT_FALSE(shows(4));
  EXPECT_TRUE(shows(7)) << "place 2 is the second cell of box 1";
  EXPECT_NE(cell(1).monSelector, nullptr) << "the first party cell is selected";
  EXPECT_EQ(cell(7).monIcon->path, "assets/images/mon/icons/101.png");
}

// The same cells serve every box, so the selection has to be tied to a place and not to a cell.
// Cell 7 is place 2 in box 1 but place 164 in box 10.
TEST_F(StorageTest, TheTenthBoxShowsPlaces163To180AndTheSelectionBelongsToItsBox) {
  open_ = open();
  answer(list(3, {2, 163, 180}));
  tapAt(centreOf(*cell(7).monIcon));
  EXPECT_NE(cell(7).monSelector, nullptr);
  tapTab(10);
  EXPECT_EQ(open_->panelStorage->boxIndex, 10);
  // Box 10 begins at place 9 * 18 + 1 = 163 and ends at 10 * 18 = 180.
  EXPECT_EQ(cell(6).storageLocation, (menu_storage::StorageLocation{"storage", 10, 163}));
  EXPECT_EQ(cell(23).storageLocation.position, 180);
  EXPECT_TRUE(shows(6) && shows(23));
  EXPECT_FALSE(shows(7));
  EXPECT_EQ(cell(6).monSelector, nullptr) << "the selection is in box 1";
  tapTab(1);
  EXPECT_NE(cell(7).monSelector, nullptr);
}

TEST_F(StorageTest, BackdropEscapeAndTheResetEachAnswerOnceAndClearTheStorageObject) {
  const std::vector<std::function<void()>> closers = {[this] {
                                                        tapAt({4, 4});
                                                      },
                                                      [this] { keyUp("escape"); },
                                                      [] { client::resetStuff(); }};
  // Each way of closing gets a fresh screen and a fresh count. The extra remove() at the end shows
  // that the callback does not run twice.
  for (const auto& close : closers) {
    answered = 0;
    open_ = open();
    close();
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(data().storageObject, nullptr);
    EXPECT_EQ(storage::current(), nullptr);
    EXPECT_TRUE(data().menus.empty());
    open_->remove();
    EXPECT_EQ(answered, 1);
  }
}

TEST_F(StorageTest, ASecondStorageIsRefusedAndItsOpenerAnsweredAtOnce) {
  open_ = open();
  int second = 0;
  // The caller gets the open screen back, and its own callback runs at once, so it is not left
  // waiting for a close.
  const std::shared_ptr<Menu> again = screen_slots::newStorage([&] { ++second; });
  EXPECT_EQ(again.get(), open_.get());
  EXPECT_EQ(second, 1);
  EXPECT_TRUE(console.contains("Storage: the storage screen is open already"));
  EXPECT_EQ(data().menus.size(), 1u);
}

TEST_F(StorageTest, ATapOnTheSelectedEvoOpensItsPanelWhichEscapeClosesAlone) {
  open_ = open();
  answer(list(3, {}));
  // The list has already selected the first party cell, so this single tap is a tap on the
  // selected evo.
  tapAt(centreOf(*cell(1).monIcon));
  const std::vector<Json> asked = sent("getUserEvo");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]["unique_id"], 1);
  // The blocker goes up with the request, before the panel exists.
  EXPECT_TRUE(blocked());
  arrive({{"action", "getUserEvo"}, {"result", kept(1, "party", 1)}, {"store_index", 1}});
  panel_right* panel = menu_storage::module().panelRight.get();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->viewMode, "storage");
  EXPECT_DOUBLE_EQ(panel->width, 109);  // 280 / 2 - 31
  EXPECT_DOUBLE_EQ(panel->height, 170);
  EXPECT_EQ(panel->currentView, "stats");
  // During an evolution Escape must leave the panel alone. With the flag cleared, the first press
  // closes the panel and the next one the storage.
  data().inEvolution = true;
  keyUp("escape");
  EXPECT_NE(menu_storage::module().panelRight, nullptr) << "Escape skips the cut-scene instead";
  data().inEvolution = false;
  keyUp("escape");
  EXPECT_EQ(menu_storage::module().panelRight, nullptr);
  EXPECT_FALSE(blocked());
  EXPECT_TRUE(open_->isOpen());
  keyUp("escape");
  EXPECT_FALSE(open_->isOpen());
}

// Drops by the margin: 32 screen pixels, at most a quarter of the cell on the screen.
TEST_F(StorageTest, DropsFollowTheMarginAndThePartyRule) {
  struct Case {
    const char* what;
    int party;
    std::vector<int> stored;
    int from, to;
    bool allowed;
  };
  // Cell 6 is the first place of box 1. The only party evo may go there when the place is
  // occupied, but not when it is empty. With two in the party an empty place is fine too.
  const std::vector<Case> cases = {
      {"the one party evo to empty storage", 1, {}, 1, 6, false},
      {"the one party evo to an empty party place", 1, {}, 1, 2, false},
      {"the one party evo to occupied storage", 1, {1}, 1, 6, true},
      {"one of two to empty storage", 2, {}, 1, 6, true},
      {"a stored evo to an empty party place", 1, {1}, 6, 2, true},
      {"an evo onto its own cell", 2, {}, 1, 1, false},
  };
  for (const double scale : {1.5, 2.0, 5.0}) {
    for (const Case& c : cases) {
      // The scale is set before the screen opens, so that the cells are laid out with it.
      setScale(scale);
      open_ = open();
      answer(list(c.party, c.stored));
      const platform::Bounds b = cell(c.to).screenBounds();
      // Cells narrower than 128 pixels use a quarter of their width: 100 pixels give a margin of
      // 25, while 200 pixels give 32.
      const double margin = std::min(32.0, (b.xMax - b.xMin) / 4);
      const double middle = (b.yMin + b.yMax) / 2;
      const std::string at = std::string(c.what) + " at scale " + std::to_string(scale);
      // A point exactly on the margin still counts as inside, and half a pixel further out does
      // not. The height stays in the middle, so only the horizontal position decides.
      EXPECT_EQ(menu_storage::dropTest(cell(c.to), cell(c.from), {b.xMin + margin, middle}), c.allowed) << at;
      EXPECT_FALSE(menu_storage::dropTest(cell(c.to), cell(c.from), {b.xMin + margin - 0.5, middle})) << at;
      EXPECT_FALSE(menu_storage::dropTest(cell(c.to), cell(c.from), {b.xMax - margin + 0.5, middle})) << at;
      open_->remove();
    }
  }
}

TEST_F(StorageTest, AMoveWaitsForTheServersListWhichRedrawsMovesTheSelectionAndLiftsTheBlocker) {
  open_ = open();
  answer(list(3, {}));
  // Cell 8 is place 3 of box 1, which is why the request names index 3.
  drag(1, centreOfCell(8));
  const std::vector<Json> moves = sent("userUpdateEvoIndex");
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0]["unique_id"], 1);
  EXPECT_EQ(moves[0]["next_location"], "storage");
  EXPECT_EQ(moves[0]["next_index"], 3);
  EXPECT_TRUE(blocked());
  // This answer holds the party alone. It replaces playerParty but says nothing about the storage
  // cells, so the touches stay blocked.
  const Json party = Json::array({kept(2, "party", 1), kept(3, "party", 2)});
  arrive({{"action", "userUpdateEvoIndex"}, {"result", party}});
  EXPECT_EQ(data().playerParty, party);
  EXPECT_TRUE(blocked()) << "only the storage list lifts it";

  // The full list shows evo 1 at place 3 and a party of two, so cell 8 fills and cell 3 empties.
  answer(Json::array({kept(2, "party", 1), kept(3, "party", 2), kept(1, "storage", 3)}));
  EXPECT_FALSE(blocked());
  EXPECT_TRUE(shows(8));
  EXPECT_NE(cell(8).monSelector, nullptr) << "the selection follows the evo";
  EXPECT_FALSE(shows(3));
}

TEST_F(StorageTest, WithoutTheServersListTheBlockerStaysAndEscapeStillCloses) {
  open_ = open();
  answer(list(3, {}));
  drag(2, centreOfCell(6));
  ASSERT_EQ(sent("userUpdateEvoIndex").size(), 1u);
  EXPECT_TRUE(blocked());
  // No answer has come, so closing is the way out, and it has to take the blocker along.
  keyUp("escape");
  EXPECT_FALSE(open_->isOpen());
  EXPECT_FALSE(blocked());
  answer(list(3, {1}));
  EXPECT_TRUE(menu_storage::module().referenceBox.empty()) << "a late list reaches no cell";
}

TEST_F(StorageTest, ARefusedDropSnapsBackAndSendsNothing) {
  open_ = open();
  answer(list(1, {}));
  // The party holds one evo and the place is empty, so the party rule refuses the drop.
  drag(1, centreOfCell(6));
  EXPECT_TRUE(sent("userUpdateEvoIndex").empty());
  EXPECT_FALSE(blocked());
  // An icon group at 0, 0 rests in its own cell.
  EXPECT_DOUBLE_EQ(cell(1).iconGroup->x, 0);
  EXPECT_DOUBLE_EQ(cell(1).iconGroup->y, 0);
}

TEST_F(StorageTest, ATouchThatWandersBackIsATapAndACancelledOneIsNothing) {
  open_ = open();
  answer(list(3, {}));
  const platform::Point start = centreOf(*cell(2).monIcon);
  touch(platform::TouchPhase::Began, start.x, start.y);
  // The finger goes 30 pixels away and returns to its start. Where it is released decides, not how
  // far it went, so the touch still selects and sends no move.
  touch(platform::TouchPhase::Moved, start.x + 30, start.y);
  touch(platform::TouchPhase::Moved, start.x, start.y);
  touch(platform::TouchPhase::Ended, start.x, start.y);
  EXPECT_NE(cell(2).monSelector, nullptr);
  EXPECT_TRUE(sent("userUpdateEvoIndex").empty());

  const platform::Point third = centreOf(*cell(3).monIcon);
  touch(platform::TouchPhase::Began, third.x, third.y);
  // The cancelled touch must neither select cell 3 nor take the selection from cell 2.
  touch(platform::TouchPhase::Cancelled, third.x, third.y);
  EXPECT_EQ(cell(3).monSelector, nullptr);
  EXPECT_NE(cell(2).monSelector, nullptr);
}

TEST_F(StorageTest, ReleasingPartyEvoTwoOfFourPacksThePartyInBothLists) {
  data().playerParty =
      Json::array({kept(1, "party", 1), kept(2, "party", 2), kept(3, "party", 3), kept(4, "party", 4)});
  open_ = open();
  answer(list(4, {}));
  menu_storage::onEvoRemove(2, "party");
  // This list is keyed by the place as text, from "1" up, while playerParty is an array counted
  // from 0. Evo 3 is thus found at "2" here and at [1] there.
  const Json partyList = menu_storage::module().storage["party"];
  EXPECT_EQ(partyList.size(), 3u);
  EXPECT_EQ(partyList["2"]["unique_id"], 3);
  // Packing also rewrites the index inside the record, so the key and store_index agree.
  EXPECT_EQ(partyList["2"]["store_index"], 2);
  EXPECT_EQ(partyList["3"]["unique_id"], 4);
  EXPECT_TRUE(shows(3));
  EXPECT_FALSE(shows(4));
  ASSERT_EQ(data().playerParty.size(), 3u);
  EXPECT_EQ(data().playerParty[1]["unique_id"], 3);
}

}  // namespace
