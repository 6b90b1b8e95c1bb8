// The HUD's parts, fade, tablet, chat and removal.
#include <gtest/gtest.h>

#include "module/hooks.h"
#include "module/input/keyboard/keyboard.h"
#include "scene/world/hud/hud_fixture.h"

namespace {

// The tablet menu as the tablet issue will make it: it lists nothing and
// closes when a test says so.
class StandInTablet : public Menu {
 public:
  // Takes the options by value and moves them in, so the tablet owns the close callback that
  // remove() will run.
  explicit StandInTablet(TabletOptions options) : options(std::move(options)) {}
  void remove() override {
    // The callback may be empty, and calling an empty std::function would throw, so it is checked
    // first.
    if (options.onRemoveCallback) options.onRemoveCallback();
  }
  TabletOptions options;
};

class HudParts : public HudTest {
 protected:
  // Runs the fixture's received() first and drops its result, then hands back the server's own
  // list for that action, so tests can read the message fields as well as count them.
  std::vector<Json> sent(std::string_view action) {
    received(action);
    return server->received(action);
  }
};

}  // namespace

TEST_F(HudParts, TheTabletShowsTheRechargeCountWithinItsThreeFrames) {
  // A null count and 0 both give frame 1; above that the frame equals the count until it stops at
  // 3, so 7 recharges still give frame 3.
  for (const auto& [recharges, frame] :
       std::vector<std::pair<Json, int>>{{Json(), 1}, {0, 1}, {2, 2}, {3, 3}, {7, 3}}) {
    d.playerData["misc"]["recharges"] = recharges;
    made->updateRechargeDisplay();
    EXPECT_EQ(made->tabletButton->imageBackSprite->sheetFrame(), frame) << recharges;
  }
}

TEST_F(HudParts, AFadeInHidesTheSummonBoxInTheTutorialJobAndTheChatWhenOnlineIsOff) {
  // Job 1 in state 106 and not done is what hides the summon box; setting done to true below is
  // enough to bring it back.
  d.playerData["jobs"] = Json::array({{{"quest_id", 1}, {"state_id", 106}, {"done", false}}});
  d.playerData["misc"]["online_off"] = true;
  made->fade("out");
  EXPECT_EQ(made->group->alpha, 0);
  EXPECT_EQ(summon->calls.back(), "fade out");
  // Each fade in reads the player data afresh, so the box and the chat follow whatever the data
  // says at that moment, not what it said when the HUD was made.
  made->fade("in");
  EXPECT_FALSE(summon->group()->isVisible);
  EXPECT_FALSE(made->chat->group->isVisible);
  EXPECT_FALSE(made->emojiBlock->group->isVisible);
  d.playerData["jobs"][0]["done"] = true;
  d.playerData["misc"]["online_off"] = false;
  made->fade("in");
  EXPECT_TRUE(summon->group()->isVisible);
  EXPECT_TRUE(made->chat->group->isVisible);
}

TEST_F(HudParts, AFadeInAfterADuelAsksForThePartyOnce) {
  // The reply has to be registered before the fade, because the request goes out during the fade
  // in and its answer fills playerParty.
  server->on("getUserParty", [](support::Peer& peer, const Json&) {
    peer.send({{"action", "getUserParty"}, {"result", Json::array({{{"unique_id", 9}}})}});
  });
  d.refreshPartyOnHudFadeIn = true;
  made->fade("out");
  made->fade("in");
  // The first fade in uses up refreshPartyOnHudFadeIn, so this second one sends no request and the
  // count stays at 1.
  made->fade("in");
  EXPECT_EQ(sent("getUserParty").size(), 1u);
  EXPECT_EQ(d.playerParty.size(), 1u);
  EXPECT_EQ(summon->calls.back(), "updateIcon");
}

TEST_F(HudParts, WithoutATabletMenuTheTabletKeysOnlySaySo) {
  // With no tablet to open, the key must leave nothing half done: the HUD stays at alpha 1 and the
  // player is not marked as in a menu.
  EXPECT_FALSE(up("m"));
  EXPECT_EQ(made->group->alpha, 1);
  EXPECT_FALSE(player().inMenu);
  EXPECT_EQ(console.lines().back(), "callTablet: the tablet menu is not available");
}

