/*
 * Exercises the connection box in its connect, reconnect and three-button modes: where it stands,
 * how its progress bar runs, and how it guards its buttons. Time advances by stepping frames, and
 * positions are compared either on the screen or in the box's own units, which are half as fine at
 * scale 2. A button with an action puts up a touch blocker that swallows later taps until it is
 * removed, except for the community button. The last tests cover ownership: a box may be removed
 * or replaced from within its own action, and it clears data().infoBox when that record still
 * points to it.
 */
#include "module/popups/infobox.h"

#include <gtest/gtest.h>

#include "module/gui/class_box.h"
#include "module/gui/screen_fixture.h"

using platform::Point;
using platform::TouchPhase;

class Infobox : public ScreenTest {
 protected:
  // Steps frames until the progress timer has fired `count` times.
  void ticks(const infobox& box, int count) {
    // The count is the total since the timer started, so successive calls pass 17, 18 and 19. The
    // limit of 200 frames turns a stopped timer into a failed assertion instead of an endless
    // loop.
    for (int frame = 0; frame < 200 && box.timer.get().count() < count; ++frame) frames(1);
    ASSERT_EQ(box.timer.get().count(), count);
  }
  // The screen point of a point in the box's own units.
  static Point onScreen(const infobox& box, double x, double y) { return box.group->localToContent(x, y); }
  void tapButton(const class_button& button) { tapOn(*button.group); }
  static platform::Bounds inBox(const infobox& box, const platform::DisplayObject& part) {
    return within(*box.group, part);
  }
  // The arguments are fractions of the text's size: 0.5 is the middle of its width and 1 its lower
  // edge.
  static Point bottomMiddle(const pixel_font_box::TextBox& line) { return *line.getPosition(0.5, 1); }
};

TEST_F(Infobox, AConnectBoxStandsScaledAtTheScreensCentreOverADarkening) {
  auto box = infobox::create({.text = "CONNECTING"});
  EXPECT_EQ(box->group->parent(), &stage);
  EXPECT_EQ(box->group->xScale, 2);
  // The box's origin lies 8 pixels above the screen's middle of 160.
  EXPECT_EQ(onScreen(*box, 0, 0), (Point{240, 152}));
  EXPECT_EQ(box->box->path, "module/infobox/box_connecting_s.png");
  // These bounds are in screen pixels, so a picture of 128 x 35 units appears as 256 x 70, centred
  // on the origin at (240, 152).
  EXPECT_EQ(box->box->contentBounds(), platform::Bounds::box(240 - 128, 152 - 35, 256, 70));
  EXPECT_EQ(box->background->image->path, "assets/images/gui/background/black.png");
  EXPECT_EQ(box->background->image->alpha, 0.5);
  EXPECT_EQ(box->buttonObject, nullptr);
  EXPECT_EQ(box->textbox->fontName(), "font_5normal_outlined");
  EXPECT_EQ(box->textbox->text, "CONNECTING");
  EXPECT_EQ(bottomMiddle(*box->textbox), (Point{0, 32}));
  EXPECT_EQ(bottomMiddle(*box->textbox2), (Point{0, 55}));
  EXPECT_EQ(box->textbox3->fontName(), "font_4normal_outlined");
  EXPECT_EQ(bottomMiddle(*box->textbox3), (Point{0, 37}));
}

TEST_F(Infobox, ProgressFillsInSeventeenStepsEmptiesOnTheEighteenthAndStartsAgain) {
  auto box = infobox::create();
  ticks(*box, 17);
  ASSERT_EQ(box->barCounter.size(), 17u);
  EXPECT_EQ(box->barCounter.front()->path, "module/infobox/counter.png");
  // The segments are 4 units wide and touch each other. The first starts at -34 and the
  // seventeenth at -34 + 16 * 4 = 30, so a full bar reaches from -34 to 34.
  EXPECT_EQ(inBox(*box, *box->barCounter.front()), platform::Bounds::box(-34, 3.5, 4, 9));
  EXPECT_EQ(inBox(*box, *box->barCounter.back()), platform::Bounds::box(30, 3.5, 4, 9));
  // 17 steps of 25 ms, within the frame that reaches them.
  EXPECT_NEAR(rt.clock().now(), 425, 17);
  // The eighteenth tick adds no segment but empties the bar, and the nineteenth puts the first one
  // back, so a full round takes 18 ticks.
  ticks(*box, 18);
  EXPECT_TRUE(box->barCounter.empty());
  ticks(*box, 19);
  EXPECT_EQ(box->barCounter.size(), 1u);
  // The handle turns false once the group is destroyed, which lets the test see that remove took
  // the display objects down. The repeating timer must stop too, or it would go on ticking for a
  // removed box.
  const platform::Handle<platform::Group> shown = box->group;
  box->remove();
  EXPECT_FALSE(box->timer.get().isActive());
  EXPECT_FALSE(shown);
}

