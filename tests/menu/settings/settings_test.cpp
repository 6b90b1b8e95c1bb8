// The settings window against a scripted game server: the volumes, the
// record every close sends, links opened only as answers, and the credits.
#include "menu/settings/settings.h"

#include <gtest/gtest.h>

#include "menu/credits/credits.h"
#include "menu/inventory/bag_fixture.h"
#include "platform/system.h"

namespace {

// Each test opens one settings window over the scripted link, acts on its controls or feeds it
// replies, then reads the shown text, the messages the server received, or the `log` and `opened`
// lists. SetUp writes the preferences before any window exists, so a test that needs other values
// changes them before it calls open(). Links go to a recording opener, which keeps a browser from
// starting and lets a test compare the exact addresses.
class SettingsWindow : public BagLinkTest {
 protected:
  void SetUp() override {
    BagLinkTest::SetUp();
    d.playerData["preferences"] = {
        {"user_language", "EN-US"},  {"music_on", false}, {"music_volume", 0.4}, {"sound_volume", 0},
        {"keyboard_language", "DE"}, {"email", ""},       {"unknown_key", 7}};
    d.playerData["accountSecured"] = true;
    platform::os::setUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  // The window goes first, because its close still sends a record and calls back into `log`. A
  // test that has closed it already loses nothing, as a second remove() does nothing. The opener
  // is reset because its lambda holds `this`.
  void TearDown() override {
    if (window) window->remove();
    window.reset();
    platform::os::setUrlOpener(nullptr);
    BagLinkTest::TearDown();
  }
  settings& open() {
    window = settings::create({.onRemoveCallback = [this] { log.push_back("closed"); }});
    return *window;
  }
  std::string percent(const std::unique_ptr<pixel_font_box::TextBox>& text) { return text->text; }

  std::shared_ptr<settings> window;
  std::vector<std::string> opened;
};

}  // namespace

// The stored music volume is 0.4 with music_on false, so the window shows 0% until the mute button
// brings back 40%. The sound is stored as 0 and stays there.
TEST_F(SettingsWindow, OpenedMutedItShowsZeroAndUnmutingRestoresTheStoredVolumes) {
  settings& shown = open();
  EXPECT_EQ(settings::settingsMenu().get(), &shown);
  EXPECT_EQ(percent(shown.musicPercent), inBlack("0%"));
  EXPECT_EQ(shown.muteButton->imageIconPath, "assets/images/button/icons/volumeOff");
  shown.pressMute();
  EXPECT_EQ(percent(shown.musicPercent), inBlack("40%"));
  EXPECT_EQ(percent(shown.soundPercent), inBlack("0%"));
  EXPECT_EQ(shown.muteButton->imageIconPath, "assets/images/button/icons/volumeOnTwoThird");
  shown.moveMusic(0, 0);
  EXPECT_FALSE(d.playerData["preferences"]["music_on"]) << "both at 0 turn the sound off";
  // Both volumes are now 0, so there is nothing to restore, and unmuting falls back to 10% for
  // each.
  shown.pressMute();
  EXPECT_EQ(percent(shown.musicPercent), inBlack("10%"));
  EXPECT_EQ(percent(shown.soundPercent), inBlack("10%"));
}

TEST_F(SettingsWindow, EveryCloseSendsTheWholeRecordWithTheRunsKeyboardLanguage) {
  // This differs from the stored "DE", so the sent record shows which of the two was used.
  d.keyboardLanguage = "FR";
  open();
  releaseKey("escape");
  EXPECT_FALSE(window->isOpen());
  EXPECT_EQ(settings::settingsMenu(), nullptr);
  EXPECT_EQ(log.back(), "closed");
  const std::vector<Json> updates = sent("updateSettings");
  ASSERT_EQ(updates.size(), 1u);
  // The expected record is a copy of the stored one with a single field replaced. It therefore
  // also demands that unknown_key survives and that music_volume is sent as 0.4, though the muted
  // window shows 0%.
  Json expected = d.playerData["preferences"];
  expected["keyboard_language"] = "FR";
  EXPECT_EQ(updates[0]["data"], expected);
  window->remove();
  EXPECT_EQ(sent("updateSettings").size(), 1u) << "a second remove does nothing";
}

TEST_F(SettingsWindow, ALinkOpensOnlyAsTheAnswerToARequestAlsoAfterTheClose) {
  open();
  // No request is pending yet, so even a well-formed link must stay unopened.
  reply("getGameLink", {{"link", "https://example.invalid/unsolicited"}});
  EXPECT_TRUE(opened.empty());
  settings::requestLink("website");
  settings::requestLink("reddit");
  const std::vector<Json> asked = sent("getGameLink");
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1]["linkName"], "reddit");
  // The window closes with two requests pending, and both still have to be accounted for
  // afterwards: the first reply opens, the second is refused, and the third finds no request left.
  window->remove();
  reply("getGameLink", {{"link", "https://example.invalid/website"}});
  reply("getGameLink", {{"link", "file:///etc/passwd"}});
  reply("getGameLink", {{"link", "https://example.invalid/third"}});
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.invalid/website"}))
      << "a file link is refused and uses up its request; a third reply was never asked for";
}

