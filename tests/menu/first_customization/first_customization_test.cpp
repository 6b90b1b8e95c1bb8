// The new-player avatar screen: the arrows, the gender switch, the turning
// preview, the colour and language popups it opens, and Confirm with what
// it sends, stores and deletes; a reset before Confirm calls no callback.
#include "menu/first_customization/first_customization.h"

#include <gtest/gtest.h>

#include "menu/first_customization/new_player_fixture.h"
#include "module/assets/loadsave.h"
#include "module/spriteColors.h"
#include "module/text_color.h"

namespace {

// The tests run the screen against a stored look and name that `SetUp` fills with known values.
// The screen edits its own copy, `customData`, so a test changes `look()` before `open` to choose
// the start and reads `field` afterwards to see the edits. Nearly all input goes through real taps
// at the centre of a control, including those on the popups the screen opens. Confirm is the step
// that carries the copy back into `look()` and to the server, and then logs `entering`.
class NewPlayerScreen : public NewPlayerTest {
 protected:
  void SetUp() override {
    NewPlayerTest::SetUp();
    // Confirm treats this value as no name at all, so a test that wants to get past it has to call
    // `nameAs`.
    misc()["user_name"] = "...";
    look()["gender"] = "male";
    look()["hair"] = 1;
    look()["clothes"] = 23;
  }
  // The screen goes first, while the fixture's data and server still exist.
  void TearDown() override {
    if (screen) screen->remove();
    screen.reset();
    NewPlayerTest::TearDown();
  }
  first_customization& open() {
    screen = first_customization::create({.firstTime = true, .onRemoveCallback = note("entering")});
    return *screen;
  }
  // Arrow `side` (0 left, 1 right) of row `row` (0 hair, 1 face, 2 skin), `times` taps.
  void tapArrow(size_t row, size_t side, int times = 1) {
    // Arrows lie in pairs, left before right: row 2, side 1 is index 5. `at` throws on a row that
    // does not exist.
    for (int i = 0; i < times; ++i) tapAt(centreOf(*screen->arrows.at(2 * row + side)->group));
  }
  // The tap on the box comes first, to open it for typing.
  void nameAs(const std::string& name) {
    tapAt(centreOf(*screen->namePanel->outerBox->group));
    typeAndEnter(name);
  }
  // Reads the screen's copy, not the stored look.
  long long field(const char* name) const { return json::getInt(screen->customData, name); }

