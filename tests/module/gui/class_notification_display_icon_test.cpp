/*
 * Exercises badges that derive their look from the notifications kept in the player data. The
 * tests either write to that store and ask for a refresh, or dispatch a server message by hand,
 * which changes the store and refreshes the badges registered by id. From there they read back a
 * count, an exclamation mark or a fixed text. Badges share the one store, so the fixture empties
 * it before each test.
 */
#include "module/gui/class_notification_display_icon.h"

#include <gtest/gtest.h>

#include "module/net/socket_manager.h"
#include "screen_fixture.h"

using Badge = class_notification_display_icon;

class Badges : public ScreenTest {
 protected:
  platform::Group* parent = platform::newGroup(nullptr);

  void SetUp() override {
    ScreenTest::SetUp();
    data().playerData["notification"] = Json::object();
  }
  // Writes straight to the store under the id, so an equal id overwrites. No badge is told: a test
  // must refresh before it can see the change, unless it creates the badge afterwards.
  static void stored(const std::string& id, const std::string& type, const Json& target = 1) {
    data().playerData["notification"][id] = {
        {"notification_id", id}, {"notification_type", type}, {"target_id", target}};
  }
  // A count badge's number, or "" while hidden.
  static std::string shown(const Badge& badge) {
    // The text is ignored at alpha 0, so a stale number left in a hidden badge does not count as
    // shown.
    return badge.group->alpha == 0 ? "" : badge.countDisplay->text;
  }
  static bool visible(const Badge& badge) { return badge.group->alpha == 1; }
  std::unique_ptr<Badge> badge(BadgeOptions options) { return Badge::create(std::move(options), *parent); }

  // Handlers on a link that is never polled: pushes are dispatched by hand.
  std::shared_ptr<socket_manager> link = socket_manager::createSocket({.host = "127.0.0.1", .port = 9});
  void push(Json message) {
    // The handlers have to be in the link's function list before the message is dispatched, so
    // they are registered on each push.
    Badge::recallFunctions(*link);
    link->functionList().dispatch(message, 0);
  }
};

TEST_F(Badges, ACountBadgeCountsItsTypes) {
  auto jobs = badge({.id = "vezuzeraMainQuest", .notificationTypes = {"quest", "dailyJob"}});
  EXPECT_EQ(jobs->back->path, "module/gui/class_notification_display/display_empty.png");
  EXPECT_EQ(shown(*jobs), "");
  stored("1", "quest");
  stored("2", "quest");
  stored("3", "dailyJob");
  stored("4", "contactNotification");
  jobs->updateDisplay();
  // Two quests and one dailyJob make 3; the contactNotification is not among the badge's types.
  EXPECT_EQ(shown(*jobs), "3");
  EXPECT_EQ(jobs->countDisplay->fontName(), "font_4normal");
  EXPECT_EQ(*jobs->countDisplay->getPosition(0, 0.5), (platform::Point{2, 4}));
  data().playerData["notification"] = Json::object();
  jobs->updateDisplay();
  EXPECT_EQ(shown(*jobs), "");
}

TEST_F(Badges, AnExclamationBadgeLooksOnlyAtItsTarget) {
  auto row = badge({.id = "vezuzeraParty1",
                    .notificationTypes = {"evolutionReady", "skillReady"},
                    .targetId = "7",
                    .final = true});
  EXPECT_EQ(row->back->path, "module/gui/class_notification_display/display_exclamation.png");
  // Each of these two matches on one side only: the first has a listed type but target 8, the
  // second has target 7 but an unlisted type. Entry 3 meets both conditions. The stored target is
  // a number while the option is the string "7", so the match must bridge the two.
  stored("1", "evolutionReady", 8);
  stored("2", "quest", 7);
  row->updateDisplay();
  EXPECT_FALSE(visible(*row));
  stored("3", "skillReady", 7);
  row->updateDisplay();
  EXPECT_TRUE(visible(*row));
  EXPECT_EQ(json::getString(row->actualNotification, "notification_id"), "3");
}