TEST_F(SettingsWindow, TheSecuredAddressShowsMaskedUntilTheEyeIsPressed) {
  // The mask keeps the length and the @ sign: two characters before it and five after it become
  // "..@.....".
  d.playerData["preferences"]["email"] = "ab@cdefg";
  settings& shown = open();
  ASSERT_NE(shown.emailText, nullptr);
  EXPECT_EQ(shown.emailText->text, inBlack("..@....."));
  // With accountSecured set, the address takes the place of the button for securing the account.
  EXPECT_EQ(shown.secureButton, nullptr);
  shown.eyeButton->onTouch({});
  EXPECT_EQ(shown.emailText->text, inBlack("ab@cdefg"));
}

TEST_F(SettingsWindow, LogOffSendsLogOffThenTheRecordAndClosesTheLinkQuietly) {
  open();
  window->onlogOff();
  // The messages have to reach the server before received() is read.
  exchange();
  const std::vector<Json> all = server->received();
  std::vector<std::string> actions;
  for (const Json& message : all) actions.push_back(json::getString(message, "action"));
  const auto logOff = std::find(actions.begin(), actions.end(), "logOff");
  ASSERT_NE(logOff, actions.end());
  // The settings record must directly follow logOff, so it has to go out before the link closes
  // and the player data is emptied.
  EXPECT_EQ(*(logOff + 1), "updateSettings");
  EXPECT_EQ(all[logOff - actions.begin()]["deviceId"], d.deviceName());
  EXPECT_TRUE(client::socket() == nullptr || client::socket()->closed());
  EXPECT_EQ(d.playerData, Json::object());
  EXPECT_FALSE(window->isOpen());
}

TEST_F(SettingsWindow, TheCreditsRollUpWrapAndHoldUnderAFinger) {
  open();
  const auto roll = credits::create({});
  EXPECT_FALSE(window->group->isVisible) << "the window hides under the credits";
  platform::Group& view = roll->scroll->getView();
  // Ten ticks move the text by 1.5, which is 0.15 upwards for each tick.
  for (int i = 0; i < 10; ++i) roll->tick();
  EXPECT_NEAR(view.y, -1.5, 1e-9);
  // The text wraps once it has risen by its height plus 155. Placed 0.1 short of that point, it
  // passes it with the next step of 0.15.
  view.y = -(roll->text->height + 155) + 0.1;
  roll->tick();
  EXPECT_DOUBLE_EQ(view.y, credits::restart);
  view.y = 5;
  roll->tick();
  EXPECT_DOUBLE_EQ(view.y, credits::restart) << "pulled below rest, it starts again 2 below";
  EXPECT_TRUE(roll->isRolling());
  const platform::Point at = centreOf(roll->scroll->window());
  touch(platform::TouchPhase::Began, at.x, at.y);
  EXPECT_FALSE(roll->isRolling());
  touch(platform::TouchPhase::Ended, at.x, at.y);
  EXPECT_TRUE(roll->isRolling());
  roll->remove();
  EXPECT_TRUE(window->group->isVisible);
  // The second remove() comes after the window is visible again and must be harmless.
  roll->remove();
}
