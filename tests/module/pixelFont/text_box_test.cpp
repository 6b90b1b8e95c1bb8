/*
 * Builds pixel-font text boxes in a simulated display and checks their size, letter positions,
 * paint order, markup, anchors and the reuse of letter sprites. A box is laid out when it is made,
 * so line counts and sizes can be read at once, while sprites appear only after drawText. The
 * tests then change the text, width or alignment and read the result from the box, from the list
 * of painted records or from the font's sprite pool. The expected numbers rest on the test font:
 * "4" is 4 wide, a space advances 3, a line is 10 high and the font 8.
 */
#include "module/pixelFont/text_box.h"

#include <gtest/gtest.h>

#include "platform/display.h"
#include "text_box_fixture.h"

namespace pixel_font_box {
namespace {

using TextBoxes = TextBoxTest;

// Positions are compared as one vector, so a missing or extra letter fails the test just as a
// misplaced one does.
std::vector<double> xs(const std::vector<LetterSprite*>& letters) {
  std::vector<double> out;
  for (const auto* letter : letters) out.push_back(letter->x);
  return out;
}

TEST_F(TextBoxes, IsSizedWhenMadeAndDrawnOnRequest) {
  // The width is given in screen units and divided by the scale: 21 / 2 = 10.5, rounded up to 11,
  // which makes the outer width 11 * 2 = 22. The height is 10 + 8 = 18 inside and 36 outside.
  auto b = box("ab/ncd", {.width = 21, .textScale = 2});
  EXPECT_EQ(b->internalWidth, 11);  // 10.5 rounds up
  EXPECT_EQ(b->width, 22);
  EXPECT_EQ(b->internalHeight, 18);  // one line height plus the font height
  EXPECT_EQ(b->height, 36);
  EXPECT_EQ(b->positionedLinesNum(), 2u);
  EXPECT_FALSE(b->textDrawn);
  EXPECT_TRUE(drawn().empty());

  b->drawText();
  EXPECT_TRUE(b->textDrawn);
  EXPECT_EQ(drawn().size(), 4u);
}

TEST_F(TextBoxes, HeightOfTheEmptyTextAndOfAFluidBox) {
  // With n lines the inner height is (n - 1) * 10 + 8, so no lines at all give a negative height,
  // not zero.
  auto empty = box("");
  EXPECT_EQ(empty->positionedLinesNum(), 0u);
  EXPECT_EQ(empty->internalHeight, -2);  // the font height minus the line height
  EXPECT_EQ(empty->internalWidth, 0);

  auto fluid = box("44");
  EXPECT_TRUE(fluid->fluidWidth);
  EXPECT_EQ(fluid->internalWidth, 8);
  // A box without a width grows with its text and does not wrap: twelve digits of 4 and two spaces
  // of 3 make 54.
  fluid->setText("4444 4444 4444");
  EXPECT_EQ(fluid->positionedLinesNum(), 1u);
  EXPECT_EQ(fluid->internalWidth, 54);
}

TEST_F(TextBoxes, LinesAreAlignedInTheBox) {
  struct Case {
    Align align;
    std::vector<double> line1, line2;
  };
  // Box 20 wide around its centre; line one "44" (8 wide), line two "4" (4 wide).
  const Case cases[] = {
      {Align::Left, {-10, -6}, {-10}},
      {Align::Right, {2, 6}, {6}},
      {Align::Center, {-4, 0}, {-2}},
  };
  for (const auto& c : cases) {
    // The box spans -10 to 10. Right alignment starts the 8 wide line at 10 - 8 = 2 and the 4 wide
    // line at 10 - 4 = 6; centring starts them at minus half their width.
    auto b = box("44/n4", {.width = 20, .textAlign = c.align});
    b->drawText();
    ASSERT_EQ(b->activeLines.size(), 2u);
    std::vector<LetterSprite*> one, two;
    for (auto& h : b->activeLines[0].letters) one.push_back(h.get());
    for (auto& h : b->activeLines[1].letters) two.push_back(h.get());
    EXPECT_EQ(xs(one), c.line1);
    EXPECT_EQ(xs(two), c.line2);
    // Line tops at -internalHeight/2 (-9) and one line height below, letters centred on the font height.
    EXPECT_EQ(one[0]->y, -5);
    EXPECT_EQ(two[0]->y, 5);
  }
}

TEST_F(TextBoxes, RealigningDrawnTextMovesItsLettersWithoutARedraw) {
  auto b = box("44/n4", {.width = 20, .textAlign = Align::Left});
  b->drawText();
  // These are sprite pointers, so the equality below proves that the same sprites were moved, not
  // that equal ones were made.
  const auto before = letters(*b);
  b->setTextAlign(Align::Right);
  EXPECT_EQ(letters(*b), before);
  EXPECT_EQ(xs(letters(*b)), (std::vector<double>{2, 6, 6}));
  b->setTextAlign(Align::Center);
  EXPECT_EQ(xs(letters(*b)), (std::vector<double>{-4, 0, -2}));
}

TEST_F(TextBoxes, LettersAreFramedTintedAndStackedEarliestOnTop) {
  auto b = box("<span color={1,0,0}>Duv</span>s");
  b->drawText();
  const auto& list = drawn();
  ASSERT_EQ(list.size(), 4u);
  // Painted back to front: the last letter first, so the first letter lies on top.
  EXPECT_EQ(list[0].sheetFrame, syntheticFrame(U's'));
  EXPECT_EQ(list[3].sheetFrame, syntheticFrame(U'D'));
  EXPECT_EQ(list[3].color, (platform::Color{1, 0, 0, 1}));
  EXPECT_EQ(list[0].color, (platform::Color{1, 1, 1, 1}));
  EXPECT_EQ(list[3].source, "test.png");
  const auto drawnLetters = letters(*b);
  EXPECT_EQ(drawnLetters[0]->letterCount, 1);
  EXPECT_EQ(drawnLetters[3]->letterCount, 4);
  EXPECT_EQ(drawnLetters[3]->previousLetter.get(), drawnLetters[2]);
  EXPECT_FALSE(drawnLetters[0]->previousLetter);
}

TEST_F(TextBoxes, DisplayedLinesLimitWhatIsDrawnAndTheCutOffMarksIt) {
  // Three lines are laid out and two shown. Each shown line keeps its "4" and gains three dots,
  // which makes 2 * 4 = 8 letters.
  auto b = box("4/n4/n4", {.width = 20, .displayedLinesNum = 2, .textCutOff = true, .textCutOffText = "..."});
  b->drawText();
  EXPECT_EQ(b->activeLines.size(), 2u);
  EXPECT_EQ(letters(*b).size(), 8u);  // each shown line is cut and ends in "..."

  // Six digits are 24 wide in a box of 20. The dots take 12, so two digits (8) stay and the line
  // ends at exactly 20 with 2 + 3 = 5 characters. The cut happens during layout, before any
  // drawing.
  auto wide = box("444444", {.width = 20, .textCutOff = true, .textCutOffText = "..."});
  EXPECT_EQ(wide->positionedLines[0].width, 20);
  EXPECT_EQ(wide->positionedLines[0].characters.size(), 5u);
}

TEST_F(TextBoxes, LiteralTextIsNeverMarkup) {
  // Were "/n" read as a break there would be two lines, and a parsed span would set the colour and
  // the wait.
  auto b = box("<span color={1,0,0} wait={99}>x</span>/ny", {.literal = true});
  EXPECT_EQ(b->positionedLinesNum(), 1u);
  for (const auto& c : b->positionedLines[0].characters) {
    EXPECT_FALSE(c.color);
    EXPECT_FALSE(c.wait);
  }
}

TEST_F(TextBoxes, TheDebugFrameFollowsTheBoxSize) {
  // The box is never drawn, so the frame is the only painted record. Its size has to follow
  // setText: four digits make it 16 by 8, centred on the origin, and the old frame must not remain
  // beside it.
  auto b = box("44", {.debug = true});
  b->setText("4444");
  const auto& list = drawn();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].kind, platform::DisplayKind::Rect);
  EXPECT_EQ(list[0].bounds, (platform::Bounds{-8, -4, 8, 4}));
}

