/*
 * Exercises the on-screen console through printed lines, touches and rendered frames on the null
 * renderer. Loading starts the capture: a printed line goes into data().printMessages, into the
 * open view as a text object and on to the earlier sink. The tests find buttons by their label and
 * read positions from the display tree, which is up to date for scrolling and wrapping only after
 * a frame has run. The view is reached through data().console, which Clear and a second open
 * replace.
 */
#include "module/developer_console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "data/data.h"
#include "module/gui/gui_fixture.h"
#include "module/gui/scrollView.h"
#include "platform/display.h"
#include "platform/null/null_renderer.h"
#include "platform/services.h"

using platform::TouchPhase;

namespace {

constexpr double contentWidth = 500;     // a console 400 wide
constexpr double lineHeight = 22 * 1.2;  // an added line in the null renderer's measure

// Walks depth first in child order, so the texts of a view come out in the order they were added.
void collectTexts(const platform::DisplayObject& object, std::vector<const platform::Text*>& found) {
  if (const auto* text = dynamic_cast<const platform::Text*>(&object)) found.push_back(text);
  if (const auto* group = dynamic_cast<const platform::Group*>(&object))
    for (size_t i = 0; i < group->numChildren(); ++i) collectTexts(group->child(i), found);
}

// The pointers refer into the live tree and must not be used after the console is rebuilt.
std::vector<const platform::Text*> textsIn(const platform::DisplayObject& object) {
  std::vector<const platform::Text*> found;
  collectTexts(object, found);
  return found;
}

class DeveloperConsole : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    resetData();
    platform::resetServices();
    // Set after resetData, which would otherwise undo it. With 500 by 600 the 400 by 400 view is
    // centred on (250, 300).
    data().contentWidth = contentWidth;
    data().contentHeight = 600;
    data().platform = "linux";
  }
  void TearDown() override {
    // Unloaded before the sink and the stage go away. Clearing the sink also drops a lambda that
    // refers to a test's local vector.
    developer_console::unload();
    platform::console::setSink({});
    platform::resetServices();
    resetData();
    GuiTest::TearDown();
  }
  scrollView& open() {
    // load has to come first, so that lines are captured for the view that create builds.
    developer_console::load();
    scrollView& view = developer_console::create();
    data().console = &view;
    return view;
  }
  // Valid only after open has set the console.
  scrollView& view() const { return *data().console; }
  std::vector<std::string> shownLines() const {
    std::vector<std::string> lines;
    for (const platform::Text* text : textsIn(view().getView())) lines.push_back(text->text());
    return lines;
  }
  // The label's spot on the stage; a tap there reaches the button under it.
  platform::Point labelled(const std::string& label) const {
    for (const platform::Text* text : textsIn(stage))
      if (text->text() == label) return text->localToContent(0, 0);
    ADD_FAILURE() << "no " << label;
    return {};
  }
  void tap(const std::string& label) {
    // Looked up once before the touch, because the tap may replace the window and its labels.
    const platform::Point at = labelled(label);
    touch(TouchPhase::Began, at.x, at.y);
    touch(TouchPhase::Ended, at.x, at.y);
  }
  // The lines inside the window that the frame would not draw.
  size_t undrawnInWindow() const {
    // Lines are matched by their text, so the lines in a test must differ from one another for
    // this count to mean anything.
    std::multiset<std::string> drawn;
    for (const platform::DrawRecord& record : platform::drawList(stage, 0))
      if (record.kind == platform::DisplayKind::Text) drawn.insert(record.source);
    // The content position is the offset of the list inside the window, so its negative is the
    // first visible y: at -412 the window shows 412 to 812.
    const double top = -view().getContentPosition().y;
    const double bottom = top + view().window().height;
    size_t missing = 0;
    // A line that is partly inside the window counts as visible.
    for (const platform::Text* line : textsIn(view().getView()))
      if (line->y < bottom && line->y + line->height > top && !drawn.contains(line->text())) ++missing;
    return missing;
  }
  size_t drawnTexts() const {
    return static_cast<size_t>(std::ranges::count(platform::drawList(stage, 0), platform::DisplayKind::Text,
                                                  &platform::DrawRecord::kind));
  }
  void drag(platform::Point from, double dx, double dy) {
    touch(TouchPhase::Began, from.x, from.y);
    touch(TouchPhase::Moved, from.x + dx, from.y + dy);
    touch(TouchPhase::Ended, from.x + dx, from.y + dy);
  }
};

