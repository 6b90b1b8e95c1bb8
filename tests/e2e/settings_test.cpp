// The settings window on the real client against the test servers: opened
// from the tablet on the player's muted record, a dragged slider and the
// close send the whole record; links open only what the server answered;
// securing, redeeming and logging off end where the player expects.
#include "menu/settings/settings.h"

#include <gtest/gtest.h>

#include "data/item_records.h"
#include "menu/settings/enter_code.h"
#include "menu/settings/redeem_code_popup.h"
#include "menu/settings/secure_account.h"
#include "menu/vezuzera/vezuzera.h"
#include "module/grantPopup.h"
#include "module/input/keyboard/keyboard.h"
#include "module/net/client.h"
#include "module/text_color.h"
#include "module/textbox/textboxManager.h"
#include "platform/system.h"
#include "support/script_world.h"
#include "support/settings_server.h"

namespace {

using platform::KeyPhase;
using platform::TouchPhase;

// The record is added before the world reaches the servers, so the client already gets it at
// login.
support::World settingsWorld() {
  support::World world = support::World::standard();
  support::withSettingsRecord(world);
  return world;
}

class SettingsInWorld : public support::ScriptWorld {
 protected:
  SettingsInWorld() : ScriptWorld(settingsWorld()) {}
  void SetUp() override {
    ScriptWorld::SetUp();
    // Records each address in place of opening it, and reports success to the caller.
    platform::os::setUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    // The opener captures this fixture, so it is taken out before anything else is torn down.
    platform::os::setUrlOpener({});
    ScriptWorld::TearDown();
  }
  // Each phase gets a step of its own, so the client sees the press and the release in separate
  // frames.
  void release(const std::string& key) {
    platform::runtime().input().key({.phase = KeyPhase::Down, .keyName = key});
    h.step();
    platform::runtime().input().key({.phase = KeyPhase::Up, .keyName = key});
    h.step();
  }
  // The tablet by its key, then its settings button.
  settings& openSettings() {
    // The checks here do not stop the function, and both the tablet and the window are
    // dereferenced after them. The returned reference holds only while the window is open.
    release("e");
    EXPECT_TRUE(h.runUntil([] { return tablet() != nullptr; }, 300));
    tap(*tablet()->settingsButton->group);
    EXPECT_TRUE(h.runUntil([] { return settings::settingsMenu() != nullptr; }, 60));
    return *settings::settingsMenu();
  }
  // Null unless the HUD holds the real tablet and it is open. Open is not the same as shown:
  // behind the settings window the tablet is open but hidden.
  static vezuzera* tablet() {
    const hud* shown = shownHud();
    auto* own = shown != nullptr ? dynamic_cast<vezuzera*>(shown->vezuzera.get()) : nullptr;
    return own != nullptr && own->isOpen() ? own : nullptr;
  }
  // Types the text into the entry's keyboard and confirms it.
  void type(const platform::DisplayObject& entry, const std::string& text) {
    // The tap has to bring up the keyboard at once. The text is then confirmed as a whole, without
    // single key presses.
    tap(entry);
    ASSERT_NE(keyboard::current(), nullptr);
    keyboard::current()->confirm(text);
    h.step();
  }
  // Empty when there is no box or no text, so it can be polled while an answer is on its way.
  static std::string dialogText() {
    textboxClassBasic* box = textboxManager::box();
    return box != nullptr && box->theText ? box->theText->text : std::string();
  }
  // The player's dismissal of the bottom text; the box then shows nothing.
  void dismissText() {
    // After this dialogText gives an empty string again, so a later wait cannot be met by an old
    // message.
    if (textboxClassBasic* box = textboxManager::box()) box->hideBox();
    textboxManager::remove();
    h.runFrames(2);
  }
  // A press of a control of the column, wherever the scroll stands.
  void press(const class_button& button) {
    // Calls the handler directly, because a control scrolled out of view could not be hit by a
    // touch at its position.
    button.onTouch({});
    h.step();
  }
  // Returns shared ownership, so a popup a test holds can still be compared and read after it has
  // closed.
  static std::shared_ptr<grantPopup> grant() {
    for (const auto& menu : data().menus)
      if (auto popup = std::dynamic_pointer_cast<grantPopup>(menu)) return popup;
    return nullptr;
  }

