// The contacts screen: rows in the server's order, the kept selection,
// contact notifications, "NO CONTACTS" and its ways to close, Escape's
// rules, and a removal that drops the row and its registration.
#include "menu/contacts/contacts.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "menu/contacts/contacts_fixture.h"
#include "module/net/client_pushes.h"

namespace {

// Runs the contacts screen against a scripted server and follows how the contact data turns into
// rows, a selection, message loads and online registrations. Opening the screen asks for the data;
// a later push of the same data rebuilds the list and keeps the selection. Rows are built only
// near the view, for the selection, or when asked for by key, so tests look into userBox to see
// what exists and use rowOf when they need the row. The selection and the close callback are
// static and are therefore reset before each test.
class ContactsScreen : public ContactsTest {
 protected:
  void SetUp() override {
    ContactsTest::SetUp();
    // A null selection makes the screen choose the top row; a value left from an earlier test
    // would be restored instead.
    contacts::actualSelection() = Json();
    contacts::onRemoveCallback() = note("closed");
  }
  // The rounds let the request, its reply and the message load that follows pass over the link
  // before a test looks at the screen.
  contacts& open() {
    screen = contacts::init();
    exchange(8);
    return *screen;
  }
  // Follows the list's key order. rowOf builds a row that is not there yet, so this must not be
  // used where a test checks which rows are unbuilt.
  std::vector<std::string> rowNames() const {
    std::vector<std::string> names;
    for (const std::string& key : screen->panelUserList->order)
      names.push_back(json::getString(screen->panelUserList->rowOf(key)->contactsData(), "user_name"));
    return names;
  }
  // The target is stored as text here, although the request that marks it read carries a number.
  static void addNotification(const std::string& id, const std::string& target) {
    Json& stored = data().playerData["notification"];
    if (!stored.is_object()) stored = Json::object();
    data().playerData["notification"][id] = {
        {"notification_id", id}, {"notification_type", "contactNotification"}, {"target_id", target}};
  }
  long long closings() const { return std::count(log.begin(), log.end(), "closed"); }
  // Forty more contacts, away an hour each, listed after the fixture's four.
  void addManyContacts() {
    for (long long id = firstMany; id < firstMany + 40; ++id) {
      const std::string key = std::to_string(id);
      pals->records[key] = {
          {"user_id", id}, {"user_name", "Pal" + key}, {"gender", "male"}, {"body_type", 1}};
      pals->contactList.push_back(id);
      // Given in seconds, so 3600 is the hour that the online test later expects to be replaced.
      pals->away[key] = 3600;
    }
  }
  static bool lit(const user_box& row) { return row.selectionLight->group->alpha == 1; }

  static constexpr long long firstMany = 5550;

  std::shared_ptr<contacts> screen;
};

TEST(ContactRows, TheServersOrderFirstThenTheRest) {
  const Json records = {{"1", Json::object()}, {"2", Json::object()}, {"3", Json::object()}};
  const Json sorted = {{{"other_user_id", 2}}, {{"other_user_id", 1}}, {{"other_user_id", 9}}};
  // Contact 9 has no record and is skipped; 3 has a record but no place in the server's order, so
  // it goes last. Without any order the keys decide.
  EXPECT_EQ(panel_user_list::rowOrder(records, sorted), (std::vector<std::string>{"2", "1", "3"}));
  EXPECT_EQ(panel_user_list::rowOrder(records, Json()), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(ContactsScreen, RowsStandUnderFriendsInTheServersOrder) {
  open();
  ASSERT_NE(screen->panelUserList, nullptr);
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"PalBruno", "Alice", "PalDemi", "PalCora"}));
  EXPECT_EQ(screen->panelUserList->headline->text, "Friends");
  for (size_t n = 0; n < 4; ++n) {
    const user_box& row = *screen->panelUserList->rowOf(screen->panelUserList->order[n]);
    // Rows are 25 apart below the headline: 20, 45, 70 and 95.
    EXPECT_EQ(row.group->y, static_cast<double>(n) * 25 + 20);
    EXPECT_EQ(row.group->x, 4);
    EXPECT_TRUE(row.lastSeen);
  }
  EXPECT_EQ(screen->panelChat->width, 120);
  EXPECT_EQ(screen->panelChat->height, 170);
  EXPECT_EQ(data().playerData["misc"]["contact_list"], (Json{45, 5401}));
  EXPECT_EQ(data().onlineUserList["45"], true);
  EXPECT_EQ(sent("getUserMessages").at(0)["contact_id"], 5401) << "the top row is selected";
}

