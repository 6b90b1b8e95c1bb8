// The tablet on the real client against the test servers: the world keys
// open it after the inventory, its shortcut keys open each app once per
// release and rest while an app or the exit dialog is open, the clock and
// the balances follow the server, and a reply that never comes gives the
// tablet back.
#include <gtest/gtest.h>

#include "menu/id/id.h"
#include "menu/inventory/inventory.h"
#include "menu/mon_detail/mon_detail.h"
#include "menu/pedia/pedia.h"
#include "menu/vezuzera/vezuzera.h"
#include "module/hooks.h"
#include "support/script_world.h"
#include "support/tablet_fixture.h"

namespace {

using platform::KeyPhase;

// Drives the tablet mostly by keys and checks two things side by side: which screen is open, and
// how many requests the server received. The counts show a key that acted twice, or one that acted
// while it should rest, even when the screen looks right.
class TabletInWorld : public support::ScriptWorld {
 protected:
  explicit TabletInWorld(support::World world = support::World::standard()) : ScriptWorld(std::move(world)) {}
  // Each phase gets a frame of its own, so that the client sees a press followed by a release and
  // not both at once.
  void release(const std::string& key) {
    platform::runtime().input().key({.phase = KeyPhase::Down, .keyName = key});
    h.step();
    platform::runtime().input().key({.phase = KeyPhase::Up, .keyName = key});
    h.step();
  }
  // Null covers a missing HUD, a HUD without a tablet and a closed tablet alike, so the tests can
  // take null to mean closed.
  static vezuzera* tablet() {
    const hud* shown = shownHud();
    auto* own = shown != nullptr ? dynamic_cast<vezuzera*>(shown->vezuzera.get()) : nullptr;
    return own != nullptr && own->isOpen() ? own : nullptr;
  }
  // The world's E opens the tablet once the inventory has come.
  vezuzera& openTablet() {
    release("e");
    EXPECT_TRUE(h.runUntil([] { return tablet() != nullptr; }, 300));
    return *tablet();
  }
  // Gives the first menu of that type, or null; finding out whether there are two takes a count
  // over the whole list.
  template <class Screen>
  static Screen* shown() {
    for (const auto& menu : data().menus)
      if (auto* screen = dynamic_cast<Screen*>(menu.get())) return screen;
    return nullptr;
  }
  // An open tablet can be hidden behind its app, so being back needs both: the tablet still open
  // and visible again.
  bool backShown() {
    return h.runUntil([] { return tablet() != nullptr && tablet()->isShown(); }, 300);
  }
  size_t sentCount(std::string_view action) { return sent(action).size(); }
};

TEST_F(TabletInWorld, EOpensTheEvoScreenAndEscapeGoesBackStepByStep) {
  vezuzera& own = openTablet();
  EXPECT_EQ(sentCount("getUserInventory"), 1u);
  EXPECT_TRUE(own.isShown());
  // The same key now belongs to the tablet, which opens its evo screen instead of a second tablet.
  release("e");
  ASSERT_TRUE(h.runUntil([] { return mon_detail::module().isOpen(); }, 300));
  EXPECT_FALSE(own.isShown());
  release("p");  // the tablet's keys rest while its app is open
  h.runFrames(10);
  // The one request came from opening the evo screen; a P that got through would have made it two.
  EXPECT_EQ(sentCount("getUserParty"), 1u);
  release("escape");
  ASSERT_TRUE(backShown());
  EXPECT_FALSE(mon_detail::module().isOpen());
  // Going from an app back to the tablet is not leaving the menu. The server is told only when the
  // tablet itself closes.
  EXPECT_EQ(sentCount("userBackFromMenu"), 0u);
  release("escape");
  EXPECT_EQ(tablet(), nullptr);
  EXPECT_EQ(sentCount("userBackFromMenu"), 1u);
  EXPECT_EQ(hudAlpha(), 1);
}

TEST_F(TabletInWorld, StyleBagAndIdGiveTheKeysBackOnceEachTime) {
  // Calls back before it has returned, and returns no menu, so the tablet must cope with getting
  // its keys back while it is still opening the app.
  hooks::slots().tabletApps.customization = [](Menu&, std::function<void()> onRemoveCallback) {
    onRemoveCallback();  // a wardrobe that closes at once
    return std::shared_ptr<Menu>();
  };
  openTablet();
  // Repeating the round brings out keys that are handed back twice: each extra listener would add
  // a request on the next release.
  for (int round = 0; round < 3; ++round) {
    release("s");
    ASSERT_TRUE(backShown());
    release("b");
    ASSERT_TRUE(h.runUntil([] { return shown<inventory>() != nullptr; }, 300));
    release("escape");
    ASSERT_TRUE(backShown());
    release("i");
    ASSERT_TRUE(h.runUntil([] { return shown<id>() != nullptr; }, 300));
    EXPECT_TRUE(shown<id>()->openedFromVezuzera);
    release("escape");
    ASSERT_TRUE(backShown());
  }
  release("i");
  ASSERT_TRUE(h.runUntil([] { return shown<id>() != nullptr; }, 300));
  h.runFrames(10);
  // Three rounds and the release just above make four.
  EXPECT_EQ(sentCount("getIdData"), 4u) << "one request per release";
  size_t cards = 0;
  for (const auto& menu : data().menus) cards += dynamic_cast<id*>(menu.get()) != nullptr;
  EXPECT_EQ(cards, 1u);
  // The hook table is shared beyond this test, so the wardrobe set above has to be taken out
  // again.
  hooks::slots().tabletApps = {};
}

TEST_F(TabletInWorld, AWithheldIdReplyGivesTheTabletBackAndALateOneOpensNothing) {
  // Takes the request and sends nothing back, so only the tablet's own time limit can end the
  // wait.
  game().on("getIdData", [](support::Peer&, const Json&) {});
  vezuzera& own = openTablet();
  release("i");
  h.runFrames(60);
  EXPECT_FALSE(own.isShown());
  // Turns the limit into frames at 60 a second: a limit of 10000 ms would be 600 frames. The 60
  // frames already run come on top, so the total ends past the limit.
  h.runFrames(static_cast<int>(vezuzera::replyWaitMs / 1000 * 60));
  EXPECT_TRUE(own.isShown());
  // By now the tablet has given up on this request, so the reply must not open a card over it.
  pushRaw({{"action", "getIdData"}, {"result", {{"user_id", 1001}, {"user_name", "Me"}}}});
  h.runFrames(10);
  EXPECT_EQ(shown<id>(), nullptr);
  release("escape");
  EXPECT_EQ(tablet(), nullptr) << "the keys are back";
}

TEST_F(TabletInWorld, TheExitDialogTakesTheKeysWhileItIsOpen) {
  vezuzera& own = openTablet();
  ASSERT_NE(own.exitButton, nullptr) << "a desktop";
  tap(*own.exitButton->group);
  ASSERT_NE(own.exitDialog.lock(), nullptr);
  // With the dialog open, E must not reach the tablet and ask for the party.
  release("e");
  h.runFrames(10);
  EXPECT_EQ(sentCount("getUserParty"), 0u);
  release("escape");
  // The dialog is held weakly, so either outcome counts as closed: the object is gone, or it is
  // still there but no longer open.
  EXPECT_FALSE(own.exitDialog.lock() && own.exitDialog.lock()->isOpen());
  EXPECT_EQ(tablet(), &own) << "one Escape closes only the dialog";
  EXPECT_TRUE(own.isShown());
  EXPECT_FALSE(platform::runtime().quitRequested());
}

TEST_F(TabletInWorld, TheClockBlinksWithTheKeepAliveAndTheBalancesFollowTheInventory) {
  vezuzera& own = openTablet();
  Data& d = data();
  d.currentTime["hours"] = 8;
  // The hours are a number and the minutes are text with their leading zero; the display has to
  // join the two kinds as they are.
  d.currentTime["minutes"] = "05";
  d.secSwitch = false;
  own.updateTime();
  EXPECT_EQ(own.timeDisplay->text, "8:05");
  d.secSwitch = true;
  own.updateTime();
  EXPECT_EQ(own.timeDisplay->text, "8 05");
  // The switch was last set to the blank by hand, so a colon can only come back through the
  // server's keep-alive.
  ASSERT_TRUE(h.runUntil([&] { return own.timeDisplay->text.find(':') != std::string::npos; }, 130))
      << "a keep-alive answer flips the separator";

  // An empty second balance means that the inventory has no such entry at all, which must show as
  // "0".
  struct Case {
    const char* language;
    long long dAroz;
    std::optional<long long> roduv;
    const char* shownDAroz;
    const char* shownRoduv;
  };
  // 999 is the last amount without a separator, 1000 the first with one, and 1000000 needs two.
  // German groups with a point instead of a comma.
  for (const Case& c : {Case{"EN-US", 999, 5, "999", "5"}, Case{"EN-US", 1000, 1000000, "1,000", "1,000,000"},
                        Case{"DE", 1000, std::nullopt, "1.000", "0"}}) {
    d.playerData["preferences"]["user_language"] = c.language;
    // Replaces the whole inventory, so the second balance of an earlier case cannot linger in the
    // one that leaves it out.
    d.userInventory = {{"16", {{"quantity", c.dAroz}}}};
    if (c.roduv) d.userInventory["17"] = {{"quantity", *c.roduv}};
    own.updateMoney();
    EXPECT_EQ(own.moneyText1->text, c.shownDAroz) << c.language;
    EXPECT_EQ(own.moneyText2->text, c.shownRoduv) << c.language;
  }
  release("escape");
  // Updates that arrive after closing must find no texts to write to and do nothing.
  own.updateMoney();
  own.updateTime();
  EXPECT_EQ(own.timeDisplay, nullptr);
  own.remove();
  EXPECT_EQ(sentCount("userBackFromMenu"), 1u) << "a second remove does nothing";
}

class TabletWithBalances : public TabletInWorld {
 protected:
  TabletWithBalances() : TabletInWorld(richWorld()) {}
  // Static, since the world has to be finished before the base fixture is built from it.
  static support::World richWorld() {
    support::World world = support::World::standard();
    return support::withAllNotifications(support::withTabletBalances(world));
  }
};

TEST_F(TabletWithBalances, TheServedBalancesShowGroupedAndTheBadgesCountTheirTypes) {
  const vezuzera& own = openTablet();
  EXPECT_EQ(own.moneyText1->text, "1,500");
  EXPECT_EQ(own.moneyText2->text, "80");
  ASSERT_EQ(own.badges.size(), 3u);
  // EVO: the party's four readiness notifications and one more; JOBS: a quest and a daily job; CHAT: a
  // contact.
  for (const auto& [index, count] : {std::pair{0, "5"}, std::pair{1, "2"}, std::pair{2, "1"}}) {
    const auto& badge = *own.badges[static_cast<size_t>(index)];
    ASSERT_NE(badge.countDisplay, nullptr) << index;
    EXPECT_EQ(badge.countDisplay->text, count) << index;
  }
}

TEST_F(TabletInWorld, PreventTouchSwallowsEveryTouchWhileTheKeysAct) {
  hud::callTablet(true);
  ASSERT_TRUE(h.runUntil([] { return tablet() != nullptr; }, 300));
  // Neither a touch near the screen's edge nor a tap on the pedia's button may get through. The P
  // below then opens the pedia, which shows that only touches are held off.
  touch(platform::TouchPhase::Began, {4, 200});
  touch(platform::TouchPhase::Ended, {4, 200});
  tap(*tablet()->dexButtonGroup());
  h.runFrames(10);
  EXPECT_NE(tablet(), nullptr);
  EXPECT_EQ(sentCount("getUserParty"), 0u);
  release("p");
  ASSERT_TRUE(h.runUntil([] { return pedia::current() != nullptr; }, 300));
}

TEST_F(TabletInWorld, TheTabletGuidePressesThePediaAtTwoSecondsAndEachStepAnswersOnceBuilt) {
  const support::ScriptServer& script = h.servers().scripts();
  const auto answered = [&](size_t steps) {
    // The step count is captured by value because the returned check outlives this call; the
    // script server lives as long as the test.
    return [&script, steps] { return script.answers().size() == steps; };
  };
  talkTo(support::tabletGuide);
  ASSERT_TRUE(h.runUntil(answered(1), 300)) << "answered once the tablet is built";
  ASSERT_NE(tablet(), nullptr);
  EXPECT_EQ(sentCount("getUserParty"), 0u);
  ASSERT_TRUE(h.runUntil([&] { return script.pushed().size() == 2; }, 60));
  h.step();  // the pedia step reaches the client
  // Taken after the frame that delivers the pedia step, so the two seconds are measured from the
  // client's start and not from the server's push.
  const double blinkStart = platform::runtime().clock().now();
  ASSERT_TRUE(h.runUntil([&] { return sentCount("getUserParty") == 1; }, 200));
  // Three frames of tolerance cover the time the request takes to reach the server and be noticed.
  EXPECT_NEAR(platform::runtime().clock().now() - blinkStart, 2000, 3 * platform::Clock::frameMs)
      << "pressed at the fifth blink";
  ASSERT_TRUE(h.runUntil([] { return pedia::current() != nullptr && pedia::current()->touchCover; }, 300));
  // The pedia is already there but still covered against touches, and its step must not have been
  // answered yet.
  EXPECT_EQ(script.answers().size(), 1u) << "answered once the pedia is built, not before";
  ASSERT_TRUE(h.runUntil(answered(4), 300)) << "the pedia, then the tablet closed";
  EXPECT_EQ(pedia::current(), nullptr);
  EXPECT_EQ(tablet(), nullptr);
  EXPECT_EQ(sentCount("userBackFromMenu"), 1u);
}

}  // namespace
