// The grant popups end to end: the real client talks to the fixture's grant
// characters on the test servers and taps each popup away, the script
// going on after each; a duel's end with both drops chains two popups
// before the player is free; the fertility icon's slot opens its form.
#include <gtest/gtest.h>

#include "module/grantPopup.h"
#include "module/grantTitlePopup.h"
#include "module/hooks.h"
#include "module/itemInfoPopup.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "scene/world/actor/headButtons.h"
#include "scene/world/actor/interactionBubbles.h"
#include "support/item_scripts.h"
#include "support/script_world.h"

namespace {

// The player above the grant character at `x`, facing down to the row its
// 32 x 32 sprite answers on.
support::World above(int x) {
  support::World world = support::World::standard();
  world.player()["localization"].update({{"x", x}, {"y", 15}, {"direction", 1}});
  return world;
}

class ItemGrants : public support::ScriptWorld {
 protected:
  // The position is settled at construction, because the world goes to the base class there. The
  // default of 14 puts the player above the potion giver.
  explicit ItemGrants(int x = 14) : ScriptWorld(above(x)) {}

  void key(platform::KeyPhase phase, const std::string& name) {
    platform::runtime().input().key({.phase = phase, .keyName = name});
    h.step();
  }
  // Space asks the character ahead; its talk button starts its script.
  void talkTo(long long id) {
    key(platform::KeyPhase::Down, "space");
    key(platform::KeyPhase::Up, "space");
    ASSERT_TRUE(h.runUntil([&] { return character(id) && !character(id)->headButtons.empty(); }, 120));
    const auto press = character(id)->headButtons[0]->onTouch;  // the press takes the buttons away
    press({});
  }
  template <class Popup>
  static Popup* shown() {
    // Only the menu on top is looked at, so a popup of the right kind under another one gives
    // null.
    return data().menus.empty() ? nullptr : dynamic_cast<Popup*>(data().menus.back().get());
  }
  // Waits for a popup of that kind that hears taps, and taps beside it.
  template <class Popup>
  Popup* tapAway() {
    Popup* popup = nullptr;
    EXPECT_TRUE(h.runUntil(
        [&] {
          // Being open is not enough: a tap sent before the popup listens would be lost and leave
          // it standing.
          popup = shown<Popup>();
          return popup != nullptr && popup->isListening();
        },
        120));
    if (popup == nullptr) return nullptr;
    const Data& d = data();
    // The point lies 4 units from the left edge and 4 above the bottom, away from the popup.
    platform::runtime().input().touch(platform::TouchPhase::Began, 4, d.contentHeight - 4);
    platform::runtime().input().touch(platform::TouchPhase::Ended, 4, d.contentHeight - 4);
    h.step();
    // The tap may already have closed the popup, so the pointer says only that one was found and
    // must not be followed.
    return popup;
  }
  size_t answered() { return h.servers().scripts().answers().size(); }
};

// The test framework builds a fixture without arguments, so each other starting place needs a type
// of its own.
struct AboveTheEvoGiver : ItemGrants {
  AboveTheEvoGiver() : ItemGrants(16) {}
};
struct AboveTheTitleGiver : ItemGrants {
  AboveTheTitleGiver() : ItemGrants(18) {}
};

}  // namespace

TEST_F(ItemGrants, ThePotionGiverGivesThreeAndTakesThemBackTheScriptGoingOnAfterEach) {
  talkTo(support::potionGiver);
  ASSERT_TRUE(h.runUntil([] { return shown<grantPopup>() != nullptr; }, 120));
  grantPopup* given = shown<grantPopup>();
  EXPECT_EQ(given->headText->text, "<span color={0,0,0}>You receive</span>");
  EXPECT_EQ(given->quantityText->text, "<span color={0,0,0}>x3</span>");
  // The popup is open and the server has no answer yet, so the script cannot have moved on.
  EXPECT_EQ(answered(), 0u) << "the step waits for the popup";
  tapAway<grantPopup>();
  // Both conditions are needed: the first popup's answer must be in, and the next step's popup
  // must be up.
  ASSERT_TRUE(h.runUntil([&] { return answered() == 1 && shown<grantPopup>() != nullptr; }, 120));
  grantPopup* taken = shown<grantPopup>();
  // The same popup type serves both ways. Taking is told by the heading, the minus sign and the
  // red colour.
  EXPECT_EQ(taken->headText->text, "<span color={0,0,0}>You give</span>");
  EXPECT_EQ(taken->quantityText->text, "<span color={1,0,0}>-3</span>");
  tapAway<grantPopup>();
  ASSERT_TRUE(h.runUntil([&] { return answered() == 2; }, 120));
  EXPECT_TRUE(data().menus.empty());
}

