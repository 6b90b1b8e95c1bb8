/*
 * Plays the title screen of a device the servers do not know yet, from the terms popup through
 * registration or e-mail login to the login on the game server. Touches and keys go in through the
 * platform input, while text goes through a keyboard opener that the fixture replaces. Results are
 * read from the screen object, the files in the documents folder, the sounds played and the
 * messages the scripted servers received. A test first calls start, which boots the harness and
 * finds the screen among the open menus, then acts with tap and enter and lets runUntil step the
 * frames until an answer is in. Replacing a server handler with an empty one holds an answer back,
 * and pushAll delivers it late.
 */
#include "menu/register/register_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/data.h"
#include "menu/register/register_slots.h"
#include "module/gui/toolkit_slots.h"
#include "module/input/keyboard/keyboard.h"
#include "module/popups/infobox.h"
#include "module/sound/music.h"
#include "module/textbox/textboxManager.h"
#include "platform/files.h"
#include "platform/null/null_audio.h"
#include "platform/runtime.h"
#include "support/harness.h"

namespace {

using support::TestServers;

// A new device against the scripted servers, with the real toolkit, the
// music module on the null audio and a keyboard the test types into.
class RegisterTest : public ::testing::Test {
 protected:
  support::Harness harness{{.knownDevices = false}};
  platform::NullAudio audio{[](const std::string&) -> std::optional<double> { return 1000; }};
  // Loaded from audio in start. It is declared after audio and so destroyed before it.
  music::Loaded sound;
  // What the screen asked the keyboard for when it last opened it, or empty when no keyboard is
  // open.
  std::optional<TextEntry> keyboard;

  void SetUp() override {
    ASSERT_TRUE(harness.ready());
    toolkit_slots::install();
    register_slots::install();
    // Keeps the entry instead of opening a keyboard. The function holds a pointer to this fixture,
    // which is why TearDown has to replace it.
    setKeyboardOpener([this](TextEntry entry) { keyboard = std::move(entry); });
  }
  void TearDown() override {
    setKeyboardOpener({});
    textboxManager::remove();
  }

