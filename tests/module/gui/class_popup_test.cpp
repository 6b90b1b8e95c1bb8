/*
 * Tests a popup's layout, its place on the stage and in the list of open menus, and above all how
 * it closes. Callbacks write their names to a shared log, and the tests compare that log with the
 * expected order after taps, keys or calls. Closing by button, backdrop, Escape, owner or client
 * reset must end alike: onCancel once, off the menu list, groups gone. Two parameterised suites
 * run the same checks over tables of closing ways and button arrangements.
 */
#include "module/gui/class_popup.h"

#include <gtest/gtest.h>

#include "module/gui/class_box.h"
#include "module/net/client.h"
#include "screen_fixture.h"

using platform::Bounds;
using platform::KeyPhase;
using platform::TouchPhase;

class Popup : public ScreenTest {
 protected:
  // Logs every action and the cancel of a popup with all three buttons.
  PopupOptions logged(PopupOptions options) {
    // Options are taken by value and handed back, so a test can keep changing its own copy before
    // it creates the popup.
    options.leftButtonFunction = note("left");
    options.rightButtonFunction = note("right");
    options.centerButtonFunction = note("center");
    options.onCancel = note("cancel");
    return options;
  }
  PopupOptions twoButtons() {
    return logged({.title = "Title", .message = "Message", .leftButtonText = "NO", .rightButtonText = "YES"});
  }
  // Compares addresses, so another popup with equal content does not pass for this one.
  static bool listed(const class_popup& popup) {
    for (const auto& menu : data().menus)
      if (menu.get() == &popup) return true;
    return false;
  }
  // Leaves out the "sound:" entries. Taps make sounds that Escape or a direct remove need not
  // make, and without this filter the ways of closing could not be compared.
  std::vector<std::string> actions() const {
    std::vector<std::string> out;
    for (const auto& entry : log)
      if (entry.rfind("sound:", 0) != 0) out.push_back(entry);
    return out;
  }
};

TEST_F(Popup, DefaultLayout) {
  const auto popup = class_popup::create(twoButtons());
  const auto single = class_popup::create({.centerButtonText = "OK"});
  // 480 x 320 at scale 2: the panel centred on (120, 64) of the scaled group.
  EXPECT_EQ(popup->group->xScale, 2);
  const platform::Group& g = *popup->group;
  // The panel is 150 x 80 around (120, 64), so it starts at 120 - 75 = 45 and 64 - 40 = 24. A
  // border of 3 on each side then leaves the content area of 144 x 74 at (48, 27).
  EXPECT_EQ(within(g, *popup->back->group), Bounds::box(45, 24, 150, 80));
  EXPECT_EQ(popup->back->sheetImageName, "blueBoxSheet");
  const double left = 48, top = 27;  // the content area, 144 x 74
  EXPECT_EQ(within(g, *popup->back->contentGroup), Bounds::box(left, top, 144, 74));
  EXPECT_EQ(within(g, *popup->titleBack->group), Bounds::box(left, top, 144, 16));
  // The parts are stacked with gaps of 3: the title takes 0 to 16, the message 19 to 55 and the
  // buttons 58 to 74, which uses up the content height exactly.
  EXPECT_EQ(within(g, *popup->messageBack->group), Bounds::box(left, top + 19, 144, 36));
  EXPECT_EQ(within(g, *popup->buttonsBack->boxGroup), Bounds::box(left, top + 58, 144, 16));
  const auto centreX = [&](const class_button& b) {
    const Bounds box = within(g, *b.group);
    return (box.xMin + box.xMax) / 2 - left;
  };
  // Centres are measured from the left of the content area. The two buttons stand 35 to either
  // side of 72, the middle of 144, where a single button is placed.
  EXPECT_EQ(centreX(*popup->leftButton), 37);
  EXPECT_EQ(centreX(*popup->rightButton), 107);
  EXPECT_EQ(centreX(*single->centerButton), 72);
  EXPECT_EQ(popup->leftButton->imageBackObjectBasic->path, "assets/images/gui/button/green_60x16_basic.png");
  EXPECT_EQ(single->centerButton->imageBackObjectBasic->path,
            "assets/images/gui/button/green_86x16_basic.png");
  EXPECT_EQ(popup->titleText->fontName(), "font_5normal_outlined");
  EXPECT_EQ(popup->messageText->fontName(), "font_5normal_box");
  EXPECT_EQ(popup->messageText->displayedLinesNum, 4);
  // A one-line message stands at the top of a block of four lines.
  EXPECT_EQ(popup->messageText->height, 3 * 9 + 8);
  EXPECT_EQ(popup->touchBlocker->image->path, "assets/images/gui/background/black.png");
  EXPECT_EQ(popup->touchBlocker->image->alpha, 0.8);
  EXPECT_EQ(popup->touchBlocker->image->contentBounds(), Bounds::box(0, 0, 480, 320));
  // The backdrop lies under the popup.
  EXPECT_LT(*stage.indexOf(*popup->touchBlocker->group), *stage.indexOf(*popup->group));
  EXPECT_TRUE(listed(*popup));
}