TEST_F(DeveloperConsole, ALineReachesTheListTheViewAndTheEarlierOutputUnchanged) {
  std::vector<std::string> output;
  platform::console::setSink([&output](std::string_view line) { output.emplace_back(line); });
  // Printed before load, so it reaches the sink but not the console's list.
  platform::console::print("before the console");
  open();
  platform::console::print("Unknown action: foo\twith a tab");
  EXPECT_EQ(data().printMessages, (std::vector<std::string>{"Unknown action: foo\twith a tab"}));
  EXPECT_EQ(shownLines(), data().printMessages);
  EXPECT_EQ(output, (std::vector<std::string>{"before the console", "Unknown action: foo\twith a tab"}));
  const platform::Text& line = *textsIn(view().getView()).front();
  EXPECT_EQ(line.fontSize, 22);
  EXPECT_EQ(line.y, 10);
  // Wrapping and scrolling take effect with the frame, so the height is read afterwards.
  frames(1);
  EXPECT_EQ(line.height, 2 * lineHeight) << "wrapped at the console's width less 20";
  // The last line ends 10 above the bottom of the 400 high window: -(10 + 52.8) + 390 = 327.2.
  // With so little text the list is pushed down.
  EXPECT_DOUBLE_EQ(view().getContentPosition().y, -(10 + line.height) + 390);
}

TEST_F(DeveloperConsole, ASecondWindowLaysOutTheCapturedLinesAndKeepsTheNextPosition) {
  open();
  platform::console::print("one");
  platform::console::print("two");
  // The new window has to rebuild its lines from the captured list.
  open();
  const auto laidOut = textsIn(view().getView());
  ASSERT_EQ(laidOut.size(), 2u);
  EXPECT_EQ(laidOut[0]->fontSize, 14);
  EXPECT_EQ(laidOut[0]->y, 10);
  // Lines laid out on opening use size 14 with a gap of 5, so the second starts at 10 + 16.8 + 5 =
  // 31.8.
  EXPECT_DOUBLE_EQ(laidOut[1]->y, 10 + 14 * 1.2 + 5);
  platform::console::print("three");
  // New lines are size 22 and continue from the position reached in the first window, 10 + 2 *
  // 26.4 = 62.8, not from the end of the smaller lines.
  EXPECT_DOUBLE_EQ(textsIn(view().getView()).back()->y, 10 + 2 * lineHeight);
  EXPECT_EQ(textsIn(stage).size(), 3u + 4u);  // the lines, the title and three labels: one window
}

TEST_F(DeveloperConsole, CopyDoesNothingOnDesktopsAndFillsTheClipboardOnPhones) {
  struct Case {
    std::string platformName;
    std::optional<std::string> clipboard;
  };
  for (const Case& c : {Case{"linux", std::nullopt}, Case{"win32", std::nullopt}, Case{"android", "a\nb"},
                        Case{"ios", "a\nb"}}) {
    SCOPED_TRACE(c.platformName);
    // Fresh services for each pass, so clipboard text from the pass before cannot satisfy the
    // check.
    platform::resetServices();
    developer_console::unload();
    data().platform = c.platformName;
    open();
    platform::console::print("a");
    platform::console::print("b");
    tap("Copy");
    EXPECT_EQ(platform::clipboard().text(), c.clipboard);
    // The notice about copying is itself a printed line, which makes 3; it comes after the copy
    // and is not in the clipboard text.
    EXPECT_EQ(data().printMessages.size(), c.clipboard ? 3u : 2u);
    if (c.clipboard) {
      EXPECT_EQ(data().printMessages.back(), "logs copied!");
    }
  }
}

