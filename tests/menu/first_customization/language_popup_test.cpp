// The language popup: twelve flags in three rows, a choice sent (also when
// unchanged), stored and redrawn, the ways out that change nothing, and a
// second remove.
#include "menu/first_customization/language_popup.h"

#include <gtest/gtest.h>

#include "menu/first_customization/new_player_fixture.h"

namespace {

// Drives the popup with taps and key events on the fixture's display and is its owner at the same
// time: create() gets the test as selfRef, so a redraw request comes back as a line in the log.
// After a tap the tests read three things, the messages sent, the language stored and the log. The
// popup closes on a choice, so it is opened again for the next one.
class LanguagePopup : public NewPlayerTest, public LanguagePopupOwner {
 protected:
  void TearDown() override {
    if (popup) popup->remove();
    popup.reset();
    NewPlayerTest::TearDown();
  }
  // Writes down the language at the moment of the call, so the log also shows that the choice was
  // stored before the redraw.
  void refreshLanguage() override { log.push_back("redrawn in " + data().playerLanguage()); }
  language_popup& open() {
    popup = language_popup::create({.selfRef = this});
    return *popup;
  }
  void tapFlag(size_t place) { tapAt(centreOf(*popup->flags.at(place)->group)); }
  std::vector<std::string> languagesSent() {
    std::vector<std::string> languages;
    for (const Json& message : sent("updateUserLanguage"))
      languages.push_back(json::getString(message, "language"));
    return languages;
  }

  std::shared_ptr<language_popup> popup;
};

TEST_F(LanguagePopup, TwelveFlagsStandInThreeRowsOfFourWithTheirCodes) {
  open();
  for (size_t k = 0; k < 12; ++k) {
    // Place k stands in column k % 4 and row k / 4: k = 6 gives x = 6 + 24 * 2 = 54 and y = 6 + 28
    // * 1 = 34. The division is done on integers, before the cast, so it drops the remainder.
    EXPECT_EQ(popup->flags[k]->group->x, 6 + 24 * static_cast<double>(k % 4));
    EXPECT_EQ(popup->flags[k]->group->y, 6 + 28 * static_cast<double>(k / 4));
    EXPECT_EQ(popup->flags[k]->imageBackPath,
              "assets/images/gui/flags/" + std::string(language_popup::codes[k]));
    EXPECT_NE(popup->labels[k]->text.find(language_popup::codes[k]), std::string::npos);
  }
}

TEST_F(LanguagePopup, AFlagIsSentStoredAndRedrawnEnBeingEnUs) {
  open();
  tapFlag(1);
  EXPECT_EQ(data().playerLanguage(), "DE");
  EXPECT_FALSE(popup->isOpen());
  open();
  tapFlag(0);
  EXPECT_EQ(data().playerLanguage(), "EN-US");
  open();
  tapFlag(0);  // the language already set
  EXPECT_EQ(languagesSent(), (std::vector<std::string>{"DE", "EN-US", "EN-US"}));
  // Taps log their sound as well; without those lines only the redraws are compared.
  std::erase(log, "sound:tap");
  EXPECT_EQ(log, (std::vector<std::string>{"redrawn in DE", "redrawn in EN-US", "redrawn in EN-US"}));
}

TEST_F(LanguagePopup, TheBackdropAndEscapeSendNothing) {
  open();
  tapAt({2, 2});
  EXPECT_FALSE(popup->isOpen());
  open();
  keyUp("escape");
  EXPECT_FALSE(popup->isOpen());
  EXPECT_TRUE(languagesSent().empty());
  EXPECT_EQ(data().playerLanguage(), "EN-US");
  popup->remove();  // again: nothing
  EXPECT_TRUE(data().menus.empty());
}

TEST_F(LanguagePopup, OpenersShowEnUsAsTheEnFlag) {
  EXPECT_EQ(language_popup::flagImage("EN-US"), "assets/images/gui/flags/EN");
  EXPECT_EQ(language_popup::flagImage("PT-BR"), "assets/images/gui/flags/PT-BR");
}

}  // namespace