  // Boots with the terms record given (none: no file) and waits for the title screen.
  std::shared_ptr<register_screen> start(std::optional<std::string> terms = std::nullopt) {
    // Written before the boot so that the record is there when the game reads it. The stream is a
    // temporary, so the file is flushed and closed at the end of this statement.
    if (terms) std::ofstream(harness.documents() / "terms.json") << *terms;
    // A failed boot gives null, which the tests check before they touch the screen.
    if (!harness.boot()) return nullptr;
    sound = music::load(audio);
    return nextScreen(nullptr);
  }
  // Waits for a title screen other than `previous`.
  std::shared_ptr<register_screen> nextScreen(const register_screen* previous) {
    // Stays null when the wait ends without a match, so callers have to check the result. The
    // screen is told from the previous one by its address; callers still hold the previous one, so
    // a new screen cannot take over that address.
    std::shared_ptr<register_screen> screen;
    harness.runUntil([&] {
      for (const auto& menu : data().menus)
        if (auto found = std::dynamic_pointer_cast<register_screen>(menu); found && found.get() != previous)
          screen = found;
      return screen != nullptr;
    });
    harness.step();
    return screen;
  }
  // The game server answers the first login with 0, as for an account it does not know.
  void refuseFirstLogin() {
    // The flag lives inside the handler: exchange returns true once and leaves false behind, so
    // the first login is answered with 0 and later ones with 1.
    harness.servers().game().on("loginUser", [first = true](support::Peer& peer, const Json&) mutable {
      peer.send({{"action", "login"}, {"resultCode", std::exchange(first, false) ? 0 : 1}});
    });
  }
  // The e-mail login up to the code step, with the code sent.
  void sendCode(register_screen& screen, std::string_view code) {
    // Begins at the title with no popup open and returns right after the code was sent, without
    // waiting for the answer. A failed assertion in here leaves this helper but not the test that
    // called it.
    tap(*screen.continueButton.left);
    enter(screen, "player@example.org");
    tap(*screen.continuePopup->rightButton->group);
    // One popup with one button serves both steps, so the code may be typed only after the mode
    // has changed. Earlier it would be taken as the e-mail address.
    ASSERT_TRUE(harness.runUntil([&] { return screen.mode == "continueVerify"; }));
    enter(screen, std::string(code));
    tap(*screen.continuePopup->rightButton->group);
  }
  // Taps the middle of the object. The first step brings its bounds up to date, and the touch
  // begins and ends in different frames, with a step after each so that its effects are in place
  // on return.
  void tap(const platform::DisplayObject& object) {
    harness.step();
    const platform::Bounds b = object.contentBounds();
    const double x = (b.xMin + b.xMax) / 2;
    const double y = (b.yMin + b.yMax) / 2;
    platform::runtime().input().touch(platform::TouchPhase::Began, x, y, 1);
    harness.step();
    platform::runtime().input().touch(platform::TouchPhase::Ended, x, y, 1);
    harness.step();
  }
  // The release of the key alone is sent, without a press before it.
  void escape() {
    platform::runtime().input().key({.phase = platform::KeyPhase::Up, .keyName = "escape"});
    harness.step();
  }
  // Types into the open keyboard and confirms.
  void type(const std::string& text) {
    // Returns here when no input box was tapped before, as the calls below would read an empty
    // optional.
    ASSERT_TRUE(keyboard.has_value());
    // The callbacks run in the order of a real entry: the text changes, it is confirmed, the
    // keyboard goes. The reset makes the next entry need a new tap on the input box.
    keyboard->onKeyTouch(text);
    keyboard->onEnter(text);
    keyboard->onRemove();
    keyboard.reset();
  }
  // The player reads the last message away, then types into the input box.
  void enter(register_screen& screen, const std::string& text) {
    textboxManager::hideBox();
    tap(*screen.continuePopup->inputBox->group);
    type(text);
  }
  // The text of the message on screen. An empty string stands both for no box and for a box
  // without text.
  static std::string dialogText() {
    textboxClassBasic* box = textboxManager::box();
    return box != nullptr && box->theText ? box->theText->text : "";
  }
  std::vector<Json> sent(std::string_view action) { return harness.servers().gateway().received(action); }
  // Compares file names without folder and extension, so a sound is found by its bare name.
  bool played(std::string_view file) const {
    for (const auto& play : audio.plays())
      if (std::filesystem::path(play.path).stem() == file) return true;
    return false;
  }
  // Tells whether the menu is among the open ones, by address. The pointer is not followed.
  static bool listed(const Menu* menu) {
    for (const auto& entry : data().menus)
      if (entry.get() == menu) return true;
    return false;
  }
};

TEST_F(RegisterTest, ANewDeviceSeesTheTitleUnderTheTermsAndAcceptStoresTheConsent) {
  const auto screen = start();
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->popupTerms, nullptr);
  EXPECT_TRUE(screen->popupTerms->preventRemove);
  EXPECT_EQ(screen->serverButton->textDisplay->text, std::string(TestServers::liveServerId));
  EXPECT_EQ(screen->versionText->text, "<span color={0.9,0.9,0.9}>Ver: 1.03</span>");

  tap(*screen->popupTerms->acceptButton->group);
  EXPECT_EQ(screen->popupTerms, nullptr);
  // The consent is an array holding one true, and the file and the data in memory have to agree on
  // it.
  EXPECT_EQ(platform::files::readText(harness.documents() / "terms.json"), "[true]");
  EXPECT_EQ(data().termsAccepted, Json::array({true}));
}

TEST_F(RegisterTest, AStoredConsentOpensNoTermsAndMuteSwitchesTheTitleMusic) {
  const auto screen = start("[true]");
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->popupTerms, nullptr);
  tap(*screen->muteButton->group);
  EXPECT_FALSE(screen->titleMusicOn);
  EXPECT_EQ(screen->muteButton->imageIconPath, "assets/images/button/icons/volumeOff");
  // The title has already played its intro once. Counting from here on makes sure that the intro
  // found below was started by the second tap on the mute button.
  const size_t before = audio.plays().size();
  tap(*screen->muteButton->group);
  EXPECT_TRUE(screen->titleMusicOn);
  EXPECT_EQ(screen->muteButton->imageIconPath, "assets/images/button/icons/volumeOn");
  ASSERT_GT(audio.plays().size(), before);
  bool introAgain = false;
  for (size_t i = before; i < audio.plays().size(); ++i)
    introAgain |= std::filesystem::path(audio.plays()[i].path).stem() == "intro" &&
                  audio.plays()[i].channel == music::battleChannel;
  EXPECT_TRUE(introAgain);
}

