/*
 * Tests the speech bubbles that hang over actors: their shape and place, paging, answers, timing,
 * and the duel request shared by two players. A bubble gets its place from the camera and its
 * dimming from the actors, both reached through the global bubbleWorld() hooks that SetUp
 * installs. A test loads a text, runs the page to its end, since the answer buttons appear only
 * then, and goes on with touches, keys or frames. Callbacks end up in the shared log, while duel
 * messages go through a real client to a local server.
 */
#include "module/textbox/textboxClass.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>

#include "module/net/client.h"
#include "platform/display.h"
#include "support/link_server.h"
#include "support/pump.h"
#include "textbox_fixture.h"

using platform::KeyPhase;
using platform::TouchPhase;

namespace {

// An actor whose answers a test sets directly. A change shows in the bubble with its next
// loadText, which is when the dimming is worked out.
class StandIn final : public BubbleActor {
 public:
  bool isInOwnEvent() const override { return inOwnEvent; }
  std::string actorType() const override { return type; }
  std::string userId() const override { return id; }
  bool inOwnEvent = false;
  std::string type = "npc";
  std::string id;
};

// Bubbles over a plain parent in the middle of the screen; the camera looks at (500, 300) of the map.
class SpeechBubble : public TextboxTest {
 protected:
  void SetUp() override {
    TextboxTest::SetUp();
    // The hooks are global and playerActor hands out a pointer into this fixture, so TearDown must
    // clear them before the fixture is destroyed.
    bubbleWorld() = {.getCameraPosition =
                         [] {
                           return std::optional(platform::Point{500, 300});
                         },
                     .playerActor = [this] { return &player; }};
    // Scaled like the map's layers, so the answers' touch areas fit their frames.
    parent = platform::newGroup(nullptr);
    parent->xScale = parent->yScale = 2;
    parent->x = 240;
    parent->y = 150;
  }
  void TearDown() override {
    // The bubbles go first, while the hooks and the client they work with are still in place.
    bubbles.clear();
    bubbleWorld() = {};
    client::reset();
    TextboxTest::TearDown();
  }

  // The vector holds pointers, so a returned reference stays valid when more bubbles are added. A
  // bubble lives until TearDown even after its remove(), which lets tests look at it or call it
  // afterwards.
  textboxClass& bubble(TextboxClassOptions options = {}) {
    bubbles.push_back(textboxClass::create(std::move(options), parent));
    return *bubbles.back();
  }
  DialogCallback logged() {
    // A chosen answer arrives as its number, counted from 1; an ending without a choice holds no
    // int and is logged as "called".
    return [this](const DialogAnswer& answer) {
      const int* number = std::get_if<int>(&answer);
      log.push_back(number ? "answer:" + std::to_string(*number) : "called");
    };
  }
  void choose(const platform::DisplayObject& area) { tapOn(area); }
  void keyPress(const std::string& name) {
    key(KeyPhase::Down, name);
    key(KeyPhase::Up, name);
  }

