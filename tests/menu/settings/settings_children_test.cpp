// The settings window's children against a scripted game server: account
// securing, the redeem popup, the monitor list, and Escape with each child.
#include <gtest/gtest.h>

#include "data/item_records.h"
#include "menu/inventory/bag_fixture.h"
#include "menu/monitor_select/monitor_select.h"
#include "menu/settings/enter_code.h"
#include "menu/settings/redeem_code_popup.h"
#include "menu/settings/secure_account.h"
#include "menu/settings/settings.h"
#include "menu/settings/settings_records.h"
#include "module/assets/loadsave.h"
#include "module/textbox/textboxManager.h"

namespace {

// Opens the child windows directly or from the settings window, calls the handlers behind their
// buttons and feeds in server replies by message name. Securing passes from the e-mail window to
// the code window, both reached through current(), and a success changes the player's record only
// when its text is dismissed. The tests share the fixture's data, the log and the single text box
// of textboxManager, so loops remove that box between cases lest an old text satisfy the next
// check. The monitor tests compare the record in memory with the file written for the next start.
class SettingsChildren : public BagLinkTest {
 protected:
  void SetUp() override {
    BagLinkTest::SetUp();
    // The player starts unsecured and without an address, and the tests in which securing fails
    // check that both are still so at the end.
    d.playerData["preferences"] = {{"user_language", "EN-US"}, {"email", ""}};
    d.playerData["accountSecured"] = false;
    // By name Other would come before Wide, but foundCount puts Wide second and Other third. The
    // difference lets the row test tell the order found from an order by name.
    d.monitors = MonitorMap{{"Left", monitor("Left", 1, 1920, 1080, "16:9")},
                            {"Wide", monitor("Wide", 2, 2560, 1080, "21:9")},
                            {"Other", monitor("Other", 3, 2560, 1440, "16:9")}};
    // Left is the saved monitor, so its row carries the check, and its 16:9 is the ratio that
    // later choices are compared with.
    d.deviceSettings.monitorName = "Left";
    d.deviceSettings.aspectRatio = "16:9";
  }
  void TearDown() override {
    client::resetStuff();
    BagLinkTest::TearDown();
  }
  // Gives an empty string when no box is open or the box has no text object, which spares the
  // tests a null check.
  static std::string dialogText() {
    textboxClassBasic* box = textboxManager::box();
    return box != nullptr && box->theText ? box->theText->text : std::string();
  }
  // The e-mail window with that address typed and confirmed.
  void confirmAddress(const std::string& address) {
    // whenDone leaves one log entry for each flow that ends, and the address test counts these.
    secure_account::init({.whenDone = [this] { log.push_back("securing done"); }});
    secure_account::current()->typed(address);
    secure_account::current()->confirmSecuring();
  }
  // The adjusted size is four fifths of the monitor's, so 2560 x 1440 becomes 2048 x 1152.
  static Monitor monitor(const std::string& name, int found, int width, int height,
                         const std::string& ratio) {
    return {.monitorName = name,
            .foundCount = found,
            .monitorWidth = width,
            .monitorHeight = height,
            .adjustedMonitorWidth = width * 0.8,
            .adjustedMonitorHeight = height * 0.8,
            .aspectRatio = ratio};
  }
  // Reads back what was stored and not the record in memory. The result is empty as long as
  // nothing has been saved.
  static std::optional<Json> savedFile() { return loadsave::loadTable(data().settingDir); }
  // Closes the securing flow from its topmost window.
  static void closeSecuring() {
    // The code window lies on top of the e-mail window, so it is tried first. Removing it ends the
    // whole flow, which is why the function returns without touching the e-mail window.
    if (const auto code = enter_code::current()) return code->remove();
    if (const auto email = secure_account::current()) email->remove();
  }
  // The code window opens only after an accepted address, hence the valid one here. The reference
  // does not own the window and must not be used once the window has closed.
  enter_code& codeWindow() {
    confirmAddress("me@example.com");
    EXPECT_NE(enter_code::current(), nullptr);
    return *enter_code::current();
  }
};

TEST_F(SettingsChildren, TheTitleScreensAddressRuleDecidesWhatIsSentInLowerCase) {
  // A null second value marks a refused address. The third row shows that the whole address is
  // lowered, before and after the at sign.
  const std::pair<const char*, const char*> cases[] = {{"a.b-c_d@ex-am_ple.com", "a.b-c_d@ex-am_ple.com"},
                                                       {"x@mail.example.co.uk", "x@mail.example.co.uk"},
                                                       {"Me+Tag@Example.COM", "me+tag@example.com"},
                                                       {"a@b", nullptr},
                                                       {"a@b@c.de", nullptr},
                                                       {"a b@c.de", nullptr},
                                                       {"", nullptr}};
  // sent returns every request so far, so the running total shows whether a case added one. It
  // reaches 3 with the accepted addresses and must stay there for the four refused ones.
  size_t sentSoFar = 0;
  for (const auto& [typed, stored] : cases) {
    confirmAddress(typed);
    const std::vector<Json> asked = sent("registerEmail");
    if (stored == nullptr) {
      EXPECT_EQ(asked.size(), sentSoFar) << typed;
      EXPECT_EQ(dialogText(), "Please enter your email address.") << typed;
      EXPECT_EQ(enter_code::current(), nullptr) << typed;
    } else {
      // The increment inside the assertion is sound because gtest evaluates each argument exactly
      // once.
      ASSERT_EQ(asked.size(), ++sentSoFar) << typed;
      EXPECT_EQ(asked.back()["email"], stored);
      EXPECT_EQ(asked.back()["deviceId"], d.deviceName());
      ASSERT_NE(enter_code::current(), nullptr) << typed;
    }
    closeSecuring();
    textboxManager::remove();
  }
  EXPECT_EQ(json::getString(d.playerData["preferences"], "email"), "") << "no code was confirmed";
  // Seven cases give seven entries, so the flow reports its end once whether it was closed from
  // the code window or from the e-mail window.
  EXPECT_EQ(std::count(log.begin(), log.end(), "securing done"), 7);
}

TEST_F(SettingsChildren, OnlyACodeOfSixCharactersIsSent) {
  enter_code& window = codeWindow();
  // The length counts characters and not bytes: "äöüßéè" has 6 characters in 12 bytes and is sent.
  // A blank counts too, so "12 456" goes out.
  const std::pair<const char*, bool> cases[] = {
      {"", false}, {"12345", false}, {"1234567", false}, {"12 456", true}, {"äöüßéè", true}};
  size_t sentSoFar = 0;
  for (const auto& [code, sends] : cases) {
    textboxManager::remove();
    // One window serves all the cases, so it has to stay usable after a refusal and also after a
    // send that got no reply.
    window.token = code;
    window.completeRegister();
    const std::vector<Json> asked = sent("registerCompleteEmail");
    if (sends) {
      ASSERT_EQ(asked.size(), ++sentSoFar) << code;
      EXPECT_EQ(asked.back()["token"], code);
    } else {
      EXPECT_EQ(asked.size(), sentSoFar) << code;
      EXPECT_EQ(dialogText(), "Invalid verification code.") << code;
    }
  }
}

TEST_F(SettingsChildren, EachReplyEndsTheCodeWindowItsOwnWay) {
  struct Case {
    Json reply;
    const char* text;
    bool stays;
  };
  // A reply without result_msg is treated like a wrong token, and the player can try again. Only
  // the expired token closes the code window and the e-mail window together.
  const Case cases[] = {
      {{{"result_msg", "token_wrong"}}, "Invalid verification code.", true},
      {Json::object(), "Invalid verification code.", true},
      {{{"result_msg", "token_expired"}}, "Your verification code has expired. Please try again.", false},
  };
  for (const Case& c : cases) {
    // The flow starts anew for each case, because the windows of the case before are closed.
    codeWindow().token = "ABC123";
    enter_code::current()->completeRegister();
    reply("registerCompleteEmail", c.reply);
    EXPECT_EQ(dialogText(), c.text) << c.reply;
    EXPECT_EQ(enter_code::current() != nullptr, c.stays) << c.reply;
    EXPECT_EQ(secure_account::current() != nullptr, c.stays) << "the e-mail window goes with it";
    closeSecuring();
    textboxManager::remove();
  }
  EXPECT_FALSE(json::getBool(d.playerData, "accountSecured"));
  EXPECT_EQ(json::getString(d.playerData["preferences"], "email"), "");
}

TEST_F(SettingsChildren, ASuccessSecuresOnlyOnceItsTextIsDismissed) {
  int secured = 0;
  secure_account::init({.afterSecuring = [&] { ++secured; }});
  secure_account::current()->typed("Me@Example.com");
  secure_account::current()->confirmSecuring();
  enter_code::current()->token = "ABC123";
  enter_code::current()->completeRegister();
  reply("registerCompleteEmail", {{"result_msg", "success"}});
  EXPECT_EQ(dialogText(), "Congratulations, your account has been secured.");
  EXPECT_FALSE(json::getBool(d.playerData, "accountSecured"));
  // Calling the callback stands for the player dismissing the text. Only this sets accountSecured,
  // stores the address in lower case, calls afterSecuring and closes both windows, so the checks
  // above it still find the account unsecured.
  textboxManager::box()->callback({});
  EXPECT_TRUE(json::getBool(d.playerData, "accountSecured"));
  EXPECT_EQ(json::getString(d.playerData["preferences"], "email"), "me@example.com");
  EXPECT_EQ(secured, 1);
  EXPECT_EQ(enter_code::current(), nullptr);
  EXPECT_EQ(secure_account::current(), nullptr);
}

TEST_F(SettingsChildren, RedeemSendsOnlyAnEnteredCodeAndWaitsBehindItsBlocker) {
  const auto popup = redeem_code_popup::call({.onEnd = [this] { log.push_back("redeem closed"); }});
  // No token has been set yet, so confirm shows a text and sends nothing.
  popup->confirm();
  EXPECT_TRUE(sent("redeemCode").empty());
  EXPECT_EQ(dialogText(), "Please enter a redemption code.");
  // Assigning the token is what marks a code as entered, so the same confirm now sends.
  popup->token = "";
  popup->confirm();
  ASSERT_EQ(sent("redeemCode").size(), 1u);
  EXPECT_EQ(sent("redeemCode")[0]["code"], "") << "an empty Enter counts as entered";
  EXPECT_TRUE(popup->isWaiting());
  releaseKey("escape");
  EXPECT_TRUE(popup->isOpen()) << "Escape waits for the answer";
  // Turns the wait from milliseconds into frames at 60 a second and adds 2 to get past its end.
  // The popup then leaves its waiting state, and Escape works again.
  frames(static_cast<int>(redeem_code_popup::replyWaitMs / 1000 * 60) + 2);
  EXPECT_FALSE(popup->isWaiting()) << "no answer gives the entry back";
  releaseKey("escape");
  EXPECT_FALSE(popup->isOpen());
  EXPECT_EQ(log.back(), "redeem closed");
}

TEST_F(SettingsChildren, EachFailureShowsItsReasonAndKeepsTheCode) {
  const std::pair<const char*, const char*> cases[] = {
      {"codeMissing", "Please enter a redemption code."},
      {"wrongCode", "Invalid code."},
      {"userLocked", "Too many attempts. User temporarily locked. Try again in 5 minutes."},
      {"somethingNew", ""}};
  const auto popup = redeem_code_popup::call({});
  // Set once, before the loop. That the fourth request still carries ABC shows that a failure
  // leaves the token in place.
  popup->token = "ABC";
  for (const auto& [reason, text] : cases) {
    textboxManager::remove();
    popup->window->showInput("ABC");
    popup->confirm();
    reply("redeemResponse", {{"success", false}, {"reason", reason}});
    EXPECT_EQ(dialogText(), text) << reason;
    EXPECT_FALSE(popup->isWaiting());
    EXPECT_EQ(popup->window->inputBox->inputText, ". . . . . .") << reason;
  }
  EXPECT_EQ(sent("redeemCode").size(), 4u);
  EXPECT_EQ(sent("redeemCode").back()["code"], "ABC");
}

TEST_F(SettingsChildren, ACurrencyWithoutAnEntryGetsOne) {
  // With nothing owned there is no entry to add the reward to, so the balance can only be right if
  // one is created.
  ownNothing();
  std::string counter;
  // The hook is shared by all popups and captures a local string here. It is cleared at the end of
  // the test, or a later reward would write to a string that no longer exists.
  redeem_code_popup::moneyText2() = [&](const std::string& text) { counter = text; };
  const auto popup = redeem_code_popup::call({});
  popup->token = "R";
  popup->confirm();
  // The reward's id 17 is the one that balance(roduv) reads, so the 1200 must turn up there and in
  // the counter, without a thousands separator.
  reply("redeemResponse", {{"success", true}, {"rewardList", {{{"id", 17}, {"amount", 1200}}}}});
  EXPECT_EQ(item_records::balance(item_records::roduv), 1200);
  EXPECT_EQ(counter, "1200") << "plain digits";
  redeem_code_popup::moneyText2() = nullptr;
}

TEST_F(SettingsChildren, TheRowsFollowTheOrderFoundAndATapStoresTheMonitorForTheNextStart) {
  std::vector<std::string> chosen;
  const auto list =
      monitor_select::init({.onEnd = [&](const Monitor& m) { chosen.push_back(m.monitorName); }});
  ASSERT_EQ(list->boxes.size(), 3u);
  EXPECT_EQ(list->boxes[1]->topText, "Wide");
  EXPECT_EQ(list->boxes[1]->bottomText, "2560 x 1080 (21:9)");
  EXPECT_NE(list->boxes[0]->check, nullptr) << "the saved monitor is checked";
  EXPECT_EQ(list->boxes[1]->check, nullptr);
  EXPECT_EQ(settings_records::selectedMonitorFromStart(), "16:9");
  // Row 2 is Other, the third monitor found. One tap calls onEnd once, closes the list and writes
  // the file, where the adjusted width is 2560 * 0.8 = 2048.
  list->boxes[2]->onTouchEnd();
  EXPECT_EQ(chosen, std::vector<std::string>{"Other"});
  EXPECT_FALSE(list->isOpen());
  const std::optional<Json> saved = savedFile();
  ASSERT_TRUE(saved);
  EXPECT_EQ((*saved)["monitorName"], "Other");
  EXPECT_EQ((*saved)["adjustedMonitorWidth"], 2048);
  EXPECT_EQ((*saved)["aspectRatio"], "16:9");
}

TEST_F(SettingsChildren, TheBackdropAndEscapeLeaveTheRecordAndTheFileUntouched) {
  int closes = 0;
  auto list = monitor_select::init({.onRemoveCallback = [&] { ++closes; }});
  releaseKey("escape");
  EXPECT_FALSE(list->isOpen());
  // Escape has closed the first list, so the tap on the backdrop needs a new one. Both ways call
  // onRemoveCallback, which makes two closes.
  list = monitor_select::init({.onRemoveCallback = [&] { ++closes; }});
  touch(platform::TouchPhase::Began, 2, 2);
  touch(platform::TouchPhase::Ended, 2, 2);
  EXPECT_FALSE(list->isOpen());
  EXPECT_EQ(closes, 2);
  EXPECT_FALSE(savedFile());
  EXPECT_EQ(d.deviceSettings.monitorName, "Left");
}

TEST_F(SettingsChildren, OnlyAnotherRatioThanTheRunsAsksForARestart) {
  const auto window = settings::create({});
  // Row 1 is Wide with 21:9 and asks for a restart; rows 0 and 2 have 16:9 and do not. Wide goes
  // first on purpose of the check: going back from it to Left changes the ratio again but asks
  // nothing, so the comparison is with the ratio of the running game and not with the last choice.
  for (const auto& [row, restart] : {std::pair{1, true}, std::pair{0, false}, std::pair{2, false}}) {
    window->monitorButton->onTouch({});
    ASSERT_NE(window->monitorList, nullptr);
    EXPECT_TRUE(window->blockEscape);
    window->monitorList->boxes[static_cast<size_t>(row)]->onTouchEnd();
    EXPECT_EQ(window->monitorPopup != nullptr, restart) << row;
    if (restart) {
      EXPECT_EQ(window->monitorPopup->title, "Restart Required");
      // Escape stays blocked while the list gives way to the restart popup, and is released only
      // when that popup's button is pressed.
      EXPECT_TRUE(window->blockEscape);
      window->monitorPopup->centerButton->onTouch({});
    }
    EXPECT_FALSE(window->blockEscape) << row;
    EXPECT_TRUE(window->frame->group->isVisible);
  }
  window->remove();
}

TEST_F(SettingsChildren, EscapeClosesABlockingChildAloneAndAnyOtherWithTheWindow) {
  struct Case {
    const char* child;
    std::function<void(settings&)> open;
    // True for children that take Escape for themselves; with the others the same key closes the
    // window too.
    bool windowStays;
  };
  const Case cases[] = {
      {"securing", [](settings& w) { w.secureButton->onTouch({}); }, true},
      {"redeem", [](settings& w) { w.redeemButton->onTouch({}); }, true},
      {"monitors", [](settings& w) { w.monitorButton->onTouch({}); }, true},
      {"discord", [](settings& w) { w.discordButton->onTouch({}); }, false},
      {"credits", [](settings& w) { w.creditsButton->onTouch({}); }, false},
  };
  for (const Case& c : cases) {
    const auto window = settings::create({});
    c.open(*window);
    // Taken with the child open, so the list of menus must be shorter after Escape, whether the
    // child closed alone or with the window.
    const size_t listed = d.menus.size();
    releaseKey("escape");
    EXPECT_EQ(window->isOpen(), c.windowStays) << c.child;
    EXPECT_LT(d.menus.size(), listed) << c.child;
    // A blocking child used up the first Escape, so the window needs a second one. In the other
    // cases it is closed already.
    if (c.windowStays) releaseKey("escape");
    EXPECT_FALSE(window->isOpen()) << c.child << ": the next Escape is the window's";
    EXPECT_TRUE(d.menus.empty()) << c.child;
  }
}

}  // namespace