TEST_F(Popup, TitleAndCentreButtonOnlyCloseThroughTheButton) {
  auto popup = class_popup::create(logged({.title = "Notice", .centerButtonText = "OK"}));
  EXPECT_EQ(popup->messageBack, nullptr);
  EXPECT_EQ(popup->leftButton, nullptr);
  EXPECT_EQ(popup->rightButton, nullptr);
  tapOn(*popup->centerButton->group);
  // The button's action runs before onCancel, so an action can still count on coming first.
  EXPECT_EQ(log, (std::vector<std::string>{"sound:tap", "sound:tap3", "center", "cancel"}));
  EXPECT_FALSE(listed(*popup));
  EXPECT_FALSE(popup->group);
}

// Every way of closing runs onCancel once and takes the popup off the open menus.
struct Closing {
  // Becomes the test's name through the last argument of the suite, where gtest wants names that
  // are unique and free of spaces and punctuation.
  std::string name;
  std::function<void(class Popup&, class_popup&)> close;
  // The expected log after closing, sounds left out, in the order of the calls.
  std::vector<std::string> actions;
};

// The ways to close a popup from outside.
class PopupCloser : public Popup {
 public:
  // These wrappers are public because the lambdas in the parameter tables are not members of the
  // fixture and could not call protected helpers.
  void tapButton(const std::unique_ptr<class_button>& button) { tapOn(*button->group); }
  // A point in the corner of the screen, clear of the panel, so the tap lands on the backdrop.
  void tapBackdrop() { tap(2, 2); }
  void escape() { key(KeyPhase::Up, "escape"); }
  static void reset() { client::resetStuff(); }
};

class PopupClosing : public PopupCloser, public ::testing::WithParamInterface<Closing> {};

TEST_P(PopupClosing, RunsOnCancelOnce) {
  // Outlives the block below and tells afterwards whether anything still owns the popup.
  std::weak_ptr<class_popup> watched;
  {
    const auto popup = class_popup::create(twoButtons());
    watched = popup;
    GetParam().close(*this, *popup);
    EXPECT_EQ(actions(), GetParam().actions);
    EXPECT_FALSE(listed(*popup));
    EXPECT_FALSE(popup->group);
    EXPECT_FALSE(popup->touchBlocker);
    // Removing a closed popup again must do nothing; a second "cancel" in the log would fail the
    // next check.
    popup->remove();
    EXPECT_EQ(actions(), GetParam().actions);
  }
  // The test's own pointer ended with the block, so any owner left, such as the menu list or a
  // stored callback, would keep this from expiring.
  EXPECT_TRUE(watched.expired());
  // With the popup destroyed, the key must no longer reach it.
  escape();
  EXPECT_EQ(actions(), GetParam().actions);
}

// The callbacks receive the base fixture and cast it down to PopupClosing. That holds because this
// suite creates its fixtures as that type; using the table with another fixture would break the
// cast.
INSTANTIATE_TEST_SUITE_P(
    Popup, PopupClosing,
    ::testing::Values(
        Closing{"LeftButton",
                [](Popup& t, class_popup& p) { static_cast<PopupClosing&>(t).tapButton(p.leftButton); },
                {"left", "cancel"}},
        Closing{"RightButton",
                [](Popup& t, class_popup& p) { static_cast<PopupClosing&>(t).tapButton(p.rightButton); },
                {"right", "cancel"}},
        Closing{"Escape", [](Popup& t, class_popup&) { static_cast<PopupClosing&>(t).escape(); }, {"cancel"}},
        Closing{"Backdrop",
                [](Popup& t, class_popup&) { static_cast<PopupClosing&>(t).tapBackdrop(); },
                {"cancel"}},
        Closing{"Owner", [](Popup&, class_popup& p) { p.remove(); }, {"cancel"}},
        Closing{"ClientReset", [](Popup&, class_popup&) { PopupClosing::reset(); }, {"cancel"}}),
    [](const auto& info) { return info.param.name; });