  StandIn player;
  platform::Group* parent = nullptr;
  std::vector<std::unique_ptr<textboxClass>> bubbles;
};

// One row of the shape table: the first three fields go into the bubble, the rest is the expected
// image, the group's place and the place of the text's first character inside the group.
struct ShapeCase {
  std::string direction;
  int npcNum;
  bool inTradeMenu;
  std::string image;
  double width, height, anchorX, anchorY, yScale;
  platform::Point groupAt;
  platform::Point textAt;
};

// Edge shapes are placed from the camera at (500, 300): BOTTOM is 80 below it at y 380, LEFT and
// RIGHT are 120 to the side at x 380 and 620, and RIGHT in the trade menu also lands on 380. The
// flipped TOP CENTER image hangs upwards from 262 to 220, so its top is 80 above the camera. An
// empty or unknown direction rests at the base (7, -9), as does TOP CENTER with an npcNum.
TEST_F(SpeechBubble, TransformTable) {
  const ShapeCase cases[] = {
      {"TOP CENTER", 0, false, "textbox_2.png", 153, 42, 0.5, 0, -1, {500, 300 - 80 + 42}, {-70.5, -33}},
      {"BOTTOM", 0, false, "textbox_2.png", 153, 42, 0.5, 1, 1, {500, 380}, {-70.5, -41}},
      {"LEFT", 0, false, "textbox_2_form3.png", 159, 35, 0, 1, 1, {380, 300}, {12, -34}},
      {"LEFT", 4, false, "textbox_2_form2.png", 153, 42, 0.5, 1, 1, {62.5, 20}, {-70.5, -41}},
      {"RIGHT", 0, true, "textbox_2_form5.png", 159, 35, 0, 1, 1, {380, 300}, {6, -34}},
      {"RIGHT", 0, false, "textbox_2_form5.png", 159, 35, 1, 1, 1, {620, 300}, {-153, -34}},
      {"RIGHT", 4, false, "textbox_2_form4.png", 153, 42, 0.5, 1, 1, {-62.5, 20}, {-70.5, -41}},
      {"", 0, false, "textbox_2.png", 153, 42, 0.5, 1, 1, {7, -9}, {-70.5, -41}},
      {"TOP CENTER", 4, false, "textbox_2.png", 153, 42, 0.5, 1, 1, {7, -9}, {-70.5, -41}},
      {"SIDEWAYS", 0, false, "textbox_2.png", 153, 42, 0.5, 1, 1, {7, -9}, {-70.5, -41}},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.direction + " " + std::to_string(c.npcNum) + (c.inTradeMenu ? " trade" : ""));
    textboxClass& b = bubble({.inTradeMenu = c.inTradeMenu});
    b.baseX = 7;
    b.baseY = -9;
    b.group->x = 0;
    // This differs from baseY, so the rows with npcNum 4 show that LEFT and RIGHT change the x to
    // 62.5 or -62.5 and keep the y of 20.
    b.group->y = 20;
    b.loadText({.text = "Hi", .direction = c.direction, .npcNum = c.npcNum});
    ASSERT_TRUE(b.textbox);
    const platform::Image& image = *b.textbox;
    EXPECT_EQ(image.path, "module/textbox/images/" + c.image);
    EXPECT_EQ(&b.insideGroup->child(0), &image);  // the bottom-most child
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    EXPECT_EQ(image.anchorX, c.anchorX);
    EXPECT_EQ(image.anchorY, c.anchorY);
    EXPECT_EQ(image.yScale, c.yScale);
    EXPECT_EQ(b.group->x, c.groupAt.x);
    EXPECT_EQ(b.group->y, c.groupAt.y);
    const auto text = b.theText->getPosition(0, 0);
    ASSERT_TRUE(text);
    // The text usually starts 6 inside the image's left edge: a centred image 153 wide begins at
    // -76.5, which gives -70.5, and a right-anchored one of 159 gives -153. LEFT without an npcNum
    // uses 12 instead.
    EXPECT_EQ(text->x, c.textAt.x);
    EXPECT_EQ(text->y, c.textAt.y);
  }
}

TEST_F(SpeechBubble, WithoutABaseOrACameraTheRestingShapeKeepsItsPlaceAndEdgesUseTheScreen) {
  // With no camera hook the middle of the 240 by 160 screen takes its place, so BOTTOM lands at x
  // 120 and y 80 + 80 = 160.
  bubbleWorld().getCameraPosition = {};
  textboxClass& b = bubble();
  EXPECT_EQ(b.group->alpha, 0);  // hidden and without an image until the first text
  EXPECT_FALSE(b.textbox);
  b.group->x = 33;
  b.loadText({.text = "Hi"});
  EXPECT_EQ(b.group->x, 33);
  b.loadText({.text = "Hi", .direction = "BOTTOM"});
  EXPECT_EQ(b.group->x, 120);
  EXPECT_EQ(b.group->y, 160);
  // The second text replaced the resting image with the edge image; a leftover one would make this
  // 3.
  EXPECT_EQ(b.insideGroup->numChildren(), 2u);  // one image, the text
}