TEST_F(DeveloperConsole, TheResizeSquareStaysAtTheCornerStopsAt100AndScalesTheTexts) {
  open();
  platform::console::print("a line");
  frames(1);  // the view has scrolled to the line
  // The view's lower right corner is at (450, 500); 10 inside it hits the square at (440, 490).
  const platform::Point corner{contentWidth / 2 + 200 - 10, 300 + 200 - 10};
  drag(corner, 40, 20);
  EXPECT_EQ(view().window().width, 440);
  EXPECT_EQ(view().window().height, 420);
  // The font size stays 22 and the scale does the work: 14 * 440 / 400 = 15.4, and 15.4 / 22 =
  // 0.7.
  EXPECT_DOUBLE_EQ(textsIn(view().getView()).front()->xScale, 14.0 * 440 / 400 / 22);
  // The window grows around its centre, so a drag of (40, 20) moved the corner by half, (20, 10).
  drag({corner.x + 20, corner.y + 10}, -1000, -1000);
  EXPECT_EQ(view().window().width, 100);
  EXPECT_EQ(view().window().height, 100);
}

TEST_F(DeveloperConsole, DraggingTheViewOrTheTitleBarMovesTheWholeConsole) {
  open();
  // The group that holds the whole console; its position is the distance moved from the centred
  // layout.
  platform::Group& console = *view().window().parent();
  drag({contentWidth / 2, 300}, 30, -20);
  EXPECT_EQ(console.x, 30);
  EXPECT_EQ(console.y, -20);
  // The first drag moved the view's top from 100 to 80, so y = 70 lies 10 above it. The second
  // move adds to the first: 30 + 10 and -20 + 10.
  drag({100, 100 - 10 - 20}, 10, 10);  // the title bar, left of the buttons
  EXPECT_EQ(console.x, 40);
  EXPECT_EQ(console.y, -10);
}

TEST_F(DeveloperConsole, AfterClearNewLinesGoBelowWhereTheClearedOnesEnded) {
  open();
  for (const char* text : {"one", "two", "three"}) platform::console::print(text);
  // Kept just to compare addresses; the old view must not be used after Clear.
  const scrollView* first = &view();
  tap("Clear");
  EXPECT_TRUE(data().printMessages.empty());
  // Checked before view() is called, which dereferences the console.
  ASSERT_FALSE(data().console.expired());
  EXPECT_NE(&view(), first);
  EXPECT_TRUE(shownLines().empty());
  EXPECT_EQ(view().window().width, 400);
  platform::console::print("four");
  EXPECT_EQ(shownLines(), (std::vector<std::string>{"four"}));
  // Clear empties the list but keeps the next position: 10 + 3 * 26.4 = 89.2.
  EXPECT_DOUBLE_EQ(textsIn(view().getView()).front()->y, 10 + 3 * lineHeight);
  frames(1);
  EXPECT_DOUBLE_EQ(view().getContentPosition().y, -(10 + 4 * lineHeight) + 390);
}

TEST_F(DeveloperConsole, TheArrowScrollsToTheLastLine) {
  open();
  for (int i = 0; i < 30; ++i) platform::console::print("line " + std::to_string(i));
  frames(1);
  // Moves away from the end first, so that the arrow has something to do.
  view().scrollToPosition({.y = 0, .time = 0});
  frames(1);
  tap("↓");
  frames(5);
  // 30 lines end at 10 + 792 = 802, so the position is -802 + 390 = -412.
  EXPECT_NEAR(view().getContentPosition().y, -(10 + 30 * lineHeight) + 390, 1e-9);
}

TEST_F(DeveloperConsole, OfManyLinesOnlyThoseNearTheWindowAreDrawnWhereverItScrolls) {
  open();
  for (int i = 0; i < 600; ++i) platform::console::print("line " + std::to_string(i));
  frames(2);
  EXPECT_EQ(undrawnInWindow(), 0u);
  // Far fewer than the 600 lines, which shows that lines outside the window are left out of the
  // draw list.
  EXPECT_LT(drawnTexts(), 300u);
  view().scrollToPosition({.y = 0, .time = 0});
  frames(2);
  EXPECT_EQ(undrawnInWindow(), 0u) << "at the top";
  tap("↓");
  // Checked after each frame, because the jump passes over hidden lines and a gap halfway would
  // not show in the final state.
  for (int frame = 0; frame < 6; ++frame) {
    frames(1);
    EXPECT_EQ(undrawnInWindow(), 0u) << "frame " << frame << " of the jump";
  }
  EXPECT_NEAR(view().getContentPosition().y, -(10 + 600 * lineHeight) + 390, 1e-9);
  // Leaves time for the lines passed during the jump to be hidden again.
  frames(2);
  EXPECT_LT(drawnTexts(), 300u) << "the pages far above are left out again";
}

}  // namespace