TEST_F(RegisterTest, NewGameRegistersWithCrossedSizesAndLogsInOnTheChosenServer) {
  const auto screen = start("[true]");
  ASSERT_NE(screen, nullptr);
  // One tap leads through the whole road: the gateway registers the device, then the game server
  // gets the login, with no further input.
  tap(*screen->newGameButton.left);
  EXPECT_TRUE(played("newgame"));
  ASSERT_TRUE(harness.runUntil([&] { return !sent("registerUser").empty(); }));
  const Json request = sent("registerUser").front();
  const Data& d = data();
  EXPECT_EQ(json::getString(request, "deviceId"), d.deviceName());
  EXPECT_TRUE(json::getBool(request, "termsAccepted"));
  EXPECT_EQ(json::getString(request, "presetLanguage"), "EN-US");
  EXPECT_EQ(json::getString(request, "platform"), "linux");
  // The two sizes are sent crossed. With a content area 320 wide and 480 high the request would
  // carry a screenWidth of 480 and a screenHeight of 320. The content sizes are rounded to whole
  // numbers.
  EXPECT_EQ(json::getInt(request, "screenWidth"), std::lround(d.contentHeight));
  EXPECT_EQ(json::getInt(request, "screenHeight"), std::lround(d.contentWidth));
  EXPECT_TRUE(json::has(request, "platformVersion") && json::has(request, "model") &&
              json::has(request, "manufacturer"));

  auto& game = harness.servers().game();
  ASSERT_TRUE(harness.runUntil([&] { return !game.received("loginUser").empty(); }));
  // No server was chosen here, so the login goes to the live server that the title's button names
  // at the start.
  EXPECT_EQ(json::getString(game.received("loginUser").front(), "serverId"), TestServers::liveServerId);
  EXPECT_TRUE(platform::files::exists(harness.documents() / "onRegister.json"));
  EXPECT_FALSE(listed(screen.get()));
}

TEST_F(RegisterTest, TheRegisterBoxLetsTheScreensBlackLayerShowThrough) {
  const auto screen = start("[true]");
  ASSERT_NE(screen, nullptr);
  // Without an answer the register box stays up long enough to be looked at.
  harness.servers().gateway().on("registerUser", [](support::Peer&, const Json&) {});  // the answer waits
  tap(*screen->newGameButton.left);
  ASSERT_TRUE(harness.runUntil([&] { return !sent("registerUser").empty(); }));
  const auto box = std::dynamic_pointer_cast<infobox>(data().infoBox);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text, "REGISTER");
  // The background is invisible, so the screen's own black layer is what the player sees, but it
  // still takes touches and keeps them from the buttons below.
  EXPECT_EQ(box->background->group->alpha, 0);
  EXPECT_TRUE(box->background->group->isHitTestable);
}

TEST_F(RegisterTest, NewGameWithARefusedTermsRecordAsksForTheTermsAndGoesOnAfterAccept) {
  // A record exists but holds false, which counts as no consent, so the terms open as they do
  // without a file.
  const auto screen = start("[false]");
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->popupTerms, nullptr);
  screen->popupTerms->remove();  // as a reset of the open menus would
  tap(*screen->newGameButton.left);
  // A request sent by mistake would need some frames to reach the gateway, so the empty list means
  // something only after this wait.
  harness.runFrames(30);
  EXPECT_TRUE(sent("registerUser").empty());
  ASSERT_NE(screen->popupTerms, nullptr);
  tap(*screen->popupTerms->acceptButton->group);
  // The accept goes on with the registration the tap had asked for, so New Game need not be tapped
  // again.
  ASSERT_TRUE(harness.runUntil([&] { return !sent("registerUser").empty(); }));
  EXPECT_EQ(platform::files::readText(harness.documents() / "terms.json"), "[true]");
}