  std::shared_ptr<first_customization> screen;
};

TEST_F(NewPlayerScreen, TheHairArrowsStepThroughTheGendersStartHairsAndWrap) {
  open();
  std::vector<long long> seen;
  // The male list has eight hairs, so the eighth tap comes back to 1, and one step left from there
  // lands on the last, 125.
  for (int i = 0; i < 8; ++i) {
    tapArrow(0, 1);
    seen.push_back(field("hair"));
  }
  EXPECT_EQ(seen, (std::vector<long long>{53, 2, 33, 31, 37, 89, 125, 1}));
  tapArrow(0, 0);
  EXPECT_EQ(field("hair"), 125);
  // Switching sets hair 51, so the five female hairs are passed once and the round ends on 51
  // again.
  screen->switchGender();
  seen.clear();
  for (int i = 0; i < 5; ++i) {
    tapArrow(0, 1);
    seen.push_back(field("hair"));
  }
  EXPECT_EQ(seen, (std::vector<long long>{17, 45, 49, 47, 51}));
}

TEST_F(NewPlayerScreen, AHairOutsideTheListStepsOntoItsFirstOrLastEntry) {
  look()["hair"] = 301;
  open();
  tapArrow(0, 1);
  EXPECT_EQ(field("hair"), 1);
  // The tap before moved the hair onto the list, so it is put outside again, this time in the copy
  // because the screen is already open.
  screen->customData["hair"] = 301;
  tapArrow(0, 0);
  EXPECT_EQ(field("hair"), 125);
}

TEST_F(NewPlayerScreen, FaceAndSkinWrapAtTheirEnds) {
  // Faces run from 1 to 25 and skins from 1 to 8; each row starts at one end so that a single tap
  // wraps.
  look()["mimic"] = 25;
  look()["skin_color"] = 1;
  open();
  tapArrow(1, 1);
  EXPECT_EQ(field("mimic"), 1);
  tapArrow(1, 0);
  EXPECT_EQ(field("mimic"), 25);
  tapArrow(2, 0);
  EXPECT_EQ(field("skin_color"), 8);
  // Starting from 8, the first tap gives 1 and the other eight make a full round back to 1. With a
  // ninth skin the row would end on 8.
  tapArrow(2, 1, 9);
  EXPECT_EQ(field("skin_color"), 1);  // 9 is never reached
}

TEST_F(NewPlayerScreen, TheGenderButtonSetsItsStartHairAndClothesAndKeepsTheRest) {
  look()["mimic"] = 7;
  look()["hair_color"] = "red";
  open();
  // Three taps take the hair from 1 to 33. The switch drops that choice, and switching back gives
  // the start hair 1, not 33.
  tapArrow(0, 1, 3);
  tapAt(centreOf(*screen->genderButton->group));
  EXPECT_EQ(screen->customData["gender"], "female");
  EXPECT_EQ(field("hair"), 51);
  EXPECT_EQ(field("clothes"), 159);
  EXPECT_EQ(field("mimic"), 7);
  EXPECT_EQ(screen->customData["hair_color"], "red");
  EXPECT_EQ(screen->genderText->text, "female");
  EXPECT_EQ(screen->genderButton->imageBackPath, "assets/images/gui/gender/female");
  tapAt(centreOf(*screen->genderButton->group));
  EXPECT_EQ(screen->customData["gender"], "male");
  EXPECT_EQ(field("hair"), 1);
  EXPECT_EQ(field("clothes"), 23);
  EXPECT_EQ(screen->genderText->text, "male");
}

TEST_F(NewPlayerScreen, TapsOnThePreviewOrTheArrowTurnItRoundWithoutTouchingTheRecord) {
  open();
  const Json before = screen->customData;
  ASSERT_NE(screen->body.get(), nullptr);
  // The part after the dash follows `direction`. It runs from 1 to 4, so the fourth tap in all,
  // counting the arrow's, returns to 1.
  EXPECT_EQ(screen->body->sequence(), "5-1");
  tapAt(centreOf(*screen->turnArrow));
  EXPECT_EQ(screen->body->sequence(), "5-2");
  tapAt(centreOf(*screen->previewGroup));
  tapAt(centreOf(*screen->previewGroup));
  EXPECT_EQ(screen->body->sequence(), "5-4");
  tapAt(centreOf(*screen->previewGroup));
  EXPECT_EQ(screen->direction, 1);
  EXPECT_EQ(screen->body->sequence(), "5-1");
  EXPECT_EQ(screen->customData, before);
}

TEST_F(NewPlayerScreen, TheBoxShowsItsTextsInTheLanguageAndTheSwatchesTheColours) {
  data().playerData["preferences"]["user_language"] = "DE";
  look()["hair_color"] = "blonde";
  look()["eye_color_left"] = 2;
  open();
  EXPECT_EQ(screen->titleText->text, "Wähle deinen Avatar");
  EXPECT_EQ(screen->languageText->text, "Deutsch");
  EXPECT_EQ(screen->flagButton->imageBackPath, "assets/images/gui/flags/DE");
  EXPECT_EQ(screen->rowLabels[2]->text, "Hautfarbe:");
  EXPECT_EQ(screen->namePanel->titleText->text, inBlack("Dein Name:"));
  // Hair is looked up by name, and blonde is entry 3. Eye colours are numbers from 1, so the
  // stored 2 is palette entry 1.
  EXPECT_EQ(screen->hairSwatch->setColor, spriteColors::hair()[3]);
  EXPECT_EQ(screen->eyeSwatch->setColor, spriteColors::eyes()[1]);
}

TEST_F(NewPlayerScreen, AChosenLanguageIsSentAtOnceAndRedrawsEveryText) {
  open();
  tapAt(centreOf(*screen->flagButton->group));
  // The screen holds its popup weakly, so `lock` may give null; the assertion stops the test
  // before the pointer is used.
  const auto popup = screen->languagePopup.lock();
  ASSERT_NE(popup, nullptr);
  tapAt(centreOf(*popup->flags[1]->group));  // DE
  // The language does not wait for Confirm, unlike the look.
  EXPECT_EQ(sent("updateUserLanguage").size(), 1u);
  EXPECT_EQ(screen->titleText->text, "Wähle deinen Avatar");
  EXPECT_EQ(screen->rowLabels[0]->text, "Haare:");
  EXPECT_EQ(screen->genderText->text, "männlich");
  EXPECT_EQ(screen->confirmButton->textDisplay->text, "Bestätigen");
  EXPECT_EQ(screen->namePanel->titleText->text, inBlack("Dein Name:"));
  EXPECT_EQ(screen->flagButton->imageBackPath, "assets/images/gui/flags/DE");
}

TEST_F(NewPlayerScreen, TheSwatchesOpenTheColourPopupOnTheCopy) {
  open();
  tapAt(centreOf(*screen->hairSwatch->group));
  auto popup = screen->colorPopup.lock();
  ASSERT_NE(popup, nullptr);
  tapAt(centreOf(*popup->swatches[7]->group));
  EXPECT_EQ(screen->customData["hair_color"], "blue");
  EXPECT_EQ(screen->hairSwatch->setColor, spriteColors::hair()[7]);
  EXPECT_EQ(look()["hair_color"], "brown");  // the stored record waits for Confirm
  tapAt(centreOf(*screen->eyeSwatch->group));
  // Fetched anew, because `popup` still points at the hair popup that was closed by its choice.
  popup = screen->colorPopup.lock();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->mode, "eyes");
  tapAt(centreOf(*popup->swatches[5]->group));
  // Entry 5 stores 6, and both eyes take it because no eye was picked first.
  EXPECT_EQ(field("eye_color_left"), 6);
  EXPECT_EQ(field("eye_color_right"), 6);
  EXPECT_EQ(screen->eyeSwatch->setColor, spriteColors::eyes()[5]);
}

