/*
 * Drives the one legacy box through free functions and checks how a text ends: by a tap, a key, an
 * answer or a number of frames. A test loads a text, runs its page to the end with reveal(), then
 * acts and reads the box's state. Callbacks write into the shared log that count() reads. The box
 * outlives a single test body, so TearDown removes it before the base fixture is taken down.
 */
#include "module/textbox/_textbox.h"

#include <gtest/gtest.h>

#include <variant>

#include "textbox_fixture.h"

using platform::KeyPhase;

namespace {

class LegacyTextbox : public TextboxTest {
 protected:
  void TearDown() override {
    legacy_textbox::remove();
    TextboxTest::TearDown();
  }
  DialogCallback logged() {
    return [this](const DialogAnswer& answer) {
      const bool* yes = std::get_if<bool>(&answer);
      log.push_back(yes ? (*yes ? "yes" : "no") : "called");
    };
  }
  // Without a page text this does nothing, so the tap loop may call it even after the last tap has
  // closed the box.
  void reveal() {
    if (const auto* text = legacy_textbox::pageText()) revealPage(*text);
  }
};

TEST_F(LegacyTextbox, ATapPagesToTheEndAndCallsBackOnce) {
  legacy_textbox::loadText("one/ntwo/nthree", false, false, 0, logged());
  EXPECT_TRUE(legacy_textbox::isShown());
  reveal();
  EXPECT_TRUE(legacy_textbox::state().textFinished);
  int taps = 0;
  while (!legacy_textbox::state().textDone && taps++ < 5) {
    tap(5, 5);
    reveal();
  }
  EXPECT_FALSE(legacy_textbox::isShown());
  EXPECT_EQ(count("called"), 1);
}

TEST_F(LegacyTextbox, TheTextSitsInTheBoxsLowerBand) {
  for (const int style : {0, 1}) {
    SCOPED_TRACE(style);
    legacy_textbox::remove();
    legacy_textbox::openBox(false, style);
    EXPECT_FALSE(legacy_textbox::isShown());
    legacy_textbox::loadText("Hello");
    // Style 1 is 96 high, so its text must lie between 320 - 48 = 272 and 320; style 0, at 160,
    // gives 240 to 320.
    const double boxHeight = style == 1 ? 96 : 160;
    const auto* text = legacy_textbox::pageText();
    ASSERT_NE(text, nullptr);
    const auto top = text->getY(0);
    const auto bottom = text->getY(1);
    ASSERT_TRUE(top && bottom);
    EXPECT_GT(*top, 320 - boxHeight / 2);
    EXPECT_LT(*bottom, 320);
    EXPECT_GT(*text->getX(0), 0);
    EXPECT_LT(*text->getX(1), 480);
  }
}

TEST_F(LegacyTextbox, HideItselfEndsTheTextOrWithStayClearsItAndKeepsTheBox) {
  legacy_textbox::loadText("Bye", false, true, 10, logged());
  reveal();
  frames(9);
  EXPECT_EQ(count("called"), 0);
  frames(1);
  EXPECT_EQ(count("called"), 1);
  EXPECT_FALSE(legacy_textbox::isShown());

  legacy_textbox::loadText("Stay", true, true, 5, logged());
  reveal();
  frames(5);
  // The log is not cleared between the two texts, so 2 means one further call.
  EXPECT_EQ(count("called"), 2);
  EXPECT_TRUE(legacy_textbox::isShown());
}

TEST_F(LegacyTextbox, AnswersCallBackWithTrueOrFalse) {
  for (const int number : {1, 2}) {
    SCOPED_TRACE(number);
    log.clear();
    legacy_textbox::loadText("Sure?", false, true, 0, logged(), DialogActionData{"Yes", "No"});
    decisionButtons* button = legacy_textbox::answerButton(number);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->width, 120);
    tapOn(*button->hitbox);
    EXPECT_EQ(count(number == 1 ? "yes" : "no"), 1);
    EXPECT_EQ(legacy_textbox::answerButton(1), nullptr);
  }
}

TEST_F(LegacyTextbox, SpacePagesUnlessTapStop) {
  legacy_textbox::loadText("one", false, true, 0, logged());
  reveal();
  key(KeyPhase::Down, "space");
  key(KeyPhase::Up, "space");
  EXPECT_FALSE(legacy_textbox::state().textDone);
  legacy_textbox::loadText("one", false, false, 0, logged());
  reveal();
  key(KeyPhase::Down, "enter");
  key(KeyPhase::Up, "enter");
  EXPECT_TRUE(legacy_textbox::state().textDone);
  // The count covers both texts, so the space that tapStop blocked made no sound.
  EXPECT_EQ(count("sound:tap"), 1);
}

}  // namespace
