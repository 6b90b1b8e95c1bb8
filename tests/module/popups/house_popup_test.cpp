// The house chooser as the map manager's slot opens it: the own home and the
// friends' rows, the drag that scrolls instead of choosing, a choice and the
// two ways to cancel.
#include "module/popups/house_popup.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "data/data.h"
#include "module/gui/screen_fixture.h"
#include "scene/world/map/map_manager.h"

namespace {

// The id is taken as JSON so that a test can pass a number or a string and check that it comes
// back with the same type.
Json contact(Json userId, const std::string& name, int bodyType) {
  return {{"user_id", std::move(userId)}, {"user_name", name}, {"body_type", bodyType}};
}

// A player named "Tester" with user id 1001 on a 480 x 320 screen at scale 2.
class HousePopupTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The player data has to be in place before a chooser opens, since the home row takes its id,
    // name and looks from it.
    data().playerData = {{"customization", {{"gender", "male"}, {"body_type", 1}}},
                         {"misc", {{"user_name", "Tester"}}},
                         {"localization", {{"user_id", 1001}}}};
    house_popup_module::install();
  }
  void TearDown() override {
    // The slots are reached through a global function and would otherwise keep the installed
    // chooser after this test.
    mapManagerSlots() = {};
    ScreenTest::TearDown();
  }

  std::shared_ptr<house_popup> open(Json contacts = Json::array()) {
    // Choices are collected in chosen and cancels go to the shared log, so a test can check both
    // how often each happened and that the other did not.
    const std::shared_ptr<Menu> menu =
        mapManagerSlots().housePopup({.contacts = std::move(contacts),
                                      .onSelect = [this](const Json& id) { chosen.push_back(id); },
                                      .onCancel = note("cancel")});
    frames(2);  // shown, the list measured
    // The slot returns a plain Menu; the cast gives null if it opened something other than this
    // chooser.
    return std::dynamic_pointer_cast<house_popup>(menu);
  }
  void escape() {
    key(platform::KeyPhase::Down, "escape");
    key(platform::KeyPhase::Up, "escape");
  }
  static platform::Point centreOf(const house_box& row) {
    // Rows are placed in the list's own units, while taps need screen positions, so the centre is
    // taken from the bounds on the screen.
    const platform::Bounds b = row.backPanel->group->contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  int cancels() const { return static_cast<int>(std::ranges::count(log, "cancel")); }

  std::vector<Json> chosen;
};

TEST_F(HousePopupTest, WithoutFriendsItShowsHomeTheOwnRowAndVisitFriendsWithNothingBelow) {
  const auto popup = open();
  ASSERT_NE(popup, nullptr);
  // At scale 2 the box covers 240 by 246, which leaves (480 - 240) / 2 = 120 at the left and (320
  // - 246) / 2 = 37 at the top.
  EXPECT_EQ(popup->back->group->contentBounds(), platform::Bounds::box(120, 37, 240, 246))
      << "120 x 123, centred, at scale 2";
  EXPECT_EQ(popup->titleText->text, "HOME");
  EXPECT_EQ(popup->titleText->getPosition(0.5, 0), (platform::Point{60, 2}));
  EXPECT_EQ(popup->titleText2->text, "VISIT FRIENDS");
  EXPECT_EQ(popup->titleText2->getPosition(0.5, 0), (platform::Point{60, 42}));

  const house_box& home = *popup->homeBox;
  EXPECT_EQ(home.index, 1001);
  EXPECT_EQ(home.contactsData, (Json{{"gender", "male"}, {"body_type", 1}, {"user_name", "Tester"}}));
  EXPECT_FALSE(json::has(data().playerData["customization"], "user_name")) << "the row has its own copy";
  EXPECT_EQ(home.nameDisplay->text, "Tester");
  EXPECT_EQ((platform::Point{home.group->x, home.group->y}), (platform::Point{4, 14}));
  EXPECT_EQ(home.backPanel->width, 110) << "the scroll view's width less 8";
  EXPECT_EQ(home.backPanel->height, 23);

  EXPECT_TRUE(popup->userBox.empty());
  // With no friends, the scrolled content must end exactly where the second title ends.
  EXPECT_EQ(popup->back->scrollView->getView().contentBounds().yMax,
            popup->titleText2->getGroup()->contentBounds().yMax);
  EXPECT_EQ(std::ranges::count(data().menus, popup), 0) << "the chooser stays off the open menus";
}

TEST_F(HousePopupTest, FriendRowsFollowTheCallersOrderEachOnceWithTheAvatarRaisedForSmallBodies) {
  // The list mixes number and string ids, repeats 1003 and has one entry with no id. The first
  // entry of a repeated id wins, so the row reads "Cy" and not "Cy again".
  const auto popup = open(Json::array({contact(1003, "Cy", 5),
                                       contact(1002, "Bo", 6),
                                       contact("1004", "Dee", 1),
                                       contact(1003, "Cy again", 1),
                                       {{"user_name", "Nobody"}, {"body_type", 1}}}));
  struct Row {
    std::string id;
    std::string name;
    double top;
    double avatarY;
  };
  ASSERT_EQ(popup->userBox.size(), 3u) << "a repeat and a contact without a user id are left out";
  // Rows start at 55 and follow every 25 units with no gap for skipped contacts. Body types 5, 6
  // and 1 put the avatar at 16, 12 and 18.
  for (const Row& row : {Row{"1003", "Cy", 55, 16}, Row{"1002", "Bo", 80, 12}, Row{"1004", "Dee", 105, 18}}) {
    SCOPED_TRACE(row.id);
    const house_box& box = *popup->userBox.at(row.id);
    EXPECT_EQ(box.nameDisplay->text, row.name);
    EXPECT_EQ((platform::Point{box.group->x, box.group->y}), (platform::Point{4, row.top}));
    EXPECT_EQ(box.avatarFrame->width, 21);
    EXPECT_EQ((platform::Point{box.avatarFrame->x, box.avatarFrame->y}), (platform::Point{1.5, 1}));
    EXPECT_EQ((platform::Point{box.avatarGroup->x, box.avatarGroup->y}), (platform::Point{12, row.avatarY}));
  }
  // Rows are looked up by the id as text, while index keeps the original JSON value for the
  // callback.
  EXPECT_EQ(popup->userBox.at("1004")->index, "1004") << "handed back as the contact gave it";
}

