/*
 * Presses, slides and direct calls on buttons are checked against the log of callbacks and sounds
 * and against which background is visible: basic, hold or select. Selection goes through static
 * functions keyed by a chain name and a button id, so choosing one button can change another.
 * Other tests cover icon and title layout, greying, sprite backgrounds, and buttons that lose
 * their touch or are destroyed while handling it.
 */
#include "module/gui/class_button.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gui_fixture.h"
#include "module/gui/scrollView.h"

using platform::FillEffect;
using platform::TouchPhase;

class ClassButton : public TextGuiTest {
 protected:
  // Every callback of a button, logged by name.
  ButtonOptions logging(ButtonOptions options) {
    // Overwrites any callbacks already in the options, so a test that wants its own sets them
    // after this call or does not use it.
    options.onTouch = note("touch");
    options.onBegan = note("began");
    options.onMoved = [this](const platform::TouchEvent&, bool inside) {
      log.push_back(inside ? "in" : "out");
    };
    options.onEnded = note("ended");
    options.onCancel = note("cancel");
    options.onExteriorTouch = note("exterior");
    options.unSelect = note("unselect");
    return options;
  }
  // Press and release at one point with the default touch id, so the press has ended when this
  // returns.
  void tap(double x, double y) {
    touch(TouchPhase::Began, x, y);
    touch(TouchPhase::Ended, x, y);
  }
};

TEST_F(ClassButton, ATapPlaysTapTwiceAndCallsBackInOrder) {
  auto b = class_button::create(logging({}));
  tap(5, 5);
  // onCancel belongs to a successful tap as well: it runs before the release sound and onTouch,
  // and onEnded comes last.
  EXPECT_EQ(log, (std::vector<std::string>{"sound:tap", "began", "cancel", "sound:tap", "touch", "ended"}));
  EXPECT_EQ(rt.input().focus(1), nullptr);
}

TEST_F(ClassButton, SoundAndCancelOptions) {
  auto quiet = class_button::create(
      logging({.touchSound = "tap3", .preventOnBeganSound = true, .preventOnCancelOnTouch = true}));
  tap(5, 5);
  // touchSound replaces only the release sound. The press has its own switch, and
  // preventOnCancelOnTouch takes "cancel" out of the sequence.
  EXPECT_EQ(log, (std::vector<std::string>{"began", "sound:tap3", "touch", "ended"}));
  log.clear();
  // Placed at x 100, clear of the first button, which still exists and would otherwise share the
  // tap.
  auto silent = class_button::create(logging({.xPosition = 100, .blockSound = true}));
  tap(105, 5);
  EXPECT_EQ(log, (std::vector<std::string>{"began", "cancel", "touch", "ended"}));
}

TEST_F(ClassButton, SlidingOffAPushableButtonEndsThePressWithoutATap) {
  auto b = class_button::create(logging({.pushable = true}));
  touch(TouchPhase::Began, 5, 5);
  EXPECT_TRUE(b->imageBackObjectHold->isVisible);
  EXPECT_FALSE(b->imageBackObjectBasic->isVisible);
  touch(TouchPhase::Moved, 50, 50);
  EXPECT_FALSE(b->imageBackObjectHold->isVisible);
  EXPECT_TRUE(b->imageBackObjectBasic->isVisible);
  touch(TouchPhase::Ended, 50, 50);
  // All of it comes from the press and the move. The press is over once the finger leaves, so the
  // release adds nothing and onTouch never runs.
  EXPECT_EQ(log, (std::vector<std::string>{"sound:tap", "began", "cancel", "exterior", "out"}));
  EXPECT_EQ(b->imageBackObjectBasic->path, "assets/images/gui/button/green_22x22_basic.png");
  // Without fade the hold look is a picture of its own, not a dark overlay.
  EXPECT_EQ(b->imageBackObjectHold->kind(), platform::DisplayKind::Image);
}

