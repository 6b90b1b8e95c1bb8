// Item use end to end: the real client in the fixture world asks the test
// game server for the party, heals a hurt evo through the party item popup
// with its count-up, and opens a sphere whose reward is a new record.
#include <gtest/gtest.h>

#include <optional>

#include "data/data.h"
#include "data/item_records.h"
#include "menu/inventory/inventory.h"
#include "menu/inventory/panel_commander/popup_reward.h"
#include "module/party_popup/party_popup.h"
#include "scene/world/actor/actor.h"
#include "support/harness.h"
#include "support/item_use_server.h"
#include "support/world_entry.h"

namespace {

// The party's first evo at 20 of its 100 HP, and two Lucky Spheres in the bag.
support::World hurtParty() {
  support::World world = support::World::standard();
  Json& first = world.player()["partyRes"][0];
  first["unique_id"] = 620;
  first["hp"] = 100;
  first["hp_left"] = 20;
  world.player()["inventory"].push_back({{"item_id", 21}, {"inventory_id", 200}, {"quantity", 2}});
  return world;
}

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
    for (auto& menu : std::vector(data().menus)) menu->resetRemove();
    entry.reset();
    support::resetSession();
  }
  template <class Screen>
  static Screen* shown() {
    for (const auto& menu : data().menus)
      if (auto* screen = dynamic_cast<Screen*>(menu.get())) return screen;
    return nullptr;
  }
  // Shows the item in a fresh bag and presses its action.
  inventory& use(long long itemId, const std::string& tab) {
    data().lastBagTab = tab;
    bag = inventory::create({});
    const Json entry = data().itemCatalog[std::to_string(itemId)];
    bag->panelCommander->setView(&entry, item_records::owned(itemId));
    bag->panelCommander->itemCheckout->useItem();
    return *bag;
  }

  support::Harness h{{.world = hurtParty()}};
  std::optional<support::WorldEntryStandIn> entry;
  std::shared_ptr<inventory> bag;
};

}  // namespace

TEST_F(ItemUse, APotionHealsThroughThePartyFetchAndCountsUp) {
  use(2, "all");
  ASSERT_TRUE(h.runUntil([] { return shown<party_popup>() != nullptr; }, 240)) << "after \"getUserParty\"";
  party_popup& popup = *shown<party_popup>();
  ASSERT_FALSE(popup.monBox.empty());
  popup.monBox[0]->useItem();
  ASSERT_TRUE(h.runUntil([] { return json::getNumber(data().playerParty[0], "hp_left") == 70; }, 240));
  EXPECT_EQ(item_records::quantity(2), 2);
  EXPECT_LT(popup.monBox[0]->shownHp, 70) << "the count-up has begun";
  h.runFrames(40);
  EXPECT_EQ(popup.monBox[0]->shownHp, 70);
  EXPECT_EQ(json::getNumber(h.servers().party()[0], "hp_left"), 70);
}

TEST_F(ItemUse, ASphereAddsItsRewardAndLowersItsCount) {
  use(21, "sphere");
  const Json reward = support::sphereRewards()[0];
  ASSERT_TRUE(
      h.runUntil([&] { return item_records::quantity(43) == json::getInt(reward, "quantity"); }, 240));
  EXPECT_EQ(item_records::quantity(21), 1);
  EXPECT_TRUE(bag->panelCommander->itemCheckout->useBlocker) << "until the rewards close";
  popup_reward* rewards = shown<popup_reward>();
  ASSERT_NE(rewards, nullptr);
  rewards->remove();
  EXPECT_FALSE(bag->panelCommander->itemCheckout->useBlocker);
}
