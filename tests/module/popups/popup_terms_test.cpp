/*
 * Checks the consent popup and its rights variant by tapping their buttons and reading which
 * callbacks ran. Declining opens a warning through the newPopup hook, which the fixture replaces
 * with a recorder, and links go through a replaced address opener. While the warning is open the
 * popup is hidden, not removed, and closing the warning brings it back. Accepting runs onAccept
 * and then onCancel, while other ways of closing run onCancel alone.
 */
#include "module/popups/popup_terms.h"

#include <gtest/gtest.h>

#include "app/settings.h"
#include "data/data.h"
#include "module/gui/screen_fixture.h"
#include "module/hooks.h"
#include "module/popups/popup_rights.h"
#include "module/text_color.h"
#include "platform/system.h"
#include "support/hook_recorder.h"

namespace {

// The popup on a 480 x 320 screen at scale 2; the warning goes to a
// recorded popup, and addresses to a recording opener.
class PopupTermsTest : public ScreenTest {
 protected:
  // The recorder fills this list and warningMenus together, so the same index in both means the
  // same warning.
  std::vector<hooks::PopupOptions> warnings;
  std::vector<std::shared_ptr<support::RecordedMenu>> warningMenus;
  std::vector<std::string> opened;

  void SetUp() override {
    ScreenTest::SetUp();
    // Settings are shared by the whole program, so they are set back before each test, which may
    // then change the page addresses freely.
    resetSettings();
    // The recorder captures the fixture, so TearDown must take it out before the fixture is
    // destroyed. It hands the popup's onCancel to the recorded menu, which is how closing the
    // warning gets back to the popup.
    hooks::slots().toolkit.newPopup = [this](const hooks::PopupOptions& options) {
      warnings.push_back(options);
      warningMenus.push_back(support::openMenu("warning", options.onCancel));
      return warningMenus.back();
    };
    platform::os::setUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    // Both replacements point into this fixture and would otherwise dangle in the next test.
    platform::os::setUrlOpener({});
    hooks::resetSlots();
    ScreenTest::TearDown();
  }

  std::shared_ptr<popup_terms> open(bool preventRemove) {
    return popup_terms::create({.language = "EN-US",
                                .onAccept = note("accept"),
                                .onCancel = note("cancel"),
                                .preventRemove = preventRemove});
  }
  void tap(const platform::DisplayObject& object) { tapOn(object); }
  // The overload for objects hides the base class's tap(x, y), so the coordinate form needs the
  // qualified call.
  void tapAt(double x, double y) { ScreenTest::tap(x, y); }
  void escape() { key(platform::KeyPhase::Up, "escape"); }
  static bool listed(const Menu* menu) {
    for (const auto& entry : data().menus)
      if (entry.get() == menu) return true;
    return false;
  }
  // Button sounds share the log with the callbacks and are left out, so the expected lists name
  // callbacks alone.
  std::vector<std::string> callbacks() const {
    std::vector<std::string> out;
    for (const std::string& entry : log)
      if (!entry.starts_with("sound:")) out.push_back(entry);
    return out;
  }
};

TEST_F(PopupTermsTest, WithPreventRemoveOnlyAcceptLeavesAndCallsAcceptThenCancelOnce) {
  const auto popup = open(true);
  EXPECT_TRUE(listed(popup.get()));
  ASSERT_NE(popup->touchBlocker, nullptr);
  EXPECT_EQ(popup->touchBlocker->image->path, "assets/images/gui/background/black.png");
  EXPECT_DOUBLE_EQ(popup->touchBlocker->image->alpha, 0.8);
  // With preventRemove neither the backdrop nor Escape closes the popup, and neither one runs a
  // callback.
  tapAt(2, 2);
  escape();
  EXPECT_TRUE(popup->isOpen());

  tap(*popup->acceptButton->group);
  EXPECT_FALSE(popup->isOpen());
  // onCancel also runs after consent, so it tells the caller that the popup has closed, not that
  // the player refused.
  EXPECT_EQ(callbacks(), (std::vector<std::string>{"accept", "cancel"}));
  EXPECT_FALSE(listed(popup.get()));
  EXPECT_TRUE(std::find(log.begin(), log.end(), "sound:tap3") != log.end());
}

TEST_F(PopupTermsTest, DeclineHidesThePopupBehindTheWarningAndOkBringsItBack) {
  const auto popup = open(true);
  tap(*popup->declineButton->group);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].title, "Consent Required");
  EXPECT_EQ(warnings[0].message, "You must accept the terms to play the game.");
  EXPECT_EQ(warnings[0].centerButtonText, "OK");
  // The warning can be dismissed in any way even though the popup itself cannot.
  EXPECT_FALSE(warnings[0].preventRemove);
  // Popup and backdrop are separate groups and are both hidden by their alpha. blockEscape leaves
  // Escape to the warning meanwhile.
  EXPECT_DOUBLE_EQ(popup->group->alpha, 0);
  EXPECT_DOUBLE_EQ(popup->touchBlocker->group->alpha, 0);
  EXPECT_TRUE(popup->blockEscape);

  // Removing the recorded menu runs the onCancel it was given, and that restores both groups,
  // frees Escape and drops the pointer to the warning. The consent callbacks stay silent, since
  // nothing has been decided.
  warningMenus[0]->remove();  // "OK", its backdrop or Escape
  EXPECT_DOUBLE_EQ(popup->group->alpha, 1);
  EXPECT_DOUBLE_EQ(popup->touchBlocker->group->alpha, 1);
  EXPECT_FALSE(popup->blockEscape);
  EXPECT_EQ(popup->warnPopup, nullptr);
  EXPECT_TRUE(popup->isOpen());
  EXPECT_TRUE(callbacks().empty());
}

