/*
 * Builds small trees of display objects on the fixture's stage and checks their geometry, order,
 * lifetime and sprite playback. An object created with a null parent goes onto the stage. The tree
 * owns its objects and the pointers returned at creation are only borrowed, so tests that destroy
 * something watch it through handles, which expire with it. Sprites move only when frames() steps
 * the clock.
 */
#include <gtest/gtest.h>

#include "platform/display.h"
#include "runtime_fixture.h"

using namespace platform;

namespace {
// Uses a tolerance, because rotation and the way back through a scale do not give exact doubles.
void expectPoint(Point actual, double x, double y) {
  EXPECT_NEAR(actual.x, x, 1e-9);
  EXPECT_NEAR(actual.y, y, 1e-9);
}
}  // namespace

using DisplayTree = RuntimeTest;

TEST_F(DisplayTree, BoundsAndConversionThroughNestedScaledGroups) {
  Group* outer = newGroup(nullptr);
  outer->x = 100;
  outer->y = 50;
  outer->xScale = outer->yScale = 2;
  Group* inner = newGroup(outer);
  inner->x = 10;
  inner->xScale = 3;
  Rect* rect = newRect(inner, 5, 5, 10, 4);  // centred on (5, 5)
  rect->anchorX = 0;                         // left edge at x 5

  // content x = 100 + 2 * (10 + 3 * local x), content y = 50 + 2 * local y
  const Bounds b = rect->contentBounds();
  // The rectangle spans local x 5 to 15, which gives 150 and 210. Its y anchor is still the
  // centre, so local y 3 to 7 gives 56 to 64.
  EXPECT_DOUBLE_EQ(b.xMin, 150);
  EXPECT_DOUBLE_EQ(b.xMax, 210);
  EXPECT_DOUBLE_EQ(b.yMin, 56);
  EXPECT_DOUBLE_EQ(b.yMax, 64);
  EXPECT_EQ(outer->contentBounds(), b);
  expectPoint(inner->localToContent(5, 5), 150, 60);
  expectPoint(inner->contentToLocal(150, 60), 5, 5);
  // A rectangle's own space has its origin at the anchor, here the middle of the left edge.
  expectPoint(rect->contentToLocal(150, 60), 0, 0);

  const Bounds local = outer->localBounds();  // in the outer group's own space
  // The outer group's position and scale stay out of it: 10 + 3 * 5 = 25 and 10 + 3 * 15 = 55.
  EXPECT_DOUBLE_EQ(local.xMin, 25);
  EXPECT_DOUBLE_EQ(local.xMax, 55);
}

TEST_F(DisplayTree, RotationTurnsClockwiseAboutTheAnchor) {
  Rect* rect = newRect(nullptr, 20, 20, 10, 2);
  rect->rotation = 90;
  expectPoint(rect->localToContent(5, 0), 20, 25);  // the right end points down
  const Bounds b = rect->contentBounds();
  // After the quarter turn the 10 x 2 rectangle is 2 wide and 10 high about (20, 20), so x starts
  // at 19 and y ends at 25.
  EXPECT_NEAR(b.xMin, 19, 1e-9);
  EXPECT_NEAR(b.yMax, 25, 1e-9);
  EXPECT_NEAR(b.height(), 10, 1e-9);
}

TEST_F(DisplayTree, EmptyGroupBoundsSitAtItsOrigin) {
  Group* g = newGroup(nullptr);
  g->x = 7;
  g->y = 9;
  // Without children the box has no size but still follows the group's position.
  EXPECT_EQ(g->contentBounds(), (Bounds{7, 9, 7, 9}));
}

TEST_F(DisplayTree, ContainerBoundsAreItsClipBox) {
  Container* c = newContainer(nullptr, 40, 20);
  c->anchorX = c->anchorY = 0;
  c->x = 10;
  // Far larger than the container, so bounds taken from the children would show at once.
  newRect(c, 0, 0, 500, 500);
  EXPECT_EQ(c->contentBounds(), Bounds::box(10, 0, 40, 20));
}

