// The pedia's species list: rows from the player's pedia, the counters, the
// rows' look, selection by touch and the scroll to the first caught species.
#include "menu/pedia/panel_commander.h"

#include <gtest/gtest.h>

#include "menu/pedia/pedia_fixture.h"

namespace {

using platform::TouchPhase;

// Fixture that owns the list and collects the species ids passed to onSelection, so the order and
// number of selections can be checked.
class SpeciesList : public PediaTest {
 protected:
  panel_commander& open() {
    list = panel_commander::init(
        {.x = 10, .y = 100, .onSelection = [this](long long evoId) { selections.push_back(evoId); }},
        nullptr);
    return *list;
  }
  // The content moves up as the list scrolls down, so the value is 0 at the top and negative
  // further on.
  double offset() const { return list->back->scrollView->getContentPosition().y; }
  // A pedia of one caught species at each of these numbers, with the numbers 1 to `last` met.
  static void metUpTo(int last, std::initializer_list<int> caught) {
    // Species id and pedia number are the same here, so a row's number can be compared directly
    // with the id it reports. All are first set to 1, met, and the caught ones then overwritten
    // with 2. Call it before open().
    Json pedia = Json::object();
    for (int number = 1; number <= last; ++number) {
      addSpecies(number, number);
      pedia[std::to_string(number)] = 1;
    }
    for (const int number : caught) pedia[std::to_string(number)] = 2;
    setPedia(pedia);
  }

