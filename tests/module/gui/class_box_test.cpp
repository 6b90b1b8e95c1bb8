/*
 * Builds boxes from different options and checks the geometry of their pieces, their touch
 * callbacks, the hold timer, the grey and highlight effects, and their titles and input fields.
 * Touches are synthetic, each followed by a frame, and callbacks and sounds append to one shared
 * log, so a test can compare a whole sequence including its order. Press sequences share one test
 * body and differ only in a table of cases. A box lives as long as its unique_ptr, which is why
 * even boxes that are not read again are kept in a variable.
 */
#include "module/gui/class_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui_fixture.h"
#include "module/gui/box_sheets.h"

using platform::Bounds;
using platform::FillEffect;
using platform::TouchPhase;

namespace {

Bounds boundsOf(const platform::DisplayObject* object) {
  return object->contentBounds();
}

}  // namespace

using ClassBox = TextGuiTest;

// A default box is 32 x 32 in all: the 30 x 30 centre and one pixel on each side. The right edge
// therefore starts at 10 + 1 + 30 = 41 and the bottom edge at 20 + 1 + 30 = 51.
TEST_F(ClassBox, DefaultBoxHasOnePixelFrameAroundA30By30Centre) {
  auto b = class_box::create({.xPosition = 10, .yPosition = 20});
  EXPECT_EQ(boundsOf(b->box.center), Bounds::box(11, 21, 30, 30));
  EXPECT_EQ(boundsOf(b->box.borderUp), Bounds::box(11, 20, 30, 1));
  EXPECT_EQ(boundsOf(b->box.borderRight), Bounds::box(41, 21, 1, 30));
  EXPECT_EQ(boundsOf(b->box.borderDown), Bounds::box(11, 51, 30, 1));
  EXPECT_EQ(boundsOf(b->box.borderLeft), Bounds::box(10, 21, 1, 30));
  EXPECT_EQ(boundsOf(b->box.cornerULeft), Bounds::box(10, 20, 1, 1));
  EXPECT_EQ(boundsOf(b->box.cornerURight), Bounds::box(41, 20, 1, 1));
  EXPECT_EQ(boundsOf(b->box.cornerDRight), Bounds::box(41, 51, 1, 1));
  EXPECT_EQ(boundsOf(b->box.cornerDLeft), Bounds::box(10, 51, 1, 1));
  // The group's own x and y are relative to the box, so they equal the border's thickness; its
  // bounds are on the stage and add the box's position.
  EXPECT_EQ(b->contentGroup->x, 1);
  EXPECT_EQ(b->contentGroup->y, 1);
  EXPECT_EQ(boundsOf(b->contentGroup), Bounds::box(11, 21, 30, 30));
  // Each piece shows its frame of the standard sheet, drawn in table order.
  EXPECT_EQ(b->box.center->sheet->path, "assets/images/gui/box/standardBoxSheet.png");
  EXPECT_EQ(b->box.center->frame, box_sheets::centre);
  EXPECT_EQ(b->box.cornerDLeft->frame, box_sheets::bottomLeft);
  // The nine pieces share boxGroup with four touch strips, thirteen children in all, so the last
  // one drawn has index 12.
  EXPECT_EQ(b->boxGroup->indexOf(*b->box.cornerDLeft), 12u);
}

TEST_F(ClassBox, AnchorsPlaceTheDeclaredSize) {
  auto b = class_box::create(
      {.width = 40, .height = 20, .xPosition = 100, .yPosition = 50, .anchorX = 0.5, .anchorY = 1});
  // The anchor is a fraction of the declared size that is taken off the position: 100 - 0.5 * 40 =
  // 80 and 50 - 1 * 20 = 30.
  EXPECT_EQ(b->group->x, 80);
  EXPECT_EQ(b->group->y, 30);
  // New anchors replace the old ones instead of adding to them: 0 - 1 * 40 = -40 and 0 - 0.5 * 20
  // = -10.
  b->setPosition(0, 0, 1, 0.5);
  EXPECT_EQ(b->group->x, -40);
  EXPECT_EQ(b->group->y, -10);
}