// A touch taken away from a button (a list that scrolls, a session reset)
// never taps it, even with the finger still on it.
TEST_F(ClassButton, ATouchTakenAwayIsNoTap) {
  // The list comes back as a reference and not as an owning pointer, so the test has nothing to
  // release.
  scrollView& list = scrollView::create({.width = 100, .height = 100, .hideBackground = true});
  // Puts the list's top left corner at the origin, so stage points and points in the row agree.
  list.window().anchorX = list.window().anchorY = 0;
  list.window().x = list.window().y = 0;
  // The row hands its move events to the list, which is how a drag that starts on a button can
  // become a scroll.
  auto row = class_button::create(
      {.width = 100,
       .height = 40,
       .pushable = true,
       .blockSound = true,
       .onTouch = note("touch"),
       .onMoved = [&list](const platform::TouchEvent& e, bool) { list.takeFocusOnDrag(e); }});
  list.insert(*row->group);
  frames(3);
  const auto pressed = [&] { return row->imageBackObjectHold->isVisible; };
  struct Case {
    const char* name;
    std::function<void()> takeAway;
  };
  // Two ways to lose a touch: the list takes the focus during a drag from y 14 to 26, or the input
  // drops every focus at once.
  const Case cases[] = {
      {"a drag of 12 px that the list takes", [&] { touch(TouchPhase::Moved, 50, 26); }},
      {"a session reset", [&] { rt.input().clearFocus(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    touch(TouchPhase::Began, 50, 14);
    ASSERT_TRUE(pressed());
    c.takeAway();
    // The finger is still within the row's 40 units of height, so only the lost focus can keep
    // this from being a tap.
    touch(TouchPhase::Ended, 50, 26);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(pressed());
    EXPECT_TRUE(row->imageBackObjectBasic->isVisible);
    // Lets the scroll end, so that the next case finds the row under the same point again.
    frames(60);  // the list settles
  }
  // An undisturbed tap at the end shows that the row still works and that the empty logs above
  // were not due to a dead button.
  touch(TouchPhase::Began, 50, 14);
  touch(TouchPhase::Ended, 50, 14);
  EXPECT_EQ(log, (std::vector<std::string>{"touch"}));
}

TEST_F(ClassButton, TouchesStopAtTheButtonUnlessItIsInactive) {
  // Lies under both buttons and logs each event that they let pass.
  platform::Rect* behind = platform::newRect(nullptr, 0, 0, 400, 400);
  behind->addTouchListener([this](const platform::TouchEvent&) {
    log.push_back("behind");
    return true;
  });
  auto active = class_button::create({.blockSound = true});
  auto inactive = class_button::create({.xPosition = 100, .touchInactive = true, .onTouch = note("touch")});
  tap(5, 5);
  tap(105, 5);
  // Both entries are the press and release on the inactive button. The active one stops its
  // touches although it has no callback.
  EXPECT_EQ(log, (std::vector<std::string>{"behind", "behind"}));
}

TEST_F(ClassButton, SelectionIsExclusiveInANamedChain) {
  auto first = class_button::create({.isSelectable = true, .chain = "a", .blockSound = true});
  auto second =
      class_button::create({.xPosition = 50, .isSelectable = true, .chain = "a", .blockSound = true});
  tap(5, 5);
  EXPECT_TRUE(first->selected);
  EXPECT_TRUE(first->imageBackObjectSelect->isVisible);
  // Selecting the second button also puts the first one back to its basic look.
  tap(55, 5);
  EXPECT_TRUE(second->selected);
  EXPECT_FALSE(first->selected);
  EXPECT_TRUE(first->imageBackObjectBasic->isVisible);
  EXPECT_FALSE(first->imageBackObjectSelect->isVisible);
  // Set only now, after the selecting tap, so an empty log proves that the second tap was ignored.
  second->onTouch = note("touch");
  tap(55, 5);  // a selected button ignores taps
  EXPECT_TRUE(second->selected);
  EXPECT_TRUE(log.empty());
  class_button::clearSelection("a");
  EXPECT_FALSE(second->selected);
  EXPECT_TRUE(second->imageBackObjectBasic->isVisible);
}

TEST_F(ClassButton, UnassignedSelectionsAreIndependent) {
  auto first = class_button::create({.isSelectable = true});
  auto second = class_button::create({.xPosition = 50, .isSelectable = true});
  // The chain name for buttons created without one. It is the exception to the rule above: its
  // buttons do not unselect each other.
  class_button::setSelection("unassigned", first->id);
  class_button::setSelection("unassigned", second->id);
  EXPECT_TRUE(first->selected);
  EXPECT_TRUE(second->selected);
}

TEST_F(ClassButton, SetSelectionOfAnUnknownOrUnselectableButtonDoesNothing) {
  auto chosen = class_button::create({.isSelectable = true, .chain = "b"});
  auto plain = class_button::create({.chain = "b"});
  class_button::setSelection("b", chosen->id);
  // None of these three calls may clear the present choice. A target that cannot be selected is
  // turned down before the chain is changed.
  class_button::setSelection("b", plain->id);
  class_button::setSelection("b", 999999);
  class_button::setSelection("noSuchChain", chosen->id);
  EXPECT_TRUE(chosen->selected);
  EXPECT_FALSE(plain->selected);
  // Read before the button is destroyed, since its id is needed afterwards.
  const int gone = chosen->id;
  chosen.reset();
  class_button::setSelection("b", gone);  // a removed button is no longer found
  class_button::clearSelection("b");
  auto later = class_button::create({.chain = "b"});
  // An id is not used again, so an old one cannot select a newer button by mistake.
  EXPECT_GT(later->id, gone);  // ids keep rising
}

TEST_F(ClassButton, AnUnselectableButtonUnselectsOnASecondTap) {
  auto b = class_button::create(logging({.isSelectable = true, .isUnselectable = true, .blockSound = true}));
  tap(5, 5);
  EXPECT_TRUE(b->selected);
  log.clear();
  tap(5, 5);
  EXPECT_FALSE(b->selected);
  EXPECT_TRUE(b->imageBackObjectBasic->isVisible);
  // On the second tap "unselect" stands where "touch" would be, between onCancel and onEnded.
  // Without isUnselectable that tap would have been ignored.
  EXPECT_EQ(log, (std::vector<std::string>{"began", "cancel", "unselect", "ended"}));
}

TEST_F(ClassButton, FadingButtonsDarkenWithAnOverlay) {
  auto b = class_button::create({.width = 60,
                                 .height = 16,
                                 .imageBackPath = "assets/images/gui/button/green_60x16",
                                 .pushable = true,
                                 .fade = true});
  // A fading button uses a single picture, so its path gets no "_basic".
  EXPECT_EQ(b->imageBackObjectBasic->path, "assets/images/gui/button/green_60x16.png");
  ASSERT_EQ(b->imageBackObjectHold->kind(), platform::DisplayKind::Rect);
  // The overlay leaves one unit free on every side: 60 - 2 = 58 and 16 - 2 = 14.
  EXPECT_EQ(b->imageBackObjectHold->contentBounds(), platform::Bounds::box(1, 1, 58, 14));
  EXPECT_FALSE(b->imageBackObjectHold->isVisible);
  b->changeButtonState(class_button::State::Hold);
  EXPECT_TRUE(b->imageBackObjectHold->isVisible);
  EXPECT_EQ(b->imageBackObjectHold->alpha, 0.5);
  b->changeButtonState(class_button::State::Select);  // no select image: nothing
  // Still the hold look from before: a state without a picture leaves the present one standing.
  EXPECT_TRUE(b->imageBackObjectHold->isVisible);
  b->changeButtonState(class_button::State::Basic);
  EXPECT_FALSE(b->imageBackObjectHold->isVisible);
}

TEST_F(ClassButton, IconBesideATitle) {
  auto b = class_button::create({.width = 92,
                                 .imageBackPath = "assets/images/gui/button/green_92x22",
                                 .imageIconPath = "assets/images/button/icons/close",
                                 .iconAdjustX = 1,
                                 .titleText = "CLOSE"});
  ASSERT_NE(b->imageIconObject, nullptr);
  EXPECT_EQ(b->iconWidth, 14);  // its natural size
  // Centred in height: (22 - 14) / 2 = 4.
  EXPECT_EQ(b->imageIconObject->contentBounds(), platform::Bounds::box(5, 4, 14, 14));
  EXPECT_EQ(b->textDisplay->width, 72);  // w - 20
  EXPECT_EQ(b->textDisplay->getPosition(), (platform::Point{50, 10.5}));
}

TEST_F(ClassButton, IconAlignments) {
  auto centred = class_button::create({.imageIconPath = "assets/images/button/icons/close"});
  // Without a title the icon is centred both ways: (22 - 14) / 2 = 4.
  EXPECT_EQ(centred->imageIconObject->contentBounds(), platform::Bounds::box(4, 4, 14, 14));
  auto right = class_button::create({.width = 60,
                                     .imageIconPath = "assets/images/button/icons/close",
                                     .iconWidth = 10,
                                     .iconHeight = 10,
                                     .icnAlign = IconAlign::Right,
                                     .titleText = "GO"});
  // The icon ends 6 short of the right edge, 60 - 6 - 10 = 44, and is centred in height at (22 -
  // 10) / 2 = 6.
  EXPECT_EQ(right->imageIconObject->contentBounds(), platform::Bounds::box(44, 6, 10, 10));
  EXPECT_EQ(right->textAdjustX, -10);
  EXPECT_EQ(right->textDisplay->width, 50);  // 60 - 12 - 8 + 10
  right->changeButtonIcon("assets/images/button/icons/world");
  EXPECT_EQ(right->imageIconObject->path, "assets/images/button/icons/world.png");
  // The new icon keeps the size of 10 x 10 but not the alignment: it is centred at (60 - 10) / 2 =
  // 25.
  EXPECT_EQ(right->imageIconObject->contentBounds(), platform::Bounds::box(25, 6, 10, 10));
  // The new icon is added as the last child, so it is drawn above the background and the title.
  EXPECT_EQ(right->group->indexOf(*right->imageIconObject), right->group->numChildren() - 1);
}

TEST_F(ClassButton, GreyCoversTheBackgroundAndIconButNotTheTitle) {
  auto b = class_button::create(
      {.imageIconPath = "assets/images/button/icons/close", .titleText = "X", .grayScale = true});
  EXPECT_TRUE(b->isGrayScale);
  EXPECT_EQ(b->imageBackObject->effect, FillEffect::Grayscale);
  EXPECT_EQ(b->imageIconObject->effect, FillEffect::Grayscale);
  // Callbacks are looked up when the tap happens, so one set after creation counts too.
  b->onTouch = note("touch");
  tap(5, 5);
  // Only the last entry is compared, because the tap's sounds are logged before it.
  EXPECT_EQ(log.back(), "touch");  // still takes touches
  b->setGrayScale(false);
  EXPECT_EQ(b->imageBackObject->effect, FillEffect::None);
}

TEST_F(ClassButton, SpriteBackgroundsShowFrames) {
  auto b = class_button::create(
      {.sheetBackPath = "assets/images/hud/tablet",
       .sheetData = {.path = "", .frames = {{0, 0, 22, 22}, {22, 0, 22, 22}, {44, 0, 22, 22}}},
       .sequenceData = {{.name = "charge", .start = 1, .count = 3}}});
  ASSERT_NE(b->imageBackSprite, nullptr);
  EXPECT_EQ(b->imageBackSprite->sheet->path, "assets/images/hud/tablet.png");
  b->setFrame(3);
  EXPECT_EQ(b->imageBackSprite->sheetFrame(), 3);
  // Frames count from 1, and a number below that is raised to 1.
  b->setFrame(0);
  EXPECT_EQ(b->imageBackSprite->sheetFrame(), 1);
  b->changeButtonState(class_button::State::Hold);  // no looks: nothing happens
  EXPECT_TRUE(b->imageBackSprite->isVisible);
}

TEST_F(ClassButton, ABorderWidensTheTouchArea) {
  auto b = class_button::create(
      {.xPosition = 100, .yPosition = 100, .border = platform::Size{40, 40}, .onTouch = note("touch")});
  // Misses the button itself, which starts at 100, and hits the border. Centred on the 22 x 22
  // button, its 40 units reach 9 further out on each side, to 91.
  tap(92, 92);
  EXPECT_EQ(log.back(), "touch");
  // The border is the lowest child, so it widens the touch area without covering the background.
  EXPECT_EQ(b->group->indexOf(*b->backBorder), 0u);
}

// onTouch destroys the button while the release is still being handled, so nothing after it may
// use the button and onEnded must not run. Both sounds are logged because the release sound comes
// before onTouch.
TEST_F(ClassButton, ATapMayRemoveItsButton) {
  std::unique_ptr<class_button> b;
  b = class_button::create(
      {.onTouch = [&](const platform::TouchEvent&) { b.reset(); }, .onEnded = note("ended")});
  tap(5, 5);
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"sound:tap", "sound:tap"}));
}