TEST_F(SpeechBubble, ATapPagesAndClosesAndHideTimeOrTapStopTakeTapsAndKeysAway) {
  struct Case {
    const char* name;
    DialogOptions options;
    bool closedByTap;
  };
  const Case cases[] = {
      {"plain", {.text = "Hello"}, true},
      {"tapStop", {.text = "Hello", .tapStop = true}, false},
      {"hideTime", {.text = "Hello", .hideTime = 500}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    textboxClass& b = bubble();
    DialogOptions options = c.options;
    options.callback = logged();
    b.loadText(options);
    revealPage(*b.theText);
    EXPECT_TRUE(b.textFinished);
    tap(5, 5);  // anywhere on the screen
    // In the plain case the tap has already closed the bubble, so this key press also shows that a
    // finished bubble does not call back again.
    keyPress("space");
    EXPECT_EQ(b.textDone, c.closedByTap);
    EXPECT_EQ(count("called"), c.closedByTap ? 1 : 0);
    b.remove();
  }
}

TEST_F(SpeechBubble, AutoAdvanceClosesAChatLine190FramesAfterItsLastPage) {
  textboxClass& b = bubble();
  b.loadText(
      {.text = "see you", .callback = logged(), .tapStop = true, .autoAdvance = true, .literal = true});
  revealPage(*b.theText);
  // tapStop makes this tap do nothing but spend two frames. With the 187 that follow, 189 have
  // passed and the bubble is still open; one more makes 190.
  tap(5, 5);  // two frames
  frames(187);
  EXPECT_FALSE(b.textDone);
  frames(1);
  EXPECT_TRUE(b.textDone);
  EXPECT_EQ(count("called"), 1);
}

TEST_F(SpeechBubble, AnotherPlayersTextIsShownLiterally) {
  textboxClass& b = bubble();
  b.loadText({.text = "hi/nyo", .tapStop = true, .literal = true});
  ASSERT_EQ(b.theText->positionedLinesNum(), 1u);
  // Taken literally, "/n" is two ordinary characters, so the line has six; read as a line break,
  // the same text gives two lines.
  EXPECT_EQ(b.theText->positionedLines[0].characters.size(), 6u);
  b.loadText({.text = "hi/nyo", .tapStop = true});
  EXPECT_EQ(b.theText->positionedLinesNum(), 2u);
}

TEST_F(SpeechBubble, ThreeAnswersStackAndKeysOneToThreeChooseThem) {
  for (int answer = 1; answer <= 3; ++answer) {
    SCOPED_TRACE(answer);
    log.clear();
    textboxClass& b = bubble();
    b.loadText({.text = "Which one?", .callback = logged(), .answers = {"Red", "Green", "Blue"}});
    EXPECT_TRUE(b.buttons.empty());
    revealPage(*b.theText);
    ASSERT_EQ(b.buttons.size(), 3u);
    // Each row starts 6 less than a button's height below the one before. With a btnHigh of 20 the
    // step would be 14 and the rows would sit at -12, 2 and 16.
    const double step = b.buttons[1]->btnHigh - 6;
    // The buttons are keyed by answer number, so the loop starts at 1 and not at 0.
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(b.buttons[i]->group->x, -153.0 / 2);
      EXPECT_EQ(b.buttons[i]->group->y, -12 + (i - 1) * step);
      EXPECT_EQ(b.buttons[i]->answerNum, i);
    }
    tap(5, 5);  // taps on the text do nothing while answers show
    EXPECT_FALSE(b.textDone);
    // Pressing the key only shows the hold look; the answer is given on release. That gap is what
    // lets another key call it off.
    key(KeyPhase::Down, std::to_string(answer));
    EXPECT_TRUE(b.buttons[answer]->groupHold->isVisible);
    key(KeyPhase::Up, std::to_string(answer));
    // The whole log is compared, so a second callback or a stray sound would fail here too.
    EXPECT_EQ(log, (std::vector<std::string>{"answer:" + std::to_string(answer)}));
    EXPECT_TRUE(b.textDone);
    EXPECT_TRUE(b.buttons.empty());
    b.remove();
  }
}

TEST_F(SpeechBubble, AnOtherKeyResetsThePressedAnswer) {
  textboxClass& b = bubble();
  b.loadText({.text = "Pick", .callback = logged(), .answers = {"A", "B"}});
  revealPage(*b.theText);
  key(KeyPhase::Down, "1");
  // Any key without an answer of its own, here x, drops the hold on answer 1. The release of 1
  // then finds nothing pressed, and the bubble stays open for a touch on answer 2.
  key(KeyPhase::Down, "x");
  EXPECT_FALSE(b.buttons[1]->groupHold->isVisible);
  key(KeyPhase::Up, "1");
  EXPECT_EQ(count("answer:1"), 0);
  const platform::DisplayObject& second = *b.buttons[2]->hitbox;
  choose(second);
  EXPECT_EQ(count("answer:2"), 1);
}

TEST_F(SpeechBubble, ABlockedSecondAnswerIgnoresTouchAndKey) {
  textboxClass& b = bubble();
  b.loadText({.text = "Duel?", .callback = logged(), .answers = {"No", "Yes"}, .answer2Blocked = true});
  revealPage(*b.theText);
  ASSERT_EQ(b.buttons.size(), 2u);
  EXPECT_TRUE(b.buttons[2]->blocked);
  EXPECT_FALSE(b.buttons[1]->blocked);
  choose(*b.buttons[2]->hitbox);
  // The blocked button swallows the touch and the key without showing the hold look, while the
  // first answer still works afterwards.
  keyPress("2");
  EXPECT_FALSE(b.textDone);
  EXPECT_FALSE(b.buttons[2]->groupHold->isVisible);
  keyPress("1");
  EXPECT_EQ(count("answer:1"), 1);
}

