// The trade screen on the real client against the test servers and the
// fixture partner: the three opening fetches, the sides found by opponent,
// the slot menus and what they open, READY, the pad, the keys, and closing
// from every state with the avatar given back.
#include "menu/trade/trade.h"

#include <gtest/gtest.h>

#include "menu/evo_detail/evo_detail.h"
#include "menu/inventory/inventory.h"
#include "menu/mon_detail/mon_detail.h"
#include "module/buyItemMenu.h"
#include "module/input/numPad.h"
#include "support/trade_world.h"

namespace {

using Side = trade_offers::Side;
using Kind = trade::MenuKind;
using support::TradeInWorld;

TEST_F(TradeInWorld, OpensAfterTheThreeFetchesWithThePlayerHeld) {
  const trade& open = startTrade();
  // The whole list is compared, which also proves that the party was asked for once and with no
  // further fields.
  EXPECT_EQ(sent("getUserParty"), std::vector<Json>({{{"action", "getUserParty"}}}));
  EXPECT_EQ(sent("getUserInventory"),
            std::vector<Json>({{{"action", "getUserInventory"}, {"space", "user"}, {"inMenu", true}}}));
  EXPECT_EQ(sent("getUntradeableData").size(), 1u);
  // The answer is kept on the screen with its nesting, and the limit for item 17 is read from the
  // permanent part.
  EXPECT_EQ(json::getInt(open.untradeableData["untradeableItemsPermanent"], "17"), 30);
  EXPECT_TRUE(player()->stop);
  EXPECT_TRUE(player()->inMenu);
  EXPECT_EQ(hudAlpha(), 0);
  EXPECT_EQ(open.panel(Side::own)->title->text, "Tester");
  EXPECT_EQ(open.panel(Side::partner)->title->text, "Alice");
  ASSERT_EQ(data().menus.size(), 1u);
  EXPECT_EQ(data().menus.front().get(), &open);
  // The egg row stays among the eggs, by its inventory id.
  EXPECT_TRUE(json::has(data().userEggInventory, "4"));
  EXPECT_FALSE(json::has(data().userInventory, "90"));
}

TEST_F(TradeInWorld, EachOfferGoesToItsSideByOpponentAndClearsBothReady) {
  trade& open = startTrade();
  // A message with one offer, in contrast to the pair. It does not say which side it means, so the
  // client has to find that from the offer itself.
  const auto single = [&](bool mine) {
    pushRaw({{"action", "insertTradeItem"},
             {"userTradesData", mine ? partner().ownOffer() : partner().partnerOffer()}});
  };
  struct Case {
    const char* name;
    std::function<void()> push;
    long long ownDcoin, herDcoin;
  };
  // A pair fills both sides whatever its order. A single offer changes its own side, and the other
  // keeps the 0 from the reset, although the fixture already holds a new amount for it.
  const std::vector<Case> cases = {
      {"pair, own first", [&] { partner().pushPair(true); }, 100, 1200},
      {"pair, hers first", [&] { partner().pushPair(false); }, 100, 1200},
      {"her single offer", [&] { single(false); }, 0, 1200},
      {"own single offer", [&] { single(true); }, 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both sides are brought back to 0 on the client first, so that an amount left from the case
    // before cannot pass for a new one.
    partner().ownOffer()["dcoin"] = 0;
    partner().setCurrencies(0, 0);
    partner().pushPair();
    h.runFrames(5);
    // These amounts exist just in the fixture until c.push() sends them.
    partner().ownOffer()["dcoin"] = 100;
    partner().setCurrencies(1200, 0);
    // Both READY states are set before the push, since their clearing is what the case checks. It
    // also serves as the sign that the offer has arrived.
    tap(*open.panel(Side::own)->acceptButton->group);
    partner().pushReady(true);
    ASSERT_TRUE(h.runUntil([&] { return !open.panel(Side::partner)->acceptButton->isGrayScale; }, 60));
    EXPECT_TRUE(open.panel(Side::own)->readySelected());
    c.push();
    ASSERT_TRUE(h.runUntil([&] { return !open.panel(Side::own)->readySelected(); }, 60));
    EXPECT_TRUE(open.panel(Side::partner)->acceptButton->isGrayScale);
    EXPECT_EQ(json::getInt(open.panel(Side::own)->offer, "dcoin"), c.ownDcoin);
    EXPECT_EQ(json::getInt(open.panel(Side::partner)->offer, "dcoin"), c.herDcoin);
  }
  tap(*open.panel(Side::partner)->acceptButton->group);  // hers only shows her state
  const std::vector<Json> ready = sent("tradeReady");
  // One message for the own tap of each case. Neither the clearing by an offer nor the tap on her
  // button adds another.
  ASSERT_EQ(ready.size(), cases.size());
  EXPECT_EQ(ready.front(), (Json{{"action", "tradeReady"}, {"space", "user"}, {"ready", true}}));
}

TEST_F(TradeInWorld, ThousandsAreGroupedByTheLanguage) {
  trade& open = startTrade();
  // The language changes while the screen is open and has to count at the next offer. The angle
  // brackets belong to the markup around the number, so the match covers all of it: 1200 becomes
  // 1,200 or 1.200, and 999 stays without a separator.
  for (const auto& [language, shown] : {std::pair{"EN-US", ">1,200<"}, std::pair{"DE", ">1.200<"}}) {
    data().playerData["preferences"]["user_language"] = language;
    partner().setCurrencies(1200, 999);
    partner().pushHerOffer();
    h.runFrames(5);
    EXPECT_NE(open.panel(Side::partner)->dcoinText->text.find(shown), std::string::npos) << language;
    EXPECT_NE(open.panel(Side::partner)->roduvText->text.find(">999<"), std::string::npos) << language;
  }
}

TEST_F(TradeInWorld, StopTradeDuringLoadingLeavesOnlyTheLateParty) {
  // The empty handler leaves the first fetch without an answer. The inventory is asked for after
  // the party has come, so that request is never sent, as checked below.
  game().on("getUserParty", [](support::Peer&, const Json&) {});
  requestTrade();
  ASSERT_TRUE(h.runUntil([] { return screen() != nullptr; }, 300));
  partner().pushPair();  // not shown: nothing is built yet
  h.runFrames(5);
  EXPECT_EQ(screen()->parts[0], nullptr);
  partner().pushStop();
  ASSERT_TRUE(h.runUntil([] { return data().tradeMenu == nullptr; }, 60));
  EXPECT_TRUE(released());
  const Json inventoryBefore = data().userInventory;
  Json party = h.servers().party();
  // Cut down to one evo, the late party differs from the one the player has and can be recognised
  // by its size.
  party.erase(party.begin() + 1, party.end());
  // The three late answers fare differently: the party is taken over even without a trade, the
  // inventory stays as it was, and the untradeable data has no handler any more.
  pushRaw({{"action", "getUserParty"}, {"result", party}});
  pushRaw({{"action", "getUserInventory"}, {"result", Json::array()}});
  pushRaw({{"action", "getUntradeableData"}, {"untradeableData", Json::object()}});
  h.runFrames(10);
  EXPECT_EQ(data().playerParty.size(), 1u);
  EXPECT_EQ(data().userInventory, inventoryBefore);
  EXPECT_TRUE(sent("getUserInventory").empty());
  EXPECT_TRUE(data().menus.empty());
  EXPECT_TRUE(h.console().contains("Unknown action: getUntradeableData"));
}

TEST_F(TradeInWorld, AWithheldFetchGivesTheTradeUpAfterFifteenSeconds) {
  partner().withhold("getUntradeableData");
  requestTrade();
  ASSERT_TRUE(h.runUntil([] { return screen() != nullptr; }, 300));
  // Stops about a second before the limit, at 60 frames a second: 15000 ms give 15 * 60 - 60 = 840
  // frames, after which the screen must still be there. The next wait of up to 120 frames then
  // spans the limit itself.
  h.runFrames(static_cast<int>(trade::loadingWaitMs / 1000 * 60) - 60);
  EXPECT_NE(screen(), nullptr);
  ASSERT_TRUE(h.runUntil([] { return screen() == nullptr; }, 120));
  EXPECT_EQ(sent("stopTrade").size(), 1u);
  EXPECT_TRUE(released());
  EXPECT_EQ(uTurnsOutOfMenu(), 1u);
}

TEST_F(TradeInWorld, EscapeAndQuitSendStopTradeAndGiveTheAvatarBackOnce) {
  // Both ways run in one world, so the second pass also shows that a trade can be opened again
  // after a close. One stopTrade and one turn per pass make two of each.
  for (const bool byKey : {true, false}) {
    SCOPED_TRACE(byKey ? "Escape" : "quit button");
    trade& open = startTrade();
    if (byKey)
      release("escape");
    else
      tap(*open.quitButton->group);
    ASSERT_TRUE(h.runUntil([] { return screen() == nullptr; }, 30));
    EXPECT_TRUE(released());
    EXPECT_TRUE(data().menus.empty());
  }
  EXPECT_EQ(sent("stopTrade").size(), 2u);
  EXPECT_EQ(uTurnsOutOfMenu(), 2u);
}

TEST_F(TradeInWorld, EscapeWithAChildOpenClosesOnlyThatChild) {
  trade& open = startTrade();
  // The item view needs something to look at, so her slot 1 is filled before the cases run.
  partner().setSlot(1, support::itemSlot(1, 2));
  partner().pushHerOffer();
  waitFor([&] { return slotType(open, Side::partner, 1) == "item"; });
  struct Case {
    const char* name;
    std::function<void()> openChild;
    std::function<bool()> childOpen;
  };
  // Three kinds of child: the pad comes straight from a button, while the bag and the item view
  // come through a slot menu, whose touch blocker must be gone as well.
  const std::vector<Case> cases = {
      {"the pad", [&] { tap(*open.panel(Side::own)->dcoinPlus->group); },
       [] { return shown<numPad>() != nullptr; }},
      {"the bag",
       [&] {
         tapSlot(open, Side::own, 3);
         tap(*open.panel(Side::own)->overlayButtons[0]->group);
       },
       [] { return shown<inventory>() != nullptr; }},
      {"the item view",
       [&] {
         tapSlot(open, Side::partner, 1);
         tap(*open.panel(Side::partner)->overlayButtons[0]->group);
       },
       [] { return shown<buyItemMenu>() != nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.openChild();
    ASSERT_TRUE(h.runUntil(c.childOpen, 60));
    release("escape");
    ASSERT_TRUE(h.runUntil([&] { return !c.childOpen(); }, 60));
    EXPECT_EQ(screen(), &open);
    EXPECT_TRUE(open.onTop());
    EXPECT_EQ(open.panel(Side::own)->overlayTouchBlocker, nullptr);
    EXPECT_EQ(open.panel(Side::partner)->overlayTouchBlocker, nullptr);
  }
  // Had a single Escape gone through to the trade screen, it would have sent a stopTrade.
  EXPECT_TRUE(sent("stopTrade").empty());
}

TEST_F(TradeInWorld, SlotMenusByPanelAndContent) {
  trade& open = startTrade();
  partner().setSlot(2, support::itemSlot(1, 2));
  partner().pushHerOffer();
  // The own slot is filled over the server, as the later DEL needs an offer that the server knows
  // too.
  client::send({{"action", "insertTradeItem"},
                {"space", "user"},
                {"itemType", "item"},
                {"itemId", 1},
                {"quantity", 1},
                {"box", 2}});
  waitFor(
      [&] { return slotType(open, Side::own, 2) == "item" && slotType(open, Side::partner, 2) == "item"; });
  struct Case {
    Side side;
    int slot;
    size_t buttons;
  };
  // The number of buttons depends on the side and the content: an empty own slot has 3, a filled
  // one 2, her filled slot 1, and her empty slot opens no menu and so no touch blocker.
  for (const Case c :
       {Case{Side::own, 1, 3}, Case{Side::own, 2, 2}, Case{Side::partner, 2, 1}, Case{Side::partner, 1, 0}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.side)) + " slot " + std::to_string(c.slot));
    tapSlot(open, c.side, c.slot);
    EXPECT_EQ(menuButtons(open, c.side), c.buttons);
    EXPECT_EQ(open.panel(c.side)->overlayTouchBlocker != nullptr, c.buttons > 0);
    // A tap beside the menu lands on the blocker and closes the menu, which leaves the panel free
    // for the next case.
    if (c.buttons > 0) tap(*open.panel(c.side)->overlayTouchBlocker->group);
    EXPECT_EQ(open.panel(c.side)->overlayTouchBlocker, nullptr);
  }
  // DEL on an item slot names it "evo", as the server reads it; the echo empties it.
  tapSlot(open, Side::own, 2);
  tap(*open.panel(Side::own)->overlayButtons[1]->group);
  EXPECT_EQ(sent("removeTradeItem"),
            std::vector<Json>(
                {{{"action", "removeTradeItem"}, {"space", "user"}, {"itemType", "evo"}, {"box", 2}}}));
  waitFor([&] { return slotType(open, Side::own, 2).empty(); });
}

TEST_F(TradeInWorld, HerSingleOfferEmptyingAViewedSlotClosesItsViewAndAPairClosesNone) {
  trade& open = startTrade();
  partner().setSlot(3, support::itemSlot(1, 2));
  partner().pushHerOffer();
  waitFor([&] { return slotType(open, Side::partner, 3) == "item"; });
  // Shared by both halves of the test. A failed ASSERT in here leaves just the lambda, not the
  // test.
  const auto openView = [&] {
    tapSlot(open, Side::partner, 3);
    tap(*open.panel(Side::partner)->overlayButtons[0]->group);
    ASSERT_NE(shown<buyItemMenu>(), nullptr);
    EXPECT_EQ(shown<buyItemMenu>()->boxNum, 3);
  };
  openView();
  // The same emptied slot is sent twice, first within a pair and then as a single offer. The kind
  // of message is thus the sole difference between a view that stays and one that closes.
  partner().setSlot(3, Json::object());
  partner().pushPair();
  h.runFrames(10);
  EXPECT_NE(shown<buyItemMenu>(), nullptr) << "a pair closes no view";
  // The view is closed by hand and the slot filled again, so the second half starts from the same
  // state as the first.
  shown<buyItemMenu>()->remove();
  partner().setSlot(3, support::itemSlot(1, 2));
  partner().pushHerOffer();
  waitFor([&] { return slotType(open, Side::partner, 3) == "item"; });
  openView();
  partner().setSlot(3, Json::object());
  partner().pushHerOffer();
  waitFor([] { return shown<buyItemMenu>() == nullptr; });
  EXPECT_EQ(open.panel(Side::partner)->overlayTouchBlocker, nullptr);
  // VIEW on a slot emptied meanwhile opens nothing.
  partner().setSlot(4, support::itemSlot(1, 1));
  partner().pushHerOffer();
  waitFor([&] { return slotType(open, Side::partner, 4) == "item"; });
  tapSlot(open, Side::partner, 4);
  // The client's copy of the offer is emptied directly, at place 3 for slot 4. A push would redraw
  // the panel, but here the menu has to stay open with its VIEW button.
  open.panel(Side::partner)->offer["items"][3] = Json::object();
  tap(*open.panel(Side::partner)->overlayButtons[0]->group);
  EXPECT_EQ(shown<buyItemMenu>(), nullptr);
}

TEST_F(TradeInWorld, AnOfferedEvoIsViewedAtFullHealthAndEnergy) {
  trade& open = startTrade();
  // The evo comes with 3 of 40 health and no energy value. The view must show 40 and 100, so
  // neither can simply be passed through from the offer.
  const Json evo = {{"unique_id", 9001}, {"evo_id", 3}, {"variant", 301}, {"hp", 40}, {"hp_left", 3}};
  partner().setSlot(1, support::evoSlot(evo));
  partner().pushHerOffer();
  waitFor([&] { return slotType(open, Side::partner, 1) == "evo"; });
  tapSlot(open, Side::partner, 1);
  tap(*open.panel(Side::partner)->overlayButtons[0]->group);
  const evo_detail* view = shown<evo_detail>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->evoData["hp_left"], 40);
  EXPECT_EQ(view->evoData["enLeft"], 100);
  EXPECT_EQ(view->boxNum, 1);
  EXPECT_FALSE(open.onTop());
}

TEST_F(TradeInWorld, IdsThatAreNoNamesDrawNoPictureButKeepTheLabel) {
  trade& open = startTrade();
  // Ids with slashes in them are not usable as picture names. The slot still counts as filled, and
  // the quantity label is drawn without the picture.
  partner().setSlot(1, {{"itemType", "item"}, {"itemId", "../../secret"}, {"quantity", 4}});
  partner().setSlot(2, support::evoSlot({{"unique_id", 1}, {"evo_id", "../x"}, {"variant", "/etc/x"}}));
  partner().pushHerOffer();
  waitFor([&] { return slotType(open, Side::partner, 2) == "evo"; });
  ASSERT_NE(open.panel(Side::partner)->quantityTexts[0], nullptr);
  EXPECT_NE(open.panel(Side::partner)->quantityTexts[0]->text.find("x4"), std::string::npos);
  // The exact count matters: the id is reported once and does not turn up a second time through an
  // attempt to load it.
  EXPECT_EQ(h.console().count("../../secret"), 1u) << "one line, no picture";
  EXPECT_TRUE(h.console().contains("An offered evo without a sprite in slot 2"));
}

TEST_F(TradeInWorld, AnItemAnEvoAndFiveHundredDArozGoInThroughThePickersAndThePad) {
  trade& open = startTrade();
  tapSlot(open, Side::own, 1);
  tap(*open.panel(Side::own)->overlayButtons[0]->group);  // ITEM
  ASSERT_NE(shown<inventory>(), nullptr);
  EXPECT_FALSE(open.onTop()) << "hidden behind the bag";
  // Item 1, two of them. The slot number is not given here but comes from the menu that opened the
  // bag, as box 1 in the message shows.
  shown<inventory>()->selectItem(1, 2);
  // The slot fills when the server's answer arrives, and by then the bag has closed and the trade
  // screen is on top again.
  waitFor([&] { return slotType(open, Side::own, 1) == "item"; });
  EXPECT_TRUE(open.onTop());
  tapSlot(open, Side::own, 2);
  tap(*open.panel(Side::own)->overlayButtons[1]->group);  // EVO
  // The evo picker is a module of its own and not found through shown(), so it is asked directly
  // whether it is open.
  ASSERT_TRUE(mon_detail::module().isOpen());
  ASSERT_NE(mon_detail::module().tradeButton, nullptr);
  tap(*mon_detail::module().tradeButton->group);  // SELECT on party evo 1
  waitFor([&] { return slotType(open, Side::own, 2) == "evo"; });
  EXPECT_FALSE(mon_detail::module().isOpen());
  tap(*open.panel(Side::own)->dcoinPlus->group);
  numPad* pad = shown<numPad>();
  ASSERT_NE(pad, nullptr);
  // The digits are entered one by one and add up to the number 500, which is sent on Enter and not
  // before.
  for (const int digit : {5, 0, 0}) pad->digit(digit);
  tap(*pad->enterButton->group);
  waitFor([&] { return json::getInt(open.panel(Side::own)->offer, "dcoin") == 500; });
  const std::vector<Json> inserts = sent("insertTradeItem");
  ASSERT_EQ(inserts.size(), 3u);
  EXPECT_EQ(inserts[0], (Json{{"action", "insertTradeItem"},
                              {"space", "user"},
                              {"itemType", "item"},
                              {"itemId", 1},
                              {"quantity", 2},
                              {"box", 1}}));
  // An evo is named by its uniqueId and has no quantity, unlike the item above.
  EXPECT_EQ(inserts[1], (Json{{"action", "insertTradeItem"},
                              {"space", "user"},
                              {"itemType", "evo"},
                              {"uniqueId", 1},
                              {"box", 2}}));
  // A currency travels as an item with a currency name in place of itemId and without a box, since
  // it takes up no slot.
  EXPECT_EQ(inserts[2], (Json{{"action", "insertTradeItem"},
                              {"space", "user"},
                              {"itemType", "item"},
                              {"currency", "dcoin"},
                              {"quantity", 500}}));
  EXPECT_NE(open.panel(Side::own)->dcoinText->text.find(">500<"), std::string::npos);
}

TEST_F(TradeInWorld, ZeroFromThePadTakesTheCurrencyOut) {
  trade& open = startTrade();
  tap(*open.panel(Side::own)->dcoinPlus->group);
  numPad* pad = shown<numPad>();
  ASSERT_NE(pad, nullptr);
  // Zero is a real entry and has to be sent. The quantity replaces the amount on offer, so 0 is
  // the way to take a currency out again.
  pad->digit(0);
  tap(*pad->enterButton->group);
  const std::vector<Json> inserts = sent("insertTradeItem");
  ASSERT_EQ(inserts.size(), 1u);
  EXPECT_EQ(inserts[0]["currency"], "dcoin");
  EXPECT_EQ(inserts[0]["quantity"], 0);
}

TEST_F(TradeInWorld, LateAndDoubleRemovesChangeNothing) {
  trade& open = startTrade();
  // Keeps the screen alive after its removal, so that the second remove() and the checks on its
  // parts still have an object to work on.
  const std::shared_ptr<Menu> keep = data().tradeMenu;
  open.remove();
  open.remove();
  // The second remove() must not tell the server again that the player has left the menu.
  EXPECT_EQ(uTurnsOutOfMenu(), 1u);
  partner().setCurrencies(1200, 0);
  // After the removal her messages meet no handler. They end as unknown actions in the console,
  // and the parts of the screen are not built again.
  partner().pushHerOffer();
  partner().pushReady(true);
  h.runFrames(10);
  EXPECT_EQ(open.parts[1], nullptr);
  EXPECT_TRUE(h.console().contains("Unknown action: insertTradeItem"));
  EXPECT_TRUE(h.console().contains("Unknown action: tradeButton"));
}

}  // namespace
