// The plain bag's action: the button's label and state per kind of item,
// the tile test, the heal station, opening spheres, and incubating and
// hatching eggs with their replies.
#include <gtest/gtest.h>

#include "data/mapParts.h"
#include "menu/inventory/bag_fixture.h"
#include "menu/inventory/menu_incubator_select.h"
#include "menu/inventory/panel_commander/class_checkout.h"
#include "menu/inventory/panel_commander/popup_reward.h"

namespace {

// Notes just that the bag was closed: the plain bag's actions are judged by their requests and by
// the order of closing, not by a result.
class RecordingBag : public CheckoutBag {
 public:
  void selectItem(const Json&, long long) override {}
  void closeWith(const Json&) override { calls.push_back("close"); }
  panel_listing* listing() override { return nullptr; }
  std::vector<std::string> calls;
};

// The tablet the bag was opened from; its close is noted with the bag's.
class RecordingTablet : public Menu {
 public:
  // Writes into the bag's own list, so one comparison shows which of the two closed first. The
  // list is held by reference and must outlive the tablet.
  explicit RecordingTablet(std::vector<std::string>& calls) : calls(calls) {}
  void remove() override { calls.push_back("tablet"); }
  std::vector<std::string>& calls;
};

// Opens the checkout with neither a shop mode nor the trade flag, which makes it the plain bag.
// Here the view callback only takes notes and does not call setView, so a test sees what was asked
// for, not a changed checkout.
class CheckoutUse : public BagLinkTest {
 protected:
  void SetUp() override {
    BagLinkTest::SetUp();
    d.playerData["localization"] = {{"user_id", 1}};
    checkout = class_checkout::create(
        {.setCommanderView =
             [this](const Json* entry, const Json*) {
               // A null entry means that nothing is left to show and is noted as "empty".
               bag.calls.push_back(entry != nullptr ? "show " + json::dump((*entry)["item_id"]) : "empty");
             },
         .setInventoryView =
             [this](std::optional<int> index, const std::string& tab, bool) {
               bag.calls.push_back("list " + tab + " " + std::to_string(index.value_or(0)));
             },
         .setFundsView = [this] { bag.calls.push_back("funds"); },
         .inventoryRef = &bag,
         .vezuzeraRef = tablet},
        *platform::newGroup(nullptr));
  }
  void TearDown() override {
    checkout.reset();
    // A menu's remove() can shorten the list during the loop. Going from the back and checking the
    // index again copes with that: if removing entry 2 also took entry 1 away, index 1 would be
    // skipped.
    for (size_t i = d.menus.size(); i-- > 0;)
      if (i < d.menus.size() && d.menus[i]) d.menus[i]->remove();
    BagLinkTest::TearDown();
  }
  // The record is passed in because an egg's is kept in userEggInventory under its own inventory
  // id and cannot be found by item id. showOwned does the lookup for ordinary items.
  void show(long long itemId, const Json* record) {
    checkout->setView(d.itemCatalog[std::to_string(itemId)], record);
  }
  void showOwned(long long itemId) { show(itemId, item_records::owned(itemId)); }
  std::string label() const { return checkout->checkoutButton->textDisplay->text; }
  bool shown() const { return checkout->group->alpha > 0; }

  RecordingBag bag;
  // Built from bag.calls, so it has to stand after the bag. The checkout comes last and is
  // therefore destroyed first.
  std::shared_ptr<RecordingTablet> tablet = std::make_shared<RecordingTablet>(bag.calls);
  std::unique_ptr<class_checkout> checkout;
};

}  // namespace

TEST_F(CheckoutUse, LabelsFollowTheItemTheHouseAndTheHatchTime) {
  struct Case {
    const char* what;
    long long item;
    Json localization;
    long long placed;
    // Seconds from now until hatching, negative once the time has passed; empty for an egg that is
    // not incubating.
    std::optional<double> hatchIn;
    const char* label;
    bool enabled;
  };
  catalogItem(800, "furniture");
  // The user is at home when in_house_user_id equals user_id. In another's house the label stays
  // PLACE, but the button is greyed even with nothing placed.
  const Json ownHouse = {{"user_id", 1}, {"in_house", true}, {"in_house_user_id", 1}};
  const Json otherHouse = {{"user_id", 1}, {"in_house", true}, {"in_house_user_id", 2}};
  const Case cases[] = {
      {"furniture all placed at home", 800, ownHouse, 3, {}, "PLACED", false},
      {"furniture 2 of 3 placed at home", 800, ownHouse, 2, {}, "PLACE", true},
      {"furniture in another's house", 800, otherHouse, 0, {}, "PLACE", false},
      {"a sphere", 21, ownHouse, 0, {}, "OPEN", true},
      {"an egg not incubating", 94, ownHouse, 0, {}, "INCUBATE", true},
      {"an egg a second from hatching", 93, ownHouse, 0, 1, "HATCH", false},
      {"an egg a second past its time", 93, ownHouse, 0, -1, "HATCH", true},
      {"a potion", 2, ownHouse, 0, {}, "USE", true},
      {"an XP boost", 5, ownHouse, 0, {}, "USE", true},
  };
  for (const Case& c : cases) {
    d.playerData["localization"] = c.localization;
    own(c.item, 3);
    // Works on a copy, so that placed can be set for each case: 3 of 3 placed leaves none to
    // place, 2 of 3 leaves one.
    Json record = d.userInventory[std::to_string(c.item)];
    record["placed"] = c.placed;
    if (c.item == 93 || c.item == 94) {
      ownEgg(900, c.item, c.hatchIn);
      record = d.userEggInventory["900"];
    }
    // Stores the same content that is passed to show(), so the result does not depend on which of
    // the two the checkout reads.
    d.userInventory[std::to_string(c.item)] = record;
    show(c.item, &record);
    EXPECT_TRUE(shown()) << c.what;
    EXPECT_EQ(label(), c.label) << c.what;
    EXPECT_EQ(checkout->greyed, !c.enabled) << c.what;
  }
}