TEST_F(SpeechBubble, AStartTimeShowsTheBubbleAtOnceAndTheTextLater) {
  textboxClass& b = bubble();
  b.loadText({.text = "Old text", .tapStop = true});
  b.hideBox({}, true);
  b.loadText({.text = "New text", .startTime = 500});
  EXPECT_EQ(b.group->alpha, 1);
  EXPECT_EQ(b.text(), "Old text");
  // The delay is 500 milliseconds, which lies between these 25 frames and the 35 reached below.
  // Until then the bubble is visible with the text it had before.
  frames(25);
  EXPECT_EQ(b.text(), "Old text");
  frames(10);
  EXPECT_EQ(b.text(), "New text");
}

TEST_F(SpeechBubble, AStartTimeFollowedByClearTimersNeverShowsItsText) {
  textboxClass& b = bubble();
  b.loadText({.text = "Old text", .tapStop = true});
  b.loadText({.text = "New text", .startTime = 500});
  frames(5);
  // The delayed start waits in the shared timers, so clearing them drops the new text for good.
  // The 60 frames that follow are well past its due time.
  data().clearTimers();
  frames(60);
  EXPECT_EQ(b.text(), "Old text");
}

TEST_F(SpeechBubble, AnActorInItsOwnEventSpeaksDimmed) {
  StandIn actor;
  textboxClass& b = bubble({.actorRef = &actor});
  b.loadText({.text = "Hi"});
  EXPECT_EQ(b.group->alpha, 1);
  actor.inOwnEvent = true;
  b.loadText({.text = "Hi"});
  EXPECT_EQ(b.group->alpha, 0.3);
  actor.inOwnEvent = false;
  actor.type = "human";
  // A "human" actor is dimmed by the player's event even when its own flag is off. An "npc"
  // follows its own flag alone, so it is back to full alpha below.
  player.inOwnEvent = true;
  b.loadText({.text = "Hi"});
  EXPECT_EQ(b.group->alpha, 0.3);
  actor.type = "npc";
  b.loadText({.text = "Hi"});
  EXPECT_EQ(b.group->alpha, 1);
}

TEST_F(SpeechBubble, TheWaitingDotsSpeedIsRestoredByTheNextText) {
  textboxClass& b = bubble();
  b.loadText({.text = "Searching."});
  revealPage(*b.theText);
  ASSERT_TRUE(b.revealFinished());
  b.backupSpeed();
  b.setSpeed(0.01);
  // A second backup must not overwrite the first: it would store 0.01, and the next text would
  // crawl at that speed instead of 2 frames per letter.
  b.backupSpeed();  // kept once
  // setText swaps the words and leaves the saved speed alone; loadText is what restores it and
  // empties the backup.
  b.setText("Searching..");
  EXPECT_EQ(b.framesPerLetterBackup, 2);
  b.loadText({.text = "Found one!"});
  EXPECT_FALSE(b.textFinished);
  EXPECT_EQ(b.theText->framesPerLetter, 2);
  EXPECT_FALSE(b.framesPerLetterBackup);
}

TEST_F(SpeechBubble, HidingABubbleKeepsTheKeysOfTheCurrentOne) {
  textboxClass& first = bubble();
  textboxClass& second = bubble();
  first.loadText({.text = "one/ntwo/nthree", .callback = logged()});
  second.loadText({.text = "uno/ndos/ntres", .callback = logged()});
  EXPECT_EQ(textboxClass::current(), &second);
  // The last loaded bubble owns the keys. Hiding an earlier one must leave them, or the space
  // below would no longer page the second bubble.
  first.hideBox({}, true);
  revealPage(*second.theText);
  keyPress("space");
  EXPECT_GT(second.theText->currentLine, 1);
  second.hideBox({}, true);
  EXPECT_FALSE(second.keyEventExists);
}

TEST_F(SpeechBubble, HideBoxOnARemovedBubbleCallsNothing) {
  textboxClass& b = bubble();
  b.loadText({.text = "Hi", .callback = logged()});
  b.remove();
  // The object still exists in the fixture's list, but after remove() an answer passed here no
  // longer reaches the callback.
  b.hideBox(DialogAnswer{1});
  EXPECT_TRUE(log.empty());
}

