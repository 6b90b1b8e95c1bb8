// The sphere's reward list: spread boxes, a second row past six, the
// downloaded icon where none is bundled, and closing.
#include "menu/inventory/panel_commander/popup_reward.h"

#include <gtest/gtest.h>

#include "menu/inventory/bag_fixture.h"

namespace {

// The tests open the popup with a chosen number of rewards and compare where its boxes stand. Each
// reward is the same item with a quantity one higher than the last, so a count text tells which
// box it belongs to. Removal runs a callback into the fixture, which is why an open popup is
// removed before the base fixture goes down.
class PopupReward : public BagTest {
 protected:
  void TearDown() override {
    if (popup) popup->remove();
    BagTest::TearDown();
  }
  void open(int count) {
    Json rewards = Json::array();
    for (int i = 0; i < count; ++i) rewards.push_back({{"item_id", 2}, {"quantity", i + 1}});
    popup = popup_reward::create({.rewardList = rewards, .onRemove = [this] { removed++; }});
  }
  std::shared_ptr<popup_reward> popup;
  int removed = 0;
};

}  // namespace

TEST_F(PopupReward, ThreeRewardsSpreadEvenlyInOneRow) {
  open(3);
  ASSERT_EQ(popup->boxes.size(), 3u);
  // Three boxes divide 176 px into four equal parts of 44.
  EXPECT_DOUBLE_EQ(popup->boxes[1]->group->x - popup->boxes[0]->group->x, 44);
  EXPECT_DOUBLE_EQ(popup->boxes[2]->group->x - popup->boxes[1]->group->x, 44);
  EXPECT_EQ(popup->counts[2]->text, inBlack("x3"));
}

TEST_F(PopupReward, TheSeventhRewardStandsInASecondRow) {
  open(7);
  ASSERT_EQ(popup->boxes.size(), 7u);
  EXPECT_GT(popup->boxes[6]->group->y, popup->boxes[5]->group->y);
  // Six boxes divide 176 px by seven, so the first stands at 176 / 7, while the lone seventh
  // stands at 176 / 2 = 88. The difference is about 62.9 px.
  EXPECT_DOUBLE_EQ(popup->boxes[6]->group->x, popup->boxes[0]->group->x + 88 - 176.0 / 7)
      << "alone in its row, it stands in the middle";
}

TEST_F(PopupReward, ABundledIconWinsAndAnItemWithoutOneShowsItsDownloadedOne) {
  EXPECT_EQ(popup_reward::iconPath(2), "assets/images/gui/icon/item/2.png");
  // Item 21 has no bundled icon, so the path leads into the documents directory.
  EXPECT_EQ(popup_reward::iconPath(21), (documents.path() / "world/item/21.png").string());
}

TEST_F(PopupReward, ATouchOnTheBackdropClosesIt) {
  open(1);
  tap(5, 5);
  EXPECT_FALSE(popup->isOpen());
  EXPECT_EQ(removed, 1);
}
