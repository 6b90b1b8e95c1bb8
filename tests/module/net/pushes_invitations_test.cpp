// The duel and trade invitations over the real player, another player's
// avatar, their speech bubbles and the dialog box, with the game server on
// loopback; and the trade screen's opening and closing.
#include <gtest/gtest.h>

#include "module/net/client_pushes.h"
#include "module/pixelFont/call_fonts.h"
#include "module/textbox/textboxManager.h"
#include "scene/world/actor_factories.h"
#include "scene/world/hud/hud_fixture.h"
#include "scene/world/screen_slots.h"
#include "support/hook_recorder.h"

namespace {

// Puts the avatar of user 9 beside the own player, user 7. The user ids in a push decide who is
// the host and so whose bubble asks. The tests read that bubble, tap its answers and count what
// reaches the server.
class Invitations : public HudTest {
 protected:
  void SetUp() override {
    call_fonts::load();  // before the player's speech bubble is made
    HudTest::SetUp();
    actor_factories::callMultiplayerActor({{"userId", 9},
                                           {"onlineName", "Bo"},
                                           {"x", 4},
                                           {"y", 5},
                                           {"mapId", 1},
                                           {"direction", 1},
                                           {"customization", d.playerData["customization"]}});
    // A fatal failure in SetUp keeps the test body from running, where other() is dereferenced
    // without a check.
    ASSERT_NE(other(), nullptr);
  }
  void TearDown() override {
    // The box is shared by all tests, so an open one would still be there for the next.
    textboxManager::remove();
    screen_slots::resetSlots();
    HudTest::TearDown();
  }
  static void push(void (*handler)(Json&), Json message) { handler(message); }
  static actor* other() {
    const auto found = data().actors.multiplayer.find("9");
    return found != data().actors.multiplayer.end() ? actor_registry::of(found->second.player) : nullptr;
  }
  static textboxClass& bubble(actor& owner) { return *owner.overhead->textbox; }
  // Steps until the bubble's answers show.
  void revealAnswers(textboxClass& b) {
    // The limit of 600 frames ends the wait if the answers never come; the count of buttons
    // checked next then fails, and the test does not hang.
    for (int i = 0; i < 600 && b.buttons.empty(); ++i) frames(1);
  }
  void tapOn(const platform::DisplayObject& object) {
    const platform::Bounds b = object.contentBounds();
    // Press and release each get a frame of their own at the centre of the object, so the game
    // handles them as two events.
    for (const auto phase : {platform::TouchPhase::Began, platform::TouchPhase::Ended}) {
      rt.input().touch(phase, (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2, 1);
      frames(1);
    }
  }
  // The answers are keyed from 1: "no" is 1 and "yes" is 2.
  std::string answer(textboxClass& b, int number) { return b.buttons.at(number)->theText->text; }
};

}  // namespace

TEST_F(Invitations, TheAskerSeesTheQuestionOverTheOwnAvatarWithYesBlocked) {
  // Set by hand, so that the tap on "no" can be seen to end the dialog.
  d.dialog = true;
  // The host is user 7, so the own player is the asker. Even with "fail" set the question shows on
  // this side, while the invited side below shows nothing for it.
  push(client_pushes::requestDuel, {{"hostUserId", 7}, {"opponentUserId", "9"}, {"fail", true}});
  EXPECT_TRUE(other()->interactionShown);
  textboxClass& own = bubble(player());
  EXPECT_EQ(own.theText->text, "Hey, wanna duel?");
  EXPECT_TRUE(own.inDuelRequest);
  revealAnswers(own);
  ASSERT_EQ(own.buttons.size(), 2u);
  EXPECT_EQ(answer(own, 1), "No thanks.");
  EXPECT_EQ(answer(own, 2), "Of course!");
  // The asker cannot accept the own invitation.
  EXPECT_TRUE(own.buttons[2]->blocked);
  tapOn(*own.buttons[1]->hitbox);
  EXPECT_FALSE(d.dialog);
  EXPECT_EQ(received("acceptDuel"), 0u);
}

TEST_F(Invitations, TheInvitedPlayersYesAcceptsInThePlayersLanguage) {
  struct Case {
    void (*handler)(Json&);
    std::string language;
    std::string question;
    std::string yes;
    std::string accept;
  };
  const Case cases[] = {
      {client_pushes::requestDuel, "EN-US", "Hey, wanna duel?", "Of course!", "acceptDuel"},
      {client_pushes::requestTrade, "DE", "Hi! Lust auf einen Tausch?", "Ja, klar!", "acceptTrade"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.accept);
    // Set before the push, because the question is already there in that language when the handler
    // returns.
    d.playerData["preferences"]["user_language"] = c.language;
    d.dialog = true;
    // The host is now user 9 and the own player is invited, so the question hangs over the other
    // avatar and "yes" can be pressed.
    push(c.handler, {{"hostUserId", "9"}, {"opponentUserId", 7}});
    EXPECT_EQ(d.activeInteraction.get(), other());
    EXPECT_TRUE(other()->interactionShown);
    textboxClass& asked = bubble(*other());
    EXPECT_EQ(asked.theText->text, c.question);
    revealAnswers(asked);
    ASSERT_EQ(asked.buttons.size(), 2u);
    EXPECT_FALSE(asked.buttons[2]->blocked);
    EXPECT_EQ(answer(asked, 2), c.yes);
    tapOn(*asked.buttons[2]->hitbox);
    EXPECT_FALSE(d.dialog);
    EXPECT_EQ(received(c.accept), 1u);
    EXPECT_EQ(server->received(c.accept).back()["space"], "user");
  }
}

TEST_F(Invitations, AFailedDuelRequestAndAnUnknownHostShowNothingToTheInvitedSide) {
  push(client_pushes::requestDuel, {{"hostUserId", 9}, {"opponentUserId", 7}, {"fail", true}});
  // There is no avatar for user 55, so no bubble can ask the question.
  push(client_pushes::requestDuel, {{"hostUserId", 55}, {"opponentUserId", 7}});
  EXPECT_FALSE(bubble(*other()).inDuelRequest);
  EXPECT_FALSE(bubble(player()).inDuelRequest);
  EXPECT_EQ(d.activeInteraction.get(), nullptr);
  EXPECT_FALSE(other()->interactionShown);
}

TEST_F(Invitations, AFailedTradeRequestTellsItsReasonWithTheOtherNameDrawnLiterally) {
  struct Case {
    Json reason;
    std::string text;  // "" for no box
    bool literal;
  };
  // Without a reason there is no box. Reason 1 is about the own player and has no name in it.
  // Reason 2 puts in the other player's name, so the text is drawn literally and the span in the
  // name shows as typed instead of colouring it.
  const Case cases[] = {
      {Json(), "", false},
      {1, "You do not yet have a trade certificate.", false},
      {2, "<span color={1,0,0}>Bo</span> does not yet have a trade certificate.", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason.dump());
    // Takes away the box of the row before, which would otherwise be found again by this one.
    textboxManager::remove();
    Json message = {{"hostUserId", 7}, {"fail", true}, {"name", "<span color={1,0,0}>Bo</span>"}};
    if (!c.reason.is_null()) message["failReason"] = c.reason;
    push(client_pushes::requestTrade, message);
    textboxClassBasic* box = textboxManager::box();
    EXPECT_FALSE(bubble(player()).inDuelRequest) << "no invitation";
    if (c.text.empty()) {
      EXPECT_EQ(box, nullptr);
      continue;
    }
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->theText->text, c.text);
    EXPECT_EQ(box->theText->literal, c.literal);
  }
}