TEST_F(ContactsScreen, ANewContactsMessageKeepsTheSelectionAndReloads) {
  open();
  tapAt(centreOf(*screen->panelUserList->rowOf("45")->back->group));
  exchange(6);
  server->pushAll(support::contactsData(*pals));
  exchange(8);
  const auto loads = sent("getUserMessages");
  // One load for the top row at opening, one for the tap on 45, and one after the pushed data. The
  // last must ask for 45 again, not for the top row.
  ASSERT_EQ(loads.size(), 3u);
  EXPECT_EQ(loads[2]["contact_id"], 45);
  EXPECT_EQ(contacts::actualSelection(), 45);
  EXPECT_TRUE(shows(screen->panelChat->userBox->nameText.get(), "Alice"));
}

TEST_F(ContactsScreen, StaleNotificationsGoAndABadgedSelectionIsRead) {
  // 9999 is no contact, so this notification is dropped locally and on the server. The next one
  // belongs to a contact and becomes a badge.
  addNotification("n1", "9999");
  addNotification("n2", "45");
  open();
  const auto stale = sent("removeNotification");
  ASSERT_EQ(stale.size(), 1u);
  EXPECT_EQ(stale[0]["notification_id"], "n1");
  EXPECT_FALSE(json::has(data().playerData["notification"], "n1"));
  EXPECT_EQ(sentCount("removeContactNotification"), 0u) << "the selected top row has no badge";
  EXPECT_EQ(screen->panelUserList->badges.at("45")->group->alpha, 1);
  // Leaving and selecting the row again must not send a second read, because the first selection
  // has cleared the badge.
  tapAt(centreOf(*screen->panelUserList->rowOf("45")->back->group));
  tapAt(centreOf(*screen->panelUserList->rowOf("5401")->back->group));
  tapAt(centreOf(*screen->panelUserList->rowOf("45")->back->group));
  const auto read = sent("removeContactNotification");
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0]["target_id"], 45);
  EXPECT_EQ(screen->panelUserList->badges.at("45")->group->alpha, 0);
}

TEST_F(ContactsScreen, ALongListBuildsTheRowsNearItsViewAndTheSelectedOne) {
  addManyContacts();
  open();
  panel_user_list& list = *screen->panelUserList;
  ASSERT_EQ(list.order.size(), 44u);
  EXPECT_NE(list.userBox[9], nullptr);
  EXPECT_EQ(list.userBox[30], nullptr) << "far below the view";
  // The fixture's four contacts come first, so firstMany + 30 stands at index 34. Selecting it
  // builds that one row far outside the view.
  list.setSelection(firstMany + 30);
  ASSERT_NE(list.userBox[34], nullptr);
  EXPECT_TRUE(lit(*list.userBox[34]));
  EXPECT_FALSE(lit(*list.userBox[0]));
  server->pushAll(support::contactsData(*pals));
  exchange(8);
  // The pushed data replaces the panel, so it has to be fetched again; the earlier reference
  // belongs to the old list.
  panel_user_list& rebuilt = *screen->panelUserList;
  EXPECT_EQ(contacts::actualSelection(), firstMany + 30);
  ASSERT_NE(rebuilt.userBox[34], nullptr) << "the kept selection is built where it stands";
  EXPECT_TRUE(lit(*rebuilt.userBox[34]));
  EXPECT_FALSE(lit(*rebuilt.userBox[0]));
  EXPECT_EQ(rebuilt.userBox[25], nullptr);
  // 4 + 21 is index 25, the row just seen to be unbuilt. Asking for it by key builds it, and it
  // must not take the selection's light.
  EXPECT_FALSE(lit(*rebuilt.rowOf(std::to_string(firstMany + 21)))) << "built later, unlit";
}

TEST_F(ContactsScreen, TheOnlinePushReachesRowsNotBuiltYet) {
  addManyContacts();
  open();
  panel_user_list& list = *screen->panelUserList;
  ASSERT_EQ(list.userBox[40], nullptr);
  // These stand at indexes 40 and 41, both below the built part of the list.
  const long long comes = firstMany + 36, goes = firstMany + 37;
  Json online = support::onlinePush(comes, true);
  client_pushes::userOnlineOffline(online);
  // Marked online first, so that the offline push is a real change.
  data().onlineUserList[std::to_string(goes)] = true;
  Json offline = support::onlinePush(goes, false);
  client_pushes::userOnlineOffline(offline);
  EXPECT_EQ(list.userBox[40], nullptr) << "the push builds nothing";
  // The row is built only now and has to take its state from what the push stored, not from the
  // contact data, which still says an hour away.
  const user_box& cameOnline = *list.rowOf(std::to_string(comes));
  EXPECT_EQ(cameOnline.dot.inner->fill.g, 0.9);
  EXPECT_EQ(cameOnline.lastSeenText->text, "");
  const user_box& wentOffline = *list.rowOf(std::to_string(goes));
  EXPECT_EQ(wentOffline.dot.inner->fill.r, 0.9);
  EXPECT_NE(wentOffline.lastSeenText->text.find(">1s<"), std::string::npos) << "not the hour of the data";
  // The key must point at the row that was just built, or later pushes would not reach it.
  EXPECT_EQ(data().onlineBoxes.at(std::to_string(goes)).get(), &wentOffline) << "the built row took the key";
  screen->remove();
  EXPECT_TRUE(data().onlineBoxes.empty());
}