// Hiding is more than greying: the whole group goes to alpha 0. Item 364, the permanent incubator,
// is among them because it is put to use from an egg, not by itself.
TEST_F(CheckoutUse, ItemsWithoutAnActionHideTheCheckout) {
  for (const long long item : {20L, 30L, 364L, 4L}) {
    own(item, 1);
    showOwned(item);
    EXPECT_FALSE(shown()) << item;
  }
}

TEST_F(CheckoutUse, TheTileTestLooksUpThePartsOfTheTile) {
  // Tiles are keyed by y first, then x: row "5", column "7" holds part 61, whose type stands in
  // the parts table. Part numbers in the tile become text keys there.
  d.mapParts = {{"1",
                 {{"coordinates", {{"5", {{"7", {61}}, {"8", {62}}}}}},
                  {"parts",
                   {{"61", {{"custom_data", {{"type", "noItems"}}}}},
                    {"62", {{"custom_data", {{"type", "blockHealStation"}}}}}}}}}};
  struct Case {
    MapId map;
    int x, y;
    const char* type;
    bool has;
  };
  // A tile without parts and a map without data both answer false instead of failing.
  const Case cases[] = {{1, 7, 5, "noItems", true},
                        {1, 8, 5, "blockHealStation", true},
                        {1, 8, 5, "noItems", false},
                        {1, 9, 5, "noItems", false},
                        {2, 7, 5, "noItems", false}};
  for (const Case& c : cases)
    EXPECT_EQ(mapParts::tileHasPartType(d.mapParts, c.map, c.x, c.y, c.type), c.has)
        << c.map << " " << c.x << "," << c.y << " " << c.type;
}

// The bag closes without waiting for a reply. The inventory id 403 is the one own() gives to item
// 303.
TEST_F(CheckoutUse, TheHealStationIsAskedForAndTheBagCloses) {
  own(303, 1);
  showOwned(303);
  checkout->useItem();
  const auto asked = sent("consumeHealthItem");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]["item_id"], 303);
  EXPECT_EQ(asked[0]["inventoryId"], 403);
  EXPECT_EQ(bag.calls, (std::vector<std::string>{"close", "tablet"})) << "the bag, then the tablet under it";
}

TEST_F(CheckoutUse, PlacingFurnitureClosesTheBagThenTheTablet) {
  catalogItem(800, "furniture");
  d.playerData["localization"] = {{"user_id", 1}, {"in_house", true}, {"in_house_user_id", 1}};
  own(800, 2);
  showOwned(800);
  checkout->useItem();
  EXPECT_EQ(bag.calls, (std::vector<std::string>{"close", "tablet"}));
}

// A potion first needs a party member to be used on, so the party is asked for and the bag and
// tablet stay where they are.
TEST_F(CheckoutUse, APotionLeavesTheTabletOpen) {
  own(2, 1);
  showOwned(2);
  checkout->useItem();
  EXPECT_EQ(sent("getUserParty").size(), 1u);
  EXPECT_TRUE(bag.calls.empty());
}

