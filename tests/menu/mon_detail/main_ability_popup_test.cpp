// The basic-ability popup: its caption by language, its texts, and its
// closing by the backdrop or Escape, each calling whenDone once.
#include "menu/mon_detail/main_ability_popup.h"

#include <gtest/gtest.h>

#include "data/data.h"
#include "module/gui/gui_fixture.h"

namespace {

// A language without its own caption, and an empty code, both get the EN-US text.
TEST(MainAbilityCaption, EveryLanguageWithEnUsForTheRest) {
  EXPECT_EQ(mainAbilityCaption("DE"), "GRUNDFÄHIGKEIT");
  EXPECT_EQ(mainAbilityCaption("TR"), "TEMEL BECERİ");
  EXPECT_EQ(mainAbilityCaption("EN-GB"), "BASIC SKILL");
  EXPECT_EQ(mainAbilityCaption(""), "BASIC SKILL");
}

// The global data outlives a test, so it is reset both before the display and language are set and
// after the test has run.
class AbilityPopup : public TextGuiTest {
 protected:
  void SetUp() override {
    TextGuiTest::SetUp();
    resetData();
    Data& d = data();
    d.scaleN = 2;
    d.contentWidth = 560;
    d.contentHeight = 400;
    // Called after the scale and the content size are set, so that it works from the new values.
    d.resetDisplayInfo();
    d.playerData = {{"preferences", {{"user_language", "DE"}}}};
  }
  void TearDown() override {
    resetData();
    TextGuiTest::TearDown();
  }
  // The name has a German text and the description has none, so one popup shows both the player's
  // language and the fall back to EN-US.
  std::shared_ptr<main_ability_popup> open() {
    return main_ability_popup::init(
        {.abilityData = {{"ability_id", 2},
                         {"ability_name", {{"EN-US", "Static"}, {"DE", "Statik"}}},
                         {"description", {{"EN-US", "Sparks on contact."}}}},
         .whenDone = [this] { ++done; }});
  }
  // Counts the calls of whenDone over all popups a test opens.
  int done = 0;
};

TEST_F(AbilityPopup, ItShowsTheAbilityInThePlayersLanguageAndEnUsWhereItLacksOne) {
  const auto popup = open();
  EXPECT_EQ(popup->captionText->text, "GRUNDFÄHIGKEIT:");
  EXPECT_EQ(popup->nameText->text, "Statik");
  EXPECT_EQ(popup->descriptionText->text, "<span color={0,0,0}>Sparks on contact.</span>");
  ASSERT_NE(popup->icon, nullptr);
  EXPECT_EQ(popup->icon->path, "assets/images/gui/icon/ability/2.png");
  EXPECT_EQ(data().menus.size(), 1u);
  EXPECT_DOUBLE_EQ(popup->backdrop->image->alpha, 0.8);
}

TEST_F(AbilityPopup, TheBackdropAndEscapeCloseItOnce) {
  // The returned pointer keeps the closed popup alive, so its state can still be asked after it
  // has left the menus.
  const auto tapped = open();
  touch(platform::TouchPhase::Began, 4, 4);
  touch(platform::TouchPhase::Ended, 4, 4);
  EXPECT_FALSE(tapped->isOpen());
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(data().menus.empty());

  const auto keyed = open();
  rt.input().key({.phase = platform::KeyPhase::Down, .keyName = "escape"});
  frames(1);
  EXPECT_TRUE(keyed->isOpen()) << "the release closes it";
  rt.input().key({.phase = platform::KeyPhase::Up, .keyName = "escape"});
  frames(1);
  EXPECT_FALSE(keyed->isOpen());
  // Removing a popup that Escape has already closed must not call whenDone again: the count stays
  // at 2, one for the tapped popup and one for this one.
  keyed->remove();
  EXPECT_EQ(done, 2);
}

}  // namespace
