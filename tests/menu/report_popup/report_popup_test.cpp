// The report popup: the reasons and what goes out for each, the typed
// reason's length in characters, the send under its blocker with success,
// refusal and no answer, and the popup that opens on a pending report.
#include "menu/report_popup/report_popup.h"

#include <gtest/gtest.h>

#include "menu/contacts/contacts_fixture.h"
#include "module/input/keyboard/keyboard.h"
#include "module/textbox/textboxManager.h"
#include "support/league_server.h"

namespace {

// Drives the popup through taps, typed text and key releases against a scripted league server,
// then checks the request that went out, the popup's state and the log. openOn builds the popup
// for a card, tapReason or typeReason picks the reason, and sendReport taps the button and lets
// the exchange run. The callbacks handed to the popup leave entries in the fixture's log, so count
// tells how often one of them fired. The server's handlers share the state member with the test,
// which changes the answer by setting a field before it sends.
class ReportPopup : public ContactsTest {
 protected:
  void SetUp() override {
    ContactsTest::SetUp();
    // The handlers go onto the server of the base fixture, so the base SetUp has to run first.
    support::installLeagueServer(*server, state);
  }
  void TearDown() override {
    // Several tests close the popup themselves, so remove also runs on one that is already closed.
    // The pointer is null if a test stopped before opening it.
    if (popup) popup->remove();
    popup.reset();
    // The text cache belongs to the keyboard and not to the fixture, so it is emptied here to keep
    // typed text out of the next test.
    keyboard::clearTextCache();
    ContactsTest::TearDown();
  }
  // The fixture keeps the popup so that TearDown can remove it, and the test gets a reference.
  // Without reportInfo the popup opens on the choice of reasons; with a stored reason it opens on
  // the thanks.
  report_popup& openOn(id& shownCard, Json reportInfo = Json()) {
    popup = report_popup::init({.customizationData = shownCard.contactData,
                                .userName = "Alice",
                                .reportInfo = std::move(reportInfo),
                                .idRef = card,
                                .changeReportButtonIcon = note("icon changed"),
                                .onRemoveCallback = note("report closed")});
    return *popup;
  }
  // Reasons count from 1 and reasonBoxes from 0, so tapReason(3) taps the box at index 2. A number
  // outside the list makes at throw.
  void tapReason(int reason) { tapAt(centreOf(*popup->reasonBoxes.at(reason - 1)->group)); }
  // The third reason's entry, its text typed on the keyboard.
  std::shared_ptr<report_reason> typeReason(const std::string& text) {
    tapReason(3);
    // The copy keeps the entry alive after it closes and the popup drops its own pointer, so a
    // caller can still ask isOpen.
    std::shared_ptr<report_reason> entry = popup->entry;
    tapAt(centreOf(*entry->whitePanel->group));
    keyboard::Keyboard* keys = keyboard::current();
    // A fatal ASSERT needs a function returning void, and this one returns the entry. The null
    // case is therefore reported here and skipped by the if below.
    EXPECT_NE(keys, nullptr);
    if (keys != nullptr) keys->confirm(text);
    return entry;
  }
  void sendReport() {
    tapAt(centreOf(*popup->sendButton->group));
    exchange(4);
  }
  // Compares whole log entries, so a longer entry that merely contains the text is not counted.
  long long count(const std::string& entry) const { return std::count(log.begin(), log.end(), entry); }

