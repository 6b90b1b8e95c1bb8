// Item use end to end: the real client in the fixture world asks the test
// game server for the party, heals a hurt evo through the party item popup
// with its count-up, starts an XP boost, opens a sphere whose reward is a
// new record, breeds an egg and hatches it once the keep-alives bring its
// time, and sets up a heal station where the tile and the pose allow it.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "data/data.h"
#include "data/item_records.h"
#include "menu/inventory/inventory.h"
#include "menu/inventory/menu_incubator_select.h"
#include "menu/inventory/panel_commander/class_checkout.h"
#include "menu/inventory/panel_commander/popup_reward.h"
#include "module/grantPopup.h"
#include "module/party_popup/party_popup.h"
#include "module/pixelFont/call_fonts.h"
#include "module/textbox/textboxManager.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "support/harness.h"
#include "support/item_use_server.h"
#include "support/world_entry.h"

namespace {

// The party's evo at 20 of its 100 HP, spheres, incubators, recipes and Focus Teas.
support::World withItemUses() {
  return support::World::standard().withItemUses();
}

// Where an evo stands in the party (its card's index); the party's size when it is not there.
size_t partyIndex(long long uniqueId) {
  // The index counts cards as well as records, so callers use it for both playerParty and monBox.
  // A missing evo gives party.size(), which is out of range and must be checked before indexing.
  const Json& party = data().playerParty;
  for (size_t i = 0; i < party.size(); ++i)
    if (json::getInt(party[i], "unique_id") == uniqueId) return i;
  return party.size();
}

// Boots the client into the fixture world for each test. The tests press an item's action through
// use(), run frames until the reply shows in data(), and then often compare it with the servers'
// own state.
class ItemUse : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.ready());
    actor_module::load();
    entry.emplace(support::WorldEntryOptions{.createPlayer = support::createRealPlayer});
    ASSERT_TRUE(h.boot());
    ASSERT_TRUE(h.runUntil([&] { return entry->entries() == 1; }, 3000));
  }
  void TearDown() override {
    // Walks a copy of the list, since closing a menu may take it out of data().menus during the
    // loop. The copied pointers also keep each menu alive until its resetRemove() has returned.
    for (auto& menu : std::vector(data().menus)) menu->resetRemove();
    entry.reset();
    support::resetSession();
  }
  template <class Screen>
  static Screen* shown() {
    // The first menu of the type in list order wins. The raw pointer owns nothing, so it must not
    // be used once that menu has closed.
    for (const auto& menu : data().menus)
      if (auto* screen = dynamic_cast<Screen*>(menu.get())) return screen;
    return nullptr;
  }
  // Shows the item in the open bag (a fresh one when none is) and presses its action.
  inventory& use(long long itemId, const std::string& tab, const Json* record = nullptr) {
    data().lastBagTab = tab;
    // An open bag is used again. A closed one stays held in the member until the next use, so a
    // test can still ask it isOpen() after its item has closed it.
    if (!bag || !bag->isOpen()) bag = inventory::create({});
    // This local copy hides the fixture's world entry of the same name. setView() gets its
    // address, so it has to live until useItem() has run.
    const Json entry = data().itemCatalog[std::to_string(itemId)];
    // An egg must be passed as a record: it is kept under its inventory id, and the item id 94
    // alone does not say which egg is meant.
    bag->panelCommander->setView(&entry, record != nullptr ? record : item_records::owned(itemId));
    bag->panelCommander->itemCheckout->useItem();
    return *bag;
  }
  party_popup* partyPopup() {
    // EXPECT rather than ASSERT, because a fatal assertion cannot stand in a function that returns
    // a value. The result can therefore be null and callers check it.
    EXPECT_TRUE(h.runUntil([] { return shown<party_popup>() != nullptr; }, 240)) << "after \"getUserParty\"";
    return shown<party_popup>();
  }
  // Looking up an id that is not there adds an empty entry, so a test for a missing egg has to ask
  // contains() instead.
  static Json& egg(long long inventoryId) { return data().userEggInventory[std::to_string(inventoryId)]; }

  support::Harness h{{.world = withItemUses()}};
  std::optional<support::WorldEntryStandIn> entry;
  std::shared_ptr<inventory> bag;
};

}  // namespace