TEST_F(RegisterTest, TheEmailLoginGoesThroughTheCodeStepAndRefusedCodesKeepThePlayerOnTheScreen) {
  const auto screen = start("[true]");
  ASSERT_NE(screen, nullptr);
  tap(*screen->continueButton.left);
  ASSERT_NE(screen->continuePopup, nullptr);
  EXPECT_EQ(screen->mode, "continue");
  tap(*screen->continuePopup->inputBox->group);
  ASSERT_TRUE(keyboard.has_value());
  EXPECT_EQ(keyboard->maxCharacters, 36);
  EXPECT_TRUE(keyboard->showPasteButton);
  type("Player.One+Tag@Mail.Example.co.uk");
  // The address is turned to lower case as it is taken over, and the request below carries that
  // form. Its 33 characters fit the limit of 36.
  EXPECT_EQ(screen->boxInput, "player.one+tag@mail.example.co.uk");

  tap(*screen->continuePopup->rightButton->group);
  ASSERT_TRUE(harness.runUntil([&] { return screen->mode == "continueVerify"; }));
  EXPECT_EQ(json::getString(sent("loginDevice").front(), "email"), "player.one+tag@mail.example.co.uk");
  // Compares the first 32 characters, which end inside the word in capitals. Without a message the
  // text is empty and the comparison simply fails.
  EXPECT_EQ(dialogText().substr(0, 32), "We sent you an e-mail with a VER");
  EXPECT_EQ(screen->continuePopup->titleBox->boxTitle->text, "ENTER VERIFICATION CODE");
  // The address must not be left in the box, where it would be sent as the code.
  EXPECT_TRUE(screen->boxInput.empty());
  EXPECT_EQ(screen->continuePopup->waitBlocker, nullptr);

  // A wrong code, typed in mixed case, is sent as typed and keeps the code step.
  enter(*screen, "AbCdEf");
  tap(*screen->continuePopup->rightButton->group);
  ASSERT_TRUE(harness.runUntil([&] { return dialogText() == "Invalid verification code."; }));
  // Unlike the address, the code keeps its case. The last request is read, as more than one code
  // goes out in this test.
  EXPECT_EQ(json::getString(sent("loginCompleteDevice").back(), "token"), "AbCdEf");
  EXPECT_EQ(screen->mode, "continueVerify");
  ASSERT_NE(screen->continuePopup, nullptr);

  // An expired code closes the popup.
  enter(*screen, std::string(TestServers::expiredCode));
  tap(*screen->continuePopup->rightButton->group);
  // A wrong code leaves the popup open for another try, whereas an expired one ends it, since a
  // new code has to be requested by e-mail first.
  ASSERT_TRUE(harness.runUntil([&] { return screen->continuePopup == nullptr; }));
  EXPECT_EQ(dialogText(), "Your verification code expired. Please try again.");
  EXPECT_TRUE(listed(screen.get()));

  // Opened again it starts at the e-mail step, and the right code logs in.
  textboxManager::hideBox();
  // The mode was left at the code step when the popup closed, so opening it again has to set the
  // mode back and clear the input.
  tap(*screen->continueButton.left);
  EXPECT_EQ(screen->mode, "continue");
  EXPECT_TRUE(screen->boxInput.empty());
  enter(*screen, "player@example.org");
  tap(*screen->continuePopup->rightButton->group);
  ASSERT_TRUE(harness.runUntil([&] { return screen->mode == "continueVerify"; }));
  enter(*screen, std::string(TestServers::verificationCode));
  tap(*screen->continuePopup->rightButton->group);
  auto& game = harness.servers().game();
  ASSERT_TRUE(harness.runUntil([&] { return !game.received("loginUser").empty(); }));
  EXPECT_FALSE(listed(screen.get()));
  EXPECT_TRUE(harness.servers().knowsDevice(data().deviceName()));
}

