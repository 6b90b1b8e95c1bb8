// The colour popup: its swatches, the eye button's cycle, the writes into
// the record and the mirror record, the opener's redraws, and the ways out
// that change nothing.
#include "menu/first_customization/color_popup.h"

#include <gtest/gtest.h>

#include "menu/first_customization/new_player_fixture.h"
#include "module/spriteColors.h"

namespace {

// The fixture plays the opener itself: it hands the popup its own address and logs the three
// redraw calls it gets back. The popup also receives pointers to `record` and `mirrored`, so a
// choice shows up directly in these members. A test opens a mode, taps the eye button or a swatch,
// then compares the records and the order of the log. The popup must be gone before the fixture's
// members are, which `TearDown` sees to.
class ColorPopup : public NewPlayerTest, public ColorPopupOwner {
 protected:
  void TearDown() override {
    if (popup) popup->remove();
    popup.reset();
    NewPlayerTest::TearDown();
  }
  void refreshHairColor() override { log.push_back("hair redrawn"); }
  void refreshEyeColor() override { log.push_back("eyes redrawn"); }
  void setView() override { log.push_back("view"); }

  // Without `mirror` the popup gets a null second record and has to work with `record` alone. The
  // log is not emptied here, so calls from several openings add up.
  color_popup& open(std::string mode, bool mirror = false) {
    popup = color_popup::create({.mode = std::move(mode),
                                 .customData = &record,
                                 .hairdresserCustomData = mirror ? &mirrored : nullptr,
                                 .selfRef = this,
                                 .onSelect = note("selected")});
    return *popup;
  }
  // Only for the eyes mode, since the hair popup has no eye button.
  void tapEyes(int times) {
    for (int i = 0; i < times; ++i) tapAt(centreOf(*popup->eyeButton->group));
  }
  // Counts from 1, like the stored eye colours: swatch 4 is `swatches[3]` and stores 4. An index
  // of 0 turns into a huge `size_t`, and `at` throws.
  void tapSwatch(int index) { tapAt(centreOf(*popup->swatches.at(static_cast<size_t>(index - 1))->group)); }
  // Leaves out the sound entries, so that tests compare just the opener's calls and the selection,
  // in order.
  std::vector<std::string> calls() const {
    std::vector<std::string> made;
    for (const std::string& entry : log)
      if (!entry.starts_with("sound:")) made.push_back(entry);
    return made;
  }

  Json record = {{"hair_color", "brown"}, {"eye_color_left", 1}, {"eye_color_right", 1}};
  // `hair` is here to show that a colour choice leaves the mirror's other fields alone.
  Json mirrored = {{"eye_color_left", 1}, {"eye_color_right", 1}, {"hair", 17}};
  std::shared_ptr<color_popup> popup;
};

TEST_F(ColorPopup, NineSwatchesStandInThreeRowsTintedWithThePalette) {
  for (const char* mode : {"hair", "eyes"}) {
    open(mode);
    EXPECT_EQ(popup->headline->text, std::string(mode) == "hair" ? "Hair" : "Eyes");
    EXPECT_EQ(popup->eyeButton != nullptr, std::string(mode) == "eyes");
    const auto& palette = std::string(mode) == "hair" ? spriteColors::hair() : spriteColors::eyes();
    for (size_t i = 0; i < 9; ++i) {
      const class_button& swatch = *popup->swatches[i];
      // Row by row, 18 units apart: swatch 5 is third in the second row, at x = 6 + 36 = 42 and y
      // = 4 + 18 = 22. The integer division `i / 3` gives the row.
      EXPECT_EQ(swatch.group->x, 6 + 18 * static_cast<double>(i % 3)) << mode << i;
      EXPECT_EQ(swatch.group->y, 4 + 18 * static_cast<double>(i / 3)) << mode << i;
      EXPECT_EQ(swatch.setColor, palette[i]) << mode << i;
    }
    popup->remove();
  }
}

TEST_F(ColorPopup, AHairSwatchSetsTheColourNameTellsTheOpenerAndCloses) {
  open("hair");
  tapSwatch(9);
  // Hair is stored by colour name, eyes by number.
  EXPECT_EQ(record["hair_color"], "pink");
  EXPECT_EQ(calls(), (std::vector<std::string>{"hair redrawn", "view", "selected"}));
  EXPECT_FALSE(popup->isOpen());
  EXPECT_TRUE(data().menus.empty());
}

TEST_F(ColorPopup, TheEyeButtonPicksWhichEyesAChoiceColours) {
  const struct {
    int presses;
    const char* icon;
    long long left, right;
  } cases[] = {{0, "both", 4, 4}, {1, "left", 4, 1}, {2, "right", 1, 4}, {3, "both", 4, 4}};
  // The button goes from both to left to right and back to both, so three presses equal none.
  // After one press, swatch 4 gives left 4 while right keeps its 1.
  for (const auto& c : cases) {
    // The record is shared by all cases, so both eyes go back to 1 before each.
    record["eye_color_left"] = record["eye_color_right"] = 1;
    open("eyes");
    tapEyes(c.presses);
    EXPECT_EQ(popup->selectedEyes(), c.icon);
    EXPECT_EQ(popup->eyeButton->imageIconPath, "assets/images/gui/icon/button/eyes_" + std::string(c.icon));
    tapSwatch(4);
    EXPECT_EQ(record["eye_color_left"], c.left) << c.presses;
    EXPECT_EQ(record["eye_color_right"], c.right) << c.presses;
  }
}

TEST_F(ColorPopup, EveryOpeningStartsAtBoth) {
  open("eyes");
  // Two taps leave the choice at right, which a new popup must not take over.
  tapEyes(2);
  popup->remove();
  open("eyes");
  EXPECT_EQ(popup->selectedEyes(), "both");
}

TEST_F(ColorPopup, TheMirrorRecordGetsTheSameEyeColours) {
  open("eyes", true);
  tapEyes(1);
  tapSwatch(7);
  EXPECT_EQ(mirrored["eye_color_left"], 7);
  EXPECT_EQ(mirrored["eye_color_right"], 1);
  EXPECT_EQ(mirrored["hair"], 17);
  EXPECT_EQ(calls(), (std::vector<std::string>{"eyes redrawn", "view", "selected"}));
}

TEST_F(ColorPopup, TheBackdropAndEscapeChangeNothing) {
  // A copy by value, since the popup could write into `record` itself.
  const Json before = record;
  open("eyes", true);
  tapAt({2, 2});
  EXPECT_FALSE(popup->isOpen());
  open("hair");
  keyUp("escape");
  EXPECT_FALSE(popup->isOpen());
  EXPECT_EQ(record, before);
  EXPECT_EQ(mirrored["eye_color_left"], 1);
  // Not even `selected` is logged: closing without a choice is silent.
  EXPECT_TRUE(calls().empty());
  EXPECT_TRUE(data().menus.empty());
}

}  // namespace
