// The row window: rows built as they come near the view, rows far from it
// kept but not drawn, and rows of their own heights.
#include "module/gui/row_window.h"

#include <gtest/gtest.h>

#include <vector>

#include "gui_fixture.h"

namespace {

struct Row {
  platform::Handle<platform::Rect> rect;
};

class RowWindow : public GuiTest {
 protected:
  // A 100 x 100 window at the origin.
  void SetUp() override {
    GuiTest::SetUp();
    list = &scrollView::create({.width = 100, .height = 100, .hideBackground = true});
    list->window().anchorX = list->window().anchorY = 0;
    list->window().x = list->window().y = 0;
  }
  lazy_rows<Row>::MakeRow maker(std::vector<RowSpan> spans) {
    // The closure owns its copy of the spans, and each call counts in builds, so a test can tell a
    // kept row from one made twice.
    return [this, spans = std::move(spans)](size_t i, platform::Group& layer) {
      ++builds;
      auto row = std::make_unique<Row>();
      platform::Rect* rect = platform::newRect(&layer, 0, spans[i].top, 100, spans[i].height);
      rect->anchorX = rect->anchorY = 0;
      row->rect = rect;
      return row;
    };
  }
  static std::vector<RowSpan> even(size_t count, double step, double height) {
    std::vector<RowSpan> spans;
    for (size_t i = 0; i < count; ++i) spans.push_back({static_cast<double>(i) * step, height});
    return spans;
  }
  // The jump lands in the frame's transitions, the rows follow at the next frame.
  void scrollTo(double y) {
    list->scrollToPosition({.y = y, .time = 0});
    frames(2);
  }
  // Built, and in a group that is drawn.
  bool drawn(size_t i) const {
    // An unbuilt row has no group to ask, so the null check must come first; then both the row's
    // layer and that layer's parent have to be visible.
    const auto& row = rows[i];
    return row && row->rect->parent()->isVisible && row->rect->parent()->parent()->isVisible;
  }
  std::vector<size_t> built() const {
    std::vector<size_t> found;
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i]) found.push_back(i);
    return found;
  }

  scrollView* list = nullptr;
  lazy_rows<Row> rows;
  int builds = 0;
};

TEST_F(RowWindow, EvenRowsAreBuiltNearTheViewAndFarOnesAreNotDrawn) {
  // Rows 0 to 3 start at 0, 25, 50 and 75; row 4 starts at 100, the window's lower edge, and is
  // already one of those built ahead.
  rows.show(*list, 100, {.width = 100, .rowHeight = 24, .step = 25}, maker(even(100, 25, 24)));
  EXPECT_EQ(built(), (std::vector<size_t>{0, 1, 2, 3, 4, 5, 6, 7})) << "four in view, four ahead";
  frames(3);
  EXPECT_EQ(list->scrollHeight(), 99 * 25 + 24) << "the extent spans every row from the start";
  // The view now spans 1000 to 1100, which is rows 40 to 43; with four more on either side, rows
  // 36 to 47 get built, the 12 added in the count below.
  scrollTo(-1000);
  EXPECT_TRUE(drawn(40));
  EXPECT_EQ(rows[35], nullptr);
  EXPECT_NE(rows[36], nullptr);
  EXPECT_EQ(rows[48], nullptr);
  EXPECT_FALSE(drawn(0)) << "kept, but far from the view";
  scrollTo(0);
  EXPECT_TRUE(drawn(0));
  EXPECT_EQ(builds, 8 + 12) << "no row is built twice";
}

TEST_F(RowWindow, RowsOfTheirOwnHeights) {
  std::vector<RowSpan> spans = {{0, 10}, {10, 120}, {130, 10}};
  // Rows from index 3 on are 100 high and start at 140 + (i - 3) * 100, so row 11 runs from 940 to
  // 1040 and row 12 on to 1140.
  for (double top = 140; spans.size() < 20; top += 100) spans.push_back({top, 100});
  rows.show(*list, spans, 0, 100, maker(spans));
  EXPECT_EQ(built(), (std::vector<size_t>{0, 1, 2, 3, 4, 5})) << "two in view, four ahead";
  frames(3);
  scrollTo(-1000);  // rows 11 and 12 in view
  // Four rows beyond 11 and 12 on each side make 7 to 16 the drawn range.
  EXPECT_EQ(rows[6], nullptr);
  EXPECT_TRUE(drawn(7));
  EXPECT_TRUE(drawn(16));
  EXPECT_EQ(rows[17], nullptr);
  EXPECT_EQ(list->scrollHeight(), 140 + 17 * 100);
}

TEST_F(RowWindow, AFarRowIsBuiltOnDemandUndrawn) {
  rows.show(*list, 100, {.width = 100, .rowHeight = 24, .step = 25}, maker(even(100, 25, 24)));
  EXPECT_EQ(rows[90], nullptr);
  rows.at(90);
  EXPECT_NE(rows[90], nullptr);
  EXPECT_FALSE(drawn(90));
  frames(3);
  // Rows 86 to 89 fill the view from 2150 to 2250, so row 90 is the first one ahead of it and
  // counts as near enough to be drawn.
  scrollTo(-2150);
  EXPECT_TRUE(drawn(90));
}

}  // namespace