TEST_F(RegisterTest, EmptyAddressesAndCodesOfTheWrongLengthShowTheirMessagesAndSendNothing) {
  const auto screen = start("[true]");
  ASSERT_NE(screen, nullptr);
  tap(*screen->continueButton.left);
  tap(*screen->continuePopup->rightButton->group);
  EXPECT_EQ(dialogText(), "Please enter your email address.");
  EXPECT_EQ(screen->mode, "continue");
  // One address for each reason to refuse: no dot in the domain, no at sign, two of them, and a
  // space. The message is there right after the tap, with no wait for a server.
  for (const char* refused : {"player@example", "player.example.org", "a@b@c.org", "pl ayer@example.org"}) {
    enter(*screen, refused);
    tap(*screen->continuePopup->rightButton->group);
    EXPECT_EQ(dialogText(), "Please enter a valid email address!") << refused;
  }
  // Gives a request that was sent by mistake the time to arrive before its absence is checked.
  harness.runFrames(10);
  EXPECT_TRUE(sent("loginDevice").empty());

  enter(*screen, "player@example.org");
  tap(*screen->continuePopup->rightButton->group);
  ASSERT_TRUE(harness.runUntil([&] { return screen->mode == "continueVerify"; }));
  // One character short and one too long around the six that are sent. Both are refused on the
  // device, with the same message the server's refusal gives.
  for (const char* code : {"12345", "1234567"}) {
    enter(*screen, code);
    tap(*screen->continuePopup->rightButton->group);
    EXPECT_EQ(dialogText(), "Invalid verification code.") << code;
    // A refused code stays in the input, so the player can correct it.
    EXPECT_EQ(screen->boxInput, code);
  }
  harness.runFrames(10);
  EXPECT_TRUE(sent("loginCompleteDevice").empty());
}

TEST_F(RegisterTest, EscapeWhileTheCodeIsRequestedDropsTheBlockerAndALateReplyFindsNoPopup) {
  const auto screen = start("[true]");
  ASSERT_NE(screen, nullptr);
  harness.servers().gateway().on("loginDevice", [](support::Peer&, const Json&) {});  // the answer waits
  tap(*screen->continueButton.left);
  enter(*screen, "player@example.org");
  tap(*screen->continuePopup->rightButton->group);
  ASSERT_TRUE(harness.runUntil([&] { return !sent("loginDevice").empty(); }));
  ASSERT_NE(screen->continuePopup->waitBlocker, nullptr);
  // Taken while the popup still exists. The handle does not keep the group alive and turns to null
  // once the group is removed, which is how the check below sees that the blocker is gone.
  const platform::Handle<platform::Group> blocker = screen->continuePopup->waitBlocker->group;

  escape();
  EXPECT_EQ(screen->continuePopup, nullptr);
  EXPECT_EQ(blocker.get(), nullptr);
  // The late answer finds no handler, since the popup took it along when it closed. It is reported
  // on the console and must not move the mode to the code step.
  harness.servers().gateway().pushAll({{"action", "loginDevice"}});
  ASSERT_TRUE(harness.runUntil([&] { return harness.console().contains("Unknown action: loginDevice"); }));
  EXPECT_EQ(screen->mode, "continue");
  // The title takes touches again.
  tap(*screen->continueButton.left);
  EXPECT_NE(screen->continuePopup, nullptr);
}

// The title screen closed its gateway link as it went; opened again by a
// login result 0 it sends on a live one.
TEST_F(RegisterTest, AfterALoginResultZeroTheTitleScreenReachesTheGatewayAgain) {
  // Set before the boot, so that the very first login meets this handler.
  refuseFirstLogin();
  const auto first = start("[true]");
  ASSERT_NE(first, nullptr);
  tap(*first->newGameButton.left);
  const auto again = nextScreen(first.get());
  ASSERT_NE(again, nullptr);
  tap(*again->newGameButton.left);
  // The first request came from the first screen, so two in all means that the new screen's own
  // request got through.
  ASSERT_TRUE(harness.runUntil([&] { return sent("registerUser").size() == 2; }));
  EXPECT_FALSE(harness.console().contains("Socket closed, message not sent"));
}