TEST_F(Infobox, TheReconnectButtonActsOnceUnderADoubleTap) {
  int calls = 0;
  auto box = infobox::create({.modus = InfoboxModus::reconnect, .buttonCallback = [&] { ++calls; }});
  EXPECT_EQ(box->box->path, "module/infobox/box_reconnect_s.png");
  ASSERT_NE(box->buttonObject, nullptr);
  EXPECT_EQ(box->buttonObject->imageBackObjectBasic->path, "module/infobox/button_reconnect_basic.png");
  EXPECT_EQ(inBox(*box, *box->buttonObject->group), platform::Bounds::box(-32, 1.5, 64, 13));
  // The progress timer does not run in this mode.
  EXPECT_FALSE(box->timer.get().isActive());
  tapButton(*box->buttonObject);
  // The first tap has put up the blocker, so this one reaches no button. That is why the log holds
  // the sounds of a single tap.
  tapButton(*box->buttonObject);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"sound:tap", "sound:tap3"}));
  ASSERT_NE(box->touchBlocker, nullptr);
  EXPECT_EQ(box->touchBlocker->image->path, "assets/images/gui/background/empty.png");
  // The blocker stays after the action has returned; the caller has to lift it before the button
  // works again.
  box->removeTouchBlocker();
  tapButton(*box->buttonObject);
  EXPECT_EQ(calls, 2);
}

TEST_F(Infobox, TheThreeButtonBoxStandsHigherAndOnlyItsCommunityButtonRepeats) {
  std::vector<std::string> calls;
  // Builds the same box twice, because a blocker left by one button would hide how the others
  // behave.
  auto make = [&] {
    return infobox::create({.modus = InfoboxModus::discord,
                            .buttonCallback1 = [&] { calls.push_back("reconnect"); },
                            .buttonCallback2 = [&] { calls.push_back("servers"); },
                            .buttonCallback3 = [&] { calls.push_back("community"); }});
  };
  auto box = make();
  // This box stands 70 pixels higher than the connect box, whose origin is at 152.
  EXPECT_EQ(onScreen(*box, 0, 0), (Point{240, 82}));
  EXPECT_EQ(box->box->path, "module/infobox/box_reconnect_small.png");
  EXPECT_EQ(inBox(*box, *box->box), platform::Bounds::box(-64, -33.5, 128, 67));
  EXPECT_EQ(inBox(*box, *box->buttonObject1->group).yMin, -14.5);
  EXPECT_EQ(box->buttonObject2->imageBackObjectBasic->path, "module/infobox/button_select_server_basic.png");
  EXPECT_EQ(inBox(*box, *box->buttonObject3->group).yMin, 17.5);
  EXPECT_EQ(bottomMiddle(*box->textbox), (Point{0, 50}));
  EXPECT_EQ(bottomMiddle(*box->textbox2), (Point{0, 75}));
  EXPECT_EQ(bottomMiddle(*box->textbox3), (Point{0, 60}));
  // The community button runs twice because it puts up no blocker. The servers button does, so the
  // taps on the first and third buttons after it are lost and three calls remain out of five taps.
  tapButton(*box->buttonObject3);
  tapButton(*box->buttonObject3);
  tapButton(*box->buttonObject2);
  tapButton(*box->buttonObject1);
  tapButton(*box->buttonObject3);
  EXPECT_EQ(calls, (std::vector<std::string>{"community", "community", "servers"}));
  box->remove();
  // The old box is removed before this one is made. Here the reconnect button blocks the servers
  // button, the reverse of the order above.
  box = make();
  calls.clear();
  tapButton(*box->buttonObject1);
  tapButton(*box->buttonObject2);
  EXPECT_EQ(calls, (std::vector<std::string>{"reconnect"}));
}