  std::unique_ptr<panel_commander> list;
  std::vector<long long> selections;
};

TEST_F(PediaTest, TheIndexListsEveryNumberUpToTheHighestMetWithGapsBlank) {
  const PediaIndex index = pedia_index::of({{"1", 2}, {"2", 1}, {"5", 2}}, data().evoCatalog);
  ASSERT_EQ(index.rows.size(), 5u);
  EXPECT_EQ(index.seen, 3) << "caught species are seen too";
  EXPECT_EQ(index.caught, 2);
  // Each pair is status, then evoId: 2 is caught, 1 is met, and 0 with id 0 is a gap. Number 5 is
  // the highest met, so rows 3 and 4 exist as gaps.
  const std::vector<PediaEntry> expected{{2, 1}, {1, 2}, {0, 0}, {0, 0}, {2, 5}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(index.rows[i].status, expected[i].status) << "row " << i + 1;
    EXPECT_EQ(index.rows[i].evoId, expected[i].evoId) << "row " << i + 1;
  }
}

TEST_F(PediaTest, TheIndexSkipsWhatItCannotPlace) {
  struct Case {
    const char* what;
    Json pedia;
    size_t rows;
    int seen;
  };
  // Two species that can't get a row: 77 with a number beyond the range, and 8 with no number at
  // all.
  addSpecies(77, 20000);
  data().evoCatalog["8"] = {{"evo_id", 8}, {"evo_name", "No number"}};
  // The counter and the rows part ways here. A met species that has no place in the list still
  // adds to `seen`: {"77", "1"} gives two seen but one row. An unknown status adds to neither,
  // while a status given as text counts as its number.
  for (const Case& c :
       {Case{"status as text", {{"2", "2"}}, 2, 1},
        Case{"unknown statuses", {{"1", 3}, {"2", 0}, {"5", nullptr}}, 0, 0},
        Case{"no catalog entry", {{"44", 2}}, 0, 1}, Case{"no pedia number", {{"8", 1}}, 0, 1},
        Case{"a number too high", {{"77", 2}, {"1", 1}}, 1, 2},
        Case{"not a map", Json::array({2, 2}), 0, 0}}) {
    const PediaIndex index = pedia_index::of(c.pedia, data().evoCatalog);
    EXPECT_EQ(index.rows.size(), c.rows) << c.what;
    EXPECT_EQ(index.seen, c.seen) << c.what;
  }
  EXPECT_TRUE(console.contains("Pedia number out of range: 20000"));
}

TEST_F(SpeciesList, RowsShowNumberNameIconAndMark) {
  setPedia({{"1", 2}, {"2", 1}, {"5", 2}});
  open();
  ASSERT_EQ(list->box.size(), 5u);
  EXPECT_EQ(list->textMonSeen->text, "3");
  EXPECT_EQ(list->textMonCaught->text, "2");
  EXPECT_EQ(list->seenIcon->path, "assets/images/gui/icon/button/evo_seen_14x14.png");
  struct Row {
    const char* name;
    const char* icon;
    const char* mark;
  };
  // A gap looks like an uncaught species in its mark and differs by its dots and the empty icon.
  const Row rows[] = {{"Evo1", "101.png", "evo_catched.png"},
                      {"Evo2", "102.png", "evo_uncatched.png"},
                      {". . .", "none.png", "evo_uncatched.png"},
                      {". . .", "none.png", "evo_uncatched.png"},
                      {"Evo5", "105.png", "evo_catched.png"}};
  for (size_t i = 0; i < 5; ++i) {
    const selection_box& row = *list->box[i];
    EXPECT_EQ(row.nameLine->text, rows[i].name) << "row " << i + 1;
    EXPECT_EQ(row.icon->path, std::string("assets/images/mon/icons/") + rows[i].icon) << "row " << i + 1;
    EXPECT_EQ(row.mark->path, std::string("assets/images/gui/icon/button/") + rows[i].mark)
        << "row " << i + 1;
    // The first row stands at 22 and each next one 28 lower. With rows 26 high this leaves 2
    // between them; row 3, for example, starts at 78.
    EXPECT_EQ(row.group->y, 22 + 28 * static_cast<double>(i));
    EXPECT_EQ(row.height, 26);
  }
  EXPECT_NE(list->box[0]->numberLine->text.find("001"), std::string::npos);
}

// Shorter numbers are padded with zeros to three digits; longer ones are kept whole.
TEST(SelectionBoxNumber, ThreeDigitsAtLeast) {
  EXPECT_EQ(selection_box::numberText(1), "001");
  EXPECT_EQ(selection_box::numberText(42), "042");
  EXPECT_EQ(selection_box::numberText(1000), "1000");
}

TEST_F(SpeciesList, ATapSelectsOneRowAndNamesItsSpecies) {
  setPedia({{"1", 2}, {"2", 1}, {"5", 2}});
  open();
  frames(2);  // the list has measured its rows
  // Takes the row number counted from 1 and reads the bounds at the moment of the tap, so it hits
  // the row wherever the list has scrolled to.
  const auto tapRow = [this](int row) {
    const platform::Bounds b = list->box[static_cast<size_t>(row) - 1]->back->group->contentBounds();
    touch(TouchPhase::Began, b.xMin + 30, (b.yMin + b.yMax) / 2);
    touch(TouchPhase::Ended, b.xMin + 30, (b.yMin + b.yMax) / 2);
  };
  tapRow(2);
  tapRow(3);
  // A gap can be selected like any other row. It reports 0, so whoever receives the id has to
  // expect it.
  EXPECT_EQ(selections, (std::vector<long long>{2, 0})) << "a blank row names no species";
  EXPECT_FALSE(list->box[1]->isSelected());
  EXPECT_TRUE(list->box[2]->isSelected());
  EXPECT_EQ(list->box[1]->highlight->group->alpha, 0) << "the highlight goes with the selection";
  EXPECT_EQ(list->box[2]->highlight->group->alpha, 1);
  EXPECT_EQ(list->selectedRow, 3);
}

TEST_F(SpeciesList, ScrollToEvoSelectsTheFirstCaughtAndBringsItToTheTop) {
  struct Case {
    const char* what;
    int last;
    std::initializer_list<int> caught;
    int selected;
    double distance;
  };
  // 160 of the 170 show; 20 rows make 22 + 19 x 28 + 26 = 580, 10 rows 300.
  for (const Case& c :
       {Case{"row 6 needs no scroll", 20, {6, 9}, 6, 0}, Case{"row 9 comes to the top", 20, {9}, 9, 8 * 28},
        Case{"near the end it stops at the end", 10, {9}, 9, 300 - 160}, Case{"none caught", 10, {}, 0, 0}}) {
    metUpTo(c.last, c.caught);
    selections.clear();
    open().scrollToEvo();
    // Long enough for the scroll animation to end, so the offset read below is the final one.
    frames(60);
    EXPECT_EQ(list->selectedRow, c.selected) << c.what;
    EXPECT_EQ(selections.size(), c.selected > 0 ? 1u : 0u) << c.what;
    EXPECT_DOUBLE_EQ(offset(), -c.distance) << c.what;
  }
}

TEST_F(SpeciesList, TheScrollTakesItsTime) {
  metUpTo(20, {9});
  open().scrollToEvo();
  frames(24);
  EXPECT_GT(offset(), -8 * 28) << "still on its way after 400 ms";
  EXPECT_LT(offset(), 0);
  // 54 frames in all, about 900 ms at 60 frames a second, by which time the list has arrived.
  frames(30);
  EXPECT_DOUBLE_EQ(offset(), -8 * 28);
}

TEST_F(SpeciesList, ALongListBuildsTheRowsNearTheViewAndTheRestAsTheyComeIn) {
  metUpTo(300, {250});
  open();
  frames(2);
  // `box` has a slot for every row from the start, and a slot stays null until its row is built.
  // Code that goes through `box` has to check for that.
  ASSERT_EQ(list->box.size(), 300u);
  EXPECT_NE(list->box[0], nullptr);
  EXPECT_EQ(list->box[100], nullptr) << "far below the view";
  // 22 + 8372 + 26 = 8420, although only some rows exist. The height must not depend on what is
  // built, or a scroll to a far row would stop short.
  EXPECT_DOUBLE_EQ(list->back->scrollView->scrollHeight(), 22 + 299 * 28 + 26) << "measured for every row";

  list->scrollToEvo();
  frames(60);
  EXPECT_DOUBLE_EQ(offset(), -249 * 28);
  ASSERT_NE(list->box[249], nullptr);
  // The selection is kept by row number and applied when the row is built, as row 250 had no box
  // when scrollToEvo() chose it.
  EXPECT_TRUE(list->box[249]->isSelected()) << "selected before it was built";
  const platform::Bounds b = list->box[250]->back->group->contentBounds();
  touch(TouchPhase::Began, b.xMin + 30, (b.yMin + b.yMax) / 2);
  touch(TouchPhase::Ended, b.xMin + 30, (b.yMin + b.yMax) / 2);
  // 250 was reported by the scroll and 251 by the tap, which also takes the selection away from
  // the row built later.
  EXPECT_EQ(selections, (std::vector<long long>{250, 251}));
  EXPECT_FALSE(list->box[249]->isSelected());
}

TEST_F(SpeciesList, AGivenRowIsSelectedEvenWhenNotCaught) {
  metUpTo(20, {3});
  // Row 12 is met but not caught, and row 3 is the only caught one. The given number wins over the
  // search, and 11 x 28 = 308 is within the 420 that 20 rows allow.
  open().scrollToEvo(12);
  frames(60);
  EXPECT_EQ(selections, (std::vector<long long>{12}));
  EXPECT_DOUBLE_EQ(offset(), -11 * 28);
}

}  // namespace