// The duel request: the host sees it over their own avatar, the invited
// player over the host's; each press is mirrored to the other side.
class DuelRequestBubble : public SpeechBubble {
 protected:
  void SetUp() override {
    SpeechBubble::SetUp();
    server = support::LinkServer::create({.name = "game"});
    ASSERT_TRUE(server);
    client::connect({{"host", "127.0.0.1"}, {"port", server->port()}}, {});
  }
  // Client and server run in this one process, so each round advances a frame and then polls the
  // server until enough messages are in. The result holds everything received since the server
  // started, not just the newest.
  std::vector<Json> sent(size_t expected) {
    support::pumpUntil([&] { return server->received("duelRequestHoldButton").size() >= expected; },
                       [&] {
                         frames(1);
                         server->poll();
                       });
    return server->received("duelRequestHoldButton");
  }
  std::unique_ptr<support::LinkServer> server;
};

TEST_F(DuelRequestBubble, PressSendsHoldSlideOffBasicAndChoiceRemoveToTheOtherPlayer) {
  const Json request = {{"hostUserId", "11"}, {"opponentUserId", "22"}};
  for (const char* me : {"11", "22"}) {
    SCOPED_TRACE(me);
    const std::string other = std::string(me) == "11" ? "22" : "11";
    player.id = me;
    // Messages pile up over both passes, so each pass reads from its own offset: the first starts
    // at 0 and the second at 4.
    const size_t before = server->received("duelRequestHoldButton").size();
    textboxClass& b = bubble();
    b.loadText({.text = "Duel?", .tapStop = true, .answers = {"No", "Yes"}, .duelRequest = request});
    EXPECT_TRUE(b.inDuelRequest);
    revealPage(*b.theText);
    const platform::Point at = centre(*b.buttons[1]->hitbox);
    touch(TouchPhase::Began, at.x, at.y);
    touch(TouchPhase::Moved, at.x, at.y + 300);
    // The slide has already sent "basic", so this release outside must send nothing; a fifth
    // message would break the count or shift the order.
    touch(TouchPhase::Ended, at.x, at.y + 300);
    choose(*b.buttons[2]->hitbox);
    EXPECT_FALSE(b.inDuelRequest);
    const std::vector<Json> messages = sent(before + 4);
    ASSERT_EQ(messages.size(), before + 4);
    const auto expect = [&](const Json& message, const char* event, std::optional<int> buttonNum) {
      EXPECT_EQ(message["event"], event);
      EXPECT_EQ(message["hostUserId"], "11");
      EXPECT_EQ(message["toUserId"], other);
      EXPECT_EQ(message["space"], "user");
      if (buttonNum)
        EXPECT_EQ(message["buttonNum"], *buttonNum);
      else
        EXPECT_FALSE(message.contains("buttonNum"));
    };
    expect(messages[before], "hold", 1);
    expect(messages[before + 1], "basic", 1);
    expect(messages[before + 2], "hold", 2);
    // A choice ends the request as a whole, so its message carries no button number.
    expect(messages[before + 3], "remove", std::nullopt);
  }
}

TEST_F(DuelRequestBubble, AMirroredPressChangesTheButtonsLookAndKeysAreNotMirrored) {
  player.id = "22";
  textboxClass& b = bubble();
  b.loadText({.text = "Trade?",
              .callback = logged(),
              .tapStop = true,
              .answers = {"No", "Yes"},
              .duelRequest = {{"hostUserId", "11"}, {"opponentUserId", "22"}}});
  revealPage(*b.theText);
  // These calls do what a press mirrored from the other player would. They change the look and are
  // not sent back, or the two sides would echo each other.
  b.buttons[2]->changeButtonState("hold");
  EXPECT_TRUE(b.buttons[2]->groupHold->isVisible);
  b.buttons[2]->changeButtonState("basic");
  EXPECT_FALSE(b.buttons[2]->groupHold->isVisible);
  EXPECT_FALSE(b.buttons.contains(3));
  keyPress("2");
  EXPECT_EQ(count("answer:2"), 1);
  const std::vector<Json> messages = sent(1);
  ASSERT_EQ(messages.size(), 1u);
  // The key press sends no "hold" first: the one message that arrives is the removal caused by the
  // choice.
  EXPECT_EQ(messages[0]["event"], "remove");
}

}  // namespace