TEST_F(Badges, AnEmptyNotificationListHidesAllButFixedTexts) {
  stored("1", "quest");
  auto count = badge({.id = "questTab", .notificationTypes = {"quest"}});
  auto mark = badge({.id = "vezuzeraGrowth", .notificationTypes = {"quest"}, .final = true});
  auto fixed = badge({.id = "new", .text = "NEW"});
  EXPECT_EQ(shown(*count), "1");
  EXPECT_TRUE(visible(*mark));
  // An empty list clears the store, which takes quest 1 away from both the count and the mark. The
  // fixed text does not depend on the store and stays.
  push({{"action", "getNotifications"}, {"notificationData", Json::array()}});
  EXPECT_EQ(shown(*count), "");
  EXPECT_FALSE(visible(*mark));
  EXPECT_EQ(shown(*fixed), "NEW");
  push({{"action", "getNotifications"},
        {"notificationData", {{{"notification_id", 5}, {"notification_type", "quest"}}, {{"no", "id"}}}}});
  // The pushed list replaces the store. The entry with the numeric id 5 is kept and counted, the
  // one without a notification_id is dropped, hence a size of 1.
  EXPECT_EQ(shown(*count), "1");
  EXPECT_EQ(data().playerData["notification"].size(), 1u);
  // Without a list the store is empty too.
  push({{"action", "getNotifications"}});
  EXPECT_EQ(shown(*count), "");
}

TEST_F(Badges, AnAddedNotificationReplacesItsIdAndOnlyContactsSound) {
  auto all = badge({.id = "vezuzeraOff", .notificationTypes = {"quest", "contactNotification"}});
  const Json quest = {{"notification_id", "9"}, {"notification_type", "quest"}, {"target_id", 3}};
  push({{"action", "addNotification"}, {"notificationData", quest}});
  // The same id again overwrites its entry instead of adding a second one, so the count stays at
  // 1.
  push({{"action", "addNotification"}, {"notificationData", quest}});
  EXPECT_EQ(shown(*all), "1");
  EXPECT_TRUE(log.empty());
  push({{"action", "addNotification"},
        {"notificationData", {{"notification_id", 10}, {"notification_type", "contactNotification"}}}});
  EXPECT_EQ(shown(*all), "2");
  EXPECT_EQ(log, (std::vector<std::string>{"sound:notification"}));
  // Nothing to store still refreshes.
  data().playerData["notification"].erase("9");
  push({{"action", "addNotification"}});
  EXPECT_EQ(shown(*all), "1");
}

TEST_F(Badges, TheNewerBadgeOfAnIdIsTheOneRefreshedAndRemovingTheOlderKeepsIt) {
  auto older = badge({.id = "vezuzeraContacts", .notificationTypes = {"contactNotification"}});
  auto newer = badge({.id = "vezuzeraContacts", .notificationTypes = {"contactNotification"}});
  stored("1", "contactNotification");
  Badge::updateAllDisplay();
  // The older badge was created before anything was stored and has lost its id to the newer one,
  // so the refresh passes it by and it stays hidden.
  EXPECT_EQ(shown(*older), "");
  EXPECT_EQ(shown(*newer), "1");
  // Both share one id, so removing the older must leave the registration alone, as it now belongs
  // to the newer.
  older->remove();
  stored("2", "contactNotification");
  Badge::updateAllDisplay();
  EXPECT_EQ(shown(*newer), "2");
  // Gone with its parent, a badge is passed over until its owner removes it.
  parent->removeSelf();
  parent = nullptr;
  Badge::updateAllDisplay();
  newer->remove();
  Badge::updateAllDisplay();
}

TEST_F(Badges, AMissingAnchorIsTheBadgesOwn) {
  auto placed =
      badge({.id = "a", .text = "1", .xPosition = 20, .yPosition = 10, .anchorX = 1, .anchorY = 0.5});
  // The badge measures 9 x 9 here: 20 - 1 * 9 = 11 and 10 - 0.5 * 9 = 5.5.
  EXPECT_EQ(placed->group->x, 11);
  EXPECT_EQ(placed->group->y, 5.5);
  // The call passes an x anchor of 0 and no y anchor, so y falls back on the 0.5 from creation: 30
  // - 4.5 = 25.5.
  placed->setPosition(30, 30, 0);
  EXPECT_EQ(placed->group->x, 30);
  EXPECT_EQ(placed->group->y, 25.5);
}