TEST_F(PopupTermsTest, WithoutPreventRemoveBackdropAndEscapeCloseWithoutConsent) {
  const auto tapped = open(false);
  tapAt(2, 2);
  EXPECT_FALSE(tapped->isOpen());
  const auto escaped = open(false);
  escape();
  EXPECT_FALSE(escaped->isOpen());
  // One "cancel" for each of the two popups, and no "accept".
  EXPECT_EQ(callbacks(), (std::vector<std::string>{"cancel", "cancel"}));
}

TEST_F(PopupTermsTest, EscapeWhileTheWarningIsOpenLeavesThePopupOpen) {
  const auto popup = open(false);
  tap(*popup->declineButton->group);
  // This popup would normally close on Escape, since preventRemove is off; the open warning is
  // what holds it back.
  escape();
  EXPECT_TRUE(popup->isOpen());
  EXPECT_TRUE(callbacks().empty());
}

TEST_F(PopupTermsTest, RemovingThePopupTakesTheWarningWithItAndCancelsOnce) {
  const auto popup = open(true);
  tap(*popup->declineButton->group);
  // The warning's onCancel normally shows the popup again, so removing the popup while the warning
  // is open must take both down and still report a single "cancel".
  popup->remove();
  EXPECT_TRUE(warningMenus[0]->removed);
  EXPECT_EQ(callbacks(), std::vector<std::string>{"cancel"});
  EXPECT_TRUE(data().menus.empty());
}

TEST_F(PopupTermsTest, LinksOpenTheirPagesAndLeaveThePopupAsItWas) {
  // The addresses are set before the popup is made, so the test holds whether they are read then
  // or at the tap.
  Settings& s = settings();
  s.termsUrl = "http://127.0.0.1/terms";
  s.privacyUrl = "http://127.0.0.1/privacy";
  const auto popup = open(true);
  tap(*popup->termsButton->group);
  tap(*popup->privacyButton->group);
  EXPECT_EQ(opened, (std::vector<std::string>{"http://127.0.0.1/terms", "http://127.0.0.1/privacy"}));
  EXPECT_TRUE(popup->isOpen());
  EXPECT_DOUBLE_EQ(popup->group->alpha, 1);
  EXPECT_TRUE(callbacks().empty());
}

TEST_F(PopupTermsTest, TextsFollowTheLanguageAndTheUpperMessageIsRevealed) {
  const auto popup = popup_terms::create({.language = "DE", .preventRemove = true});
  EXPECT_EQ(popup->titleText->text, "Bedingungen akzeptieren");
  EXPECT_EQ(popup->messageText->text,
            inBlack("Um spielen zu können, musst du unsere Richtlinien lesen und zustimmen."));
  EXPECT_TRUE(popup->messageText->letterBlending);
  // An unknown language falls back to the English texts.
  EXPECT_EQ(termsTexts("XX").language, "EN-US");
  // The panel stands centred on the display's centre x, 5 above its middle.
  const platform::Bounds panel = popup->back->boxGroup->contentBounds();
  EXPECT_DOUBLE_EQ((panel.xMin + panel.xMax) / 2, 240);
  // The 5 is in the popup's units: at scale 2 it makes 10 pixels, so the middle moves from 160 to
  // 150.
  EXPECT_DOUBLE_EQ((panel.yMin + panel.yMax) / 2, 150);
}

TEST_F(PopupTermsTest, TheRightsVariantIsTallerWithoutLinksAndSharesTheConsentRules) {
  const auto popup = popup_rights::create(
      {.language = "EN-US", .onAccept = note("accept"), .onCancel = note("cancel"), .preventRemove = true});
  EXPECT_DOUBLE_EQ(*popup->height, 160);
  EXPECT_DOUBLE_EQ(popup->messageBack->height, 110);
  // This variant lists the document names as plain texts in place of the link buttons, so the
  // button pointer stays null and must be checked before use.
  EXPECT_EQ(popup->termsButton, nullptr);
  EXPECT_EQ(popup->bob, nullptr);
  ASSERT_EQ(popup->documentNames.size(), 3u);
  EXPECT_EQ(popup->documentNames[2]->text, "End User License Agreement");
  EXPECT_FALSE(popup->messageText->letterBlending);
  tap(*popup->acceptButton->group);
  EXPECT_EQ(callbacks(), (std::vector<std::string>{"accept", "cancel"}));
}

}  // namespace