TEST_F(ContactsScreen, NoContactsClosesTheScreenEveryWay) {
  pals->clear();
  enum class Way { closeButton, backdrop, escape };
  long long expected = 0;
  // The same screen is opened and closed three times, and each way must call the close callback
  // exactly once.
  for (const Way way : {Way::closeButton, Way::backdrop, Way::escape}) {
    SCOPED_TRACE(static_cast<int>(way));
    open();
    ASSERT_NE(screen->classPopup, nullptr);
    EXPECT_TRUE(shows(screen->classPopup->titleText.get(), "NO CONTACTS"));
    EXPECT_TRUE(shows(screen->classPopup->messageText.get(), "You don´t have any contacts yet."));
    // The screen's own Escape is held back while the popup shows, yet the Escape case below still
    // has to close both.
    EXPECT_TRUE(screen->preventEsc);
    if (way == Way::closeButton) tapAt(centreOf(*screen->classPopup->centerButton->group));
    if (way == Way::backdrop) tapAt({1, 1});
    if (way == Way::escape) keyUp("escape");
    EXPECT_FALSE(screen->isOpen());
    EXPECT_EQ(closings(), ++expected);
    EXPECT_TRUE(data().menus.empty());
  }
  pals = support::fixtureContacts([] { return now; });
  // The handlers were installed with the emptied state, so they are installed again with the new
  // one.
  support::installContactsServer(*server, pals);
  open();
  keyUp("escape");
  // The hold on Escape belongs to the empty list and must not carry over to an opening that has
  // contacts.
  EXPECT_FALSE(screen->isOpen()) << "Escape closes a later opening";
  EXPECT_EQ(closings(), expected + 1);
}

TEST_F(ContactsScreen, EscapeWaitsForTheHeadersDialogs) {
  open();
  user_box& header = *screen->panelChat->userBox;
  tapAt(centreOf(*header.removeButton->group));
  // The first Escape goes to the confirmation and the second to the screen.
  keyUp("escape");
  EXPECT_TRUE(screen->isOpen()) << "Escape closed only the confirmation";
  keyUp("escape");
  EXPECT_FALSE(screen->isOpen());
}

TEST_F(ContactsScreen, BeforeAnyDataEscapeAndTheBackdropClose) {
  // Replaces the handler with an empty one, so the request gets no contact data and the screen
  // stays without rows.
  server->on("getContactsData", {});
  open();
  keyUp("escape");
  EXPECT_FALSE(screen->isOpen());
  screen->remove();
  EXPECT_EQ(closings(), 1) << "a second remove does nothing";
  // The data arrives after closing. Building a list now would register rows for a screen that is
  // gone.
  server->pushAll(support::contactsData(*pals));
  exchange(6);
  EXPECT_EQ(screen->panelUserList, nullptr) << "a late message builds nothing";
}

TEST_F(ContactsScreen, ARemovedContactLeavesNoRowAndNoRegistration) {
  open();
  ASSERT_EQ(data().onlineBoxes.count("5401"), 1u);
  // The selected contact is registered under two keys, its id and the id with "_2"; a removal has
  // to clear both.
  ASSERT_EQ(data().onlineBoxes.count("5401_2"), 1u);
  // The header belongs to the selected contact, which after opening is the top row, 5401. The
  // removal is sent only after the confirmation.
  tapAt(centreOf(*screen->panelChat->userBox->removeButton->group));
  tapAt(centreOf(*screen->panelChat->userBox->removeConfirm->leftButton->group));
  exchange(10);
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"Alice", "PalDemi", "PalCora"}));
  EXPECT_EQ(data().onlineBoxes.count("5401"), 0u);
  EXPECT_EQ(data().onlineBoxes.count("5401_2"), 0u);
  // A push for the removed contact finds no row to update, but it must still be stored in the
  // online list.
  Json push = support::onlinePush(5401, true);
  client_pushes::userOnlineOffline(push);
  EXPECT_EQ(data().onlineUserList["5401"], true);
}

TEST_F(ContactsScreen, ClosingLeavesNothingListed) {
  open();
  // Closing has to release the panels, the menu entry and the registrations, while the test still
  // holds the screen object itself.
  screen->remove();
  EXPECT_TRUE(data().menus.empty());
  EXPECT_TRUE(data().onlineBoxes.empty());
  EXPECT_EQ(screen->panelChat, nullptr);
  EXPECT_TRUE(screen->contactsData.empty());
}

}  // namespace
