// The ID card: what each opener's card offers, the fallbacks of a bare
// record, the invitation, the report, the badge, the map opener, the
// favourite evo and Escape.
#include "menu/id/id.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "menu/id/id_card_fixture.h"
#include "support/png.h"

namespace {

// Opens the ID card from the fixture world's records and checks what it shows, sends and calls.
// The map, the report popup and the item info are reached through slots that the fixture fills
// with recorders: a tap ends as an entry in mapOpened, reports or itemInfo, and the test then
// plays the other screen by running the recorded callbacks. Buttons, title and flag that a card
// does not offer are null pointers. The tablet's way in, tested last, first asks the server for
// the record, and the card then appears in data().menus.
TEST_F(IdCardTest, EachOpenerGetsItsButtons) {
  struct Case {
    const char* opener;
    IdOptions options;
    bool edit, report, addFriend;
    const char* server;
  };
  Json chatRow = world.idData(45);
  chatRow["onlineName"] = "Alice";
  Json ownRecord = world.idData("1001");
  ownRecord["server_id"] = "DEV01";
  // The options decide as much as the record does: openedFromVezuzera brings the edit icon and
  // takes the other two buttons away, and preventFriendButton removes the report button along with
  // the friend button. The chat row passes no customization and still gets both.
  const Case cases[] = {
      {"own card",
       {.contactData = ownRecord,
        .customization = data().playerData["customization"],
        .openedFromVezuzera = true},
       true,
       false,
       false,
       "DEV01"},
      {"world",
       {.contactData = world.idData(45), .customization = world.idData(45)},
       false,
       true,
       true,
       "LIV01"},
      {"chat stand-in", {.contactData = chatRow}, false, true, true, "LIV01"},
      {"surf ranking", {.contactData = chatRow, .preventFriendButton = true}, false, false, false, "LIV01"},
  };
  for (const Case& c : cases) {
    open(c.options);
    EXPECT_EQ(card->editIcon != nullptr, c.edit) << c.opener;
    EXPECT_EQ(card->reportButton != nullptr, c.report) << c.opener;
    EXPECT_EQ(card->addFriendButton != nullptr, c.addFriend) << c.opener;
    EXPECT_TRUE(shows(card->serverText.get(), c.server)) << c.opener;
    // open() overwrites the fixture's pointer, and TearDown closes only the last card, so each
    // round closes its own.
    card->remove();
  }
}

TEST_F(IdCardTest, AnotherPlayersCardShowsWhatItsRecordSays) {
  openAlice();
  EXPECT_EQ(card->nameText->text, "Alice");
  EXPECT_TRUE(shows(card->titleText.get(), "Trailblazer"));
  EXPECT_EQ(card->flag->path, "assets/images/gui/flags/mini/DE.png");
  EXPECT_EQ(card->prestigeText->text, "2400");
  // The stats are a plain list of text boxes, so a value is looked for in all of them rather than
  // at a fixed place.
  const auto lower = [this](std::string_view text) {
    return std::any_of(card->stats.texts.begin(), card->stats.texts.end(),
                       [&](const auto& box) { return shows(box.get(), text); });
  };
  EXPECT_TRUE(lower("48/151")) << "no blanks around the slash";
  EXPECT_TRUE(lower("DUELS WON:"));
  EXPECT_TRUE(lower("97"));
  EXPECT_TRUE(lower("2 hours ago"));
  EXPECT_EQ(data().menus.size(), 1u);
}

TEST_F(IdCardTest, ABareRecordOfAnotherShowsNoneOfTheViewersOwn) {
  open({.contactData = world.idData(44)});
  // The viewer is Tester, playing in EN-US. Neither may slip into another player's card, so gaps
  // show "?", "0" or nothing at all.
  EXPECT_EQ(card->nameText->text, "?");
  EXPECT_EQ(card->titleText, nullptr);
  EXPECT_EQ(card->flag, nullptr);
  EXPECT_TRUE(shows(card->serverText.get(), "?"));
  EXPECT_EQ(card->prestigeText->text, "0");
}

TEST_F(IdCardTest, TheOwnCardFallsBackOnTheViewersNameTitleAndLanguage) {
  // With nothing but the own number in the record, the name, title and flag have to come from the
  // viewer's data.
  Json bare = {{"user_id", 1001}};
  open(
      {.contactData = bare, .customization = data().playerData["customization"], .openedFromVezuzera = true});
  EXPECT_EQ(card->nameText->text, "Tester");
  EXPECT_TRUE(shows(card->titleText.get(), "Newcomer"));
  ASSERT_NE(card->flag, nullptr);
  EXPECT_EQ(card->flag->path, "assets/images/gui/flags/mini/EN.png") << "EN-US shows the flag EN";
}

TEST_F(IdCardTest, ATitleNotInTheCatalogIsLeftOutWithAConsoleLine) {
  Json record = world.idData(45);
  // Replaces Alice's valid title, so the card has a title number to look up but no entry for it;
  // the rest of the card still opens.
  record["user_title_id"] = 77;
  open({.contactData = record});
  EXPECT_EQ(card->titleText, nullptr);
  EXPECT_TRUE(console.contains("user title not in the catalog: 77"));
}

TEST_F(IdCardTest, AddFriendSendsOneInvitationAndGoes) {
  openAlice();
  // Read before the tap, because the tap takes the button away and leaves a null pointer behind.
  const platform::Point button = centreOf(*card->addFriendButton->group);
  tapAt(button);
  EXPECT_EQ(card->addFriendButton, nullptr) << "gone at the tap";
  const std::vector<Json> invitations = sent("sendContactInvitation");
  ASSERT_EQ(invitations.size(), 1u);
  EXPECT_EQ(invitations[0]["friend_id"], "45");
  EXPECT_EQ(invitations[0]["space"], "user");
  EXPECT_TRUE(card->isOpen());
}

TEST_F(IdCardTest, AReportIsConfirmedFirstThenPendingOpensThePopupAtOnce) {
  openAlice();
  EXPECT_EQ(card->reportButton->imageIconPath, "assets/images/gui/icon/button/report");
  tapAt(centreOf(*card->reportButton->group));
  ASSERT_NE(card->reportConfirm, nullptr);
  EXPECT_EQ(card->reportConfirm->title, "Report Player");
  EXPECT_EQ(card->reportConfirm->message, "Do you really want to report Alice?");
  // The card asks its question first; the popup's slot is not called until this button is tapped.
  tapAt(centreOf(*card->reportConfirm->centerButton->group));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].reportInfo.is_null());
  EXPECT_EQ(reports[0].userName, "Alice");
  EXPECT_FALSE(card->group->isVisible);
  // The popup reports a sent report, then closes.
  card->contactData["reportInfo"] = {{"get_unsolved_report_reason", 2}};
  // Here the test acts as the popup. The card's record already holds the reason when the icon is
  // refreshed, and the close callback then brings the hidden card back.
  reports[0].changeReportButtonIcon();
  reports[0].onRemoveCallback();
  EXPECT_TRUE(card->group->isVisible);
  EXPECT_EQ(card->reportButton->imageIconPath, "assets/images/button/icons/help_s");
  // With a report pending, this tap skips the question and hands the stored reason straight to the
  // popup.
  tapAt(centreOf(*card->reportButton->group));
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(json::getInt(reports[1].reportInfo, "get_unsolved_report_reason"), 2);
}