TEST_F(Infobox, AButtonWithoutAnActionLeavesTheBoxOpenToTaps) {
  // Without a callback there is nothing to protect from a second tap, so no blocker appears and
  // the box stays usable.
  auto box = infobox::create({.modus = InfoboxModus::reconnect});
  tapButton(*box->buttonObject);
  EXPECT_EQ(box->touchBlocker, nullptr);
}

TEST_F(Infobox, AFadedBackdropStillSwallowsEveryTouch) {
  auto behind = class_box::create({.width = 480, .height = 320, .onBegan = note("behind")});
  auto box = infobox::create();
  // The backdrop is made fully transparent, yet it must still take touches. The point (5, 5) lies
  // outside the panel, so nothing else in the box could stop them from reaching the object behind.
  box->background->group->alpha = 0;
  touch(TouchPhase::Began, 5, 5);
  touch(TouchPhase::Ended, 5, 5);
  EXPECT_TRUE(log.empty());
  box->remove();
  // The same point reaches the object behind once the box is gone, which shows that the backdrop
  // was what held the touches back.
  touch(TouchPhase::Began, 5, 5, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"behind"}));
}

TEST_F(Infobox, ALongerLineKeepsItsVerticalCentre) {
  auto box = infobox::create({.textLower = "one line"});
  const double centre = *box->textbox2->getY(0.5);
  // " /n " separates lines in the text. Going from one line to three must let the block grow
  // equally upwards and downwards, so the centre is compared and not the top or bottom edge.
  box->setLowerText2("first /n second /n third");
  EXPECT_EQ(box->textbox2->positionedLinesNum(), 3u);
  EXPECT_EQ(*box->textbox2->getY(0.5), centre);
  box->setText("LOGIN");
  EXPECT_EQ(box->textbox->text, "LOGIN");
  EXPECT_TRUE(box->textbox->textDrawn);
}

TEST_F(Infobox, AnActionMayReplaceTheBoxThatRunsIt) {
  std::shared_ptr<infobox> current;
  // The action captures the pointer by reference, removes the box and then overwrites the pointer
  // while the box's own tap handler is still running. The box has to stay alive until that handler
  // ends, and the handler must leave the new box untouched.
  current = infobox::create({.modus = InfoboxModus::reconnect, .buttonCallback = [&] {
                               current->remove();
                               current = infobox::create({.text = "CONNECTING"});
                             }});
  const platform::Handle<platform::Group> first = current->group;
  tapButton(*current->buttonObject);
  EXPECT_FALSE(first);
  EXPECT_EQ(current->modus, InfoboxModus::connect);
  EXPECT_TRUE(current->group);
}

TEST_F(Infobox, RemovingAnOldBoxLeavesTheNewerOneInTheRecord) {
  const auto old = infobox::create({.text = "CONNECTING"});
  data().infoBox = old;
  const auto newer = infobox::create({.text = "LOGIN"});
  data().infoBox = newer;
  // The record already points to the newer box, so removing the old one must not clear it. A box
  // clears the record just when it is the one recorded.
  old->remove();
  EXPECT_EQ(data().infoBox, newer);
  newer->remove();
  EXPECT_EQ(data().infoBox, nullptr);
}

TEST_F(Infobox, TheRecordsLastReferenceMayBeTheOneItsRemoveDrops) {
  // The record is the sole owner here, so clearing it inside remove drops the last reference to
  // the object whose method is running. The object must survive until remove returns.
  data().infoBox = infobox::create({.modus = InfoboxModus::reconnect});
  const platform::Handle<platform::Group> shown = static_cast<infobox&>(*data().infoBox).group;
  data().infoBox->remove();
  EXPECT_EQ(data().infoBox, nullptr);
  EXPECT_FALSE(shown);
}

TEST_F(Infobox, TheIdleTouchCatcherStaysInFront) {
  // The catcher is put on the stage before the box, so it would end up behind it if creating the
  // box did not bring it forward again. A higher index means nearer to the front.
  platform::Group* catcher = platform::newGroup(nullptr);
  data().interactionHitbox = catcher;
  const auto box = infobox::create();
  EXPECT_GT(*stage.indexOf(*catcher), *stage.indexOf(*box->group));
}
