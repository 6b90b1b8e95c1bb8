// The bag's item use, crafting and the buy popup over the entered fixture
// world, drawn headless by SDL: the party item popup in the middle of its
// count-up, the incubator choice, the sphere's rewards, "NOT ALLOWED" on a
// blocked tile, a recipe short of an ingredient and the buy popup both
// ways. Saved under <build>/screenshots and checked at chosen pixels.
#include <filesystem>

#include "data/data.h"
#include "menu/craft/craft.h"
#include "menu/inventory/inventory.h"
#include "menu/inventory/menu_incubator_select.h"
#include "menu/inventory/panel_commander/popup_reward.h"
#include "module/buyItemMenu.h"
#include "module/net/client.h"
#include "module/net/socket_manager.h"
#include "module/party_popup/party_popup.h"
#include "module/pixelFont/call_fonts.h"
#include "scene/world/actor/actor_registry.h"
#include "world_shot_fixture.h"

namespace {

// Opens item, crafting and purchase popups over the entered world and checks each by its objects'
// state, its drawn pixels or both. The tests write the player's holdings and party straight into
// data(), so this has to happen before the popup or menu that reads them is created. Server
// answers are imitated by dispatching a message to the socket's function list. shoot saves the
// frame first, and the pixel counts that follow read that drawn result through the colour
// predicates.
class ItemUseShot : public MenuShotScene {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.ready());
    settleFrames = 30;
    call_fonts::load();
    enterWorld({.createPlayer = support::createRealPlayer});
  }
  // The green channel keeps this apart from isOrange: red needs it below 90 and orange above 120,
  // so no colour passes both.
  static bool isRed(Rgb c) { return c.r > 150 && c.g < 90 && c.b < 90; }
  // Sets the stack rather than adding to it: an entry already under the same key is replaced. The
  // key is the item id as text and the inventory id is 200 higher, so item 2 is stored under "2"
  // with inventory id 202.
  static void own(long long itemId, long long quantity) {
    data().userInventory[std::to_string(itemId)] = {
        {"item_id", itemId}, {"inventory_id", 200 + itemId}, {"quantity", quantity}};
  }
  // A reply as the game link would hand it on.
  static void dispatch(Json message) { client::socket()->functionList().dispatch(message, 0); }
  static bool isOrange(Rgb c) { return c.r > 200 && c.g > 120 && c.b < 90; }
};

}  // namespace

TEST_F(ItemUseShot, ThePartyPopupCountsUpAfterAHeal) {
  Data& d = data();
  d.playerParty = {{{"unique_id", 620}, {"evo_id", 1}, {"lvl", 4}, {"hp", 100}, {"hp_left", 20}},
                   {{"unique_id", 621}, {"evo_id", 1}, {"lvl", 7}, {"hp", 100}, {"hp_left", 0}},
                   {{"unique_id", 622}, {"evo_id", 1}, {"lvl", 9}, {"hp", 100}, {"hp_left", 100}}};
  own(2, 3);
  auto popup = party_popup::create({.itemId = 2, .mode = "hp"});
  popup->monBox[0]->useItem();
  h.runFrames(3);
  // The reply carries the new total, not the amount healed: the bar has to climb from the 20 set
  // above to 43.
  dispatch({{"action", "consumeHealthItem"}, {"health", {{"hp_left", 43}}}});
  shoot("party_popup_count_up", 15);
  // Both bounds are strict, so the test fails if the count has not started as well as if it has
  // already reached its end.
  EXPECT_GT(popup->monBox[0]->shownHp, 20);
  EXPECT_LT(popup->monBox[0]->shownHp, 43) << "mid count-up";
  // Each value on the way from 20 to 43 is under half of the full 100, so the colour does not
  // depend on the exact frame that was caught.
  EXPECT_GT(count(*popup->monBox[0]->group, 5, 48, 12, 50, isOrange), 0) << "the bar is orange below half";
}