TEST_F(HousePopupTest, AChoiceHandsBackThatUserIdOnceAndRemovesTheChooser) {
  for (const std::string& row : {std::string("home"), std::string("1003")}) {
    SCOPED_TRACE(row);
    chosen.clear();
    const auto popup = open(Json::array({contact(1002, "Bo", 1), contact(1003, "Cy", 1)}));
    // The handles are taken while the chooser is open. The test still holds the popup itself, so
    // only their expiry can show that the display groups were destroyed.
    const platform::Handle<platform::Group> backdrop = popup->touchBlocker->group;
    const platform::Handle<platform::Group> own = popup->group;
    const platform::Point at = centreOf(row == "home" ? *popup->homeBox : *popup->userBox.at(row));
    tap(at.x, at.y);
    EXPECT_EQ(chosen, std::vector<Json>{row == "home" ? Json(1001) : Json(1003)});
    EXPECT_TRUE(backdrop.expired() && own.expired()) << "everything the chooser made is gone";
    // A second tap on the same spot and an escape must find nothing left that reacts.
    tap(at.x, at.y);
    escape();
    EXPECT_EQ(chosen.size(), 1u);
    EXPECT_EQ(cancels(), 0);
  }
  // The log is not cleared between the rounds, so two sounds mean one for each choice and none for
  // the taps after closing.
  EXPECT_EQ(std::ranges::count(log, "sound:tap"), 2);
}

TEST_F(HousePopupTest, AVerticalDragOfMoreThanTenUnitsFromARowScrollsTheListAndChoosesNothing) {
  struct Case {
    double handOver;  // screen units moved before the release
    bool scrolls;
  };
  // The two cases sit on either side of the limit: 10 units still count as a tap on the row, and
  // 11 hand the touch over to the list.
  for (const Case& c : {Case{10, false}, Case{11, true}}) {
    SCOPED_TRACE(c.handOver);
    chosen.clear();
    Json friends = Json::array();
    // Six rows, 25 apart from 55 on, reach well past the 123 high box, so the list has something
    // to scroll.
    for (int id = 1002; id < 1008; ++id) friends.push_back(contact(id, "Friend", 1));
    const auto popup = open(friends);
    const platform::Point at = centreOf(*popup->userBox.at("1002"));
    touch(platform::TouchPhase::Began, at.x, at.y);
    touch(platform::TouchPhase::Moved, at.x, at.y - c.handOver);
    // After the handover the finger moves on to 40 units, so that the list visibly follows. In the
    // other case the second move repeats the first position.
    const double end = c.scrolls ? at.y - 40 : at.y - c.handOver;
    touch(platform::TouchPhase::Moved, at.x, end);
    touch(platform::TouchPhase::Ended, at.x, end);
    if (c.scrolls) {
      EXPECT_TRUE(chosen.empty());
      EXPECT_LT(popup->back->scrollView->getContentPosition().y, 0);
      ASSERT_NE(popup->group, nullptr);
      // A scroll leaves the chooser open, so it is closed by hand, which must not count as a
      // cancel either.
      popup->remove();
    } else {
      EXPECT_EQ(chosen, std::vector<Json>{1002});
    }
  }
  EXPECT_EQ(cancels(), 0);
}

TEST_F(HousePopupTest, EscapeAndATapBesideTheBoxEachCancelExactlyOnce) {
  for (const bool byKey : {true, false}) {
    SCOPED_TRACE(byKey ? "escape" : "tap beside");
    // cancels() counts over the whole log, so each round has to start with an empty one.
    log.clear();
    const auto popup = open(Json::array({contact(1002, "Bo", 1)}));
    const platform::Handle<platform::Group> backdrop = popup->touchBlocker->group;
    const platform::Handle<platform::Group> own = popup->group;
    key(platform::KeyPhase::Down, "escape");
    // In the box's own units this point is (143 - 37) / 2 = 53 down, just above the first friend
    // row at 55.
    tap(240, 143);  // on the box, between the friends' title and the first row
    EXPECT_EQ(cancels(), 0) << "neither a key press nor a tap on the box";
    if (byKey) {
      key(platform::KeyPhase::Up, "escape");
    } else {
      tap(20, 20);
    }
    EXPECT_EQ(cancels(), 1);
    EXPECT_TRUE(backdrop.expired() && own.expired());
    // Once closed, neither way of cancelling may report a second time.
    escape();
    tap(20, 20);
    EXPECT_EQ(cancels(), 1);
    EXPECT_TRUE(chosen.empty());
  }
}

}  // namespace