TEST_F(ItemUse, APotionHealsThroughThePartyFetchAndCountsUp) {
  use(2, "all");
  party_popup* shownPopup = partyPopup();
  ASSERT_NE(shownPopup, nullptr);
  party_popup& popup = *shownPopup;
  const size_t hurt = partyIndex(620);
  ASSERT_LT(hurt, popup.monBox.size());
  popup.monBox[hurt]->useItem();
  // The potion adds 50, so 20 HP become 70, still under the maximum of 100. The record jumps to 70
  // with the reply while the card's shownHp runs behind it, so the next checks must come before
  // any further frame.
  ASSERT_TRUE(h.runUntil([&] { return json::getNumber(data().playerParty[hurt], "hp_left") == 70; }, 240));
  EXPECT_EQ(item_records::quantity(2), 2);
  EXPECT_LT(popup.monBox[hurt]->shownHp, 70) << "the count-up has begun";
  h.runFrames(40);
  EXPECT_EQ(popup.monBox[hurt]->shownHp, 70);
  EXPECT_EQ(json::getNumber(h.servers().party()[hurt], "hp_left"), 70);
}

TEST_F(ItemUse, AnXpBoostStartsOnAnEvoBelowItsNextLevelOnly) {
  use(5, "all");
  party_popup* shownPopup = partyPopup();
  ASSERT_NE(shownPopup, nullptr);
  party_popup& popup = *shownPopup;
  // The hurt evo of the potion test also stands at its next level, so the same card now shows the
  // refusal.
  const size_t atNextLevel = partyIndex(620);
  ASSERT_LT(atNextLevel, popup.monBox.size());
  EXPECT_FALSE(popup.monBox[atNextLevel]->canUse()) << "its XP stands at the next level";
  const size_t fresh = partyIndex(4);
  popup.monBox[fresh]->useItem();
  ASSERT_TRUE(h.runUntil([&] { return json::getNumber(data().playerParty[fresh], "xp_boost") > 0; }, 240));
  EXPECT_EQ(item_records::quantity(5), 1);
  EXPECT_TRUE(popup.monBox[fresh]->boostBadge) << "the badge shows the boost";
  EXPECT_GT(json::getNumber(h.servers().party()[fresh], "xp_boost"), 0);
  EXPECT_FALSE(popup.monBox[fresh]->canUse()) << "a boosted evo takes no second one";
}

TEST_F(ItemUse, AnEggBredInTheFastIncubatorHatchesOnceTheKeepAlivesPassItsTime) {
  use(94, "egg", &egg(16));
  ASSERT_TRUE(h.runUntil([] { return shown<menu_incubator_select>() != nullptr; }, 60));
  menu_incubator_select& choice = *shown<menu_incubator_select>();
  ASSERT_EQ(choice.boxes.size(), 3u) << "364 (busy), 365 and 366";
  EXPECT_TRUE(choice.boxes[0].busy);
  // Box 2 is incubator 366, the fast one. The handler is called directly, without a touch at its
  // position.
  choice.boxes[2].breed->onTouch({});
  ASSERT_TRUE(h.runUntil([] { return shown<menu_incubator_select>() == nullptr; }, 240))
      << "the reply closes it";
  const double hatchTime = json::getNumber(egg(16)["custom_data"], "hatchTime");
  EXPECT_GT(hatchTime, json::getNumber(data().currentTime, "timestamp"));
  EXPECT_EQ(item_records::owned(366), nullptr) << "the only fast incubator is used up";

  // The cast drops any fraction, and the added second makes up for it: a hatch time of 1000.5
  // gives 1001, which is later. The client's clock follows only with a later keep-alive, hence the
  // wait.
  h.servers().setServerTime(static_cast<long long>(hatchTime) + 1);
  ASSERT_TRUE(h.runUntil([&] { return json::getNumber(data().currentTime, "timestamp") > hatchTime; }, 240))
      << "a keep-alive brings the servers' clock";
  // A copy, because hatching erases the egg from the inventory while use() still works with a
  // pointer to the record.
  Json bred = egg(16);
  use(94, "egg", &bred);
  ASSERT_TRUE(h.runUntil([] { return shown<grantPopup>() != nullptr; }, 240)) << "the hatched evo's grant";
  EXPECT_FALSE(data().userEggInventory.contains("16"));
}