// With the last sphere gone its record is erased, the list is drawn without an index and the
// commander is emptied. Item 43 has no record beforehand, so its reward makes a new one of 4,
// while item 2 goes from 3 to 4.
TEST_F(CheckoutUse, OpeningTheLastSphereEmptiesTheCommanderAndShowsTheRewards) {
  own(21, 1);
  d.userInventory.erase("43");
  showOwned(21);
  checkout->useItem();
  EXPECT_TRUE(checkout->useBlocker) << "blocked until the reward popup closes";
  ASSERT_EQ(sent("openSphere").size(), 1u);
  reply("openSphere",
        {{"result", {{"rewards", {{{"item_id", 43}, {"quantity", 4}}, {{"item_id", 2}, {"quantity", 1}}}}}}});
  EXPECT_EQ(d.userInventory.count("21"), 0u);
  EXPECT_EQ(item_records::quantity(43), 4) << "the new record is the reward";
  EXPECT_EQ(item_records::quantity(2), 4);
  EXPECT_EQ(bag.calls, (std::vector<std::string>{"list sphere 0", "empty", "funds"}));
  EXPECT_EQ(sent("getUserInventory").size(), 1u) << "the made record fetches the server's list";
  auto popup = std::dynamic_pointer_cast<popup_reward>(d.menus.back());
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->boxes.size(), 2u);
  // Closing the popup is what lifts the blocker; until then another sphere cannot be opened.
  popup->remove();
  EXPECT_FALSE(checkout->useBlocker);
}

// With spheres left, the same three updates run, but the list and the commander keep item 21. The
// reward adds to an existing record, so the server's list is not needed.
TEST_F(CheckoutUse, OpeningOneOfThreeSpheresLeavesTwoShown) {
  own(21, 3);
  showOwned(21);
  checkout->useItem();
  reply("openSphere", {{"result", {{"rewards", {{{"item_id", 2}, {"quantity", 1}}}}}}});
  EXPECT_EQ(item_records::quantity(21), 2);
  EXPECT_EQ(bag.calls, (std::vector<std::string>{"list sphere 21", "show 21", "funds"}));
  EXPECT_TRUE(sent("getUserInventory").empty());
}

// No popup opens after a refusal, so the reply itself has to lift the blocker, or the button would
// stay dead.
TEST_F(CheckoutUse, ARefusedSphereChangesNothingAndLiftsTheBlocker) {
  own(21, 1);
  showOwned(21);
  checkout->useItem();
  reply("openSphere", {{"error", "no"}});
  EXPECT_EQ(item_records::quantity(21), 1);
  EXPECT_FALSE(checkout->useBlocker);
  EXPECT_TRUE(bag.calls.empty());
}

// Incubator 365 goes from 3 to 2 and 366 loses its last unit and its record, while 364 is
// permanent and keeps its count of 1. It stands last so that the busy check after the loop sees
// its state.
TEST_F(CheckoutUse, BreedingUsesUpAnIncubatorOrMarksThePermanentOneBusy) {
  struct Case {
    long long incubator;
    long long owned;
    long long left;  // -1: the record is gone
  };
  for (const Case c : {Case{365, 3, 2}, Case{366, 1, -1}, Case{364, 1, 1}}) {
    own(c.incubator, c.owned);
    ownEgg(900, 94);
    show(94, &d.userEggInventory["900"]);
    checkout->useItem();
    ASSERT_FALSE(d.menus.empty());
    // No incubator is tapped: the records change by what the reply names. hatchTime is a point in
    // time, here an hour from now, and not a duration.
    reply("userBreedEgg",
          {{"result", {{"incubatorId", c.incubator}, {"eggInventoryId", 900}, {"hatchTime", now + 3600}}}});
    EXPECT_EQ(d.userEggInventory["900"]["custom_data"]["hatchTime"], now + 3600) << c.incubator;
    if (c.left < 0)
      EXPECT_EQ(item_records::owned(c.incubator), nullptr) << c.incubator;
    else
      EXPECT_EQ(item_records::quantity(c.incubator), c.left) << c.incubator;
    EXPECT_TRUE(d.menus.empty()) << "the choice closed";
    EXPECT_EQ(bag.calls.back(), "list egg 1");
  }
  EXPECT_TRUE(menu_incubator_select::incubatorBusy());
}

// The egg names incubator 364, and that record's custom_data marks it as in use. Hatching must
// erase both the egg and the mark, or the permanent incubator would stay busy for good.
TEST_F(CheckoutUse, HatchingFreesThePermanentIncubatorAndGrantsTheEvo) {
  ownEgg(900, 93, -1);
  d.userEggInventory["900"]["custom_data"]["incubatorId"] = 364;
  own(364, 1);
  d.userInventory["364"]["custom_data"] = {{"hatchTime", now - 1}};
  show(93, &d.userEggInventory["900"]);
  checkout->useItem();
  // The second use comes before any reply, so the first one must already be blocking it.
  checkout->useItem();
  EXPECT_EQ(sent("userHatchEgg").size(), 1u) << "a double tap sends once";
  reply("userHatchEgg", {{"result", {{"eggInventoryId", 900}, {"incubatorId", 364}}}});
  EXPECT_EQ(d.userEggInventory.count("900"), 0u);
  EXPECT_FALSE(d.userInventory["364"].contains("custom_data"));
  ASSERT_FALSE(d.menus.empty()) << "the grant popup";
}