TEST_F(RegisterTest, AfterAnEmailLoginAndAResultZeroContinueAsksForACodeAgain) {
  refuseFirstLogin();
  const auto first = start("[true]");
  ASSERT_NE(first, nullptr);
  sendCode(*first, TestServers::verificationCode);
  const auto again = nextScreen(first.get());
  ASSERT_NE(again, nullptr);
  tap(*again->continueButton.left);
  enter(*again, "player@example.org");
  tap(*again->continuePopup->rightButton->group);
  // Counts the request of the first screen as well. The second answer must again lead to the code
  // step, so nothing of the earlier login may stand in its way.
  ASSERT_TRUE(harness.runUntil([&] { return sent("loginDevice").size() == 2; }));
  EXPECT_TRUE(harness.runUntil([&] { return again->mode == "continueVerify"; }));
}

TEST_F(RegisterTest, ASuccessThatArrivesAfterTheCodeStepWasClosedStillLogsIn) {
  const auto screen = start("[true]");
  ASSERT_NE(screen, nullptr);
  auto& gateway = harness.servers().gateway();
  gateway.on("loginCompleteDevice", [](support::Peer&, const Json&) {});  // the answer waits
  sendCode(*screen, TestServers::verificationCode);
  // The code has to be on its way before Escape closes the popup, otherwise there would be no
  // request for the late answer to belong to.
  ASSERT_TRUE(harness.runUntil([&] { return !sent("loginCompleteDevice").empty(); }));
  escape();
  ASSERT_EQ(screen->continuePopup, nullptr);
  gateway.pushAll({{"action", "loginCompleteDevice"}});
  auto& game = harness.servers().game();
  ASSERT_TRUE(harness.runUntil([&] { return !game.received("loginUser").empty(); }));
  // This handler outlives the popup, unlike the one for the code request: the server has accepted
  // the device by now, so the login goes on without the popup.
  EXPECT_FALSE(harness.console().contains("Unknown action: loginCompleteDevice"));
  EXPECT_FALSE(listed(screen.get()));
}

TEST_F(RegisterTest, TheServerButtonChoosesTheServerInTheList) {
  const auto screen = start("[true]");
  ASSERT_NE(screen, nullptr);
  tap(*screen->serverButton->group);
  // The screen holds the panel weakly. The pointer kept here lets the test still ask the panel
  // whether it is open after it has closed.
  const auto panel = screen->pannelServerList.lock();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->mode, "select");
  // If no row carries this id nothing is tapped, and the check of the chosen server below fails.
  for (const auto& row : panel->box)
    if (row->serverId == TestServers::devServerId) tap(*row->backPanel->group);
  tap(*panel->connectButton->group);
  EXPECT_FALSE(panel->isOpen());
  EXPECT_EQ(data().lastServerId, TestServers::devServerId);
  EXPECT_EQ(screen->serverButton->textDisplay->text, std::string(TestServers::devServerId));
}

TEST_F(RegisterTest, TheInputBoxOpensTheOnScreenKeyboardWithRoomForThirtySixCharacters) {
  const auto screen = start("[true]");
  ASSERT_NE(screen, nullptr);
  // Takes away the fixture's replacement, so the tap opens the real on-screen keyboard with the
  // limits the screen asks for.
  setKeyboardOpener({});
  tap(*screen->continueButton.left);
  tap(*screen->continuePopup->inputBox->group);
  keyboard::Keyboard* open = keyboard::current();
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->maxCharacters, 36);
  EXPECT_TRUE(open->showPasteButton);
  escape();  // the keyboard's Escape, not the popup's
  EXPECT_NE(screen->continuePopup, nullptr);
}

TEST(RegisterEmail, OrdinaryAddressesAreAcceptedAndTheServerDecidesTheRest) {
  // The shortest form accepted has one character before the at sign, one after it and one behind
  // the dot. Letters outside ASCII pass too. Refused are an empty part on either side, a domain
  // without a dot or with one at its edge, a second at sign, and any space or tab, as the second
  // list shows.
  for (const char* accepted : {"a@b.c", "player.one@example.org", "first+tag@mail.example.co.uk",
                               "x_y-z@d-e.fr", "jörg@beispiel.de"})
    EXPECT_TRUE(acceptsEmail(accepted)) << accepted;
  for (const char* refused : {"", "@example.org", "player@", "player@example", "player@.org",
                              "player@example.", "a@b@c.org", "pl ayer@example.org", "player@exam\tple.org"})
    EXPECT_FALSE(acceptsEmail(refused)) << refused;
}

}  // namespace