TEST_F(TextBoxes, GeometryWithAnchors) {
  auto b = box("4444", {.width = 20});  // 20 x 8
  // The group sits at the centre of the box. With the top left corner at (100, 50), a 20 by 8 box
  // therefore has its group at (110, 54) and its far edges at 120 and 58.
  b->setPosition(100, 50, 0, 0);
  EXPECT_EQ(b->getGroup()->x, 110);
  EXPECT_EQ(b->getGroup()->y, 54);
  EXPECT_EQ(b->getPosition(0, 0), (platform::Point{100, 50}));
  EXPECT_EQ(b->getX(1), 120);
  EXPECT_EQ(b->getY(1), 58);

  b->setAnchor(0, 0);
  b->setPosition(10, 20);
  EXPECT_EQ(b->getPosition(0.5, 0.5), (platform::Point{20, 24}));
  b->setAnchor(1, 1, true);  // the position read at the new anchors stays
  EXPECT_EQ(b->getPosition(), (platform::Point{10, 20}));
  EXPECT_EQ(b->getAnchor(), (platform::Point{1, 1}));
  // An empty coordinate leaves that axis as it was, so x is still 10.
  b->setPosition(std::nullopt, 0);
  EXPECT_EQ(b->getX(), 10);

  b->hide();
  EXPECT_FALSE(b->getGroup()->isVisible);
  platform::Group* parent = platform::newGroup(nullptr);
  b->show(5, 5, parent);
  EXPECT_TRUE(b->getGroup()->isVisible);
  EXPECT_EQ(b->getGroup()->parent(), parent);
  // The box's group goes with its parent, after which position reads come back empty. The two
  // calls that follow have no expectation of their own; they only have to return with no group
  // left.
  parent->removeSelf();
  EXPECT_FALSE(b->getY());
  b->setText("still safe");
  b->drawText();
}

