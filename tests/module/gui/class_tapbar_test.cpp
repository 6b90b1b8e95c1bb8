/*
 * Tests a strip of tabs, one button per category, in which a tap moves the selection and reports
 * the category through a callback. The fixture replaces that callback with one that records the
 * names, so each test can tell a tap that changed something from one that did not. Layout, chains
 * shared between bars, the opening slide and removal are read from the strip's group and its map
 * of buttons.
 */
#include "module/gui/class_tapbar.h"

#include <gtest/gtest.h>

#include "screen_fixture.h"

class Tapbar : public ScreenTest {
 protected:
  platform::Group* parent = platform::newGroup(nullptr);
  std::vector<std::string> chosen;

  std::unique_ptr<class_tapbar> bar(TapbarOptions options) {
    // Overwrites any callback a test sets in its options.
    options.callback = [this](const std::string& category) { chosen.push_back(category); };
    return class_tapbar::create(std::move(options), *parent);
  }
  static double left(const class_tapbar& tabs, const std::string& name) {
    return tabs.tabButton.at(name)->group->x;
  }
  static bool selected(const class_tapbar& tabs, const std::string& name) {
    return tabs.tabButton.at(name)->selected;
  }
  void tapTab(const class_tapbar& tabs, int index) {
    // The middle of the part of the tab that no neighbour covers.
    const double x = tabs.contentGroup->x + (index - 1) * (tabs.tapWidth - 1) + tabs.tapWidth / 2;
    tap(x, tabs.contentGroup->y + tabs.tapHeight / 2);
  }
};

TEST_F(Tapbar, TabsOverlapByOnePixelEachOverItsRightNeighbour) {
  const auto tabs = bar({.categoryList = {"stats", "moves", "growth"},
                         .menuType = "vivo",
                         .iconWidth = 14,
                         .iconHeight = 14,
                         .initialSelection = "none"});
  // Three full widths of 22, overlap not deducted, although the last tab ends at 42 + 22 = 64.
  EXPECT_EQ(tabs->contentWidth, 66);
  EXPECT_EQ(tabs->contentGroup->width, 66);
  EXPECT_EQ(tabs->contentGroup->height, 20);
  EXPECT_EQ(left(*tabs, "stats"), 0);
  EXPECT_EQ(left(*tabs, "moves"), 21);
  EXPECT_EQ(left(*tabs, "growth"), 42);
  const platform::Container& strip = *tabs->contentGroup;
  // A higher index is drawn later, so the left tab covers the pixel it shares with its right
  // neighbour.
  EXPECT_GT(*strip.indexOf(*tabs->tabButton.at("stats")->group),
            *strip.indexOf(*tabs->tabButton.at("moves")->group));
  const class_button& stats = *tabs->tabButton.at("stats");
  // The path is built from the menu type, the category and the icon size. The plain bar below has
  // no menu type and ignores the size, which leaves the bare category.
  EXPECT_EQ(stats.imageIconPath, "assets/images/gui/icon/button/vivo_stats_14x14");
  EXPECT_EQ(stats.imageBackObjectBasic->path, "assets/images/gui/tap/empty_basic.png");
  EXPECT_EQ(stats.imageIconObject->y, 4);  // (20 - 14) / 2, one pixel down
  const auto plain = bar({.categoryList = {"bag"}, .ignoreSizePath = true});
  EXPECT_EQ(plain->tabButton.at("bag")->imageIconPath, "assets/images/gui/icon/button/bag");
}

TEST_F(Tapbar, ATapSelectsTheTabAndCallsBackOnlyOnAChange) {
  const auto tabs = bar({.categoryList = {"a", "b", "c"}, .buttonChain = "taps", .initialSelection = "a"});
  EXPECT_TRUE(selected(*tabs, "a"));
  EXPECT_TRUE(chosen.empty());
  tapTab(*tabs, 2);
  EXPECT_TRUE(selected(*tabs, "b"));
  EXPECT_FALSE(selected(*tabs, "a"));
  EXPECT_EQ(chosen, (std::vector<std::string>{"b"}));
  const platform::Container& strip = *tabs->contentGroup;
  // The selected tab becomes the last child, so it is drawn over both neighbours.
  EXPECT_EQ(&strip.child(strip.numChildren() - 1), tabs->tabButton.at("b")->group.get());
  tapTab(*tabs, 2);
  EXPECT_EQ(chosen, (std::vector<std::string>{"b"}));
  // A change made from code selects by button id and does not call back, so the record still holds
  // just "b".
  tabs->changeSelectionTo(tabs->tabButton.at("c")->id);
  EXPECT_TRUE(selected(*tabs, "c"));
  EXPECT_EQ(chosen, (std::vector<std::string>{"b"}));
}

TEST_F(Tapbar, BarsOfOneChainUnselectEachOther) {
  const auto top = bar({.categoryList = {"a", "b"}, .buttonChain = "rank", .initialSelection = "a"});
  // Placed 100 lower so that the tap hits this bar alone. Creating it without an initial selection
  // leaves the other bar's choice in place.
  const auto low = bar({.categoryList = {"x", "y"}, .buttonChain = "rank", .yPosition = 100});
  EXPECT_TRUE(selected(*top, "a"));
  tapTab(*low, 1);
  EXPECT_TRUE(selected(*low, "x"));
  EXPECT_FALSE(selected(*top, "a"));
}

TEST_F(Tapbar, TabsSlideInFromEitherEdge) {
  const auto fromLeft = bar({.categoryList = {"a", "b", "c"}, .initialAnimation = TapbarAnimation::fromLeft});
  const auto fromRight =
      bar({.categoryList = {"a", "b", "c"}, .initialAnimation = TapbarAnimation::fromRight});
  // Before the first frame the tabs wait at the edge they come from: 0 on the left, or the content
  // width of 66 on the right.
  EXPECT_EQ(left(*fromLeft, "c"), 0);
  EXPECT_EQ(left(*fromRight, "a"), 66);
  frames(6);  // 100 ms: the left bar's tabs (25, 50, 75 ms) are in place
  EXPECT_EQ(left(*fromLeft, "c"), 42);
  // From the right the first tab arrives first and the last is still on its way; after 19 frames,
  // about 317 ms, it is in place too.
  EXPECT_EQ(left(*fromRight, "a"), 0);
  EXPECT_GT(left(*fromRight, "c"), 42);
  frames(13);
  EXPECT_EQ(left(*fromRight, "c"), 42);
}

TEST_F(Tapbar, PlacedByItsStripAndRemovedWithItsTabs) {
  const auto tabs =
      bar({.categoryList = {"a", "b"}, .xPosition = 100, .yPosition = 50, .anchorX = 0.5, .anchorY = 1});
  // Two tabs make a strip of 44 x 20: 100 - 0.5 * 44 = 78 and 50 - 1 * 20 = 30.
  EXPECT_EQ(tabs->contentGroup->x, 78);
  EXPECT_EQ(tabs->contentGroup->y, 30);
  tabs->setVisibility(0.5);
  EXPECT_EQ(tabs->contentGroup->alpha, 0.5);
  // Read before the removal, which empties the map of buttons.
  const int id = tabs->tabButton.at("a")->id;
  tabs->remove();
  EXPECT_TRUE(tabs->tabButton.empty());
  EXPECT_EQ(parent->numChildren(), 0u);
  class_button::setSelection("unassigned", id);  // a removed tab is no longer in its chain
}