TEST_F(ClassBox, SquareCornerFlagsLengthenTheSideEdges) {
  auto b = class_box::create(
      {.width = 20, .height = 10, .topLeftCorner = true, .botLeftCorner = true, .botRightCorner = true});
  // Both left corners are flagged, so the left edge runs the full 10. On the right only the lower
  // one is, so that edge starts below the top corner at y 1 and is 9 long.
  EXPECT_EQ(boundsOf(b->box.borderLeft), Bounds::box(0, 0, 1, 10));
  EXPECT_EQ(boundsOf(b->box.borderRight), Bounds::box(19, 1, 1, 9));
  auto wide = class_box::create({.width = 20, .height = 10, .borderWidth = 3, .borderHeight = 2});
  // Both borders come off the size: 20 - 2 * 3 = 14 and 10 - 2 * 2 = 6. The lower right corner
  // then starts at 20 - 3 = 17 and 10 - 2 = 8.
  EXPECT_EQ(boundsOf(wide->box.center), Bounds::box(3, 2, 14, 6));
  EXPECT_EQ(boundsOf(wide->box.cornerDRight), Bounds::box(17, 8, 3, 2));
}

TEST_F(ClassBox, TouchStripsWidenTheTouchArea) {
  auto b = class_box::create({.width = 20, .height = 10, .touchBorderBottom = 6, .onBegan = note("began")});
  EXPECT_EQ(boundsOf(b->box.touchBorderBottom), Bounds::box(0, 10, 20, 6));
  // The strip is not visible and must still catch touches, which the next lines rely on.
  EXPECT_FALSE(b->box.touchBorderBottom->isVisible);
  // The strip covers y 10 to 16, so 15 presses the box and 17 misses it. The miss uses a second
  // touch id to be a press of its own.
  touch(TouchPhase::Began, 5, 15);
  touch(TouchPhase::Ended, 5, 15);
  touch(TouchPhase::Began, 5, 17, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"began"}));
  // A strip of thickness 0 adds nothing.
  EXPECT_EQ(boundsOf(b->boxGroup), Bounds::box(0, 0, 20, 16));
}

// One touch event at a point on the stage, always sent for the default touch id.
struct Step {
  TouchPhase phase;
  double x, y;
  int framesAfter = 0;  // frames that pass after the event's own frame
};

// extra holds the options that set a case apart; the test body overwrites the size, the sound and
// the callbacks. calls is the full expected log, and highlightAfter the effect intensity left on
// the centre piece.
struct TouchCase {
  std::string name;
  BoxOptions extra;
  bool grey;
  std::vector<Step> steps;
  std::vector<std::string> calls;
  double highlightAfter;
};

// Every row of the table becomes a test of its own, with a fresh fixture and so an empty log.
class BoxTouchSequences : public TextGuiTest, public ::testing::WithParamInterface<TouchCase> {};

// The box is 20 x 20 at the origin; (30, 30) is outside.
TEST_P(BoxTouchSequences, FireTheirCallbacksAndLeaveTheHighlight) {
  const TouchCase& c = GetParam();
  // A copy, because the parameter is const and shared.
  BoxOptions options = c.extra;
  options.width = options.height = 20;
  // Without a touchSound the boxes in the other tests log no sound at all. With one, the press
  // plays "tap" and only the release plays the sound chosen here.
  options.touchSound = "tap3";
  options.onBegan = note("began");
  options.onMoved = [this](const platform::TouchEvent&, bool inside) {
    log.push_back(inside ? "in" : "out");
  };
  options.onEnded = note("ended");
  options.onTouchEnd = note("touchEnd");
  options.onHold = note("hold");
  auto b = class_box::create(options);
  if (c.grey) b->setGrey();
  for (const Step& step : c.steps) {
    touch(step.phase, step.x, step.y);
    frames(step.framesAfter);
  }
  EXPECT_EQ(log, c.calls);
  EXPECT_EQ(b->box.center->effectIntensity, c.highlightAfter);
  // However a press ends, it must give up the finger's focus, or later events of that touch would
  // still go to this box.
  EXPECT_EQ(rt.input().focus(1), nullptr);
}

// 61 frames are about 1017 ms, so the timer has surely fired, while the 30 frames used in one case
// below are 500 ms and fall short of it.
const int holdFrames = 61;  // 1000 ms and a little more at 60 frames a second