TEST_F(IdCardTest, APendingReportFromTheServerShowsTheHelpIcon) {
  Json record = world.idData(45);
  record["reportInfo"] = {{"get_unsolved_report_reason", 1}};
  open({.contactData = record});
  EXPECT_EQ(card->reportButton->imageIconPath, "assets/images/button/icons/help_s");
  tapAt(centreOf(*card->reportButton->group));
  EXPECT_EQ(card->reportConfirm, nullptr);
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(IdCardTest, TheBadgeOpensItsItemOnlyWhenOwned) {
  open({.contactData = world.idData("1001"), .openedFromVezuzera = true});
  EXPECT_EQ(card->stats.badge->path, "assets/images/gui/icon/other/badge_back.png");
  // The viewer does not own the badge, so its back is drawn half transparent and a tap opens
  // nothing. Alice owns hers, and the same tap asks for item 363.
  EXPECT_DOUBLE_EQ(card->stats.badge->alpha, 0.5);
  tapAt(centreOf(*card->stats.badge));
  EXPECT_TRUE(itemInfo.empty());
  card->remove();
  openAlice();
  tapAt(centreOf(*card->stats.badge));
  EXPECT_EQ(itemInfo, (std::vector<long long>{363}));
}

TEST_F(IdCardTest, TheMapOpenerHidesTheCardUntilTheMapCloses) {
  openAlice();
  tapAt(centreOf(*card->stats.mapArea));
  ASSERT_EQ(mapOpened.size(), 1u);
  EXPECT_EQ(mapOpened[0].userId, 45);
  EXPECT_EQ(mapOpened[0].userX, 9);
  EXPECT_TRUE(mapOpened[0].blockRescueButton);
  EXPECT_FALSE(card->group->isVisible);
  // The card was hidden, not removed, so the map's close callback is what makes it visible again.
  mapOpened[0].onRemoveCallback();
  EXPECT_TRUE(card->group->isVisible);
}

TEST_F(IdCardTest, TheFavouriteEvoIsFrameOneOfItsSpriteWhenThePictureIsThere) {
  openAlice();
  EXPECT_EQ(card->favoriteEvo, nullptr);
  EXPECT_TRUE(console.contains("no favourite evo picture world/actor/102_ver_1.png"));
  card->remove();
  const auto folder = platform::files::path(platform::Folder::documents, "world/actor");
  std::filesystem::create_directories(*folder);
  // A sheet must hold at least one frame of 48 by 48 pixels, so 32 by 32 is turned down although
  // the file exists.
  const std::string small = support::solidPng(32, 32, {});
  ASSERT_TRUE(platform::files::writeText(*folder / "102_ver_1.png", small));
  openAlice();
  EXPECT_EQ(card->favoriteEvo, nullptr) << "under 48 pixels";
  card->remove();
  ASSERT_TRUE(platform::files::writeText(*folder / "102_ver_1.png", support::solidPng(192, 96, {})));
  openAlice();
  ASSERT_NE(card->favoriteEvo, nullptr);
  EXPECT_EQ(card->favoriteEvo->frame, 1);
  // The sheet of 192 by 96 is cut into 192 / 48 = 4 columns and 96 / 48 = 2 rows, which makes 8
  // frames.
  EXPECT_EQ(card->favoriteEvo->sheet->frames.size(), 8u);
}

TEST_F(IdCardTest, EscapeAndTheBackdropCloseOnce) {
  openAlice();
  keyUp("escape");
  // The second key finds the card already closed and must not run the close callback again.
  keyUp("escape");
  EXPECT_FALSE(card->isOpen());
  EXPECT_EQ(std::count(log.begin(), log.end(), "closed"), 1);
  EXPECT_TRUE(data().menus.empty());
  openAlice();
  // This point lies outside the card, on the backdrop.
  tapAt({2, 2});
  EXPECT_FALSE(card->isOpen());
}

TEST_F(IdCardTest, TheTabletsAppAsksForTheOwnCardAndShowsTheClientsServer) {
  // Set before the card is asked for, so that the request finds its answer; the record sent back
  // is the one of the userId in the message.
  server->on("getIdData", [this](support::Peer& peer, const Json& message) {
    peer.send({{"action", "getIdData"}, {"result", world.idData(message["userId"])}});
  });
  id::openOwnCard(note("closed"));
  // The card is built only once the reply is in, so the request and its answer need several rounds
  // to pass.
  exchange(6);
  ASSERT_EQ(server->received("getIdData").size(), 1u);
  EXPECT_EQ(server->received("getIdData")[0]["userId"], "1001");
  ASSERT_EQ(data().menus.size(), 1u);
  // The fixture's own card pointer stays empty on this path, so the card is fetched from the menu
  // list, and the test removes it itself because TearDown would not.
  id* shown = dynamic_cast<id*>(data().menus.front().get());
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shows(shown->serverText.get(), "DEV01"));
  EXPECT_NE(shown->editIcon, nullptr);
  EXPECT_EQ(shown->reportButton, nullptr);
  shown->remove();
  EXPECT_EQ(std::count(log.begin(), log.end(), "closed"), 1);
}

}  // namespace