TEST_F(TextBoxes, WidthAndLineCountChangesRelayoutOnRequest) {
  // Two words take 8 + 3 + 8 = 19 of the 20 units, and the next space would end at 22, so the
  // third word wraps. On one line the whole text is 30 wide, which fits in 40.
  auto b = box("44 44 44", {.width = 20});
  b->drawText();
  EXPECT_EQ(b->positionedLinesNum(), 2u);
  b->setWidth(40);
  EXPECT_EQ(b->positionedLinesNum(), 2u);  // no relayout yet
  b->setWidth(40, true);
  EXPECT_EQ(b->positionedLinesNum(), 1u);
  EXPECT_EQ(letters(*b).size(), 8u);  // drawn again at once
  // The height follows the number of displayed lines, not the single line laid out: 2 * 10 + 8 =
  // 28.
  b->setDisplayedLinesNum(3, true);
  EXPECT_EQ(b->internalHeight, 28);
  b->setWidth(std::nullopt, true);
  EXPECT_TRUE(b->fluidWidth);
  EXPECT_EQ(b->internalWidth, 30);
}

TEST_F(TextBoxes, ReTextingWithAWarmPoolMakesNoLetters) {
  auto b = box("abcdef");
  b->drawText();
  platform::Group& pool = cachingGroup(*findFont("test"));
  // Both lists are sorted before they are compared, because the test asks for the same set of
  // sprites and not for the same order.
  const auto first = letters(*b);
  b->setText("fedcba");
  EXPECT_EQ(pool.numChildren(), 0u);
  auto again = letters(*b);
  std::sort(again.begin(), again.end());
  auto sorted = first;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(again, sorted);  // the same six sprites
  b->eraseText();
  EXPECT_EQ(pool.numChildren(), 6u);
  // The letters went back to the pool with eraseText, so removing the box must not hand them over
  // a second time.
  b->remove();
  EXPECT_EQ(pool.numChildren(), 6u);
}

TEST_F(TextBoxes, ARedrawKeepsTheEarliestLetterOnTop) {
  auto b = box("ab");
  b->drawText();
  b->setText("abcd");  // two sprites reused in place, two from the pool below them
  std::vector<int> painted;
  for (const auto& record : drawn()) painted.push_back(record.sheetFrame);
  EXPECT_EQ(painted, (std::vector<int>{syntheticFrame(U'd'), syntheticFrame(U'c'), syntheticFrame(U'b'),
                                       syntheticFrame(U'a')}));
  // One of the four sprites stays in use for "x" and the other three go to the font's pool.
  b->setText("x");
  EXPECT_EQ(drawn().size(), 1u);
  EXPECT_EQ(cachingGroup(*findFont("test")).numChildren(), 3u);
}

TEST_F(TextBoxes, LocalAndNoCaching) {
  // Local caching keeps erased letters as hidden children of the box's own container, so the child
  // count stays at 3. Without caching the container ends up empty.
  auto local = box("abc", {.caching = Caching::Local});
  local->drawText();
  auto* container = local->textContainer();
  local->setText("xyz");
  EXPECT_EQ(container->numChildren(), 3u);  // taken back from the box's own list
  local->eraseText();
  EXPECT_EQ(container->numChildren(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(container->child(i).isVisible);

  auto none = box("abc", {.caching = Caching::None});
  none->drawText();
  none->eraseText();
  EXPECT_EQ(none->textContainer()->numChildren(), 0u);
}

TEST_F(TextBoxes, RemovingTheBoxGivesItsLettersBackAndIsFinal) {
  platform::Group& pool = cachingGroup(*findFont("test"));
  auto b = box("abc");
  b->drawText();
  const size_t withBox = rt.stage().numChildren();
  // Destroying the box is enough, with no call to remove: its three letters return to the pool and
  // the stage loses exactly one child.
  b.reset();
  EXPECT_EQ(pool.numChildren(), 3u);
  EXPECT_EQ(rt.stage().numChildren(), withBox - 1);
}

}  // namespace
}  // namespace pixel_font_box