TEST_F(NewPlayerScreen, NeitherTheBackdropNorEscapeCloseIt) {
  open();
  tapAt({2, 2});
  keyUp("escape");
  EXPECT_TRUE(screen->isOpen());
  // Taps may log other entries, so only the last one is checked. The empty test comes first, as
  // `back` on an empty vector is undefined.
  EXPECT_TRUE(log.empty() || log.back() != "entering");
}

TEST_F(NewPlayerScreen, ConfirmWithoutANameAsksForOneAndSendsNothing) {
  open();
  for (const char* name : {"", "..."}) {
    // For the empty string the panel keeps what it opened with; only `...` is written into it.
    if (*name != '\0') screen->namePanel->acceptedName = name;
    // Clears the dialog of the previous round, so that the text read below comes from this tap.
    textboxManager::remove();
    tapAt(centreOf(*screen->confirmButton->group));
    EXPECT_EQ(dialogText(), "Enter your username!") << name;
  }
  // The box's own prompt text must not pass as a name either.
  screen->namePanel->acceptedName = "Your username";
  tapAt(centreOf(*screen->confirmButton->group));
  EXPECT_TRUE(screen->isOpen());
  EXPECT_TRUE(sent("userUpdateName").empty());
  EXPECT_TRUE(sent("updateUserCustomization").empty());
}

TEST_F(NewPlayerScreen, ConfirmSendsTheNameThenTheLookStoresItAndGoesOn) {
  // The file is created first, so that its absence at the end shows that Confirm deleted it.
  ASSERT_TRUE(loadsave::saveTable({{"onRegister", true}}, "onRegister.json"));
  look()["user_title_id"] = 1;
  open();
  nameAs("Ñandú");
  tapArrow(2, 1);
  tapAt(centreOf(*screen->genderButton->group));
  // Taken before Confirm, to compare with what is stored afterwards.
  const Json copy = screen->customData;
  tapAt(centreOf(*screen->confirmButton->group));
  EXPECT_FALSE(screen->isOpen());
  EXPECT_EQ(log.back(), "entering");
  EXPECT_EQ(std::count(log.begin(), log.end(), "entering"), 1);
  // The messages have to reach the server before its list is read.
  exchange();
  const std::vector<Json> all = server->received();
  ASSERT_GE(all.size(), 2u);
  // Other messages may come before, so the two are counted from the end: the name is second to
  // last, the look last.
  EXPECT_EQ(all[all.size() - 2]["action"], "userUpdateName");
  EXPECT_EQ(all[all.size() - 2]["userName"], "Ñandú");
  const Json& sentLook = all.back();
  EXPECT_EQ(sentLook["action"], "updateUserCustomization");
  EXPECT_EQ(sentLook["gender"], "female");
  EXPECT_EQ(sentLook["skin_color"], 2);
  // The title is left out of the message but stays in the stored record.
  EXPECT_FALSE(sentLook.contains("user_title_id"));
  EXPECT_EQ(look(), copy);
  EXPECT_EQ(look()["user_title_id"], 1);
  EXPECT_EQ(misc()["user_name"], "Ñandú");
  EXPECT_FALSE(loadsave::doesFileExist("onRegister.json", platform::Folder::documents));
  EXPECT_TRUE(data().menus.empty());
}

TEST_F(NewPlayerScreen, AResetBeforeConfirmTakesItDownWithoutGoingOn) {
  open();
  tapAt(centreOf(*screen->hairSwatch->group));
  // Loops over a copy of the menu list, since `resetRemove` takes entries out of the real one.
  // Going from the back removes the colour popup before the screen beneath it.
  for (auto menus = data().menus; !menus.empty(); menus.pop_back()) menus.back()->resetRemove();
  EXPECT_FALSE(screen->isOpen());
  EXPECT_TRUE(data().menus.empty());
  EXPECT_EQ(std::count(log.begin(), log.end(), "entering"), 0);
}

}  // namespace
