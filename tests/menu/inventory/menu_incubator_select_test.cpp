// The incubator choice: which boxes stand, their width on a narrow display,
// the hours per incubator, the busy permanent incubator and BREED.
#include "menu/inventory/menu_incubator_select.h"

#include <gtest/gtest.h>

#include "menu/inventory/bag_fixture.h"

namespace {

// The tests open the choice for egg 900 and read its boxes, or call its static width and hour
// helpers without opening anything. Whatever a test opened is removed before the base fixture goes
// down. A removal runs a callback that counts in the fixture, so the fixture has to outlive the
// choice.
class IncubatorSelect : public BagLinkTest {
 protected:
  void TearDown() override {
    if (choice) choice->remove();
    BagLinkTest::TearDown();
  }
  void open() {
    ownEgg(900, 94);
    choice = menu_incubator_select::create({.itemCatalogData = d.itemCatalog["94"],
                                            .itemUserData = d.userEggInventory["900"],
                                            .onRemove = [this] { removed++; }});
  }
  std::shared_ptr<menu_incubator_select> choice;
  int removed = 0;
};

}  // namespace

TEST_F(IncubatorSelect, ThreeBoxesFitA280WideDisplay) {
  EXPECT_EQ(menu_incubator_select::widthFor(1, 280), 96);
  EXPECT_EQ(menu_incubator_select::widthFor(2, 280), 96);
  // Three boxes at the full 96 px would need 288 px, so they share what 32 px of spacing leaves:
  // 248 / 3, about 82.7 px each.
  EXPECT_DOUBLE_EQ(menu_incubator_select::widthFor(3, 280), (280 - 32) / 3.0);
}

// The time comes in seconds: 172800 / 3600 is 48, halved to 24 for incubator 366. Three hours
// halve to 1.5, so a fraction must survive.
TEST_F(IncubatorSelect, HoursAreTheBreedTimeAndHalfInTheFastIncubator) {
  EXPECT_EQ(menu_incubator_select::hoursText(172800, 364), "48h");
  EXPECT_EQ(menu_incubator_select::hoursText(172800, 365), "48h");
  EXPECT_EQ(menu_incubator_select::hoursText(172800, 366), "24h");
  EXPECT_EQ(menu_incubator_select::hoursText(3 * 3600, 366), "1.5h");
}

TEST_F(IncubatorSelect, OwnedIncubatorsGetBoxesInOrderAndTheBusyOneIsInert) {
  own(366, 1);
  own(365, 3);
  d.userInventory["364"]["custom_data"] = {{"hatchTime", now + 60}};
  open();
  ASSERT_EQ(choice->boxes.size(), 3u);
  EXPECT_EQ(choice->boxes[0].incubatorId, 364);
  EXPECT_TRUE(choice->boxes[0].busy);
  EXPECT_FALSE(choice->boxes[0].count) << "the permanent incubator shows no count";
  EXPECT_EQ(choice->boxes[1].count->text, inBlack("x3"));
  choice->boxes[0].breed->onTouch({});
  EXPECT_TRUE(sent("userBreedEgg").empty());
  choice->boxes[1].breed->onTouch({});
  choice->boxes[1].breed->onTouch({});
  // The request names inventory id 465, not catalog id 365, and the second touch adds nothing
  // because no reply has come.
  const auto asked = sent("userBreedEgg");
  ASSERT_EQ(asked.size(), 1u) << "one request until the reply";
  EXPECT_EQ(asked[0]["incubatorInventoryId"], 465);
  EXPECT_EQ(asked[0]["eggInventoryId"], 900);
}

TEST_F(IncubatorSelect, WithoutIncubatorsTheBackdropCloses) {
  ownNothing();
  open();
  EXPECT_TRUE(choice->boxes.empty());
  tap(10, 10);
  EXPECT_FALSE(choice->isOpen());
  EXPECT_EQ(removed, 1);
}
