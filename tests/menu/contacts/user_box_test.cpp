// The player row: the time since a log-off, the layouts' name areas and
// avatar windows, the online registry the push drives, the remove
// confirmation and the ID card of the chat header.
#include "menu/contacts/user_box.h"

#include <gtest/gtest.h>

#include "menu/contacts/contacts_fixture.h"
#include "module/net/client_pushes.h"

namespace {

// The rows hang in one group and are owned by `rows`, so a test can have several at once, such as
// a player's list row and header row together. Pushes are handed straight to `client_pushes`,
// without a server round.
class PlayerRow : public ContactsTest {
 protected:
  void SetUp() override {
    ContactsTest::SetUp();
    parent = platform::newGroup(nullptr);
  }
  // The rows go before their parent group, which may already be gone, and before the base
  // fixture's data.
  void TearDown() override {
    rows.clear();
    if (platform::Group* own = parent.get()) own->removeSelf();
    ContactsTest::TearDown();
  }
  // Fields left at zero, empty or null get the defaults of Alice's list row, so a test cannot ask
  // for a width of 0. The log-off time is overwritten in every case with one hour ago. The
  // returned reference stays valid when more rows are added, because the vector holds pointers to
  // them.
  user_box& row(UserBoxOptions options) {
    if (options.width == 0) options.width = 112;
    if (options.height == 0) options.height = 24;
    if (options.contactsData.empty()) options.contactsData = pals->records["45"];
    if (options.userId.is_null()) options.userId = 45;
    options.contactsData["last_logoff"] = now - 3600;
    rows.push_back(user_box::create(std::move(options), *parent));
    return *rows.back();
  }
  // The dot is red for a player who is offline.
  static bool red(const user_box& box) { return box.dot.inner->fill.r > 0.5; }
  static std::string lastSeen(const user_box& box) { return box.lastSeenText->text; }

  platform::Handle<platform::Group> parent;
  std::vector<std::unique_ptr<user_box>> rows;
};

// Units are cut off and not rounded: 90 seconds are 1m, six days and 23 hours still 6d, and 13
// days 1w. Anything under a second, negative values included, gives an empty text.
TEST(TimeSince, TheLargestWholeUnitAndItsLetter) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {{0, ""},
               {0.5, ""},
               {59, "59s"},
               {90, "1m"},
               {3599, "59m"},
               {7200, "2h"},
               {6 * 86400 + 23 * 3600, "6d"},
               {7 * 86400, "1w"},
               {13 * 86400, "1w"},
               {-5, ""}};
  for (const auto& c : cases) EXPECT_EQ(timeSince(c.seconds), c.text) << c.seconds;
}

TEST_F(PlayerRow, EachLayoutHasItsNameAreaAndAvatarPlace) {
  const struct {
    UserBoxOptions options;
    double nameWidth;
    double avatarX;
  } cases[] = {{{}, 112 - 28, 4},
               {{.prestige = 300}, 112 - 48, 12},
               {{.preventTouch = true, .extraButtons = true}, 112 - 54, 4},
               {{.prestige = 300, .showRight = true}, 112 - 40, 112 - 34},
               {{.showRight = true}, 112 - 28, 4}};
  for (const auto& c : cases) {
    const user_box& box = row(c.options);
    EXPECT_EQ(box.nameWidth(), c.nameWidth);
    EXPECT_EQ(box.avatarX(), c.avatarX);
    EXPECT_EQ(box.avatar.window->width, 30);
    EXPECT_EQ(box.avatar.window->height, 21);
    EXPECT_EQ(box.avatar.window->x, c.avatarX);
    EXPECT_EQ(box.avatar.window->y, 2);
  }
}

TEST_F(PlayerRow, TheHeadShowsByTheBody) {
  // Only the height of the figure in its window depends on the body. Its x stays 12.
  for (const auto& [body, drop] : {std::pair{1, 18}, {5, 16}, {6, 12}}) {
    Json record = pals->records["5401"];
    record["body_type"] = body;
    const user_box& box = row({.contactsData = record, .userId = 5401});
    EXPECT_EQ(box.avatar.figure->x, 12);
    EXPECT_EQ(box.avatar.figure->y, drop) << body;
  }
}

TEST_F(PlayerRow, ANestedLookIsFlattenedAndTheNameDrawnAsTyped) {
  Json record = pals->records["45"];
  record["user_name"] = "<span color={1,0,0}>Al</span>";
  const user_box& box = row({.contactsData = record});
  // The record nests the look, yet the row holds the gender at the top level. The qualified name
  // picks the copy that belongs to the row's options.
  EXPECT_EQ(box.UserBoxOptions::contactsData["gender"], "female");
  EXPECT_TRUE(box.nameText->literal);
  EXPECT_EQ(box.nameText->text, "<span color={1,0,0}>Al</span>");
}

TEST_F(PlayerRow, OnePushTurnsTheListRowAndTheHeaderRed) {
  data().onlineUserList = {{"45", true}};
  const user_box& listed = row({.lastSeen = true});
  // `preventTouch` with `extraButtons` makes this the header row, whose key gets the suffix "_2".
  // Without it the two rows of one player would compete for one place in the registry.
  const user_box& header = row({.preventTouch = true, .extraButtons = true, .lastSeen = true});
  EXPECT_EQ(listed.boxDataName, "45");
  EXPECT_EQ(header.boxDataName, "45_2");
  EXPECT_FALSE(red(listed));
  EXPECT_EQ(lastSeen(header), "");
  Json push = support::onlinePush(45, false);
  client_pushes::userOnlineOffline(push);
  for (const user_box* box : {&listed, &header}) {
    EXPECT_TRUE(red(*box));
    // The time counts from the push and not from the hour-old log-off the fixture set. The angle
    // brackets pin the whole text, so "11s" would not match.
    EXPECT_NE(lastSeen(*box).find(">1s<"), std::string::npos) << lastSeen(*box);
  }
  EXPECT_EQ(data().onlineUserList["45"], false);
  push = support::onlinePush(45, true);
  client_pushes::userOnlineOffline(push);
  EXPECT_FALSE(red(header));
  EXPECT_EQ(lastSeen(header), "");
}