TEST_F(AboveTheEvoGiver, TheEvoGiverShowsTheSpeciesAndItsVariant) {
  talkTo(support::evoGiver);
  ASSERT_TRUE(h.runUntil([] { return shown<grantPopup>() != nullptr; }, 120));
  grantPopup* popup = shown<grantPopup>();
  EXPECT_EQ(popup->nameText->text, "<span color={0,0,0}>Voltik</span>");
  // An evo comes singly, so no quantity text is made.
  EXPECT_EQ(popup->quantityText, nullptr);
  const auto* icon = dynamic_cast<const platform::Image*>(&popup->iconRow->child(0));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->path, "assets/images/mon/icons/201.png");
  tapAway<grantPopup>();
  ASSERT_TRUE(h.runUntil([&] { return answered() == 1; }, 120));
}

TEST_F(AboveTheTitleGiver, TheTitleGiverGrantsTheTitleOnce) {
  // The second talk shows the popup and answers the script just like the first, so only the data
  // below can tell whether the title was added twice.
  for (int talk = 1; talk <= 2; ++talk) {
    talkTo(support::titleGiver);
    ASSERT_TRUE(h.runUntil([] { return shown<grantTitlePopup>() != nullptr; }, 120));
    EXPECT_EQ(shown<grantTitlePopup>()->titleLine->text, "Egg Whisperer");
    tapAway<grantTitlePopup>();
    ASSERT_TRUE(h.runUntil([&] { return answered() == static_cast<size_t>(talk); }, 120));
  }
  // Title 4 appears once after two grants, and it is also the one the player now wears.
  EXPECT_EQ(data().playerData["misc"]["user_titles"], Json({1, 2, 3, 4}));
  EXPECT_EQ(data().playerData["customization"]["user_title_id"], 4);
}

TEST_F(ItemGrants, ADuelsTwoDropsChainTwoPopupsThenThePlayerIsFree) {
  // No duel is run: the player is held by hand and the end message pushed, which is all the chain
  // of popups needs.
  player()->stop = true;
  game().pushAll({{"action", "duelEnd"}, {"dropItem", 20}, {"dropEssence", true}});
  ASSERT_TRUE(h.runUntil([] { return shown<grantPopup>() != nullptr; }, 120));
  EXPECT_EQ(shown<grantPopup>()->nameText->text, "<span color={0,0,0}>Capture Ball</span>");
  tapAway<grantPopup>();
  // Ten frames instead of 120, since the second popup must come from the same message without a
  // further answer.
  ASSERT_TRUE(h.runUntil([] { return shown<grantPopup>() != nullptr; }, 10)) << "the essence follows at once";
  EXPECT_EQ(shown<grantPopup>()->nameText->text, "<span color={0,0,0}>Essence</span>");
  // Closing the first popup must not free the player while the second is up; only the last one
  // does.
  EXPECT_TRUE(player()->stop);
  tapAway<grantPopup>();
  EXPECT_TRUE(data().menus.empty());
  EXPECT_FALSE(player()->stop);
}

TEST_F(ItemGrants, TheFertilityIconsSlotOpensTheFertilityForm) {
  // The slot is called directly, with no character or script involved, and the popup must be there
  // without a frame in between.
  hooks::call(hooks::slots().evoPanel.openFertilityInfo, "the fertility explanation");
  itemInfoPopup* popup = shown<itemInfoPopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->card->titleText->text, "Fertility");
  // This form explains something rather than showing an owned item, so it has no count.
  EXPECT_EQ(popup->countText, nullptr);
  popup->remove();
  EXPECT_TRUE(data().menus.empty());
}