TEST_F(Invitations, TheOtherSidesPressesAreMirroredUntilTheBubbleIsGone) {
  push(client_pushes::requestDuel, {{"hostUserId", 9}, {"opponentUserId", 7}});
  textboxClass& asked = bubble(*other());
  revealAnswers(asked);
  ASSERT_EQ(asked.buttons.size(), 2u);
  // "hold" shows the pressed look of the button and "basic" takes it away again. The ids may be
  // numbers or text.
  push(client_pushes::duelRequestHoldButton, {{"hostUserId", 9}, {"buttonNum", 2}, {"event", "hold"}});
  EXPECT_TRUE(asked.buttons[2]->groupHold->isVisible);
  push(client_pushes::duelRequestHoldButton, {{"hostUserId", "9"}, {"buttonNum", "2"}, {"event", "basic"}});
  EXPECT_FALSE(asked.buttons[2]->groupHold->isVisible);
  // The bubble has no button 5, so nothing changes.
  push(client_pushes::duelRequestHoldButton, {{"hostUserId", 9}, {"buttonNum", 5}, {"event", "hold"}});
  // Host 7 means the own bubble, which asks nothing here, so "remove" must not touch the other
  // one.
  push(client_pushes::duelRequestHoldButton, {{"hostUserId", 7}, {"buttonNum", 1}, {"event", "remove"}});
  EXPECT_TRUE(asked.inDuelRequest) << "the own bubble holds no invitation";
  d.dialog = true;
  // "remove" needs no button number. It ends the invitation and the dialog, but sends no accept,
  // as the answer was given on the other side.
  push(client_pushes::duelRequestHoldButton, {{"hostUserId", 9}, {"event", "remove"}});
  EXPECT_FALSE(asked.inDuelRequest);
  EXPECT_TRUE(asked.buttons.empty());
  EXPECT_FALSE(d.dialog);
  EXPECT_EQ(received("acceptDuel"), 0u);
  // Presses may still arrive once the buttons are gone, or name a user with no avatar; both must
  // be passed over.
  push(client_pushes::duelRequestHoldButton, {{"hostUserId", 9}, {"buttonNum", 2}, {"event", "hold"}});
  push(client_pushes::duelRequestHoldButton, {{"hostUserId", 55}, {"buttonNum", 2}, {"event", "remove"}});
}

TEST_F(Invitations, TheTradeScreenOpensWithTheOffersAndStopTradeRemovesIt) {
  Json offers;
  std::shared_ptr<support::RecordedMenu> screen;
  screen_slots::slots().screens.newTrade = [&](const Json& tradeData) {
    offers = tradeData;
    // The test keeps its own pointer to the screen, so it can still read the removed flag after
    // the game has let go of it.
    screen = support::openMenu("trade");
    return screen;
  };
  push(client_pushes::startTrade, {{"tradeData", {{"left", 1}}}});
  // The slot gets what is inside tradeData, not the whole message.
  EXPECT_EQ(offers, (Json{{"left", 1}}));
  EXPECT_EQ(d.tradeMenu, screen);
  push(client_pushes::stopTrade, {});
  EXPECT_TRUE(screen->removed);
  EXPECT_EQ(d.tradeMenu, nullptr);
  // A second stop finds no trade screen and must do nothing.
  push(client_pushes::stopTrade, {});
}