TEST_F(PlayerRow, WithoutAnOnlineMapEveryRowIsOfflineSinceItsLogOff) {
  const user_box& box = row({.lastSeen = true});
  EXPECT_TRUE(red(box));
  // The fixture's 3600 seconds give 1h.
  EXPECT_NE(lastSeen(box).find(">1h<"), std::string::npos);
}

TEST_F(PlayerRow, APushForAPlayerWithoutARowChangesOnlyTheMap) {
  data().onlineUserList = Json::object();
  const user_box& box = row({.lastSeen = true});
  // A copy is needed, since the comparison below must show that the push left this row's record
  // alone.
  const Json before = box.UserBoxOptions::contactsData;
  Json push = support::onlinePush(5401, true);
  client_pushes::userOnlineOffline(push);
  EXPECT_EQ(data().onlineUserList["5401"], true);
  EXPECT_EQ(box.UserBoxOptions::contactsData, before);
  EXPECT_TRUE(red(box));
}

// The registry has one place per key, and the row made last holds it. A row that is removed may
// clear the place only while it is still its own; otherwise removing the first row would cut the
// second off from later pushes.
TEST_F(PlayerRow, ALaterRowTakesTheKeyAndARemovalLeavesOnlyOthersRows) {
  user_box& first = row({});
  user_box& second = row({});
  EXPECT_EQ(data().onlineBoxes["45"].get(), &second);
  first.remove();
  EXPECT_EQ(data().onlineBoxes["45"].get(), &second);
  second.remove();
  // Removing a row twice must be harmless.
  second.remove();
  EXPECT_EQ(data().onlineBoxes.count("45"), 0u);
  EXPECT_FALSE(second.hasOnlineDot());
}

TEST_F(PlayerRow, TheRemoveConfirmationSendsOnlyOnYes) {
  user_box& header = row({.preventTouch = true, .extraButtons = true, .lastSeen = true});
  ASSERT_NE(header.removeButton, nullptr);
  EXPECT_EQ(header.removeButton->width, 5);
  // The dialog is opened four times. The backdrop, escape and the right button each close it
  // without a request, and only the left button sends one. Each way out must also free escape
  // again.
  tapAt(centreOf(*header.removeButton->group));
  ASSERT_NE(header.removeConfirm, nullptr);
  EXPECT_TRUE(header.preventEsc);
  EXPECT_TRUE(shows(header.removeConfirm->titleText.get(), "ARE YOU SURE?"));
  EXPECT_TRUE(
      shows(header.removeConfirm->messageText.get(), "YOUR FRIEND AND YOUR JOINT CHAT WILL BE DELETED!"));
  tapAt({1, 1});  // the backdrop
  EXPECT_FALSE(header.removeConfirm->isOpen());
  EXPECT_FALSE(header.preventEsc);
  tapAt(centreOf(*header.removeButton->group));
  keyUp("escape");
  EXPECT_FALSE(header.preventEsc);
  tapAt(centreOf(*header.removeButton->group));
  tapAt(centreOf(*header.removeConfirm->rightButton->group));
  EXPECT_EQ(sentCount("removeContact"), 0u);
  tapAt(centreOf(*header.removeButton->group));
  tapAt(centreOf(*header.removeConfirm->leftButton->group));
  const auto removals = sent("removeContact");
  ASSERT_EQ(removals.size(), 1u);
  EXPECT_EQ(removals[0]["friend_id"], 45);
  EXPECT_EQ(removals[0]["space"], "user");
  EXPECT_FALSE(header.preventEsc);
}

TEST_F(PlayerRow, TheHeaderOpensTheIdCardWithTheMergedRecord) {
  user_box& header = row({.preventTouch = true, .extraButtons = true});
  tapAt(centreOf(*header.nameText->getGroup()));
  EXPECT_TRUE(header.preventEsc);
  exchange(6);
  ASSERT_EQ(sent("getIdData").size(), 1u);
  EXPECT_EQ(sent("getIdData")[0]["userId"], 45);
  id* card = openCard();
  ASSERT_NE(card, nullptr);
  // The duels come from the server's reply and the hair from the row's own record, so the card
  // gets both merged.
  EXPECT_EQ(card->contactData["duels_won"], 97);
  EXPECT_EQ(card->contactData["onlineName"], "Alice");
  EXPECT_EQ(card->contactData["hair"], 301) << "the row's flattened look";
  card->remove();
  EXPECT_FALSE(header.preventEsc);
}

TEST_F(PlayerRow, AnIdReplyForARemovedRowOpensNothing) {
  // The server stays silent, so the reply can be pushed by hand after the row is gone.
  server->on("getIdData", {});
  user_box& header = row({.preventTouch = true});
  tapAt(centreOf(*header.nameText->getGroup()));
  exchange(6);
  header.remove();
  server->pushAll({{"action", "getIdData"}, {"result", world.idData(45)}});
  exchange(6);
  EXPECT_EQ(openCard(), nullptr);
}

}  // namespace