// A hold does not use up the press: the release after it still runs onEnded. A release before the
// hold stops the timer, which the long wait after it proves. A grey box drops both onEnded and
// onTouchEnd. Sliding off or a cancelled touch gives onTouchEnd without onEnded or the release
// sound. When a finger slides onto the box, that move becomes the press itself, so "began" is
// logged and no "in".
INSTANTIATE_TEST_SUITE_P(
    ClassBox, BoxTouchSequences,
    ::testing::Values(
        TouchCase{"TapInside",
                  {},
                  false,
                  {{TouchPhase::Began, 5, 5}, {TouchPhase::Moved, 6, 6}, {TouchPhase::Ended, 6, 6}},
                  {"sound:tap", "began", "in", "sound:tap3", "ended", "touchEnd"},
                  0},
        TouchCase{"SlideOff",
                  {},
                  false,
                  {{TouchPhase::Began, 5, 5}, {TouchPhase::Moved, 30, 30}, {TouchPhase::Ended, 30, 30}},
                  {"sound:tap", "began", "out", "touchEnd"},
                  0},
        TouchCase{"HoldThenRelease",
                  {},
                  false,
                  {{TouchPhase::Began, 5, 5, holdFrames}, {TouchPhase::Ended, 5, 5}},
                  {"sound:tap", "began", "hold", "sound:tap3", "ended", "touchEnd"},
                  0},
        TouchCase{"ReleasedBeforeTheHold",
                  {},
                  false,
                  {{TouchPhase::Began, 5, 5, 30}, {TouchPhase::Ended, 5, 5, holdFrames}},
                  {"sound:tap", "began", "sound:tap3", "ended", "touchEnd"},
                  0},
        TouchCase{"GreyBoxLightsUpAndSoundsButCallsNoRelease",
                  {},
                  true,
                  {{TouchPhase::Began, 5, 5}, {TouchPhase::Ended, 5, 5}},
                  {"sound:tap", "began", "sound:tap3"},
                  0},
        TouchCase{"OutsideBoundsEndsOutside",
                  {.outsideBounds = true},
                  false,
                  {{TouchPhase::Began, 5, 5}, {TouchPhase::Ended, 30, 30}},
                  {"sound:tap", "began", "sound:tap3", "ended", "touchEnd"},
                  0},
        TouchCase{"StaySelectedKeepsTheHighlight",
                  {.staySelected = true},
                  false,
                  {{TouchPhase::Began, 5, 5}, {TouchPhase::Ended, 5, 5}},
                  {"sound:tap", "began", "sound:tap3", "ended", "touchEnd"},
                  0.1},
        TouchCase{"FingerSlidingOntoTheBoxPressesIt",
                  {},
                  false,
                  {{TouchPhase::Began, 30, 30}, {TouchPhase::Moved, 5, 5}, {TouchPhase::Ended, 5, 5}},
                  {"sound:tap", "began", "sound:tap3", "ended", "touchEnd"},
                  0},
        TouchCase{"CancelledEndsThePressWithoutEnded",
                  {},
                  false,
                  {{TouchPhase::Began, 5, 5}, {TouchPhase::Cancelled, 5, 5, holdFrames}},
                  {"sound:tap", "began", "touchEnd"},
                  0}),
    [](const auto& info) { return info.param.name; });

TEST_F(ClassBox, HighlightIsOnWhilePressedUnlessNoSelector) {
  auto b = class_box::create({.isSelectable = true});
  auto plain = class_box::create({.xPosition = 100, .isSelectable = true, .noSelector = true});
  touch(TouchPhase::Began, 5, 5);
  // A second touch id, so that both boxes are held down at the same time.
  touch(TouchPhase::Began, 105, 5, 2);
  EXPECT_EQ(b->box.cornerULeft->effect, FillEffect::Brightness);
  // The highlight covers the touch strips as well as the visible pieces.
  EXPECT_EQ(b->box.touchBorderLeft->effectIntensity, 0.1);
  EXPECT_EQ(plain->box.center->effect, FillEffect::None);
}

// A piece has room for one effect, so grey and highlight overwrite each other. The release sets
// the brightness to 0 and does not bring the grey back, so blocked, and not the look, tells
// whether a box is grey. Grey::Remove clears both the flag and the effect.
TEST_F(ClassBox, GreyAndHighlightShareTheFilterAndTheLaterWins) {
  auto b = class_box::create({.isSelectable = true});
  b->setGrey();
  EXPECT_TRUE(b->blocked);
  EXPECT_EQ(b->box.borderUp->effect, FillEffect::Grayscale);
  touch(TouchPhase::Began, 5, 5);
  EXPECT_EQ(b->box.borderUp->effect, FillEffect::Brightness);
  touch(TouchPhase::Ended, 5, 5);
  EXPECT_EQ(b->box.borderUp->effect, FillEffect::Brightness);
  EXPECT_EQ(b->box.borderUp->effectIntensity, 0);
  EXPECT_TRUE(b->blocked);
  b->changeSelectionState(true);
  b->setGrey();
  EXPECT_EQ(b->box.center->effect, FillEffect::Grayscale);
  b->setGrey(class_box::Grey::Remove);
  EXPECT_FALSE(b->blocked);
  EXPECT_EQ(b->box.center->effect, FillEffect::None);
}