  std::vector<std::string> opened;
};

TEST_F(SettingsInWorld, TheTabletOpensItMutedAndTheCloseSendsTheWholeRecordWithTheDraggedVolume) {
  settings& window = openSettings();
  EXPECT_FALSE(tablet()->isShown());
  EXPECT_EQ(window.musicPercent->text, inBlack("0%"));
  EXPECT_EQ(window.muteButton->imageIconPath, "assets/images/button/icons/volumeOff");
  // The drag starts at the middle of the thumb, worked out from its bounds on the stage, so the
  // touch hits it wherever the window stands.
  const platform::Bounds thumb = window.musicSlider->selector->contentBounds();
  const platform::Point from{(thumb.xMin + thumb.xMax) / 2, (thumb.yMin + thumb.yMax) / 2};
  touch(TouchPhase::Began, from);
  // Far beyond the end of the slider, so the value has to stop at 100%. Dragging up from zero also
  // takes the mute off.
  touch(TouchPhase::Moved, {from.x + 2000, from.y});
  touch(TouchPhase::Ended, {from.x + 2000, from.y});
  EXPECT_EQ(window.musicPercent->text, inBlack("100%"));
  EXPECT_EQ(window.muteButton->imageIconPath, "assets/images/button/icons/volumeOn");
  release("escape");
  EXPECT_EQ(settings::settingsMenu(), nullptr);
  ASSERT_TRUE(h.runUntil([] { return tablet() != nullptr && tablet()->isShown(); }, 300));
  // One message covers both the drag and the close; the drag sends nothing by itself.
  const std::vector<Json> updates = sent("updateSettings");
  ASSERT_EQ(updates.size(), 1u);
  // The fields this test never touches, such as favourite_tile and keyboard_language, have to come
  // back unchanged, since the whole record is sent.
  const Json expected = {{"user_language", "EN-US"}, {"music_on", true},          {"music_volume", 1.0},
                         {"sound_volume", 0},        {"keyboard_language", "DE"}, {"email", ""},
                         {"favourite_tile", 7}};
  EXPECT_EQ(updates[0]["data"], expected);
}

TEST_F(SettingsInWorld, ALinkOpensWhatTheServerAnsweredAndNothingElse) {
  settings& window = openSettings();
  ASSERT_EQ(window.linkButtons.size(), 5u);
  // Three buttons are pressed but only two addresses may be opened. The frames after this give the
  // server's replies time to arrive.
  for (const size_t button : {size_t{0}, size_t{2}, size_t{3}}) press(*window.linkButtons[button]);
  h.runFrames(20);
  EXPECT_EQ(opened, (std::vector<std::string>{"http://127.0.0.1/website", "http://127.0.0.1/instagram"}))
      << "the file link and the reply nobody asked for open nothing";
  // The mail goes through a popup first and needs no answer from the server, so the third address
  // is there right after the tap.
  press(*window.mailButton);
  ASSERT_NE(window.popup, nullptr);
  tap(*window.popup->centerButton->group);
  ASSERT_EQ(opened.size(), 3u);
  // A search that may match only at position 0, which makes it a test for the prefix.
  EXPECT_EQ(opened.back().rfind("mailto:", 0), 0u);
  // Subject and body are percent-encoded: a slash becomes %2F, a space %20, a comma %2C and a line
  // break %0A.
  EXPECT_NE(opened.back().find("?subject=Problems%2FQuestions%2FFeedback&body=Dear%20Support%20Team%2C%0A"),
            std::string::npos);
}

TEST_F(SettingsInWorld, AWrongCodeKeepsTheCodeWindowAndTheRightOneShowsTheMaskedAddress) {
  settings& window = openSettings();
  ASSERT_NE(window.secureButton, nullptr);
  press(*window.secureButton);
  ASSERT_NE(secure_account::current(), nullptr);
  type(*secure_account::current()->window->inputBox->group, "Ab@Cdefg.com");
  // The typed capitals are stored in lower case, and the lower-case form is also what the server
  // receives.
  EXPECT_EQ(secure_account::current()->email, "ab@cdefg.com");
  tap(*secure_account::current()->window->rightButton->group);
  ASSERT_NE(enter_code::current(), nullptr);
  EXPECT_EQ(sent("registerEmail").at(0)["email"], "ab@cdefg.com");
  // Each message is dismissed before the next entry, so the following wait sees only the new text.
  dismissText();
  type(*enter_code::current()->window->inputBox->group, std::string(support::codeWrong));
  tap(*enter_code::current()->window->rightButton->group);
  ASSERT_TRUE(h.runUntil([] { return dialogText() == "Invalid verification code."; }, 120));
  dismissText();
  ASSERT_NE(enter_code::current(), nullptr) << "a wrong code leaves the window open";
  // The address is not written to the preferences when it is registered, only once a code has been
  // accepted.
  EXPECT_EQ(json::getString(data().playerData["preferences"], "email"), "") << "nothing confirmed yet";
  type(*enter_code::current()->window->inputBox->group, "ABC123");
  tap(*enter_code::current()->window->rightButton->group);
  ASSERT_TRUE(
      h.runUntil([] { return dialogText() == "Congratulations, your account has been secured."; }, 120));
  dismissText();
  EXPECT_EQ(enter_code::current(), nullptr);
  EXPECT_EQ(secure_account::current(), nullptr);
  EXPECT_TRUE(json::getBool(data().playerData, "accountSecured"));
  ASSERT_NE(window.emailText, nullptr);
  // Every character but the @ becomes a dot: ab gives two and cdefg.com gives nine.
  EXPECT_EQ(window.emailText->text, inBlack("..@........."));
  EXPECT_EQ(window.secureButton, nullptr);
  release("escape");
  EXPECT_EQ(settings::settingsMenu(), nullptr) << "Escape is the window's again";
}

TEST_F(SettingsInWorld, ARedeemedCodeCreditsTheDArozAndShowsAGrantPopupPerReward) {
  settings& window = openSettings();
  // Read before the code is sent, since the credit is checked as a gain of 500.
  const long long before = item_records::balance(item_records::dAroz);
  press(*window.redeemButton);
  // Held here so that it can still be asked whether it is open after it has left the menus.
  std::shared_ptr<redeem_code_popup> popup;
  for (const auto& menu : data().menus)
    if (auto found = std::dynamic_pointer_cast<redeem_code_popup>(menu)) popup = found;
  ASSERT_NE(popup, nullptr);
  type(*popup->window->inputBox->group, std::string(support::redeemGold));
  tap(*popup->window->rightButton->group);
  ASSERT_TRUE(h.runUntil([] { return dialogText() == "Sucess! Adding funds to your account."; }, 120));
  EXPECT_EQ(item_records::balance(item_records::dAroz), before + 500);
  // The tablet is hidden behind the settings window, yet its money text already shows the new
  // balance.
  EXPECT_EQ(tablet()->moneyText1->text, std::to_string(before + 500));
  dismissText();
  std::vector<std::string> shown;
  for (int popups = 0; popups < 3; ++popups) {
    ASSERT_TRUE(h.runUntil([] { return grant() != nullptr; }, 60)) << popups;
    // Holding the old popup keeps its address from being used again, so the comparison after
    // Escape really tells the next one from it.
    const auto current = grant();
    const GrantPopupOptions& options = current->options;
    // Written as type and id. A mon takes its id from evoId and the others from itemId, so item 16
    // reads item:16.
    shown.push_back(options.theType + ":" +
                    json::asString(options.theType == "mon" ? options.evoId : options.itemId).value_or(""));
    h.runFrames(30);
    release("escape");
    ASSERT_TRUE(h.runUntil([&] { return grant() != current; }, 60));
  }
  EXPECT_EQ(shown,
            (std::vector<std::string>{"item:16", "mon:" + std::to_string(support::redeemedEvo), "item:2"}));
  EXPECT_FALSE(popup->isOpen()) << "the popup closes after the last reward";
  EXPECT_NE(settings::settingsMenu(), nullptr);
}

TEST_F(SettingsInWorld, LogOffSendsBothMessagesClosesTheLinkAndEndsAtTheGateway) {
  // Set before the window opens, so that the window and the log-off popup are built for a secured
  // account.
  data().playerData["accountSecured"] = true;
  settings& window = openSettings();
  ASSERT_NE(window.logOffButton, nullptr);
  // The boot has already asked the gateway, so only a rise above this count shows that the client
  // went back there.
  const size_t gatewayAsks = h.servers().gateway().received("getServerData").size();
  press(*window.logOffButton);
  ASSERT_NE(window.popup, nullptr);
  tap(*window.popup->leftButton->group);
  EXPECT_EQ(settings::settingsMenu(), nullptr);
  EXPECT_EQ(tablet(), nullptr);
  // The player's data is emptied in the same step as the tap, before the gateway is asked again.
  EXPECT_EQ(data().playerData, Json::object());
  ASSERT_TRUE(
      h.runUntil([&] { return h.servers().gateway().received("getServerData").size() > gatewayAsks; }, 600));
  std::vector<std::string> actions;
  for (const Json& message : game().received()) actions.push_back(json::getString(message, "action"));
  const auto logOff = std::find(actions.begin(), actions.end(), "logOff");
  ASSERT_NE(logOff, actions.end());
  // Guards the next line, which would read past the end if logOff were the last message.
  ASSERT_NE(logOff + 1, actions.end());
  // The settings have to follow logOff directly, with no other message in between.
  EXPECT_EQ(*(logOff + 1), "updateSettings");
}

}  // namespace