// Escape does what the cancelling button does, whichever side that button
// stands on; a one-button popup closes as a tap on its backdrop does.
struct EscapeCase {
  std::string name;
  // A button function set here marks that button as confirming; one left unset marks it as
  // cancelling.
  PopupOptions options;
  // The gesture whose result Escape has to match.
  std::function<void(PopupCloser&, class_popup&)> cancel;
};

class PopupEscape : public PopupCloser, public ::testing::WithParamInterface<EscapeCase> {
 protected:
  // Opens a fresh popup from the case's options, closes it the given way and returns the log. The
  // log is cleared first, so one test can call this twice and compare the results.
  std::vector<std::string> closedBy(const std::function<void(PopupCloser&, class_popup&)>& close) {
    log.clear();
    PopupOptions options = GetParam().options;
    options.onCancel = note("cancel");
    // Walks the three button functions through pointers to members. A function that is set is
    // swapped for one that logs "confirm", while an empty one stays empty, since that is what
    // tells the cancelling button apart.
    for (auto side : {&PopupOptions::leftButtonFunction, &PopupOptions::rightButtonFunction,
                      &PopupOptions::centerButtonFunction})
      if (options.*side) options.*side = note("confirm");
    const auto popup = class_popup::create(options);
    close(*this, *popup);
    EXPECT_FALSE(popup->isOpen());
    return actions();
  }
};

TEST_P(PopupEscape, ClosesWithoutConfirming) {
  // Checked against a fixed result first: comparing the two ways alone would also pass if both of
  // them confirmed.
  const std::vector<std::string> viaEscape = closedBy([](PopupCloser& t, class_popup&) { t.escape(); });
  EXPECT_EQ(viaEscape, (std::vector<std::string>{"cancel"}));
  EXPECT_EQ(viaEscape, closedBy(GetParam().cancel));
}

// Marks a confirming button; closedBy logs it as "confirm".
const auto confirms = [] {};
// The cancelling button is on the left, on the right, or absent. In the last case the single
// button has an action, and neither Escape nor the backdrop may run it.
INSTANTIATE_TEST_SUITE_P(
    Popup, PopupEscape,
    ::testing::Values(
        EscapeCase{
            "CancelOnTheLeft",
            {.leftButtonText = "Cancel", .rightButtonText = "Confirm", .rightButtonFunction = confirms},
            [](PopupCloser& t, class_popup& p) { t.tapButton(p.leftButton); }},
        EscapeCase{"CancelOnTheRight",
                   {.leftButtonText = "YES", .leftButtonFunction = confirms, .rightButtonText = "NO"},
                   [](PopupCloser& t, class_popup& p) { t.tapButton(p.rightButton); }},
        EscapeCase{"OneButton",
                   {.centerButtonText = "OK", .centerButtonFunction = confirms},
                   [](PopupCloser& t, class_popup&) { t.tapBackdrop(); }}),
    [](const auto& info) { return info.param.name; });

TEST_F(Popup, PreventRemoveLeavesOnlyTheOwnerToClose) {
  PopupOptions options = twoButtons();
  options.preventRemove = true;
  auto popup = class_popup::create(options);
  // Backdrop, left button, Escape and right button are tried in turn. The buttons still run their
  // actions, but nothing closes and onCancel waits for remove.
  tap(2, 2);
  tapOn(*popup->leftButton->group);
  key(KeyPhase::Up, "escape");
  tapOn(*popup->rightButton->group);
  EXPECT_EQ(actions(), (std::vector<std::string>{"left", "right"}));
  EXPECT_TRUE(listed(*popup));
  popup->remove();
  EXPECT_EQ(actions(), (std::vector<std::string>{"left", "right", "cancel"}));
}

