// The trade's final confirmation, exchange and chat on the real client
// against the fixture partner: a whole trade from her invitation to the new
// party, the kinds and layout of the confirmation, the accept toggle, the
// refusal sent once, the completion and the chat both ways.
#include <gtest/gtest.h>

#include "menu/trade/trade.h"
#include "menu/trade/trade_done_popup.h"
#include "menu/trade/trade_final_popup.h"
#include "module/buyItemMenu.h"
#include "module/follower_swap_box.h"
#include "module/input/keyboard/keyboard.h"
#include "module/textbox/textboxClass.h"
#include "support/trade_world.h"

namespace {

using support::TradeInWorld;
using Side = trade_offers::Side;
using trade_final::Kind;

// Her evo is known by unique_id 9001: the whole trade looks for that id in the player's party at
// the end, and the follower test sends the evo back as a whole party of one.
const Json herEvo = {{"unique_id", 9001}, {"evo_id", 3}, {"variant", 301}, {"hp", 40}, {"hp_left", 40}};

class TradeConfirmation : public TradeInWorld {
 protected:
  // The world is an argument so that a derived fixture can change it before the base takes it
  // over.
  explicit TradeConfirmation(support::World world = support::tradeWorld()) : TradeInWorld(std::move(world)) {}
  void SetUp() override {
    TradeInWorld::SetUp();
    partner().confirmWhenReady(true);
  }
  // Null both without a screen and with a screen that has no confirmation up, so wait conditions
  // may call it at any time. The screen keeps ownership. Ask again after a refusal or a
  // completion, since the popup is gone by then.
  static trade_final_popup* popup() {
    return screen() != nullptr ? screen()->showFinalPopupGroup.get() : nullptr;
  }
  static trade_done_popup* done() { return screen() != nullptr ? screen()->donePopup.get() : nullptr; }
  // Puts an item, evo or currency into the player's own offer through the client's connection. The
  // fields are taken by value because action and space are added to them here.
  void insert(Json fields) {
    fields["action"] = "insertTradeItem";
    fields["space"] = "user";
    client::send(std::move(fields));
  }
  // Both READY, hers first.
  void bothReady(trade& open) {
    // Her READY has to show before the own button is tapped, which makes the own tap the second of
    // the two and brings the confirmation. Offers must be settled before this call, because a new
    // offer clears both READY states.
    partner().pushReady(true);
    waitFor([&] { return !open.panel(Side::partner)->acceptButton->isGrayScale; });
    tap(*open.panel(Side::own)->acceptButton->group);
    waitFor([] { return popup() != nullptr; });
  }
  // The confirmation of offers set on the server, pushed as both READY bring it.
  trade_final_popup& confirm(const std::function<void(Json& own, Json& hers)>& offers) {
    // Both offers go back to no currency and eight empty slots, so nothing of an earlier case
    // remains. update() replaces these three keys and leaves the other fields of the offer as they
    // are.
    for (Json* offer : {&partner().ownOffer(), &partner().partnerOffer()})
      offer->update({{"dcoin", 0}, {"roduv", 0}, {"items", Json(std::vector<Json>(8, Json::object()))}});
    offers(partner().ownOffer(), partner().partnerOffer());
    // The message is pushed by hand, so no READY button has to be tapped and the offers arrive
    // exactly as the callback left them.
    pushRaw({{"action", "tradeReady"}, {"tradeData", partner().pair()}});
    // EXPECT and not ASSERT, since the ASSERT macros of gtest return without a value and this
    // method returns a reference.
    EXPECT_TRUE(h.runUntil([] { return popup() != nullptr; }, 60));
    return *popup();
  }
  // The ready flags of the accept messages in the order they were sent, so a tap and its
  // withdrawal read as true, false.
  std::vector<bool> accepts() {
    std::vector<bool> ready;
    for (const Json& message : sent("finalTradeAccept")) ready.push_back(json::getBool(message, "ready"));
    return ready;
  }
  static std::string label(const class_button& button) { return button.textDisplay->text; }
  // Both the panels' content and the quit button must be visible. The result is therefore already
  // false when one of the two is hidden.
  static bool panelsShown(const trade& open) {
    return open.content->isVisible && open.quitButton->group->isVisible;
  }
  static std::string bubbleText(const std::unique_ptr<textboxClass>& bubble) { return bubble->text(); }
};

// Follows one trade through all its stages: invitation, offers, chat, both READY, both accepts,
// the exchange in progress, the completion and the return to the world. Each wait lets one stage
// finish before the next message or tap depends on it.
TEST_F(TradeConfirmation, AWholeTradeFromHerInvitationEndsInTheNewParty) {
  partner().pushInvitation();
  actor* alice = nullptr;
  waitFor([&] {
    // The pointer is looked up afresh on every pass, and a missing entry or another type gives
    // null, so the wait simply goes on until her avatar stands there with both answer buttons.
    const auto found = data().actors.multiplayer.find("45");
    alice =
        found != data().actors.multiplayer.end() ? dynamic_cast<actor*>(found->second.player.get()) : nullptr;
    return alice != nullptr && alice->overhead && alice->overhead->textbox->buttons.size() == 2;
  });
  release("2");  // "Of course!"
  waitFor(editing);
  trade& open = *screen();
  // The own side goes through the server as real inserts: two of item 1 in slot 1, party evo 4 in
  // slot 2 and 300 of the currency, which needs no slot.
  insert({{"itemType", "item"}, {"itemId", 1}, {"quantity", 2}, {"box", 1}});
  insert({{"itemType", "evo"}, {"uniqueId", 4}, {"box", 2}});
  insert({{"itemType", "item"}, {"currency", "dcoin"}, {"quantity", 300}});
  // Her side is first put together in the fixture and then reaches the client in one push.
  partner().setSlot(1, support::evoSlot(herEvo));
  partner().setSlot(2, support::itemSlot(1, 3));
  partner().setCurrencies(0, 15);
  partner().pushHerOffer();
  waitFor([&] { return slotType(open, Side::own, 2) == "evo" && slotType(open, Side::partner, 1) == "evo"; });

  partner().pushTyping(true);
  waitFor([&] { return open.typingSpriteRight()->isVisible; });
  // A line from her ends her typing sign by itself, with no separate message that she stopped.
  partner().pushChat("Deal?");
  waitFor([&] { return bubbleText(open.chatBubbleRight) == "Deal?"; });
  EXPECT_FALSE(open.typingSpriteRight()->isVisible);
  tap(*open.chatButton->group);
  ASSERT_NE(keyboard::current(), nullptr);
  EXPECT_TRUE(open.typingSpriteLeft->isVisible);
  // The own line shows in the bubble at once, without a wait for the server.
  keyboard::current()->confirm("Deal!");
  EXPECT_EQ(bubbleText(open.chatBubbleLeft), "Deal!");
  EXPECT_FALSE(open.typingSpriteLeft->isVisible);

  bothReady(open);
  EXPECT_EQ(popup()->kind, Kind::trade);
  EXPECT_EQ(label(*popup()->acceptButton), "Accept trade");
  // With the completion held back, the exchange stays in progress long enough to check that state.
  // pushDone() below then brings the end.
  partner().withhold("tradeDone");
  tap(*popup()->acceptButton->group);
  sent("finalTradeAccept");
  partner().pushAccept(true);
  waitFor([] { return done() != nullptr; });
  EXPECT_EQ(popup(), nullptr);
  EXPECT_FALSE(panelsShown(open));
  EXPECT_NE(done()->inProgress.get(), nullptr);
  // While the exchange runs, the backdrop must not close the screen. The same tap after the
  // completion does.
  tap(*done()->backdrop->group);
  EXPECT_EQ(screen(), &open) << "a tap waits for the end";
  partner().pushDone();
  waitFor([] { return done()->isDone(); });
  EXPECT_EQ(done()->text->text, "Transaction completed");
  EXPECT_EQ(done()->inProgress.get(), nullptr);
  std::vector<Json> ids;
  for (const Json& evo : data().playerParty) ids.push_back(evo["unique_id"]);
  // Evo 4 was given away and 9001 comes in at the end, so the party 1 to 5 becomes 1, 2, 3, 5,
  // 9001.
  EXPECT_EQ(ids, std::vector<Json>({1, 2, 3, 5, 9001}));
  tap(*done()->backdrop->group);
  waitFor([] { return screen() == nullptr; });
  EXPECT_TRUE(released());
  EXPECT_EQ(uTurnsOutOfMenu(), 1u);
  EXPECT_TRUE(data().menus.empty());
  // Two messages for one chat line: typing when the keyboard opened, then the text. A sent line is
  // not followed by a stopTyping.
  const std::vector<Json> chat = sent("uChat");
  ASSERT_EQ(chat.size(), 2u);
  EXPECT_EQ(
      chat[0],
      (Json{{"action", "uChat"}, {"space", "user"}, {"userId", 1001}, {"trade", true}, {"typing", true}}));
  EXPECT_EQ(chat[1], (Json{{"action", "uChat"},
                           {"space", "user"},
                           {"userId", 1001},
                           {"trade", true},
                           {"text", "Deal!"},
                           {"chatSend", true}}));
}

TEST_F(TradeConfirmation, HerRefusalAndTheAnsweredOneGoBackToEditing) {
  trade& open = startTrade();
  // Without an answer to the first refusal, the second tap falls into the time in which
  // doNotTradeSent is still set and must send nothing.
  partner().withhold("doNotTrade");
  bothReady(open);
  EXPECT_FALSE(panelsShown(open));
  tap(*popup()->refusalButton->group);
  tap(*popup()->refusalButton->group);
  EXPECT_EQ(sent("doNotTrade").size(), 1u) << "once until answered";
  // The failed answer allows another refusal but leaves the confirmation up. The third tap is thus
  // the second message, and the count goes from 1 to 2.
  pushRaw({{"action", "doNotTradeFail"}});
  waitFor([&] { return !open.doNotTradeSent; });
  EXPECT_NE(popup(), nullptr);
  tap(*popup()->refusalButton->group);
  EXPECT_EQ(sent("doNotTrade").size(), 2u);
  partner().pushRefusal();
  waitFor([] { return popup() == nullptr; });
  EXPECT_TRUE(panelsShown(open));
  EXPECT_TRUE(open.onTop());
  EXPECT_FALSE(open.doNotTradeSent);
  // Going back to editing clears both READY states, so the offers have to be agreed on anew before
  // another confirmation.
  EXPECT_FALSE(open.panel(Side::own)->readySelected());
  EXPECT_TRUE(open.panel(Side::partner)->acceptButton->isGrayScale);
  // Titles and slot boxes must hang in their panels again after the confirmation. Anything left in
  // the popup's group would be missing from the editing screen.
  EXPECT_EQ(open.panel(Side::own)->title->getGroup()->parent(), open.panel(Side::own)->group.get());
  for (const Side side : {Side::own, Side::partner})
    for (const auto& slotBox : open.panel(side)->boxes)
      EXPECT_EQ(slotBox->group->parent(), open.panel(side)->group.get());
  release("escape");
  EXPECT_EQ(screen(), nullptr) << "the keys are back";
}

TEST_F(TradeConfirmation, TheAcceptTogglesAndANewConfirmationStartsWithBothTicksHidden) {
  trade& open = startTrade();
  bothReady(open);
  // The button works as a switch: the first tap sends ready true and shows the own tick, the
  // second sends false and hides it.
  tap(*popup()->acceptButton->group);
  EXPECT_TRUE(popup()->ownTickShown());
  tap(*popup()->acceptButton->group);
  EXPECT_FALSE(popup()->ownTickShown());
  EXPECT_EQ(accepts(), std::vector<bool>({true, false}));
  for (const bool ready : {true, false}) {
    partner().pushAccept(ready);
    waitFor([&] { return popup()->partnerTickShown() == ready; });
  }
  // The own accept is set again so that both ticks are on when the refusal comes. Only then do the
  // last checks show that the next confirmation does not take over old ticks.
  tap(*popup()->acceptButton->group);
  pushRaw({{"action", "updateFinalPopupCheck"}, {"ready", true}});  // hers, without an exchange
  waitFor([] { return popup()->partnerTickShown(); });
  EXPECT_TRUE(popup()->ownTickShown());
  partner().pushRefusal();
  waitFor([] { return popup() == nullptr; });
  bothReady(open);
  EXPECT_FALSE(popup()->ownTickShown());
  EXPECT_FALSE(popup()->partnerTickShown());
  EXPECT_FALSE(popup()->acceptButton->selected);
}

TEST_F(TradeConfirmation, TheKindDecidesSectionsAndButtonsAndTheLayoutFollowsTheOffers) {
  trade& open = startTrade();
  struct Case {
    const char* name;
    std::function<void(Json& own, Json& hers)> offers;
    Kind kind;
    const char* accept;
    const char* refusal;
    size_t headings;
    std::vector<double> currencyX;  // left edges, in the popup
  };
  // Array places 0 and 3 are slots 1 and 4. The gap between them shows whether the layout closes
  // up the empty slots.
  const auto twoEvos = [](Json&, Json& hers) {
    hers["items"][0] = support::evoSlot(herEvo);
    hers["items"][3] = support::evoSlot({{"unique_id", 9002}, {"evo_id", 1}});
  };
  // The kind follows from who offers something: the player alone gives geschenkAB, she alone
  // geschenkBA, both a trade, nobody none. A heading comes with each side that gives, so the
  // counts are 1, 2, 1 and 0. One currency box sits at 27, the middle between the two places 4 and
  // 50.
  const std::vector<Case> cases = {
      {"own Roduv only",
       [](Json& own, Json&) { own["roduv"] = 500; },
       Kind::geschenkAB,
       "Give gift",
       "Do not gift",
       1,
       {27}},
      {"her two evos against both currencies",
       [&](Json& own, Json& hers) {
         own["dcoin"] = 100;
         own["roduv"] = 5;
         twoEvos(own, hers);
       },
       Kind::trade,
       "Accept trade",
       "Do not trade",
       2,
       {4, 50}},
      {"her evos only", twoEvos, Kind::geschenkBA, "Accept gift", "Decline gift", 1, {}},
      {"both empty", [](Json&, Json&) {}, Kind::none, "Accept trade", "Do not trade", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    trade_final_popup& shown = confirm(c.offers);
    EXPECT_EQ(shown.kind, c.kind);
    EXPECT_EQ(label(*shown.acceptButton), c.accept);
    EXPECT_EQ(label(*shown.refusalButton), c.refusal);
    EXPECT_EQ(shown.headings.size(), c.headings);
    std::vector<double> lefts;
    for (const auto& frame : shown.currencyBoxes) lefts.push_back(frame->group->x);
    EXPECT_EQ(lefts, c.currencyX);
    EXPECT_EQ(shown.box->height, shown.height);
    // A popup lower than lowBox has its buttons 22 further down. For a height H the accept button
    // is at H / 2 - 23 and the refusal at H / 2 + 1, or at H / 2 - 1 and H / 2 + 23 in a low one.
    const double lowered = shown.height < trade_final_popup::lowBox ? 22 : 0;
    EXPECT_EQ(shown.acceptButton->group->y, shown.height / 2 - 23 + lowered);
    EXPECT_EQ(shown.refusalButton->group->y, shown.acceptButton->group->y + 24);
    // Just these two cases contain her evos. Slots 1 and 4 stand 23 apart, as direct neighbours,
    // and a slot without an offer has no place in the popup.
    if (c.kind == Kind::trade || c.kind == Kind::geschenkBA) {
      const auto first = shown.slotAt(Side::partner, 1);
      const auto second = shown.slotAt(Side::partner, 4);
      ASSERT_TRUE(first && second);
      EXPECT_EQ(first->y, second->y) << "one row";
      EXPECT_EQ(second->x - first->x, 23);
      EXPECT_FALSE(shown.slotAt(Side::partner, 2));
      EXPECT_FALSE(shown.slotAt(Side::own, 1)) << "no own slot row";
    }
    // The popup must be gone before the next case, or the wait in confirm() would end at once on
    // the old one and check the wrong offers.
    pushRaw({{"action", "doNotTrade"}, {"tradeData", partner().pair()}});
    waitFor([] { return popup() == nullptr; });
  }
  EXPECT_EQ(open.panel(Side::own)->title->text, "Tester");
}

TEST_F(TradeConfirmation, FiveSlotsMakeARowOfFourAndOneAndAnOfferedSlotOpensItsView) {
  trade& open = startTrade();
  // Slot 5 is left out, so slot 6 is the fifth offered and has to move up into the first place of
  // the second row.
  const trade_final_popup& confirmation = confirm([](Json& own, Json&) {
    for (const int slot : {1, 2, 3, 4, 6}) own["items"][slot - 1] = support::itemSlot(1, slot);
  });
  const auto first = confirmation.slotAt(Side::own, 1);
  const auto fourth = confirmation.slotAt(Side::own, 4);
  const auto fifth = confirmation.slotAt(Side::own, 6);
  ASSERT_TRUE(first && fourth && fifth);
  EXPECT_EQ(fourth->y, first->y);
  EXPECT_EQ(fifth->y, first->y + 23);
  // A lone slot 21 wide has the same margin on both sides, which puts its left edge at (width -
  // 21) / 2.
  EXPECT_EQ(fifth->x - confirmation.group->x, (trade_final_popup::width - 21) / 2) << "centred alone";
  // The slot still reacts while the confirmation is up, but its menu no longer changes the offer:
  // an own item slot has two buttons during editing and one here.
  tapSlot(open, Side::own, 6);
  EXPECT_EQ(menuButtons(open, Side::own), 1u) << "VIEW only";
  tap(*open.panel(Side::own)->overlayButtons[0]->group);
  EXPECT_NE(shown<buyItemMenu>(), nullptr);
}

// The player came back with the follower out.
class TradeWithFollower : public TradeConfirmation {
 protected:
  TradeWithFollower() : TradeConfirmation(withFollower()) {}
  // Static because it runs as the argument of the base constructor, before the fixture exists. The
  // flag has to be in the world before the client starts from it.
  static support::World withFollower() {
    support::World world = support::tradeWorld();
    world.player()["misc"]["follower_spawned"] = true;
    return world;
  }
};

TEST_F(TradeWithFollower, ADoneExchangeWithoutTransactionShowsCompletedAndTakesTheFollower) {
  waitFor([] { return actor_registry::of(data().actors.follower) != nullptr; });
  trade& open = startTrade();
  const follower_swap_box* summon = dynamic_cast<follower_swap_box*>(shownHud()->summonButton.get());
  ASSERT_NE(summon, nullptr);
  confirm([this](Json& own, Json&) { own["items"][0] = support::evoSlot(h.servers().party()[0]); });
  // No tradeInTransaction came before this, so the completed popup has to appear without the stage
  // in progress. The party in the message replaces the player's whole party.
  pushRaw({{"action", "tradeDone"},
           {"party", Json::array({herEvo})},
           {"followerRemoved", true},
           {"followerTraded", true}});
  waitFor([] { return done() != nullptr && done()->isDone(); });
  EXPECT_EQ(popup(), nullptr);
  EXPECT_FALSE(json::has(json::getObject(data().playerData, "misc"), "follower_id"));
  EXPECT_EQ(summon->favSpriteId, "ko");
  EXPECT_EQ(data().playerParty.size(), 1u);
  waitFor([] { return actor_registry::of(data().actors.follower)->hidden; });
  // Nothing visible is expected from this message, so a few frames run in place of a wait, and the
  // party must still hold its one evo.
  pushRaw({{"action", "tradeDone"}, {"party", "none"}});
  h.runFrames(5);
  EXPECT_EQ(data().playerParty.size(), 1u) << "a party that is no list is not taken";
  EXPECT_EQ(screen(), &open);
}

TEST_F(TradeConfirmation, ALostLinkDuringTheExchangeRemovesTheScreenAndItsPopupOnce) {
  trade& open = startTrade();
  // This second owner keeps the screen alive after data().tradeMenu is cleared. Without it the
  // reference would dangle in the checks at the end.
  const std::shared_ptr<Menu> keep = data().tradeMenu;
  bothReady(open);
  pushRaw({{"action", "tradeInTransaction"}});
  waitFor([] { return done() != nullptr; });
  game().lastPeer()->close();
  waitFor([] { return data().tradeMenu == nullptr; });
  EXPECT_EQ(open.donePopup, nullptr);
  EXPECT_FALSE(open.isOpen());
  EXPECT_EQ(open.group.get(), nullptr);
}

TEST_F(TradeConfirmation, LateAnswersAfterCloseChangeNothing) {
  trade& open = startTrade();
  const std::shared_ptr<Menu> keep = data().tradeMenu;
  bothReady(open);
  // A copy, so that the comparison at the end is with the party as it was before the late answers.
  const Json party = data().playerParty;
  release("escape");  // the screen's keys wait while the confirmation is up
  EXPECT_EQ(screen(), &open);
  // Leaving during the confirmation sends stopOnFinalPopup, where leaving the editing screen sends
  // stopTrade.
  open.quit();
  EXPECT_EQ(sent("stopOnFinalPopup").size(), 1u);
  // If it were still handled, the empty list would clear the party and followerRemoved would take
  // follower_id. The console line for an unknown action shows that the closed screen no longer
  // listens.
  pushRaw({{"action", "tradeDone"}, {"party", Json::array()}, {"followerRemoved", true}});
  pushRaw({{"action", "updateFinalPopupCheck"}, {"ready", true}});
  h.runFrames(10);
  EXPECT_EQ(data().playerParty, party);
  EXPECT_TRUE(json::has(json::getObject(data().playerData, "misc"), "follower_id"));
  EXPECT_TRUE(h.console().contains("Unknown action: tradeDone"));
}

// ---- the chat ----

TEST_F(TradeConfirmation, EachWayOutOfTheChatKeyboardSendsItsMessageAndGivesTheKeysBack) {
  trade& open = startTrade();
  struct Case {
    const char* name;
    std::function<void(keyboard::Keyboard&)> leave;
    Json last;
    std::string bubble;
  };
  const std::vector<Case> cases = {
      {"a line",
       [](keyboard::Keyboard& k) { k.confirm("  Hi there "); },
       {{"text", "Hi there"}, {"chatSend", true}},
       "Hi there"},
      {"a blank line", [](keyboard::Keyboard& k) { k.confirm("   "); }, {{"stopTyping", true}}, ""},
      {"a cancel", [](keyboard::Keyboard& k) { k.cancel("later"); }, {{"stopTyping", true}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The bubble is emptied between the cases, or "Hi there" from the first would still stand
    // where the next two expect no text.
    open.chatBubbleLeft->hideBox();
    open.chatBubbleLeft->theText->setText("");
    release("c");
    keyboard::Keyboard* typing = keyboard::current();
    ASSERT_NE(typing, nullptr);
    EXPECT_TRUE(data().isTyping);
    EXPECT_TRUE(open.typingSpriteLeft->isVisible);
    EXPECT_EQ(typing->maxCharacters, 160);
    c.leave(*typing);
    h.step();
    EXPECT_FALSE(data().isTyping);
    EXPECT_FALSE(open.typingSpriteLeft->isVisible);
    EXPECT_EQ(bubbleText(open.chatBubbleLeft), c.bubble);
    // The common fields are followed by those of the case. A line is sent without its outer
    // blanks, and a line of blanks counts as no line and ends the typing.
    Json expected = {{"action", "uChat"}, {"space", "user"}, {"userId", 1001}, {"trade", true}};
    expected.update(c.last);
    EXPECT_EQ(sent("uChat").back(), expected);
  }
  // Three cases with two messages each: typing at the opening, and the text or stopTyping at the
  // end.
  EXPECT_EQ(sent("uChat").size(), 6u);
  release("escape");
  EXPECT_EQ(screen(), nullptr) << "Escape reaches the screen again";
  EXPECT_EQ(sent("stopTrade").size(), 1u);
}

TEST_F(TradeConfirmation, ACancelledTradeLineComesBackInTheWorldChatAndTheOtherWay) {
  trade& open = startTrade();
  // Unsent text is kept outside the single keyboard, so the test starts by clearing what may be
  // left there.
  keyboard::clearTextCache();
  tap(*open.chatButton->group);
  keyboard::current()->cancel("for the world");
  // The trade has to be over and the player released before the chat button of the HUD is used.
  // The text must survive the removal of the trade screen.
  open.quit();
  waitFor([&] { return released(); });
  tap(*shownHud()->chat->group);
  ASSERT_NE(keyboard::current(), nullptr);
  EXPECT_EQ(keyboard::current()->openingText(), "for the world");
  keyboard::current()->cancel("for the trade");
  trade& again = startTrade();
  tap(*again.chatButton->group);
  ASSERT_NE(keyboard::current(), nullptr);
  EXPECT_EQ(keyboard::current()->openingText(), "for the trade");
  keyboard::current()->cancel("");
}

TEST_F(TradeConfirmation, HerLinesAndTypingShowOverThePanelsAndBesideTheNames) {
  // With the third fetch held back, the screen exists but is not built, and her early line and
  // typing sign find nothing to be shown on.
  partner().withhold("getUntradeableData");
  requestTrade();
  waitFor([] { return screen() != nullptr; });
  partner().pushChat("too early");
  partner().pushTyping(true);
  h.runFrames(5);
  partner().release("getUntradeableData");
  pushRaw({{"action", "getUntradeableData"}, {"untradeableData", Json::object()}});
  waitFor(editing);
  trade& open = *screen();
  EXPECT_FALSE(open.typingSpriteRight()->isVisible) << "nothing shown before the build";
  EXPECT_EQ(bubbleText(open.chatBubbleRight), "");
  // The position is copied because the same sprite moves beside the popup as soon as the
  // confirmation opens.
  const platform::Point overPanel{open.typingSpriteRight()->x, open.typingSpriteRight()->y};
  EXPECT_EQ(overPanel.y, open.yPosition - 7);
  bothReady(open);
  partner().pushTyping(true);
  waitFor([&] { return open.typingSpriteRight()->isVisible; });
  EXPECT_EQ(open.typingSpriteRight()->y, popup()->group->y + 21);
  EXPECT_GT(open.typingSpriteRight()->x, popup()->group->x + trade_final_popup::width);
  // Her text is shown as she typed it. The tags must stay visible characters and not colour the
  // line.
  partner().pushChat("<span color={255,0,0}>red</span>");
  waitFor([&] { return !open.typingSpriteRight()->isVisible; });
  EXPECT_EQ(bubbleText(open.chatBubbleRight), "<span color={255,0,0}>red</span>");
  EXPECT_TRUE(open.chatBubbleRight->theText->literal);
  // The bubble keeps its distance to the right edge: on a display 480 wide its x is 480 - 169 =
  // 311.
  EXPECT_EQ(open.chatBubbleRight->group->x, data().displayWidth - 169);
  EXPECT_EQ(open.chatBubbleRight->group->y, data().displayHeight / 2);
  EXPECT_GT(open.chatBubbleRight->group->alpha, 0);
  const platform::Group& layers = *open.group.get();
  EXPECT_GT(layers.indexOf(*open.chatGroup.get()), layers.indexOf(*popup()->group.get()))
      << "the chat above the popup";
  // Both messages come right after each other, and the later one decides, so the sign ends hidden.
  partner().pushTyping(true);
  partner().pushTyping(false);
  h.runFrames(5);
  EXPECT_FALSE(open.typingSpriteRight()->isVisible);
}

}  // namespace
