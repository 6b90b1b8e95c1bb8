// The wardrobe, the clothing shop and the hairdresser end to end: the real
// client against the test servers equips and unequips a hat that the world
// avatar then wears, buys the rotator's one scarf until it is sold out, and
// buys a look at the hairdresser, whose script goes on at "paid" once.
#include <gtest/gtest.h>

#include "data/item_records.h"
#include "menu/customization_new/customization.h"
#include "menu/hairdresser/hairdresser.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "support/script_world.h"
#include "support/wardrobe_fixture.h"

namespace {

using support::ClothingShops;
using support::StyleItems;
using support::WardrobeItems;

class WardrobeEndToEnd : public support::ScriptWorld {
 protected:
  // Takes the first menu in data().menus that is of type Screen and open; one that has closed but
  // is still in the list is passed over. The search runs anew on each call, so nullptr means that
  // no such screen is open at that moment.
  template <class Screen>
  static Screen* shown() {
    for (const auto& menu : data().menus)
      if (auto* screen = dynamic_cast<Screen*>(menu.get()); screen != nullptr && screen->isOpen())
        return screen;
    return nullptr;
  }
  static wardrobe::customization* wardrobeShown() { return shown<wardrobe::customization>(); }
  // Needs an open wardrobe: wardrobeShown() is dereferenced without a check.
  wardrobe::class_checkout& checkout() { return *wardrobeShown()->panelCommander->itemCheckout; }
  void select(long long itemId) {
    for (const auto& row : wardrobeShown()->panelListing->rows)
      if (row->item_id == itemId) return tap(*row->back->group);
    // FAIL() leaves select() but not the test that called it.
    FAIL() << "no row of item " << itemId;
  }
  // The action button, then frames until its reply has come back.
  void pressAction(const std::function<bool()>& answered) {
    tap(*checkout().checkoutButton->group);
    EXPECT_TRUE(h.runUntil(answered, 240));
  }
  void releaseEscape() {
    platform::runtime().input().key({.phase = platform::KeyPhase::Down, .keyName = "escape"});
    platform::runtime().input().key({.phase = platform::KeyPhase::Up, .keyName = "escape"});
    h.step();
  }
  // A reference into the live player data, so a condition that calls it on each frame sees what a
  // reply has changed.
  Json& look() { return data().playerData["customization"]; }
  std::vector<Json> answers() { return h.servers().scripts().answers(); }
};

TEST_F(WardrobeEndToEnd, AnEquippedHatIsWornInTheWorldUntilItIsTakenOff) {
  data().lastCustomizationTab = "hat";
  wardrobe::customization::create({});
  h.runFrames(2);
  select(WardrobeItems::cap);
  ASSERT_EQ(checkout().label, "EQUIP");
  // The look holds the item's id plus 100, not the id that the listing uses, so the wait and the
  // avatar check both add 100.
  pressAction([&] { return json::getInt(look(), "hat") == WardrobeItems::cap + 100; });
  ASSERT_NE(player(), nullptr);
  EXPECT_EQ(player()->avatarRecord()["hat"], WardrobeItems::cap + 100);
  EXPECT_NE(player()->hat.get(), nullptr);
  EXPECT_EQ(checkout().label, "UNEQUIP");
  // The same button now takes the hat off, and 0 stands for no hat.
  pressAction([&] { return json::getInt(look(), "hat") == 0; });
  EXPECT_EQ(player()->hat.get(), nullptr);
  EXPECT_EQ(checkout().label, "EQUIP");
}

TEST_F(WardrobeEndToEnd, SecondGlassesReplaceTheWornPairAsTheServerDecides) {
  data().lastCustomizationTab = "accessoires";
  wardrobe::customization::create({});
  h.runFrames(2);
  select(WardrobeItems::blueGlasses);
  pressAction([&] { return !json::getArray(look(), "accessoires").empty(); });
  select(WardrobeItems::starGlasses);
  // Waiting for a list that is not empty would succeed at once here, since the first pair is still
  // in it. Comparing with the one-element list waits for the reply and shows that the second pair
  // replaced the first rather than joining it.
  pressAction([&] {
    return json::getArray(look(), "accessoires") == Json::array({WardrobeItems::starGlasses + 100});
  });
}

TEST_F(WardrobeEndToEnd, TheRotatorSellsItsOneScarfUntilItIsSoldOutAndClosingGoesOnOnce) {
  talkTo(ClothingShops::rotator + ClothingShops::keeperOffset);
  ASSERT_TRUE(h.runUntil([] { return wardrobeShown() != nullptr; }, 240));
  h.runFrames(2);
  select(WardrobeItems::scarf);
  const long long before = item_records::balance(item_records::dAroz);
  pressAction([] { return item_records::quantity(WardrobeItems::scarf) == 1; });
  EXPECT_EQ(item_records::balance(item_records::dAroz), before - 50);
  EXPECT_EQ(checkout().label, "SOLD OUT");
  EXPECT_TRUE(checkout().greyed);
  releaseEscape();
  ASSERT_TRUE(h.runUntil([&] { return !answers().empty(); }, 240));
  // The wait above ends at the first answer. Ten more frames give a second one time to arrive,
  // without which the count of one would prove little.
  h.runFrames(10);
  ASSERT_EQ(answers().size(), 1u);
  EXPECT_FALSE(answers()[0].contains("toBranch"));
}

TEST_F(WardrobeEndToEnd, ABoughtLookFacesTheActorDownAndAnswersPaidOnce) {
  talkTo(ClothingShops::hairdresser + ClothingShops::keeperOffset - 1);
  ASSERT_TRUE(h.runUntil([] { return shown<hairdresser>() != nullptr; }, 240));
  // The purchase closes this screen, so the price is copied out first and the reference is not
  // used after the press.
  hairdresser& screen = *shown<hairdresser>();
  EXPECT_EQ(screen.customData["hair"], StyleItems::spikes + 100);  // the worn style is not sold here
  const long long price = screen.panel->shownPrice;
  const long long before = item_records::balance(item_records::dAroz);
  // Turned away from 1 first, so that the direction checked at the end must come from the
  // purchase.
  player()->turn(3);
  tap(*screen.panel->buyButton->group);
  ASSERT_TRUE(h.runUntil([&] { return !answers().empty(); }, 240));
  h.runFrames(10);
  ASSERT_EQ(answers().size(), 1u);
  EXPECT_EQ(answers()[0]["toBranch"], "paid");
  EXPECT_EQ(shown<hairdresser>(), nullptr);
  EXPECT_EQ(look()["hair"], StyleItems::spikes + 100);
  EXPECT_EQ(item_records::balance(item_records::dAroz), before - price);
  EXPECT_EQ(player()->direction, 1);
}

}  // namespace