TEST_F(Popup, AnActionThatClosesThePopupItselfCancelsOnce) {
  // Declared before it is assigned because the action below captures it by reference and resets
  // it.
  std::shared_ptr<class_popup> popup;
  popup = class_popup::create(logged({.centerButtonText = "OK"}));
  popup->centerButtonFunction = [&] {
    log.push_back("center");
    popup->remove();
    // Drops the test's reference while the tap is still being handled. The popup has to get
    // through the rest of its own closing without a second "cancel".
    popup.reset();
  };
  tapOn(*popup->centerButton->group);
  EXPECT_EQ(actions(), (std::vector<std::string>{"center", "cancel"}));
  EXPECT_TRUE(data().menus.empty());
}

TEST_F(Popup, EscapeActsOnKeyUpAndLeavesTheKeyToOthers) {
  std::vector<std::string> seen;
  // Returns false so that the event is not claimed here. It records all three events, which shows
  // that the popup does not keep the key to itself, even when it closes on it.
  const auto other = rt.addKeyListener([&](const platform::KeyEvent& e) {
    seen.push_back(std::string(platform::phaseName(e.phase)) + " " + e.keyName);
    return false;
  });
  auto popup = class_popup::create(twoButtons());
  key(KeyPhase::Down, "escape");
  key(KeyPhase::Up, "enter");
  EXPECT_TRUE(actions().empty());
  key(KeyPhase::Up, "escape");
  EXPECT_EQ(actions(), (std::vector<std::string>{"cancel"}));
  EXPECT_EQ(seen, (std::vector<std::string>{"down escape", "up enter", "up escape"}));
}

TEST_F(Popup, WithoutBackdropTouchesBesideThePanelReachTheScreen) {
  // Fills the whole screen and is created first, so it lies under the popup and logs whatever
  // touch gets through.
  auto behind = class_box::create({.width = 480, .height = 320, .onBegan = note("behind")});
  PopupOptions options = twoButtons();
  options.preventTouchBlocker = true;
  auto popup = class_popup::create(options);
  EXPECT_EQ(popup->touchBlocker, nullptr);
  // On the panel's body, between its parts: swallowed.
  const Bounds panel = popup->back->group->contentBounds();
  touch(TouchPhase::Began, panel.xMin + 2, panel.yMin + 2);
  touch(TouchPhase::Ended, panel.xMin + 2, panel.yMin + 2);
  EXPECT_TRUE(actions().empty());
  touch(TouchPhase::Began, 2, 2, 2);
  EXPECT_EQ(actions(), (std::vector<std::string>{"behind"}));
  EXPECT_TRUE(listed(*popup));
}

TEST_F(Popup, InAParentItTakesTheParentsScaleAndBringsItToTheFront) {
  platform::Group* holder = platform::newGroup(nullptr);
  holder->xScale = holder->yScale = 3;
  // Created after the holder and so above it at first; the popup must lift the holder past it.
  const platform::Group* other = platform::newGroup(nullptr);
  auto popup = class_popup::create({.title = "In a window", .xPosition = 10, .yPosition = 20}, holder);
  EXPECT_EQ(popup->group->parent(), holder);
  // The popup does not add its usual scale of 2 inside a parent, as that would multiply with the
  // holder's 3.
  EXPECT_EQ(popup->group->xScale, 1);
  EXPECT_GT(*stage.indexOf(*holder), *stage.indexOf(*other));
  EXPECT_GT(*stage.indexOf(*holder), *stage.indexOf(*popup->touchBlocker->group));
  // The given position is the panel's centre: 10 - 75 = -65 and 20 - 40 = -20.
  EXPECT_EQ(within(*popup->group, *popup->back->group), Bounds::box(-65, -20, 150, 80));
  // The backdrop stays on the top level, under the parent.
  EXPECT_EQ(popup->touchBlocker->group->parent(), &stage);
}

TEST_F(Popup, MenusListPopupsInOpeningOrder) {
  auto first = class_popup::create({.title = "first"});
  auto second = class_popup::create({.title = "second"});
  ASSERT_EQ(data().menus.size(), 2u);
  EXPECT_EQ(data().menus[0].get(), first.get());
  EXPECT_EQ(data().menus[1].get(), second.get());
  // Closing the first must take out its own entry, not the latest one, and the second moves up to
  // index 0.
  first->remove();
  ASSERT_EQ(data().menus.size(), 1u);
  EXPECT_EQ(data().menus[0].get(), second.get());
}
