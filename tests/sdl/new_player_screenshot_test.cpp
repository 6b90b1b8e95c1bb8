// The new player's avatar screen male and female in German, its colour and
// language popups, the grey paid name panel, the face picker and the
// solarium's three states, over the entered fixture world, drawn headless
// by SDL from the starting images. Saved under <build>/screenshots for a
// person to look at, and checked at chosen pixels.
#include <filesystem>

#include "data/data.h"
#include "data/item_records.h"
#include "menu/change_mimic/change_mimic.h"
#include "menu/change_skin_color/change_skin_color.h"
#include "menu/first_customization/first_customization.h"
#include "module/pixelFont/call_fonts.h"
#include "module/spriteColors.h"
#include "scene/world/starter_images.h"
#include "world_shot_fixture.h"

namespace {

// Opens the customization screens over the entered world and compares swatches, flags and buttons
// with the colours they should show. The setup copies the starter images and fixes a known look in
// the player data, which the screens are then created from. Each test saves a frame with shoot
// before it samples pixels through at. Two helpers judge the samples: near compares with a palette
// colour, while spread tells coloured from grey.
class NewPlayerShot : public MenuShotScene {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.ready());
    call_fonts::load();
    enterWorld();
    starter_images::copyFiles([](bool) {});
    // This is a reference, so the assignments below change the player data itself.
    Json& look = data().playerData["customization"];
    look["hair"] = 1;
    look["clothes"] = 23;
    look["hat"] = 0;
    look["hair_color"] = "blonde";
  }
  // The colour of a swatch's middle against the palette colour it is tinted with.
  static bool near(Rgb shown, platform::Color wanted) {
    // Palette colours are fractions and pixels run from 0 to 255. A fraction of 0.5 becomes 127.5,
    // so pixel values from 116 to 139 pass.
    const auto close = [](int value, double fraction) { return std::abs(value - fraction * 255) < 12; };
    return close(shown.r, wanted.r) && close(shown.g, wanted.g) && close(shown.b, wanted.b);
  }
  // The gap between the strongest and weakest channel: 0 for any grey, and 255 for a colour such
  // as (255, 200, 0).
  static int spread(Rgb c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }
};

}  // namespace

TEST_F(NewPlayerShot, TheAvatarScreenMaleAndFemaleInGerman) {
  data().playerData["preferences"]["user_language"] = "DE";
  const auto screen = first_customization::create({.firstTime = true});
  shoot("new_player_male_de");
  EXPECT_TRUE(near(at(*screen->hairSwatch->group, 6, 6), spriteColors::hair()[3])) << "blonde";
  screen->switchGender();
  screen->turn();
  shoot("new_player_female_de");
  // The German word shows that the label follows the language set before the screen was created,
  // as well as the switch of gender.
  EXPECT_EQ(screen->genderText->text, "weiblich");
}

TEST_F(NewPlayerShot, TheColourAndLanguagePopups) {
  const auto screen = first_customization::create({.firstTime = true});
  screen->openColors("eyes");
  // The screen holds its popup weakly, so lock gives null if the popup is no longer alive.
  const auto colours = screen->colorPopup.lock();
  ASSERT_NE(colours, nullptr);
  colours->nextEyes();
  shoot("new_player_eye_colours");
  for (size_t i = 0; i < 9; ++i)
    EXPECT_TRUE(near(at(*colours->swatches[i]->group, 6, 6), spriteColors::eyes()[i])) << i;
  // The colour popup is closed first so that it is not left in the picture of the language popup.
  colours->remove();
  const auto languages = language_popup::create({.selfRef = screen.get()});
  shoot("new_player_languages");
  EXPECT_GT(spread(at(*languages->flags[1]->group, 8, 12)), 100) << "the German flag's gold";
}

TEST_F(NewPlayerShot, ThePaidNamePanelGreyWithAShortBalance) {
  // The balance has to be changed before the panel is created, as the picture is meant to show a
  // paid panel that cannot be afforded.
  item_records::take(item_records::dAroz, 1);
  const Data& d = data();
  const auto panel = panel_name::create({.xPosition = d.displayCenterX,
                                         .yPosition = d.displayCenterY,
                                         .anchorX = 0.5,
                                         .anchorY = 1,
                                         .width = 120,
                                         .height = 28,
                                         .calledFromEvent = true,
                                         .payed = true,
                                         .onConfirm = [](const std::string&) {},
                                         .onCancel = [] {}});
  shoot("rename_paid_short");
  EXPECT_LT(spread(at(*panel->confirmButton->group, 100, 11)), 12) << "grey";
}

TEST_F(NewPlayerShot, TheFacePicker) {
  const auto picker = change_mimic::create({});
  shoot("face_picker");
  // Stored eye colours count from 1 and the palette from 0, so the default of 1 selects entry 0.
  EXPECT_TRUE(near(at(*picker->eyeSwatch->group, 6, 6),
                   spriteColors::eyes()[static_cast<size_t>(json::getInt(data().playerData["customization"],
                                                                         "eye_color_left", 1)) -
                                        1]));
}

TEST_F(NewPlayerShot, TheSolariumsThreeStates) {
  // The rows isolate the two conditions for paying: 299 with a changed skin is one short, 300 with
  // the same skin has nothing to buy, and only 300 with a changed skin is payable.
  const struct {
    const char* name;
    long long balance;
    int step;
  } states[] = {{"solarium_too_poor", 299, 1}, {"solarium_same_skin", 300, 0}, {"solarium_payable", 300, 1}};
  for (const auto& s : states) {
    const auto screen = change_skin_color::create({.totalDcoin = s.balance});
    if (s.step != 0) screen->stepSkin(s.step);
    shoot(s.name);
    const bool payable = screen->acceptState() == change_skin_color::AcceptState::payable;
    // Compares both ways: the button must be coloured when the screen says payable and close to
    // grey when it does not.
    EXPECT_EQ(spread(at(*screen->acceptButton->group, 80, 11)) > 30, payable) << s.name;
    screen->remove();
  }
}