  std::shared_ptr<support::LeagueState> state = std::make_shared<support::LeagueState>();
  std::shared_ptr<report_popup> popup;
};

// The cases of 19 and 20 letters sit on either side of the limit, which makes 20 the smallest
// accepted length.
TEST(ReportReason, TheTypedTextCountsInCharacters) {
  const struct {
    std::string text;
    bool accepted;
  } cases[] = {{std::string(19, 'a'), false},
               {std::string(20, 'a'), true},
               {"äöüßéèàçñøåæœÿïëâêîô", true},  // 20 characters of 2 bytes each
               {"äöüßéèàçñ", false},            // 9 characters, 18 bytes
               {report_reason::placeholder, false},
               {"", false}};
  for (const auto& c : cases) EXPECT_EQ(report_reason::acceptable(c.text), c.accepted) << c.text;
}

TEST_F(ReportPopup, AChosenReasonIsShownInThePlayersLanguageAndSentInEnglish) {
  // The preference decides only what the popup shows. The request carries the English reason, so
  // it reads the same whatever language the sender plays in.
  data().playerData["preferences"]["user_language"] = "DE";
  id& shown = openAlice();
  openOn(shown);
  EXPECT_EQ(popup->state(), report_popup::State::choice);
  tapReason(2);
  EXPECT_EQ(popup->state(), report_popup::State::final);
  EXPECT_TRUE(shows(popup->reasonText.get(), "Unangemessenes Verhalten im Chat"));
  sendReport();
  const auto reports = sent("reportUser");
  // Stops the test before reports[0] is read from an empty list.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0]["reason"], "Inappropriate Behavior in Chat");
  EXPECT_EQ(reports[0]["userId"], 45);
  EXPECT_EQ(reports[0]["userName"], "Alice");
  EXPECT_EQ(reports[0]["space"], "user");
}

TEST_F(ReportPopup, ASuccessfulReportThanksAndMarksTheCard) {
  id& shown = openAlice();
  openOn(shown);
  tapReason(1);
  sendReport();
  EXPECT_EQ(popup->state(), report_popup::State::result);
  EXPECT_TRUE(shows(popup->titleText.get(), "Player reported"));
  // Success stores the reason on the card under the same key that makes a popup open on the thanks
  // when it is passed in as reportInfo.
  EXPECT_EQ(shown.contactData["reportInfo"]["get_unsolved_report_reason"], "Offensive Username");
  EXPECT_EQ(count("icon changed"), 1);
  EXPECT_EQ(count("sound:success"), 1);
  EXPECT_EQ(popup->sendButton, nullptr);
  keyUp("escape");
  EXPECT_FALSE(popup->isOpen());
  EXPECT_EQ(count("report closed"), 1);
}

// A refusal leaves no trace on the card: the popup closes and says so once, the icon callback
// stays silent and no reportInfo key appears.
TEST_F(ReportPopup, ARefusedReportClosesThePopupSilently) {
  state->reportSucceeds = false;
  id& shown = openAlice();
  openOn(shown);
  tapReason(1);
  sendReport();
  EXPECT_FALSE(popup->isOpen());
  EXPECT_EQ(count("report closed"), 1);
  EXPECT_EQ(count("icon changed"), 0);
  EXPECT_FALSE(json::has(shown.contactData, "reportInfo"));
}

TEST_F(ReportPopup, WhileSendingNothingClosesItAndNoAnswerAllowsAnotherTry) {
  // Registering nothing for this message takes the league's answer away, so the popup stays in its
  // sending state.
  server->on("reportUser", {});
  id& shown = openAlice();
  openOn(shown);
  tapReason(1);
  sendReport();
  EXPECT_EQ(popup->state(), report_popup::State::sending);
  keyUp("escape");
  tapAt({1, 1});
  EXPECT_TRUE(popup->isOpen());
  // The wait is in milliseconds, and dividing by 1000 and multiplying by 60 turns it into frames
  // at 60 a second. A wait of 5000 would give 300 frames, and the 2 extra ones carry the clock
  // past the limit.
  frames(static_cast<int>(report_popup::answerWait / 1000 * 60) + 2);
  EXPECT_EQ(popup->state(), report_popup::State::final);
  EXPECT_EQ(popup->sendBlocker, nullptr);
  EXPECT_TRUE(console.contains("reportUser: no answer"));
  state->reportSucceeds = true;
  // Puts the league's handler back in place of the empty one, so the second try gets its answer.
  support::installLeagueServer(*server, state);
  sendReport();
  EXPECT_EQ(popup->state(), report_popup::State::result);
}

TEST_F(ReportPopup, TheTypedReasonIsSentAsTypedOnceLongEnough) {
  id& shown = openAlice();
  openOn(shown);
  const std::shared_ptr<report_reason> entry = typeReason(std::string(19, 'x'));
  report_reason& shortEntry = *entry;
  tapAt(centreOf(*shortEntry.confirmButton->group));
  EXPECT_TRUE(shortEntry.isOpen()) << "19 characters are refused";
  ASSERT_NE(textboxManager::box(), nullptr);
  textboxManager::hideBox();  // as the player's tap on it does
  tapAt(centreOf(*shortEntry.whitePanel->group));
  // The blanks at both ends are cut off: 31 typed characters become 27, still enough to be
  // accepted.
  keyboard::current()->confirm("  He kept insulting everyone.  ");
  EXPECT_EQ(shortEntry.text(), "He kept insulting everyone.");
  tapAt(centreOf(*shortEntry.confirmButton->group));
  EXPECT_FALSE(shortEntry.isOpen());
  EXPECT_EQ(popup->state(), report_popup::State::final);
  EXPECT_TRUE(popup->group->isVisible);
  sendReport();
  EXPECT_EQ(sent("reportUser").at(0)["reason"], "He kept insulting everyone.");
}

TEST_F(ReportPopup, TheEntrysBackdropTakesNoReasonAndThePlaceholderIsRefused) {
  id& shown = openAlice();
  openOn(shown);
  tapReason(3);
  ASSERT_NE(popup->entry, nullptr);
  EXPECT_FALSE(popup->group->isVisible);
  // The popup clears its entry when the entry closes, so without this second owner the reference
  // below would dangle by the time isOpen is asked again.
  const std::shared_ptr<report_reason> opened = popup->entry;
  report_reason& entry = *opened;
  tapAt(centreOf(*entry.confirmButton->group));
  EXPECT_TRUE(entry.isOpen()) << "\"...\" is not a reason";
  textboxManager::hideBox();
  tapAt({1, 1});
  EXPECT_FALSE(entry.isOpen());
  EXPECT_EQ(popup->state(), report_popup::State::choice);
  EXPECT_TRUE(popup->group->isVisible);
  EXPECT_EQ(popup->entry, nullptr);
}

TEST_F(ReportPopup, APendingReportOpensOnTheThanksWithoutReasons) {
  id& shown = openAlice();
  openOn(shown, {{"get_unsolved_report_reason", "Offensive Username"}});
  EXPECT_EQ(popup->state(), report_popup::State::result);
  EXPECT_TRUE(shows(popup->titleText.get(), "Player reported"));
  EXPECT_NE(popup->messageText, nullptr);
  // The choice panel still exists here and is only fully transparent, whereas the send button is
  // null.
  EXPECT_EQ(popup->choicePanel->group->alpha, 0);
  EXPECT_EQ(popup->sendButton, nullptr);
  tapAt({1, 1});
  EXPECT_FALSE(popup->isOpen());
}

}  // namespace