TEST_F(ClassBox, OnlyTouchOptionsMakeATouchTarget) {
  // Created first, so it lies under the box and logs whatever the box lets through.
  platform::Rect* behind = platform::newRect(nullptr, 0, 0, 200, 200);
  behind->addTouchListener([this](const platform::TouchEvent&) {
    log.push_back("behind");
    return true;
  });
  auto holdOnly = class_box::create({.onHold = note("hold")});
  touch(TouchPhase::Began, 5, 5);
  frames(holdFrames);
  touch(TouchPhase::Ended, 5, 5);
  // Press and release both reach the rectangle, and no hold fires: onHold alone does not make the
  // box listen.
  EXPECT_EQ(log, (std::vector<std::string>{"behind", "behind"}));
  EXPECT_FALSE(holdOnly->boxGroup->hasTouchListeners());
}

TEST_F(ClassBox, TouchesGoOnBehindUnlessTheBoxBlocksThem) {
  platform::Rect* behind = platform::newRect(nullptr, 0, 0, 400, 400);
  behind->addTouchListener([this](const platform::TouchEvent&) {
    log.push_back("behind");
    return true;
  });
  auto passing = class_box::create({.isSelectable = true});
  auto blocking = class_box::create({.xPosition = 100, .isSelectable = true, .blockTouchBehind = true});
  auto blocker = class_box::create({.xPosition = 150, .touchBlocker = true});
  // Three touch ids, because none of the presses is released before the next one starts.
  touch(TouchPhase::Began, 5, 5, 1);
  touch(TouchPhase::Began, 105, 5, 2);
  touch(TouchPhase::Began, 155, 5, 3);
  // Only the first touch gets through. A selectable box takes part in a touch without stopping it;
  // blockTouchBehind stops it, and so does touchBlocker on a box with no other touch option.
  EXPECT_EQ(log, (std::vector<std::string>{"behind"}));
}

TEST_F(ClassBox, ColorTintsThePiecesAndImagesCanBeRemoved) {
  auto b = class_box::create({.fillColors = platform::Color{0.5, 0.25, 1}});
  EXPECT_EQ(b->box.borderLeft->fill, (platform::Color{0.5, 0.25, 1, 1}));
  EXPECT_EQ(b->box.touchBorderLeft->fill, platform::Color{});  // strips are not pieces
  platform::console::Capture quiet;                            // the null renderer reads no images
  b->callImage("assets/images/gui/box/whiteBoxSheet.png");
  ASSERT_NE(b->image, nullptr);
  // The middle of the default 32 x 32 box.
  EXPECT_EQ(b->image->x, 16);
  EXPECT_EQ(b->image->y, 16);
  b->callImage("");
  EXPECT_EQ(b->image, nullptr);
  // Nine pieces and four strips, so no image is left in the group.
  EXPECT_EQ(b->boxGroup->numChildren(), 13u);
}

TEST_F(ClassBox, RemoveTakesTheGroupAndStopsTheHoldTimer) {
  auto b = class_box::create({.onBegan = note("began"), .onHold = note("hold")});
  const platform::Handle<platform::Group> group = b->group;
  touch(TouchPhase::Began, 5, 5);
  // Removed in the middle of a press, while the hold timer is still running.
  b->remove();
  // A handle turns null when its object is destroyed, so the group can be asked about without
  // keeping a pointer to freed memory.
  EXPECT_FALSE(group);
  frames(holdFrames);
  b->remove();  // twice is harmless
  b.reset();
  EXPECT_EQ(log, (std::vector<std::string>{"began"}));
}

// onEnded destroys the box while the box is still handling the release. After that callback it may
// not touch its members or go on to onTouchEnd, which is why the log must stay empty. b is
// captured by reference since it gets its value only after create() has returned.
TEST_F(ClassBox, ACallbackMayRemoveItsOwnBox) {
  std::unique_ptr<class_box> b;
  b = class_box::create(
      {.onEnded = [&](const platform::TouchEvent&) { b.reset(); }, .onTouchEnd = note("end")});
  const platform::Handle<platform::Group> group = b->group;
  touch(TouchPhase::Began, 5, 5);
  touch(TouchPhase::Ended, 5, 5);
  EXPECT_EQ(b, nullptr);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(group);
}