TEST_F(HudParts, TheTabletPosesThePlayerAsksForTheInventoryAndItsCloseBringsTheHudBack) {
  server->on("getUserInventory", [](support::Peer& peer, const Json&) {
    peer.send({{"action", "getUserInventory"}, {"result", Json::array({{{"item_id", 1}, {"quantity", 3}}})}});
  });
  std::shared_ptr<StandInTablet> tablet;
  // The slot keeps a second reference to the tablet and the options the HUD passed in, so the test
  // can inspect them and later close it by hand.
  hudSlots().openTablet = [&](TabletOptions options) {
    tablet = std::make_shared<StandInTablet>(std::move(options));
    return tablet;
  };
  int called = 0;
  hud::callTablet(true, [&] { ++called; });
  EXPECT_EQ(made->group->alpha, 0) << "out at once";
  EXPECT_TRUE(player().inMenu);
  EXPECT_EQ(player().body->sequence(), "6");
  const auto asked = sent("getUserInventory");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]["inMenu"], true);
  ASSERT_NE(tablet, nullptr);
  EXPECT_TRUE(tablet->options.preventTouch);
  EXPECT_EQ(called, 1);
  // The inventory is keyed by item_id as text, so the reply's number 1 is found under "1".
  EXPECT_TRUE(d.userInventory.contains("1"));
  // Closing runs the HUD's own onRemoveCallback, which frees the player, restores the HUD and
  // tells the server; the pose goes from "6" to "5-2".
  tablet->remove();
  EXPECT_FALSE(player().inMenu);
  EXPECT_EQ(player().body->sequence(), "5-2");
  EXPECT_EQ(made->group->alpha, 1);
  const auto back = sent("userBackFromMenu");
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0]["userId"], player().userId);
}

TEST_F(HudParts, AnEmptyChatLineSendsOnlyTheStopOfTyping) {
  EXPECT_FALSE(up("c"));
  EXPECT_TRUE(d.isTyping);
  ASSERT_NE(keyboard::current(), nullptr);
  EXPECT_TRUE(down("a")) << "the keyboard's keys pass the HUD";
  keyboard::current()->confirm("");
  EXPECT_FALSE(d.isTyping);
  const auto chats = sent("uChat");
  // One message came from opening the keyboard and one from confirming; the second carries
  // stopTyping and has no text key at all.
  ASSERT_EQ(chats.size(), 2u);
  EXPECT_EQ(chats[0]["typing"], true);
  EXPECT_EQ(chats[1]["stopTyping"], true);
  EXPECT_FALSE(chats[1].contains("text"));
  EXPECT_EQ(player().overhead->textbox->text(), "");
  after.reset();  // the HUD's listener is back, now behind the catch-all
  down("down");
  EXPECT_EQ(d.movement, 1);
}

TEST_F(HudParts, AChatLineIsSaidLiterallyAndSent) {
  up("c");
  // The tags must survive as plain characters both in the message and over the player's head, so
  // nothing on the way may parse or strip them.
  keyboard::current()->confirm("<b>hi</b>");
  const auto chats = sent("uChat");
  ASSERT_EQ(chats.size(), 2u);
  EXPECT_EQ(chats[1]["text"], "<b>hi</b>");
  EXPECT_EQ(chats[1]["chatSend"], true);
  EXPECT_EQ(player().overhead->textbox->text(), "<b>hi</b>");
}

TEST_F(HudParts, RemovalByTheSlotLeavesNoListenerGroupOrPicker) {
  // These handles do not keep their groups alive: they read null once the group is removed, which
  // is how the test sees that nothing was left behind.
  const platform::Handle<platform::Group> group = made->group;
  const platform::Handle<platform::Group> picker = made->emojiBlock->group;
  const platform::Handle<platform::Group> overlay = made->devConsole;
  const std::weak_ptr<hud> gone = made;
  // The fixture's own reference has to go first; otherwise the weak pointer could not expire even
  // if the slot dropped the HUD correctly.
  made.reset();
  hooks::call(hooks::slots().world.removeHud);
  EXPECT_EQ(d.headUpDisplay, nullptr);
  EXPECT_TRUE(gone.expired());
  EXPECT_EQ(group.get(), nullptr);
  EXPECT_EQ(picker.get(), nullptr);
  EXPECT_EQ(overlay.get(), nullptr);
  EXPECT_TRUE(down("down"));
}
