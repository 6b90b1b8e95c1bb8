// The crafting bench and the buy popup end to end: the real client talks to
// the fixture's characters on the test servers, crafts by a recipe through
// the grant popup to the new counts, and takes the 150 Roduv offer once,
// then cannot afford it and leaves it with Escape; the heal station used
// from the tablet's bag closes the bag and the tablet.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/item_records.h"
#include "menu/craft/craft.h"
#include "menu/inventory/inventory.h"
#include "menu/vezuzera/vezuzera.h"
#include "module/buyItemMenu.h"
#include "module/grantPopup.h"
#include "platform/input.h"
#include "support/item_scripts.h"
#include "support/script_world.h"

namespace {

// Each test talks to a character or opens the bag, waits for the menu that follows, and works it
// by calling its buttons or by releasing keys. Menus are found by type in the client's open list,
// while the script's progress is read from the answers the server has collected. Those answers
// only add up during a test, so a step is checked against a count taken before it. The world is
// the standard one with its item uses added.
class ItemCharacters : public support::ScriptWorld {
 protected:
  ItemCharacters() : ScriptWorld(support::World::standard().withItemUses()) {}

  template <class Screen>
  static Screen* shown() {
    for (const auto& menu : data().menus)
      if (auto* screen = dynamic_cast<Screen*>(menu.get())) return screen;
    return nullptr;
  }
  template <class Screen>
  Screen* await() {
    // EXPECT rather than ASSERT, as the method returns a value. After a timeout the result is
    // null, so callers test it before use.
    EXPECT_TRUE(h.runUntil([] { return shown<Screen>() != nullptr; }, 240));
    return shown<Screen>();
  }
  void releaseKey(const std::string& name) {
    // Press and release each get a frame of their own, so that the client sees them one after the
    // other.
    platform::runtime().input().key({.phase = platform::KeyPhase::Down, .keyName = name});
    h.step();
    platform::runtime().input().key({.phase = platform::KeyPhase::Up, .keyName = name});
    h.step();
  }
  void releaseEscape() { releaseKey("escape"); }
  static vezuzera* tablet() {
    const hud* own = shownHud();
    auto* device = own != nullptr ? dynamic_cast<vezuzera*>(own->vezuzera.get()) : nullptr;
    // A device that exists but is closed counts as none, so null here means no open tablet.
    return device != nullptr && device->isOpen() ? device : nullptr;
  }
  // The offer once its fresh balance has come.
  buyItemMenu* offer() {
    talkTo(support::roduvOffer);
    buyItemMenu* popup = await<buyItemMenu>();
    if (popup == nullptr) return nullptr;
    EXPECT_TRUE(h.runUntil([&] { return popup->acceptButton != nullptr; }, 240));
    return popup;
  }
  size_t answers() { return h.servers().scripts().answers().size(); }
  // Valid only once answers() is above 0.
  const Json& lastAnswer() { return h.servers().scripts().answers().back(); }
};

}  // namespace

TEST_F(ItemCharacters, ACraftGrantsItsResultAndTheBenchShowsTheNewCounts) {
  talkTo(support::crafter);
  craft* bench = await<craft>();
  ASSERT_NE(bench, nullptr);
  ASSERT_EQ(bench->recipeList.size(), 3u);
  // Position 3 in the list is the recipe with id 823.
  recipe_box::changeSelection(3);
  ASSERT_EQ(bench->commander->lastRecipe->recipe_id, 823);
  EXPECT_FALSE(bench->commander->craftBlock);
  // No frame runs between the two presses, so the second comes before any answer could arrive, and
  // still only one request may go out.
  bench->commander->craftButton->onTouch({});
  bench->commander->craftButton->onTouch({});
  grantPopup* granted = await<grantPopup>();
  ASSERT_NE(granted, nullptr);
  EXPECT_EQ(h.servers().game().received("craftItem").size(), 1u) << "two presses, one request";
  granted->remove();
  h.runFrames(2);
  EXPECT_EQ(item_records::quantity(824), 1);
  EXPECT_EQ(item_records::quantity(30), 5);
  EXPECT_EQ(item_records::quantity(2), 2);
  EXPECT_EQ(bench->commander->lastRecipe->recipe_id, 823) << "the same row stays shown";
  const size_t before = answers();
  releaseEscape();
  ASSERT_TRUE(h.runUntil([&] { return answers() == before + 1; }, 240)) << "closing answers the script once";
  // Ten more frames give a second answer time to turn up, which the count must not show.
  h.runFrames(10);
  EXPECT_EQ(answers(), before + 1);
}

TEST_F(ItemCharacters, TheRoduvOfferIsTakenOnceThenShortAndLeftWithEscape) {
  buyItemMenu* popup = offer();
  ASSERT_NE(popup, nullptr);
  // The price is green while the player can pay; 0.84 is the mark the second offer is checked
  // against.
  EXPECT_EQ(popup->acceptButton->textDisplay->text, "<span color={0,0.84,0}>150 BUY!</span>");
  popup->acceptButton->onTouch({});
  ASSERT_TRUE(h.runUntil([&] { return answers() == 1; }, 240));
  EXPECT_EQ(lastAnswer().value("toBranch", Json()), "b1");
  grantPopup* paid = await<grantPopup>();
  ASSERT_NE(paid, nullptr) << "the branch takes the Roduv";
  paid->remove();
  ASSERT_TRUE(h.runUntil(
      [&] {
        // With all 150 spent the row itself must be gone, not left behind with a quantity of 0.
        const Json& left = h.servers().inventory();
        return std::none_of(left.begin(), left.end(), [](const Json& row) { return row["item_id"] == 17; });
      },
      240))
      << "the server took the 150 Roduv";
  // The choice of branch was answer 1, and closing the payment's popup is answer 2.
  ASSERT_TRUE(h.runUntil([&] { return answers() == 2; }, 240)) << "the payment's popup answers";
  h.runFrames(10);  // the script's end

  buyItemMenu* again = offer();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again->acceptButton->textDisplay->text.find("150 BUY!"), std::string::npos);
  EXPECT_EQ(again->acceptButton->textDisplay->text.find("0.84"), std::string::npos) << "red: 0 Roduv";
  const size_t before = answers();
  releaseEscape();
  ASSERT_TRUE(h.runUntil([&] { return answers() == before + 1; }, 240));
  // The key has to be absent altogether, which sets leaving apart from a choice.
  EXPECT_FALSE(json::has(lastAnswer(), "toBranch")) << "Escape names no branch";
  EXPECT_EQ(shown<buyItemMenu>(), nullptr);
}

TEST_F(ItemCharacters, TheHealStationFromTheTabletsBagClosesTheBagAndTheTablet) {
  releaseKey("e");
  ASSERT_TRUE(h.runUntil([] { return tablet() != nullptr; }, 300));
  releaseKey("b");
  ASSERT_TRUE(h.runUntil([] { return shown<inventory>() != nullptr; }, 300));
  inventory& bag = *shown<inventory>();
  // A named copy, because setView is handed its address; it stays alive to the end of the test.
  const Json entry = data().itemCatalog[std::to_string(item_records::healStation)];
  bag.panelCommander->setView(&entry, item_records::owned(item_records::healStation));
  bag.panelCommander->itemCheckout->useItem();
  // No frame runs after useItem, so the bag and the tablet must both have closed within that call.
  EXPECT_EQ(shown<inventory>(), nullptr);
  EXPECT_EQ(tablet(), nullptr) << "the tablet closes after its bag";
}