TEST_F(ClassBox, UnknownFrameTableFallsBackToTheStandardOne) {
  // Must stand before create(), which is where the message is written.
  platform::console::Capture capture;
  auto b = class_box::create({.sheetDataName = "noSuchTable"});
  // The fallback is complete, with a frame for each of the nine pieces, so the box can be drawn as
  // usual.
  EXPECT_EQ(b->box.center->sheet->frames.size(), 9u);
  EXPECT_EQ(
      capture.lines(),
      (std::vector<std::string>{"class_box: no box frame table \"noSuchTable\"; using standardBoxSheet"}));
  const auto* notification = box_sheets::find("box_notification_data");
  ASSERT_NE(notification, nullptr);
  EXPECT_EQ(notification->frames[1].x, 10);  // right edge (10, 7, 4 x 1)
  EXPECT_EQ(notification->frames[1].width, 4);
  EXPECT_EQ(notification->frames[8].x, 7);  // centre (7, 7, 1 x 1)
  EXPECT_EQ(notification->sheetContentWidth, 15);
}

TEST_F(ClassBox, TitlesAreCentredOnTheirPoint) {
  auto centred = class_box::create({.titleText = "OK"});
  EXPECT_EQ(centred->titlePositionX, 15.5);
  EXPECT_EQ(centred->titlePositionY, 16);
  // The title is placed by its middle, so the point does not depend on how long the text is.
  EXPECT_EQ(centred->boxTitle->getPosition(), (platform::Point{15.5, 16}));
  EXPECT_EQ(centred->boxTitle->width, 26);  // the box's width less 6

  // One line of font_5normal (8 high) at the top spans y 0 to 8.
  auto top = class_box::create({.titleText = "Title", .titlePosition = "top"});
  EXPECT_EQ(top->boxTitle->getPosition(), (platform::Point{15.5, 4}));
  EXPECT_EQ(top->boxTitle->height, 8);
  // A new text keeps the point worked out at creation, and the title is centred on it again.
  top->setText("Another title");
  EXPECT_EQ(top->boxTitle->text, "Another title");
  EXPECT_EQ(top->boxTitle->getPosition(), (platform::Point{15.5, 4}));

  auto adjusted =
      class_box::create({.titleText = "A", .titleColor = "<span color={1,0,0}>", .titleAdjustY = 2});
  // titleColor is an opening tag put before the text, and the box adds the closing one.
  EXPECT_EQ(adjusted->boxTitle->text, "<span color={1,0,0}>A</span>");
  // The adjustment is added to the usual middle: 16 + 2 = 18.
  EXPECT_EQ(adjusted->boxTitle->getPosition(), (platform::Point{15.5, 18}));
}

TEST_F(ClassBox, InputFieldsShowTheirTextInBlackAndTakeTouches) {
  auto field = class_box::create({.width = 100, .height = 20, .inputText = ""});
  ASSERT_NE(field->boxInput, nullptr);
  // Text given at creation is wrapped in black markup. The setText() call below brings its own and
  // is stored as it is.
  EXPECT_EQ(field->boxInput->text, "<span color={0,0,0}></span>");
  EXPECT_EQ(field->boxInput->getPosition(), (platform::Point{50, 13}));
  // An input field makes the box listen to touches even though no callback was set.
  EXPECT_TRUE(field->boxGroup->hasTouchListeners());
  field->setText("<span color={0,0,0}>name</span>", class_box::TextField::Input);
  EXPECT_EQ(field->boxInput->text, "<span color={0,0,0}>name</span>");
  // Display order: frame, title, input, content area.
  EXPECT_EQ(field->group->indexOf(*field->boxGroup), 0u);
  EXPECT_EQ(field->group->indexOf(*field->boxTitle->getGroup()), 1u);
  EXPECT_EQ(field->group->indexOf(*field->boxInput->getGroup()), 2u);
  EXPECT_EQ(field->group->indexOf(*field->contentGroup), 3u);
  auto plain = class_box::create();
  EXPECT_EQ(plain->boxInput, nullptr);
  // Writing to a field the box does not have is ignored, so callers need not check first.
  plain->setText("ignored", class_box::TextField::Input);
}