TEST_F(ItemUseShot, TheIncubatorChoiceFitsThreeBoxes) {
  own(364, 1);
  own(365, 3);
  own(366, 1);
  // Only this incubator gets a hatch time, 600 past the current timestamp, so the choice shows a
  // busy box beside two without one.
  data().userInventory["364"]["custom_data"] = {
      {"hatchTime", json::getNumber(data().currentTime, "timestamp") + 600}};
  Json egg = {{"item_id", 94}, {"inventory_id", 230}, {"custom_data", Json::object()}};
  auto choice =
      menu_incubator_select::create({.itemCatalogData = data().itemCatalog["94"], .itemUserData = egg});
  shoot("incubators");
  ASSERT_EQ(choice->boxes.size(), 3u);
  // The third box is the rightmost, so its left edge plus its width staying on the display covers
  // the whole row. The size check above makes index 2 valid.
  EXPECT_LE(choice->boxes[2].frame->group->x + choice->boxes[2].frame->width, data().displayWidth);
}

TEST_F(ItemUseShot, TheRewardsOfASphere) {
  auto popup = popup_reward::create({.rewardList = {{{"item_id", 2}, {"quantity", 2}},
                                                    {{"item_id", 43}, {"quantity", 5}},
                                                    {{"item_id", 30}, {"quantity", 1}}}});
  shoot("rewards");
  EXPECT_EQ(popup->boxes.size(), 3u);
}

TEST_F(ItemUseShot, APotionOnABlockedTileIsNotAllowed) {
  const actor* player = actor_registry::player();
  ASSERT_NE(player, nullptr);
  Data& d = data();
  const std::string map = std::to_string(player->mapId.value_or(0));
  // The cell is addressed by map, then y, then x, all as text. It names part 861, and the next
  // line gives that part the type that forbids items.
  d.mapParts[map]["coordinates"][std::to_string(player->y)][std::to_string(player->x)] = {861};
  d.mapParts[map]["parts"]["861"] = {{"custom_data", {{"type", "noItems"}}}};
  // The potion is in stock, so an empty stack cannot be the reason for the refusal checked below.
  own(2, 3);
  d.lastBagTab = "all";
  d.lastBagBox = 1;
  auto bag = inventory::create({});
  shoot("not_allowed");
  const class_checkout& checkout = *bag->panelCommander->itemCheckout;
  EXPECT_EQ(checkout.checkoutButton->textDisplay->text, "NOT ALLOWED");
  EXPECT_EQ(checkout.checkoutButton->textDisplay->positionedLinesNum(), 1u) << "on the button's one line";
  EXPECT_TRUE(checkout.greyed);
}

TEST_F(ItemUseShot, ARecipeShortOfAnIngredientShowsItInRed) {
  own(42, 1);
  own(30, 1);
  // Drops whatever the fixture world may have supplied; erasing an absent key does nothing. The
  // other ingredient stays in stock.
  data().userInventory.erase("43");
  auto screen = craft::init();
  shoot("craft_red_count");
  ASSERT_EQ(screen->commander->ingredients.size(), 2u);
  EXPECT_GT(count(*screen->commander->ingredients[1].count->getGroup(), 0, 0, 12, 6, isRed), 2);
}

// The test server's inventory holds 20 Roduv.
TEST_F(ItemUseShot, TheBuyPopupAffordableAndShort) {
  auto popup = buyItemMenu::create({.itemId = 2, .quantity = 1, .currency = "Roduv", .price = 20});
  // The accept button does not exist straight after create, so the world is run until it appears
  // before it is read.
  ASSERT_TRUE(h.runUntil([&] { return popup->acceptButton != nullptr; }, 120));
  shoot("buy_affordable");
  // A price equal to the balance still counts as affordable. The second popup asks 21, one more
  // than is held, which tests the other side of that limit.
  EXPECT_EQ(popup->acceptButton->textDisplay->text, "<span color={0,0.84,0}>20 BUY!</span>");
  popup->remove();
  auto shortOne = buyItemMenu::create({.itemId = 2, .quantity = 1, .currency = "Roduv", .price = 21});
  ASSERT_TRUE(h.runUntil([&] { return shortOne->acceptButton != nullptr; }, 120));
  shoot("buy_short");
  EXPECT_GT(count(*shortOne->acceptButton->group, 20, 6, 80, 16, isRed), 4);
}