TEST_F(ItemUse, AHealStationIsPutOnTheMapByTheServersPush) {
  use(item_records::healStation, "all");
  EXPECT_FALSE(bag->isOpen());
  ASSERT_TRUE(h.runUntil([] { return data().actors.healStation[1].contains(support::playersStation); }, 240));
  const Json& left = h.servers().inventory();
  // The client's station comes from the push, so the used item is looked for in the servers' own
  // inventory, where no row may be left.
  EXPECT_TRUE(std::none_of(left.begin(), left.end(), [](const Json& row) {
    return row["item_id"] == support::healStationItem;
  })) << "the server used it up";
}

TEST_F(ItemUse, ASphereAddsItsRewardAndLowersItsCount) {
  use(21, "sphere");
  const Json reward = support::sphereRewards()[0];
  ASSERT_TRUE(
      h.runUntil([&] { return item_records::quantity(43) == json::getInt(reward, "quantity"); }, 240));
  EXPECT_EQ(item_records::quantity(21), 2);
  // The blocker stays up after the reply has been booked and falls only when the reward popup is
  // removed.
  EXPECT_TRUE(bag->panelCommander->itemCheckout->useBlocker) << "until the rewards close";
  popup_reward* rewards = shown<popup_reward>();
  ASSERT_NE(rewards, nullptr);
  rewards->remove();
  EXPECT_FALSE(bag->panelCommander->itemCheckout->useBlocker);
}

TEST_F(ItemUse, NoHealStationIsAskedForOnABlockedTileOrSeated) {
  actor* player = actor_registry::player();
  ASSERT_NE(player, nullptr);
  // A refused use gives no reply to wait for. Three frames give a wrongly sent request time to
  // arrive before the count is read.
  const auto asked = [&] {
    h.runFrames(3);
    return h.servers().game().received("consumeHealthItem").size();
  };
  player->x = 28;  // the fixture's "blockHealStation" tile
  player->y = 19;
  use(item_records::healStation, "all");
  ASSERT_NE(textboxManager::box(), nullptr);
  EXPECT_EQ(textboxManager::box()->theText->text, "Not possible at this position.");
  EXPECT_TRUE(bag->isOpen());
  EXPECT_EQ(asked(), 0u);
  textboxManager::hideBox();

  // Away from the blocked tile, so that only the seated pose can be the cause of this refusal.
  player->x = 10;
  player->y = 8;
  player->body->setSequence("7-menu");
  use(item_records::healStation, "all");
  EXPECT_FALSE(bag->isOpen()) << "the bag closes without a word";
  EXPECT_EQ(asked(), 0u);
}

TEST_F(ItemUse, OnATileWithoutItemUsesOnlyAnXpBoostIsAllowedItsLabelOnOneLine) {
  call_fonts::load();  // the label's lines are laid out in the real font
  actor* player = actor_registry::player();
  ASSERT_NE(player, nullptr);
  player->x = 27;  // the fixture's "noItems" tile
  player->y = 19;
  bag = inventory::create({});
  const class_checkout& checkout = *bag->panelCommander->itemCheckout;
  // Only shows the item and never presses its action, so the label and the grey state can be read
  // without sending anything.
  const auto show = [&](long long itemId) {
    const Json entry = data().itemCatalog[std::to_string(itemId)];
    bag->panelCommander->setView(&entry, item_records::owned(itemId));
  };
  show(5);
  EXPECT_EQ(checkout.checkoutButton->textDisplay->text, "USE");
  EXPECT_FALSE(checkout.greyed);
  for (const char* language : {"EN-US", "DE", "ES", "NL", "PT-PT", "PL"}) {
    // The language is written before the item is shown again, so setView() builds the label anew
    // in it. Only the English wording is compared; for the others it matters that the label stays
    // on one line.
    data().playerData["preferences"]["user_language"] = language;
    show(2);
    EXPECT_TRUE(checkout.greyed) << language;
    if (std::string_view(language) == "EN-US") {
      EXPECT_EQ(checkout.checkoutButton->textDisplay->text, "NOT ALLOWED");
    }
    EXPECT_EQ(checkout.checkoutButton->textDisplay->positionedLinesNum(), 1u)
        << language << ": " << checkout.checkoutButton->textDisplay->text;
  }
}