TEST_F(DisplayTree, OrderingInsertAtIndexAndFrontBack) {
  Group* g = newGroup(nullptr);
  Rect* a = newRect(g, 0, 0, 1, 1);
  Rect* b = newRect(g, 0, 0, 1, 1);
  // Index 0 is the back. After this insert and the next the order is c, a, b, d.
  Rect* c = g->insert(std::make_unique<Rect>(1, 1), 0);
  Rect* d = g->insert(std::make_unique<Rect>(1, 1), 99);  // clamped to the front
  EXPECT_EQ(g->indexOf(*c), 0u);
  EXPECT_EQ(g->indexOf(*a), 1u);
  EXPECT_EQ(g->indexOf(*d), 3u);
  // Gives c, b, d, a; sending d to the back then gives d, c, b, a.
  a->toFront();
  EXPECT_EQ(g->indexOf(*a), 3u);
  d->toBack();
  EXPECT_EQ(g->indexOf(*d), 0u);
  EXPECT_EQ(&g->child(1), c);
  EXPECT_EQ(&g->child(2), b);
}

TEST_F(DisplayTree, InsertMovesAnObjectBetweenGroupsAndRefusesCycles) {
  Group* from = newGroup(nullptr);
  Group* to = newGroup(nullptr);
  Rect* r = newRect(from, 3, 4, 1, 1);
  const Handle<Rect> handle(r);
  // The object itself moves and is not copied, so its handle stays valid, and its local x is kept
  // as it was.
  ASSERT_TRUE(to->insert(*r));
  EXPECT_EQ(r->parent(), to);
  EXPECT_EQ(from->numChildren(), 0u);
  EXPECT_TRUE(handle);
  EXPECT_EQ(r->x, 3);

  Group* child = newGroup(to);
  console::Capture capture;
  // The child already sits inside the other group, so this would close a ring. It is refused like
  // the direct self-insert below, and the tree stays as it was.
  EXPECT_FALSE(child->insert(*to));
  EXPECT_FALSE(to->insert(*to));
  EXPECT_EQ(to->parent(), &stage);
  EXPECT_EQ(capture.count("insert: a group cannot hold itself"), 2u);
}

TEST_F(DisplayTree, RemoveSelfDestroysTheSubtreeAndExpiresHandles) {
  Group* g = newGroup(nullptr);
  Group* sub = newGroup(g);
  Rect* leaf = newRect(sub, 0, 0, 1, 1);
  const Handle<Group> gh(g);
  const Handle<Group> subh(sub);
  const Handle<DisplayObject> leafh(leaf);
  EXPECT_EQ(leafh.get(), leaf);
  // The subgroup and the leaf go too, so from here on the raw pointers dangle and only the handles
  // may be asked.
  g->removeSelf();
  EXPECT_TRUE(gh.expired());
  EXPECT_TRUE(subh.expired());
  EXPECT_TRUE(leafh.expired());
  EXPECT_EQ(stage.numChildren(), 0u);
}

TEST_F(DisplayTree, ResetRuntimeExpiresEverything) {
  const Handle<Rect> h(newRect(nullptr, 0, 0, 1, 1));
  platform::resetRuntime();
  EXPECT_TRUE(h.expired());
}

TEST_F(DisplayTree, NumberPropertiesByName) {
  RoundedRect* r = newRoundedRect(nullptr, 1, 2, 3, 4, 5);
  for (const char* name :
       {"x", "y", "xScale", "yScale", "rotation", "alpha", "width", "height", "cornerRadius"})
    EXPECT_NE(r->numberProperty(name), nullptr) << name;
  EXPECT_EQ(*r->numberProperty("cornerRadius"), 5);
  // A name the object does not have gives null, and so does the width of a plain group, so callers
  // must check before they dereference.
  EXPECT_EQ(r->numberProperty("bogus"), nullptr);
  EXPECT_EQ(newGroup(nullptr)->numberProperty("width"), nullptr);
}

TEST_F(DisplayTree, PolygonIsCentredOnItsBoundsAndLineStartsAtItsFirstPoint) {
  // The points' box is 10 x 20 about (5, 10), so (0, 0) is stored as (-5, -10) and the shape is
  // centred on (50, 50).
  Polygon* p = newPolygon(nullptr, 50, 50, {{0, 0}, {10, 0}, {10, 20}});
  EXPECT_EQ(p->width, 10);
  EXPECT_EQ(p->height, 20);
  EXPECT_EQ(p->vertices().front(), (Point{-5, -10}));
  EXPECT_EQ(p->contentBounds(), (Bounds{45, 40, 55, 60}));

  Line* line = newLine(nullptr, {{10, 10}, {20, 10}});
  // Points are given in the parent's space and stored relative to the first: (20, 30) becomes (10,
  // 20).
  line->append({20, 30});
  EXPECT_EQ(line->x, 10);
  EXPECT_EQ(line->points().back(), (Point{10, 20}));
  // The stroke is one unit wide and adds half a unit on each side.
  EXPECT_EQ(line->contentBounds(), (Bounds{9.5, 9.5, 20.5, 30.5}));
}

TEST_F(DisplayTree, ImagesTakeTheirNaturalSizeFromTheRenderer) {
  // Must be in place before the images are created, since they ask the renderer for their size at
  // once.
  rt.setRenderer(std::make_unique<NullRenderer>([](const std::string& path) -> std::optional<Size> {
    if (path == "a.png") return Size{12, 8};
    return std::nullopt;
  }));
  Image* image = newImage(nullptr, "a.png", 6, 4);
  EXPECT_EQ(image->contentBounds(), (Bounds{0, 0, 12, 8}));
  console::Capture capture;
  Image* missing = newImage(nullptr, "missing.png");
  // The object is still created, with no size, and the failure shows on the console.
  EXPECT_EQ(missing->width, 0);
  EXPECT_TRUE(capture.contains("cannot read the image missing.png"));
}

TEST_F(DisplayTree, TextIsMeasuredWhenItChanges) {
  Text* text = newText(nullptr, {.text = "abcd", .fontSize = 10});
  EXPECT_DOUBLE_EQ(text->width, 24);
  EXPECT_DOUBLE_EQ(text->height, 12);
  text->setText("ab\ncdef");
  // The longest line sets the width, here cdef with 4 * 6.
  EXPECT_DOUBLE_EQ(text->width, 24);
  EXPECT_DOUBLE_EQ(text->height, 24);
  Text* wrapped = newText(nullptr, {.text = "abcdefgh", .width = 20, .fontSize = 10});
  EXPECT_DOUBLE_EQ(wrapped->width, 20);
  EXPECT_DOUBLE_EQ(wrapped->height, 36);  // three glyphs a line
}

TEST_F(DisplayTree, SpritePlaysNamedSequencesAgainstTheClock) {
  auto sheet = ImageSheet::grid("walk.png", 16, 16, 8, 64);
  // Frames count from 1 and a 64-wide sheet has four in a row, so frame 6 is in the second row.
  EXPECT_EQ(sheet->frame(6)->y, 16);
  Sprite* s = newSprite(nullptr, sheet,
                        {{.name = "down", .start = 1, .count = 4, .time = 400},
                         {.name = "once", .frames = {7, 8}, .time = 100, .loopCount = 1},
                         {.name = "bounce",
                          .start = 1,
                          .count = 3,
                          .time = 300,
                          .loopDirection = SpriteSequence::Direction::Bounce}});
  EXPECT_EQ(s->width, 16);
  // The first sequence listed is the current one until another is set.
  EXPECT_EQ(s->sheetFrame(), 1);
  s->play();
  frames(6);  // 100 ms: the second frame
  EXPECT_EQ(s->frame(), 2);
  frames(18);  // 400 ms: around to the first again
  EXPECT_EQ(s->frame(), 1);

  std::vector<SpritePhase> phases;
  s->onSprite = [&](SpritePhase p) { phases.push_back(p); };
  s->setSequence("once");
  // Changing the sequence stops playback, so play() has to follow.
  EXPECT_FALSE(s->isPlaying());
  s->play();
  frames(3);
  // Three steps are 50 ms, half of the pass, so the second of the frames 7 and 8 shows.
  EXPECT_EQ(s->sheetFrame(), 8);
  frames(3);  // the pass is over: it stops on its last frame
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->sheetFrame(), 8);
  EXPECT_EQ(phases, (std::vector<SpritePhase>{SpritePhase::Began, SpritePhase::Ended}));

  s->setSequence("bounce");
  s->play();
  std::vector<int> seen;
  for (int i = 0; i < 5; ++i) {
    frames(6);
    seen.push_back(s->frame());
  }
  // Each frame lasts 100 ms, and the end frames are not repeated at the turn: 1, 2, 3, 2, 1, 2.
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 2, 1, 2}));

  console::Capture capture;
  s->setSequence("nope");
  // An unknown name leaves the current sequence in place.
  EXPECT_EQ(s->sequence(), "bounce");
  EXPECT_TRUE(capture.contains("no sequence named nope"));
  // Frames start at 1, so 0 is raised to the first.
  s->setFrame(0);
  EXPECT_EQ(s->frame(), 1);
}
